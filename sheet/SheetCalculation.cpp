#include "sheet/SheetCalculation.h"

#include "calc/calc.h"
#include "calc/figures.h"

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

// The sun-time cell: empty where the time cannot be computed.
QString sunTimeText(const SunTimeFunction& sunTime, const DateSunClock* dateClock, long double azimuth,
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

// What a satellite row's result cells become: the mark in every one, or
// the four texts.
struct RowResults {
    bool below = true;
    QString azimuth, elevation, time, skew;
};

RowResults rowResults(const calc::LookFigures& look, const NumberLocale& locale)
{
    RowResults out;
    if (look.sky == calc::SkyPlace::Below)
        return out;
    out.below = false;
    out.azimuth = HundredthsText(look.azimuth, locale);
    out.elevation = HundredthsText(look.elevation, locale);
    if (look.hasSkew)
        out.skew = HundredthsText(look.skew, locale);
    return out;
}

// A row's results from the functions given, one value after the other.
RowResults plainRowResults(const LookAngles& angles, const SunTimeFunction& sunTime, const DateSunClock* dateClock,
                           long double satLon, long double lat, long double lon, long double altKm,
                           const NumberLocale& locale)
{
    RowResults out;
    const long double azimuth = angles.azimuth(satLon, lat, lon, altKm);
    const long double elevation = angles.elevation(satLon, lat, lon, altKm);
    if (elevation < 0)
        return out;
    out.below = false;
    out.azimuth = FormatFixed2(azimuth, locale);
    out.elevation = FormatFixed2(elevation, locale);
    // Every result cell must be true for this site: a time or a skew that
    // cannot be computed is left empty rather than kept from an earlier run.
    if (elevation > 0) {
        out.time = sunTimeText(sunTime, dateClock, azimuth, lon, lat);
        out.skew = skewText(angles, satLon, lat, lon, locale);
    }
    return out;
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

std::string DateSunClock::operator()(long double azimuth, long double lon, long double lat) const
{
    return calc::SunAzimuthTimeText(azimuth, lon, lat, date, biasMinutes);
}

SunTimeFunction FixedDateSunTime(int day, int month, int year, int biasMinutes)
{
    // The date's Sun once, for every satellite and site asked.
    return DateSunClock{calc::SunTimeDate(day, month, year), biasMinutes};
}

std::function<SunTimeFunction(int biasMinutes)> FixedDateSunTimes(int day, int month, int year)
{
    const calc::SunTimeDate date(day, month, year);
    return [date](int biasMinutes) -> SunTimeFunction { return DateSunClock{date, biasMinutes}; };
}

LookAngles LookAngles::Calc()
{
    return {calc::SatelliteAzimuth, calc::SatelliteElevation, calc::PolarizationSkew};
}

bool IsCalcLookAngles(const LookAngles& angles)
{
    using Angle = long double (*)(long double, long double, long double, long double);
    using Skew = long double (*)(long double, long double, long double);
    const Angle* azimuth = angles.azimuth.target<Angle>();
    const Angle* elevation = angles.elevation.target<Angle>();
    const Skew* skew = angles.skew.target<Skew>();
    return azimuth && *azimuth == &calc::SatelliteAzimuth && elevation && *elevation == &calc::SatelliteElevation
           && skew && *skew == &calc::PolarizationSkew;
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
    const DateSunClock* dateClock = sunTime.target<DateSunClock>();
    // calc's figures for the date give the same texts as the functions do.
    const bool figures = dateClock && IsCalcLookAngles(angles);
    if (satellites.colCount() <= Mark)
        satellites.setColCount(Mark + 1);
    for (int r = 1; r < rows; ++r) {
        const QString position = satellites.cell(Position, r);
        if (position.isEmpty())
            continue; // not a satellite: old results stay
        const long double satLon = StrToFloat(position, locale);
        RowResults results;
        if (figures) {
            const calc::RowFigures f =
                calc::SatelliteRowFigures(satLon, lat, lon, altKm, dateClock->date, dateClock->biasMinutes);
            results = rowResults(f.look, locale);
            if (f.hasSunTime)
                results.time = QString::fromStdString(f.sunTime);
        } else {
            results = plainRowResults(angles, sunTime, dateClock, satLon, lat, lon, altKm, locale);
        }
        if (results.below) {
            for (int c = Azimuth; c <= Mark; ++c)
                satellites.setCell(c, r, kMark);
            continue;
        }
        satellites.setCell(Azimuth, r, results.azimuth);
        satellites.setCell(Elevation, r, results.elevation);
        satellites.setCell(SunTime, r, results.time);
        satellites.setCell(Skew, r, results.skew);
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
    // The same figures, or the same calls in the same precision, as
    // CalculateSheet's.
    const long double altKm = calc::KilometresFromMetres(site.altMetres);
    if (IsCalcLookAngles(angles)) {
        const RowResults r = rowResults(calc::SatelliteLookFigures(satLon, site.lat, site.lon, altKm), locale);
        if (r.below)
            return {kMark, kMark, kMark};
        return {r.azimuth, r.elevation, r.skew};
    }
    const long double azimuth = angles.azimuth(satLon, site.lat, site.lon, altKm);
    const long double elevation = angles.elevation(satLon, site.lat, site.lon, altKm);
    if (elevation < 0)
        return {kMark, kMark, kMark};
    return {FormatFixed2(azimuth, locale), FormatFixed2(elevation, locale),
            elevation > 0 ? skewText(angles, satLon, site.lat, site.lon, locale) : QString()};
}
