// Sun outages: the Sun's and the satellite's directions from the site as
// Earth-centred, Earth-fixed vectors, the angle between them, and a search
// that looks only near each day's closest approach.
#include "calc/outage.h"

#include "calc/arithmetic.h"
#include "calc/earth.h"
#include "calc/look_angles.h"
#include "calc/vectors.h"

#include <cmath>
#include <stdexcept>

namespace calc {

namespace {

constexpr double kSecondsPerDay = 86400;

// Astronomical unit, km (IAU 2012, Resolution B2).
constexpr double kAstronomicalUnitKm = 149597870.7;
// The Sun's nominal radius, km (IAU 2015, Resolution B3).
constexpr double kSunRadiusKm = 695700;

// Julian day (UT) of 1970-01-01 00:00 UTC, and of J2000.0.
constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kJ2000JulianDay = 2451545.0;
// Years in which the Sun's formula below holds (the Astronomical Almanac
// gives it for 1950 to 2050).
constexpr int kFirstYear = 1950;
constexpr int kLastYear = 2050;
// Range of the site's altitude taken, km: from below the Dead Sea's shore to
// the edge of space.
constexpr double kMinAltitudeKm = -1;
constexpr double kMaxAltitudeKm = 100;

// The search. A day is looked at closely when its separation at the
// longitude match lies within this much of the threshold, degrees: far more
// than the separation can fall between that instant and the true minimum.
constexpr double kScreenMarginDeg = 0.05;
// Half-width of the window for the minimum around the longitude match, s:
// the Sun's drift in declination moves the minimum off that instant by at
// most half a minute even for the widest beam.
constexpr double kPeakWindowS = 600;
// From the minimum, the Sun is past the threshold within this time, s: 11 h
// take it 165 degrees round, where the separation exceeds 140 degrees.
constexpr double kCrossingWindowS = 11 * 3600;
// Searches stop when the bracket is this narrow, s.
constexpr double kResolutionS = 0.5;
// Days searched beyond each end of the year, so that an outage whose peak
// lies just inside is found whichever side of midnight its longitude match
// falls.
constexpr int kMarginDays = 1;

// Golden section's ratio, (sqrt 5 - 1) / 2.
constexpr double kGoldenRatio = 0.61803398874989484820;

double Rad(double deg) { return RadiansFromDegrees(deg); }
double Deg(double rad) { return DegreesFromRadians(rad); }

// The Sun's centre in Earth-centred, Earth-fixed axes, km (x to longitude 0
// on the equator, z to the north pole), at t seconds of Unix time. The
// Astronomical Almanac's low-precision formulas (section C, "Low precision
// formulas for the Sun"), good to 0.01 degrees from 1950 to 2050: mean
// longitude L and mean anomaly g, ecliptic longitude, obliquity and distance.
// UT stands in for TT: the minute between them moves the Sun by 0.00005
// degrees. Turned to the Earth by the mean sidereal time (USNO's
// approximation, 0.1 s per century); the equation of the equinoxes, at most
// 1.2 s of time, is left out.
Vec SunEcefKm(double unixSeconds)
{
    const double n = unixSeconds / kSecondsPerDay + (kUnixEpochJulianDay - kJ2000JulianDay);
    const double l = 280.460 + 0.9856474 * n;
    const double g = Rad(357.528 + 0.9856003 * n);
    const double lambda = Rad(l + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g));
    const double epsilon = Rad(23.439 - 0.0000004 * n);
    const double r = (1.00014 - 0.01671 * std::cos(g) - 0.00014 * std::cos(2 * g)) * kAstronomicalUnitKm;
    // Equatorial axes of the date.
    const double xq = r * std::cos(lambda);
    const double yq = r * std::cos(epsilon) * std::sin(lambda);
    const double zq = r * std::sin(epsilon) * std::sin(lambda);
    // Greenwich mean sidereal time, hours, then the turn about the axis.
    const double gmstHours = 18.697374558 + 24.06570982441908 * n;
    const double theta = Rad(std::fmod(gmstHours, 24.0) * 15);
    return {xq * std::cos(theta) + yq * std::sin(theta), -xq * std::sin(theta) + yq * std::cos(theta), zq};
}

void Require(bool ok, const char* what)
{
    if (!ok)
        throw std::invalid_argument(what);
}

// Days from 1970-01-01 to 1 January of year (Gregorian), year >= 1.
std::int64_t DaysToNewYear(int year)
{
    auto leapDaysBefore = [](std::int64_t y) { return (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400; };
    return 365 * (std::int64_t{year} - 1970) + leapDaysBefore(year) - leapDaysBefore(1970);
}

// One dish at one site, looking at one satellite.
class Link {
public:
    Link(Vec site, Vec toSatellite, double halfBeamDeg)
        : m_site(site), m_toSatellite(toSatellite), m_halfBeamDeg(halfBeamDeg),
          m_satelliteLonDeg(Deg(std::atan2(toSatellite.y, toSatellite.x)))
    {
    }

    double Separation(double t) const { return AngleDeg(SunFromSite(t), m_toSatellite); }
    // Separation less threshold, degrees: below 0 during an outage. The
    // threshold follows the Sun's distance through its apparent radius.
    double Excess(double t) const
    {
        const Vec sun = SunFromSite(t);
        return AngleDeg(sun, m_toSatellite) - m_halfBeamDeg - Deg(std::atan(kSunRadiusKm / Norm(sun)));
    }

    // The instant near t at which the Sun, seen from the site, has the same
    // longitude as the satellite: there, for the day's declinations, the
    // separation is least. Newton steps at the Sun's apparent rate of one
    // turn a day; the first may move up to half a day.
    double LongitudeMatch(double t) const
    {
        for (int i = 0; i < 3; ++i) {
            const Vec sun = SunFromSite(t);
            const double ahead = std::remainder(Deg(std::atan2(sun.y, sun.x)) - m_satelliteLonDeg, kDegreesPerTurn);
            t += ahead / kDegreesPerTurn * kSecondsPerDay;
        }
        return t;
    }

    // The least separation in [lo, hi] by golden section.
    double Peak(double lo, double hi) const
    {
        double a = hi - kGoldenRatio * (hi - lo), b = lo + kGoldenRatio * (hi - lo);
        double fa = Separation(a), fb = Separation(b);
        while (hi - lo > kResolutionS) {
            if (fa < fb) {
                hi = b;
                b = a;
                fb = fa;
                a = hi - kGoldenRatio * (hi - lo);
                fa = Separation(a);
            } else {
                lo = a;
                a = b;
                fa = fb;
                b = lo + kGoldenRatio * (hi - lo);
                fb = Separation(b);
            }
        }
        return (lo + hi) / 2;
    }

    // The threshold's crossing between inside (Excess < 0) and outside, by
    // bisection.
    double Crossing(double inside, double outside) const
    {
        while (std::fabs(outside - inside) > kResolutionS) {
            const double mid = (inside + outside) / 2;
            (Excess(mid) < 0 ? inside : outside) = mid;
        }
        return (inside + outside) / 2;
    }

private:
    Vec SunFromSite(double t) const { return SunEcefKm(t) - m_site; }

    Vec m_site, m_toSatellite;
    double m_halfBeamDeg, m_satelliteLonDeg;
};

} // namespace

std::vector<SunOutage> SunOutages(double satLonDeg, double latDeg, double lonDeg, double altKm,
                                  double dishDiameterM, double frequencyGHz, int year)
{
    Require(std::isfinite(satLonDeg) && std::isfinite(latDeg) && std::isfinite(lonDeg) && std::isfinite(altKm)
                && std::isfinite(dishDiameterM) && std::isfinite(frequencyGHz),
            "Sun outages: every value must be a finite number");
    Require(latDeg >= -90 && latDeg <= 90, "Sun outages: latitude outside [-90, 90]");
    Require(altKm >= kMinAltitudeKm && altKm <= kMaxAltitudeKm, "Sun outages: altitude outside [-1, 100] km");
    Require(dishDiameterM > 0, "Sun outages: the dish's diameter must be above 0");
    Require(frequencyGHz > 0, "Sun outages: the frequency must be above 0");
    Require(year >= kFirstYear && year <= kLastYear, "Sun outages: year outside 1950..2050");
    const double beamwidthDeg = HalfPowerBeamwidthDeg(WavelengthMetres(frequencyGHz), dishDiameterM);
    Require(beamwidthDeg < kMaxBeamwidthDeg, "Sun outages: beamwidth of 180 degrees or more");

    const Vec site = SiteEcefKm(latDeg, lonDeg, altKm);
    const Vec toSatellite = GeostationaryEcefKm(satLonDeg) - site;
    // Above the horizon as the pointing shows it: the apparent elevation,
    // refraction included, so that a satellite seen low only through
    // refraction (0.49 degrees at the geometric horizon) is searched too.
    // The Sun near it is lifted alike, so the separation stays geometric.
    std::vector<SunOutage> outages;
    if (SatelliteElevation(satLonDeg, latDeg, lonDeg, altKm) < 0)
        return outages;

    const Link link(site, toSatellite, beamwidthDeg / 2);
    const std::int64_t yearStart = DaysToNewYear(year) * static_cast<std::int64_t>(kSecondsPerDay);
    const std::int64_t yearEnd = DaysToNewYear(year + 1) * static_cast<std::int64_t>(kSecondsPerDay);
    // Once a day the Sun passes the satellite's longitude; only there can
    // an outage be, and only on the days when the separation is near the
    // threshold there (near the equinoxes) is it looked at closely.
    const double from = static_cast<double>(yearStart) - kMarginDays * kSecondsPerDay;
    const double to = static_cast<double>(yearEnd) + kMarginDays * kSecondsPerDay;
    for (double match = link.LongitudeMatch(from); match < to; match = link.LongitudeMatch(match + kSecondsPerDay)) {
        if (link.Excess(match) > kScreenMarginDeg)
            continue;
        const double peak = link.Peak(match - kPeakWindowS, match + kPeakWindowS);
        const std::int64_t peakUtc = std::llround(peak);
        if (link.Excess(peak) >= 0 || peakUtc < yearStart || peakUtc >= yearEnd)
            continue;
        const double start = link.Crossing(peak, peak - kCrossingWindowS);
        const double end = link.Crossing(peak, peak + kCrossingWindowS);
        outages.push_back({std::llround(start), peakUtc, std::llround(end), link.Separation(peak)});
    }
    return outages;
}

} // namespace calc
