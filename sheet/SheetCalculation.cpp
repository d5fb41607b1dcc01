#include "sheet/SheetCalculation.h"

#include "calc/calc.h"

#include <algorithm>
#include <ctime>

namespace {

const QString kMark(kBelowHorizon);

// The skew's cell: empty where it has no value.
QString skewText(const LookAngles& angles, long double satLon, long double lat, long double lon,
                 const NumberLocale& locale)
{
    try {
        return FormatFixed2(angles.skew(satLon, lat, lon), locale);
    } catch (...) {
        return QString();
    }
}

// The clock of a fixed date and bias. CalculateSheet knows it, and asks it
// without an exception for each azimuth the Sun does not cross that day.
struct DateSunTime {
    calc::SunTimeDate date;
    int biasMinutes;

    std::string operator()(long double azimuth, long double lon, long double lat) const
    {
        return calc::SunAzimuthTimeText(azimuth, lon, lat, date, biasMinutes);
    }
};

// The sun-time cell: empty where the time cannot be computed.
QString sunTimeText(const SunTimeFunction& sunTime, const DateSunTime* dateClock, long double azimuth,
                    long double lon, long double lat)
{
    try {
        if (!dateClock)
            return QString::fromStdString(sunTime(azimuth, lon, lat));
        std::string text;
        if (calc::TrySunAzimuthTimeText(azimuth, lon, lat, dateClock->date, dateClock->biasMinutes, text))
            return QString::fromStdString(text);
    } catch (...) {
    }
    return QString();
}

constexpr int kSecondsPerMinute = 60;
constexpr int kFirstYearOfTm = 1900;

} // namespace

LocalToday ReadLocalToday()
{
    // tzset first: localtime_r need not notice a change of TZ by itself.
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + kFirstYearOfTm,
            static_cast<int>(-local.tm_gmtoff / kSecondsPerMinute)};
}

SunTimeFunction TodaySunTime()
{
    return [](long double azimuth, long double lon, long double lat) {
        // The offset in force now, daylight saving time included, so that
        // the time shown is the one on the wall clock.
        const LocalToday today = ReadLocalToday();
        return calc::SunAzimuthTimeText(azimuth, lon, lat, today.day, today.month, today.year,
                                        today.biasMinutes);
    };
}

SunTimeFunction FixedDateSunTime(int day, int month, int year, int biasMinutes)
{
    // The date's Sun once, for every satellite and site asked.
    return DateSunTime{calc::SunTimeDate(day, month, year), biasMinutes};
}

std::function<SunTimeFunction(int biasMinutes)> FixedDateSunTimes(int day, int month, int year)
{
    const calc::SunTimeDate date(day, month, year);
    return [date](int biasMinutes) -> SunTimeFunction { return DateSunTime{date, biasMinutes}; };
}

LookAngles LookAngles::Calc()
{
    return {calc::SatelliteAzimuth, calc::SatelliteElevation, calc::PolarizationSkew};
}

void CalculateSheet(Sheet& satellites, const Site& site, const SunTimeFunction& sunTime,
                    const NumberLocale& locale)
{
    static const LookAngles angles = LookAngles::Calc();
    CalculateSheet(satellites, site, sunTime, angles, locale);
}

void CalculateSheet(Sheet& satellites, const Site& site, const SunTimeFunction& sunTime,
                    const LookAngles& angles, const NumberLocale& locale)
{
    using namespace SatelliteColumn;
    const long double lat = site.lat;
    const long double lon = site.lon;
    const long double altKm = calc::KilometresFromMetres(site.altMetres);
    const int rows = satellites.rowCount();
    const DateSunTime* dateClock = sunTime.target<DateSunTime>();
    if (satellites.colCount() <= Mark)
        satellites.setColCount(Mark + 1);
    for (int r = 1; r < rows; ++r) {
        const QString position = satellites.cell(Position, r);
        if (position.isEmpty())
            continue; // not a satellite: old results stay
        const long double satLon = StrToFloat(position, locale);
        const long double azimuth = angles.azimuth(satLon, lat, lon, altKm);
        const long double elevation = angles.elevation(satLon, lat, lon, altKm);
        if (elevation < 0) {
            for (int c = Azimuth; c <= Mark; ++c)
                satellites.setCell(c, r, kMark);
            continue;
        }
        satellites.setCell(Azimuth, r, FormatFixed2(azimuth, locale));
        satellites.setCell(Elevation, r, FormatFixed2(elevation, locale));
        // Every result cell must be true for this site: a time or a skew that
        // cannot be computed is left empty rather than kept from an earlier run.
        QString time;
        QString skew;
        if (elevation > 0) {
            time = sunTimeText(sunTime, dateClock, azimuth, lon, lat);
            skew = skewText(angles, satLon, lat, lon, locale);
        }
        satellites.setCell(SunTime, r, time);
        satellites.setCell(Skew, r, skew);
        if (satellites.cell(Mark, r) == kMark)
            satellites.setCell(Mark, r, QString());
    }
}

void ClearSheetResults(Sheet& satellites)
{
    using namespace SatelliteColumn;
    const int cols = std::min(satellites.colCount(), Mark + 1);
    for (int r = 1; r < satellites.rowCount(); ++r) {
        if (satellites.cell(Position, r).isEmpty())
            continue;
        for (int c = Azimuth; c < cols; ++c)
            satellites.setCell(c, r, QString());
    }
}

LookAngleCells CalculatedLookAngleCells(long double satLon, const Site& site, const LookAngles& angles,
                                        const NumberLocale& locale)
{
    // The same calls, in the same precision, as CalculateSheet's.
    const long double altKm = calc::KilometresFromMetres(site.altMetres);
    const long double azimuth = angles.azimuth(satLon, site.lat, site.lon, altKm);
    const long double elevation = angles.elevation(satLon, site.lat, site.lon, altKm);
    if (elevation < 0)
        return {kMark, kMark, kMark};
    return {FormatFixed2(azimuth, locale), FormatFixed2(elevation, locale),
            elevation > 0 ? skewText(angles, satLon, site.lat, site.lon, locale) : QString()};
}
