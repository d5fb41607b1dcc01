// Checked arithmetic shared by the calc sources; internal, not included by
// calc/calc.h.
//
// Faults are caught by explicit checks, not by the floating-point
// environment: GCC does not honour FENV_ACCESS, so flags raised inside an
// optimised expression are not dependable. Every operation that can fault,
// or that can hide an earlier fault (a division by an infinity gives 0,
// atan2 of an infinity is finite), goes through one of the checked helpers
// below; sums and products in between carry an infinity or a NaN forward to
// the next checked step.
//
// Angles are in degrees unless a name says radians.
#ifndef PARVOLIN_CALC_ARITHMETIC_H
#define PARVOLIN_CALC_ARITHMETIC_H

#include "calc/angles.h"
#include "calc/units.h"

#include <cmath>
#include <limits>

namespace calc {

[[noreturn]] inline void Fail(const char* what)
{
    throw ArithmeticError(what);
}

// An infinity here is an overflow of an earlier step, a NaN an invalid one.
inline Real Finite(Real x)
{
    if (std::isnan(x))
        Fail("invalid floating point operation");
    if (std::isinf(x))
        Fail("floating point overflow");
    return x;
}

inline Real Div(Real a, Real b)
{
    Finite(a);
    if (Finite(b) == 0)
        Fail("floating point division by zero");
    return Finite(a / b);
}

inline Real Sqrt(Real x)
{
    if (Finite(x) < 0)
        Fail("square root of a negative number");
    return std::sqrt(x);
}

// The angle helpers of calc/angles.h, inline for the calc sources, where
// they stand in every formula; angles.h's functions are these.

// The floor of the values whose floor is an int: [INT_MIN, INT_MAX + 1).
constexpr Real kFloorLow = std::numeric_limits<int>::min();
constexpr Real kFloorHigh = static_cast<Real>(std::numeric_limits<int>::max()) + 1;

// floor(x) with its two faults: a NaN, and a floor outside the int range.
inline Real CheckedWholeFloor(Real x)
{
    if (std::isnan(x))
        Fail("invalid floating point operation");
    if (!(x >= kFloorLow && x < kFloorHigh))
        Fail("floating point value out of integer range");
    return WholeFloor(x);
}

// ToRadians and ToDegrees: units.h's conversions, checked.
inline Real Radians(Real x)
{
    return Finite(RadiansFromDegrees(Finite(x)));
}

inline Real Degrees(Real x)
{
    return Finite(DegreesFromRadians(Finite(x)));
}

// Floor: a whole number in the int range goes through double exactly, and
// double to int is the SSE truncation, with no control-word switch.
inline int FloorInt(Real x)
{
    return static_cast<int>(static_cast<double>(CheckedWholeFloor(x)));
}

// NormalizeDegrees: the multiple of 360 is exact, a whole number below 2^31
// times 360 needing 40 of the 64 bits.
inline Real ReduceDegrees(Real x)
{
    return x - kDegreesPerTurn * CheckedWholeFloor(Div(x, kDegreesPerTurn));
}

// Trigonometry of an angle in degrees. A tangent at the pole stays finite,
// since pi/2 is not exactly representable.
inline Real SinDeg(Real x) { return std::sin(Radians(x)); }
inline Real CosDeg(Real x) { return std::cos(Radians(x)); }
inline Real TanDeg(Real x) { return Finite(std::tan(Radians(x))); }

// SinDeg and CosDeg of one angle, for the formulas that want both: the
// radians are formed once, and GCC makes the pair a single sincosl call,
// one argument reduction instead of two, with the bits sinl and cosl give.
struct SinCos {
    Real sin, cos;
};
inline SinCos SinCosDeg(Real x)
{
    const Real radians = Radians(x);
    return {std::sin(radians), std::cos(radians)};
}

// SinDeg, CosDeg and TanDeg of a latitude, to the last bit. The satellites
// of a site, and both passes of each of their sun times, ask for the same
// latitude over and over: each thread keeps the last latitude it asked for
// with its three values. A latitude that fails fails as SinDeg would.
struct LatitudeTrig {
    Real sin, cos, tan;
};
LatitudeTrig TrigOfLatitude(Real lat);

// Angle in degrees. Both arguments 0 (of either sign) give 0, no fault.
inline Real Atan2Deg(Real y, Real x)
{
    Finite(y);
    Finite(x);
    if (y == 0 && x == 0)
        return 0;
    return Degrees(std::atan2(y, x));
}

inline Real AtanDeg(Real x)
{
    return Degrees(std::atan(Finite(x)));
}

} // namespace calc

#endif
