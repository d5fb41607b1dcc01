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

#include <cmath>

namespace calc {

// Degrees in a full turn and in a half turn.
constexpr int kDegreesPerTurn = 360;
constexpr int kDegreesPerHalfTurn = 180;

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

// Trigonometry of an angle in degrees. A tangent at the pole stays finite,
// since pi/2 is not exactly representable.
inline Real SinDeg(Real x) { return std::sin(ToRadians(x)); }
inline Real CosDeg(Real x) { return std::cos(ToRadians(x)); }
inline Real TanDeg(Real x) { return Finite(std::tan(ToRadians(x))); }

// SinDeg and CosDeg of one angle, for the formulas that want both: the
// radians are formed once, and GCC makes the pair a single sincosl call,
// one argument reduction instead of two, with the bits sinl and cosl give.
struct SinCos {
    Real sin, cos;
};
inline SinCos SinCosDeg(Real x)
{
    const Real radians = ToRadians(x);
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
    return ToDegrees(std::atan2(y, x));
}

inline Real AtanDeg(Real x)
{
    return ToDegrees(std::atan(Finite(x)));
}

} // namespace calc

#endif
