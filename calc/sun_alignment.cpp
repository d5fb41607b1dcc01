#include "calc/sun_alignment.h"

#include "calc/sun_time.h"
#include "calc/units.h"

#include <cmath>

namespace calc {

namespace {

constexpr double kSecondsPerDay = 86400;
// Unix time of 0 h UT on 31 December 1999, day number 0 (calc/sun_time.h).
constexpr double kDayNumberEpochUnix = 946598400;

struct SunAt {
    double azimuth, elevation;
};

SunAt Sun(double unixSeconds, double lat, double lon)
{
    const SunPlace p = SunPosition((unixSeconds - kDayNumberEpochUnix) / kSecondsPerDay, lat, lon);
    return {static_cast<double>(p.azimuth), static_cast<double>(p.elevation)};
}

// Zero on the line through the azimuth, whichever end the Sun is on; it
// changes sign as the Sun crosses the line, and never jumps at 0/360.
double Across(double sunAzimuthDeg, double azimuthDeg)
{
    return std::sin(RadiansFromDegrees(sunAzimuthDeg - azimuthDeg));
}

SunAlignmentKind Side(double sunAzimuthDeg, double azimuthDeg)
{
    return std::cos(RadiansFromDegrees(sunAzimuthDeg - azimuthDeg)) > 0 ? SunAlignmentKind::Sun
                                                                         : SunAlignmentKind::Shadow;
}

} // namespace

SunAlignmentKind SunSideAt(double azimuthDeg, double lat, double lon, std::int64_t utc)
{
    return Side(Sun(static_cast<double>(utc), lat, lon).azimuth, azimuthDeg);
}

std::vector<SunAlignment> SunAlignments(double azimuthDeg, double lat, double lon, std::int64_t fromUtc,
                                        std::int64_t toUtc, std::int64_t stepS)
{
    std::vector<SunAlignment> found;
    double t0 = static_cast<double>(fromUtc);
    double f0 = Across(Sun(t0, lat, lon).azimuth, azimuthDeg);
    while (t0 < static_cast<double>(toUtc)) {
        const double t1 = std::fmin(t0 + static_cast<double>(stepS), static_cast<double>(toUtc));
        const double f1 = Across(Sun(t1, lat, lon).azimuth, azimuthDeg);
        if ((f0 <= 0) != (f1 <= 0)) {
            // Bisection to the second.
            double lo = t0, hi = t1, flo = f0;
            while (hi - lo > 0.5) {
                const double mid = (lo + hi) / 2;
                const double fm = Across(Sun(mid, lat, lon).azimuth, azimuthDeg);
                if ((fm <= 0) == (flo <= 0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            const std::int64_t utc = std::llround((lo + hi) / 2);
            const SunAt sun = Sun(static_cast<double>(utc), lat, lon);
            // A crossing below the horizon is no daylight moment.
            if (sun.elevation > 0 && utc >= fromUtc && utc < toUtc)
                found.push_back({utc, Side(sun.azimuth, azimuthDeg), sun.elevation});
        }
        t0 = t1;
        f0 = f1;
    }
    return found;
}

ShadowUse ShadowUseAt(double sunElevationDeg)
{
    if (sunElevationDeg > kShadowMaxSunElevationDeg)
        return ShadowUse::SunTooHigh;
    if (sunElevationDeg < kShadowMinSunElevationDeg)
        return ShadowUse::SunTooLow;
    return ShadowUse::Usable;
}

} // namespace calc
