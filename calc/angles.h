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
// x - 360 * Floor(x / 360), degrees: in [0, 360) for angles of ordinary
// size.
Real NormalizeDegrees(Real x);
// value - divisor * trunc(value / divisor): keeps the sign of value
// (RealMod(-90, 360) = -90, RealMod(450, 360) = 90).
Real RealMod(Real value, Real divisor);
// (value - RealMod(value, divisor)) / divisor: the quotient truncated
// toward zero, as a real.
Real RealDiv(Real value, Real divisor);

} // namespace calc

#endif
