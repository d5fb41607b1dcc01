// The real type of the pointing mathematics, its fault, and the angle
// helpers the look angles and the Sun's time are built on. Standard C++ only.
//
// Units: angles in degrees, except where a name says radians.
// All reals are 80-bit extended (long double on x86-64).
//
// Arithmetic faults (division by zero, invalid operation, overflow, a NaN
// turned into an integer) are not returned as infinities or NaNs: the
// function throws ArithmeticError and returns no value.
#ifndef PARVOLIN_CALC_ANGLES_H
#define PARVOLIN_CALC_ANGLES_H

#include <limits>
#include <stdexcept>

namespace calc {

using Real = long double;

struct ArithmeticError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Degrees to radians: x * pi / 180, multiplied first, then divided.
Real ToRadians(Real x);
// Radians to degrees: x * 180 / pi, multiplied first, then divided.
Real ToDegrees(Real x);
// Largest integer not greater than x, as a 32-bit integer. Throws
// ArithmeticError for a NaN or a value outside the 32-bit range.
int Floor(Real x);
// floor(x) as a real, for |x| below 2^62 (any larger x is taken as
// whole). Adding 3 * 2^62 puts the sum in [2^63, 2^64), where the extended
// type's last place is 1, so the addition rounds x to a whole number; that
// is taken down by one when it lies above x. Exact in any rounding mode,
// never -0, and without std::floor's two switches of the x87 control word,
// which cost more than the rest of a turn's reduction.
inline Real WholeFloor(Real x)
{
    static_assert(std::numeric_limits<Real>::digits == 64, "the shift needs the x87 extended type");
    constexpr Real kWholeNumberShift = 0x1.8p+63L;
    Real t = (x + kWholeNumberShift) - kWholeNumberShift;
    if (t > x)
        t -= 1;
    return t;
}
// x - 360 * Floor(x / 360), degrees: in [0, 360) for angles of ordinary
// size.
Real NormalizeDegrees(Real x);
// value - divisor * trunc(value / divisor): keeps the sign of value
// (RealMod(-90, 360) = -90, RealMod(450, 360) = 90).
Real RealMod(Real value, Real divisor);
// (value - RealMod(value, divisor)) / divisor: the quotient truncated
// toward zero, as a real.
Real RealDiv(Real value, Real divisor);

// value rounded half away from zero to a whole number of hundredths, judged
// on the exact binary value (0.125 gives 13, -0.125 gives -13, 359.996 gives
// 36000); a value that rounds to zero gives 0. For |value| below 1e15.
long long RoundedHundredths(Real value);

} // namespace calc

#endif
