// Angle helpers: conversions, floor and the reductions to a turn.
#include "calc/angles.h"

#include "calc/arithmetic.h"

#include <cmath>
#include <limits>

namespace calc {

namespace {

// Pi to the full 64-bit mantissa of the extended type.
constexpr Real kPi = 3.141592653589793238462643383279502884L;

// 3 * 2^62. Added to a value of magnitude below 2^62, the sum lies in
// [2^63, 2^64), where the extended type's last place is 1, so the addition
// rounds the value to a whole number. std::floor and a conversion to an
// integer would switch the x87 control word twice each, which costs more
// than the rest of a normalisation.
constexpr Real kWholeNumberShift = 0x1.8p+63L;
static_assert(std::numeric_limits<Real>::digits == 64, "the shift needs the x87 extended type");

// The floor of the values whose floor is an int: [INT_MIN, INT_MAX + 1).
constexpr Real kFloorLow = std::numeric_limits<int>::min();
constexpr Real kFloorHigh = static_cast<Real>(std::numeric_limits<int>::max()) + 1;

// floor(x) as a real, for x already checked to lie in [kFloorLow,
// kFloorHigh). Exact in any rounding mode: the rounded sum is within one of
// x and whole, and is taken down by one when it lies above x. Never -0.
Real wholeFloor(Real x)
{
    Real t = (x + kWholeNumberShift) - kWholeNumberShift;
    if (t > x)
        t -= 1;
    return t;
}

// The floor's two faults, in the order std::floor's result was checked.
Real checkedWholeFloor(Real x)
{
    if (std::isnan(x))
        Fail("invalid floating point operation");
    if (!(x >= kFloorLow && x < kFloorHigh))
        Fail("floating point value out of integer range");
    return wholeFloor(x);
}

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
    // A whole number in the int range goes through double exactly, and
    // double to int is the SSE truncation, with no control-word switch.
    return static_cast<int>(static_cast<double>(checkedWholeFloor(x)));
}

Real NormalizeDegrees(Real x)
{
    // The multiple of 360 is exact: a whole number below 2^31 times 360
    // needs 40 of the 64 bits.
    return x - kDegreesPerTurn * checkedWholeFloor(Div(x, kDegreesPerTurn));
}

LatitudeTrig TrigOfLatitude(Real lat)
{
    // Constant-initialised, so the thread-local needs no guard. The sign
    // is compared too: -0 and +0 are equal but their sines are not.
    thread_local struct {
        bool known = false;
        Real lat = 0;
        LatitudeTrig trig{0, 0, 0};
    } last;
    if (last.known && lat == last.lat && std::signbit(lat) == std::signbit(last.lat))
        return last.trig;
    const SinCos phi = SinCosDeg(lat);
    const LatitudeTrig trig{phi.sin, phi.cos, TanDeg(lat)};
    last.known = true;
    last.lat = lat;
    last.trig = trig;
    return trig;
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
