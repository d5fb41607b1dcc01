// Pointing by the Sun: the moments at which the Sun stands on a
// satellite's azimuth, or on the opposite one, so that the shadow of a
// vertical pole gives the line to the satellite. Standard C++ only.
//
// Units and signs: degrees; latitude positive north, longitude positive
// east; azimuths clockwise from true north; times in whole seconds of Unix
// time (UTC, leap seconds not counted). The Sun's place is SunPosition's
// (calc/sun_time.h), good to about 0.05 degrees, so a moment is good to
// well within a minute except where the Sun's azimuth turns back (it then
// barely moves, and two moments close together may merge or vanish).
#ifndef PARVOLIN_CALC_SUN_ALIGNMENT_H
#define PARVOLIN_CALC_SUN_ALIGNMENT_H

#include <cstdint>
#include <vector>

namespace calc {

// Sun: the Sun stands on the satellite's azimuth, behind the satellite's
// line: a pole's shadow points away from the satellite. Shadow: the Sun
// stands on the opposite azimuth: the shadow points to the satellite.
enum class SunAlignmentKind { Sun, Shadow };

struct SunAlignment {
    std::int64_t utc;
    SunAlignmentKind kind;
    double sunElevationDeg;  // geometric, above 0
};

// Every moment in [fromUtc, toUtc) with the Sun above the horizon at which
// its azimuth is azimuthDeg or azimuthDeg + 180, in order. The span is
// searched in steps of stepS, then each crossing to the second; two
// crossings closer than a step (where the azimuth turns back) may be
// missed, so a longer step only serves to look for days that have a
// moment. fromUtc and toUtc between 1900 and 2100.
constexpr std::int64_t kAlignmentStepS = 120;
std::vector<SunAlignment> SunAlignments(double azimuthDeg, double lat, double lon, std::int64_t fromUtc,
                                        std::int64_t toUtc, std::int64_t stepS = kAlignmentStepS);

// At utc, which end of the line through azimuthDeg the Sun is nearer: Sun
// when its azimuth lies within 90 degrees of azimuthDeg, Shadow otherwise
// (what a moment that SunAzimuthHour found is).
SunAlignmentKind SunSideAt(double azimuthDeg, double lat, double lon, std::int64_t utc);

// Whether a pole's shadow can be read at that Sun: too high, and the
// shadow is a blot at the pole's foot (under a fifth of its height at
// 80 degrees); too low, and it runs long and faint across the roof.
enum class ShadowUse { Usable, SunTooHigh, SunTooLow };
constexpr double kShadowMaxSunElevationDeg = 80;
constexpr double kShadowMinSunElevationDeg = 5;
ShadowUse ShadowUseAt(double sunElevationDeg);

} // namespace calc

#endif
