// Pi, the unit conversions and the dish's beamwidth rule, each defined once
// for the whole program. Standard C++ only.
//
// Every conversion keeps the order of operations the formulas were written
// with, so that a value converted here has the bits it always had: angles
// multiply first and divide second, metres divide by 1000 (not multiply by
// 0.001, which is not exact).
#ifndef PARVOLIN_CALC_UNITS_H
#define PARVOLIN_CALC_UNITS_H

#include "calc/angles.h"

#include <limits>

namespace calc {

// Pi to the full 64-bit mantissa of the extended type (the digits are more
// than enough for any type).
constexpr Real kPiExtended = 3.141592653589793238462643383279502884L;
// Pi as a double, rounded from the same digits: the nearest double to pi,
// the value the double formulas were written with.
constexpr double kPi = static_cast<double>(kPiExtended);
static_assert(std::numeric_limits<Real>::digits == 64, "kPiExtended is written for the x87 extended type");
static_assert(kPi == 3.14159265358979323846, "the double pi must keep the bits of the old literal");

// Degrees in a full turn and in a half turn.
constexpr int kDegreesPerTurn = 360;
constexpr int kDegreesPerHalfTurn = 180;

// Degrees to radians, x * pi / 180, and radians to degrees, x * 180 / pi;
// unchecked (the calc formulas check through arithmetic.h's Radians and
// Degrees, which are these).
constexpr Real RadiansFromDegrees(Real deg) { return deg * kPiExtended / kDegreesPerHalfTurn; }
constexpr Real DegreesFromRadians(Real rad) { return rad * kDegreesPerHalfTurn / kPiExtended; }
constexpr double RadiansFromDegrees(double deg) { return deg * kPi / kDegreesPerHalfTurn; }
constexpr double DegreesFromRadians(double rad) { return rad * kDegreesPerHalfTurn / kPi; }

// Metres in a kilometre (SI), and metres to kilometres: the sites'
// altitudes are kept in metres, the formulas take kilometres.
constexpr int kMetresPerKilometre = 1000;
constexpr Real KilometresFromMetres(Real m) { return m / kMetresPerKilometre; }
constexpr double KilometresFromMetres(double m) { return m / kMetresPerKilometre; }

// The speed of light in vacuum, m/s (exact, SI), and hertz per gigahertz.
constexpr double kSpeedOfLightMPerS = 299792458;
constexpr double kHertzPerGigahertz = 1e9;

// Wavelength, metres, of a frequency in gigahertz: lambda = c / f.
constexpr double WavelengthMetres(double frequencyGHz)
{
    return kSpeedOfLightMPerS / (frequencyGHz * kHertzPerGigahertz);
}

// Half-power beamwidth of a parabolic dish, degrees, from the wavelength
// and the dish's diameter (both in metres): the usual rule of thumb,
// 70 lambda / D.
constexpr double kBeamwidthDegPerWavelengthOverDiameter = 70;
constexpr double HalfPowerBeamwidthDeg(double wavelengthM, double dishDiameterM)
{
    return kBeamwidthDegPerWavelengthOverDiameter * wavelengthM / dishDiameterM;
}
// The widest beam the rule is taken for, degrees: it means nothing past a
// hemisphere, and below it each day's Sun outage is kept apart from the
// next (each day the Sun comes more than 140 degrees from the satellite).
constexpr double kMaxBeamwidthDeg = 180;

} // namespace calc

#endif
