#include "sky/SkyGeometry.h"

#include "calc/calc.h"
#include "sheet/SheetColumns.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRightAngleDeg = 90;
constexpr int kMinutesPerDay = 24 * 60;
// The span of orbital longitudes around the site's own that can rise above
// its horizon (about 81 degrees either way at the equator): 90 is beyond it.
constexpr double kBeltHalfSpanDeg = 90;

double Radians(double deg)
{
    return calc::RadiansFromDegrees(deg);
}

double AltitudeKm(const Site& site)
{
    return calc::KilometresFromMetres(static_cast<double>(site.altMetres));
}

} // namespace

SkyDisc SkyDiscIn(const QRectF& area, double margin)
{
    const double radius = std::max(1.0, std::min(area.width(), area.height()) / 2 - margin);
    return {area.center(), radius};
}

QPointF SkyPoint(const SkyDisc& disc, double azimuthDeg, double elevationDeg)
{
    const double r = disc.radius * (kRightAngleDeg - elevationDeg) / kRightAngleDeg;
    const double a = Radians(azimuthDeg);
    // Screen y grows downward: north (azimuth 0) is up, east (90) right.
    return {disc.centre.x() + r * std::sin(a), disc.centre.y() - r * std::cos(a)};
}

std::vector<BeltPoint> GeostationaryArc(const Site& site, double stepDeg)
{
    std::vector<BeltPoint> arc;
    const long double lat = site.lat, lon = site.lon, altKm = AltitudeKm(site);
    const int steps = static_cast<int>(std::floor(2 * kBeltHalfSpanDeg / stepDeg));
    for (int i = 0; i <= steps; ++i) {
        const double satLon = static_cast<double>(lon) - kBeltHalfSpanDeg + i * stepDeg;
        const double el = static_cast<double>(calc::SatelliteElevation(satLon, lat, lon, altKm));
        if (el < 0)
            continue;
        const double az = static_cast<double>(calc::SatelliteAzimuth(satLon, lat, lon, altKm));
        arc.push_back({satLon, {az, el}});
    }
    return arc;
}

SkyDirection SunAt(const QDate& date, const QTime& localTime, const QTimeZone& zone, double lat, double lon)
{
    const QDateTime utc = QDateTime(date, localTime, zone).toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    const double dayNumber = calc::DayNumber(d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second());
    const calc::SunPlace sun = calc::SunPosition(dayNumber, lat, lon);
    return {static_cast<double>(sun.azimuth), static_cast<double>(sun.elevation)};
}

std::vector<SunSample> SunPath(const QDate& date, const QTimeZone& zone, double lat, double lon, int stepMinutes)
{
    std::vector<SunSample> path;
    for (int minute = 0; minute < kMinutesPerDay; minute += std::max(1, stepMinutes)) {
        const QTime local(minute / 60, minute % 60);
        // A gap of daylight-saving time: the clock never shows it.
        const QDateTime at(date, local, zone);
        if (!at.isValid() || at.time() != local)
            continue;
        path.push_back({local, SunAt(date, local, zone, lat, lon)});
    }
    return path;
}

std::vector<SkySatellite> VisibleSatellites(const Sheet& satellites, const Site& site, int currentRow,
                                            const NumberLocale& locale)
{
    std::vector<SkySatellite> seen;
    const long double altKm = AltitudeKm(site);
    for (int r = 1; r < satellites.rowCount(); ++r) {
        long double satLon = 0;
        if (!TryStrToFloat(satellites.cell(SatelliteColumn::Position, r), satLon, locale))
            continue;
        const long double el = calc::SatelliteElevation(satLon, site.lat, site.lon, altKm);
        if (el < 0)
            continue;
        const long double az = calc::SatelliteAzimuth(satLon, site.lat, site.lon, altKm);
        seen.push_back({satellites.cell(SatelliteColumn::Name, r),
                        {static_cast<double>(az), static_cast<double>(el)}, r == currentRow});
    }
    return seen;
}
