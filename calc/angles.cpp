// Angle helpers: conversions, floor and the reductions to a turn.
#include "calc/angles.h"

#include "calc/arithmetic.h"

#include <cmath>

namespace calc {

Real ToRadians(Real x)
{
    return Radians(x);
}

Real ToDegrees(Real x)
{
    return Degrees(x);
}

int Floor(Real x)
{
    return FloorInt(x);
}

Real NormalizeDegrees(Real x)
{
    return ReduceDegrees(x);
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

long long RoundedHundredths(Real value)
{
    const Real v = std::fabs(value);
    // 100 v as an exact pair hi + lo of extended values: 100 v = 64 v + 32 v
    // + 4 v, each product exact, summed with Knuth's two-sum (round to
    // nearest), so that the half is judged on the exact value, not on the
    // rounded product.
    const auto twoSum = [](Real a, Real b, Real& error) {
        const Real sum = a + b;
        const Real bb = sum - a;
        error = (a - (sum - bb)) + (b - bb);
        return sum;
    };
    Real e1 = 0, e2 = 0;
    const Real hi = twoSum(twoSum(v * 64, v * 32, e1), v * 4, e2);
    const Real lo = e1 + e2; // exact: a few units of v's last place
    // floor(hi + lo): lo is below half a unit of hi's last place, so it only
    // matters when hi is a whole number.
    Real floored = WholeFloor(hi);
    if (floored == hi && lo < 0)
        floored -= 1;
    // The distance from the half, exact on hi's grid; lo decides a tie.
    const Real t = (hi - floored) - 0.5L;
    // A whole number below 2^53 goes through double exactly, and double to
    // an integer is a plain SSE truncation; llrint is a library call.
    long long h = floored < 0x1p53L ? static_cast<long long>(static_cast<double>(floored)) : std::llrint(floored);
    if (t > 0 || (t == 0 && lo >= 0))
        ++h;
    return std::signbit(value) ? -h : h;
}

} // namespace calc
