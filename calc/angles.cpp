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

} // namespace calc
