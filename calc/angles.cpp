// Angle helpers: conversions, floor and the reductions to a turn.
#include "calc/angles.h"

#include "calc/arithmetic.h"

#include <cmath>
#include <limits>

namespace calc {

namespace {

// Pi to the full 64-bit mantissa of the extended type.
constexpr Real kPi = 3.141592653589793238462643383279502884L;

} // namespace

Real ToRadians(Real x)
{
    return Finite(Finite(x) * kPi / kDegreesPerHalfTurn);
}

Real ToDegrees(Real x)
{
    return Finite(Finite(x) * kDegreesPerHalfTurn / kPi);
}

int Floor(Real x)
{
    if (std::isnan(x))
        Fail("invalid floating point operation");
    const Real f = std::floor(x);
    if (f < std::numeric_limits<int>::min() || f > std::numeric_limits<int>::max())
        Fail("floating point value out of integer range");
    return static_cast<int>(f);
}

Real NormalizeDegrees(Real x)
{
    // The multiple of 360 is formed as an integer, so it is exact.
    const long long turns = static_cast<long long>(kDegreesPerTurn) * Floor(Div(x, kDegreesPerTurn));
    return x - static_cast<Real>(turns);
}

Real RealMod(Real value, Real divisor)
{
    return value - divisor * std::trunc(Div(value, divisor));
}

Real RealDiv(Real value, Real divisor)
{
    return Div(value - RealMod(value, divisor), divisor);
}

} // namespace calc
