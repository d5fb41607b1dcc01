// atan and atan2 in double precision for the fast figures, with an error
// bound proved below rather than taken from a library's manual: cheaper
// than libm's (no special cases, no table in memory, no call), and written
// as straight-line code with selects, so that a loop over many rows of
// them vectorizes. Internal to calc/; standard C++ only.
//
// The octant's angle, atan(a / b) for 0 <= a <= b, is atan(c) + atan(u)
// with c = k / 8 the reference point nearest a / b and u = (a - c b) /
// (b + c a), |u| <= 1/16: atan(c) from a table of the extended atanl
// rounded to double, atan(u) from its Taylor series through u^13.
//
// The bound, with eps = 2^-53 (a double operation's rounding, relative):
// - u: the two products, the sum, the difference and the quotient round
//   once each; |u - u*| <= 4.01 eps |u*| + 1.01 c eps <= 1.27 eps (c <= 1,
//   |u*| <= 1/16 + 2^-53, as k is the nearest eighth of a / b rounded
//   once), and 4.01 eps |u*| for c = 0. atan moves by at most as much.
// - The series: the first term left out bounds the remainder of an
//   alternating series, |u|^15 / 15 < 2^-59 |u| here. Horner's scheme in
//   u^2 <= 2^-7.9: the tail u^3 q(u^2), |tail| < 0.0014 |u|, has a relative
//   error below 6 eps (the coefficients' rounding, two per step, scaled by
//   u^2 after the first), under 0.01 eps |u|; the sum u + tail, eps |u|.
// - The table: atanl is within 3 of its ulps (3 x 2^-63) of atan, and the
//   double within eps of it: 1.003 eps atan(c) <= 0.79 eps. The sum
//   atan(c) + p rounds by eps of at most pi / 4.
// So the octant's angle is within 6.1 eps |angle| for c = 0 and within
// 2.9 eps for c > 0. Past the diagonal, pi / 2 - angle: the double pi / 2
// is within 0.56 eps of it and the difference rounds by 1.571 eps; for a
// negative x, pi - angle: 1.11 eps and 3.15 eps. The sign is exact.
// In all, within 6.1 eps |v| where the angle is the octant's own with c =
// 0 (x >= +0, |y| <= |x|), within 9.3 eps otherwise: kDoubleAtanAbs +
// kDoubleAtanRel |v| is more than twice both, and its absolute part covers
// a quotient below the normal range, which rounds by 2^-1074.
//
// Signed zeros as libm gives them: atan2(+-0, +0) = +-0, atan2(+-0, -0)
// = +-pi, atan(+-0) = +-0. Not for infinities or NaNs (a NaN in gives a
// NaN or some finite value out; the callers' bounds reject both), and
// atan2(0, 0) is 0 or pi, of which the callers' bounds take no value.
#ifndef PARVOLIN_CALC_DOUBLE_ATAN_H
#define PARVOLIN_CALC_DOUBLE_ATAN_H

#include <cmath>

namespace calc {

constexpr double kDoubleAtanAbs = 0x1p-48;
constexpr double kDoubleAtanRel = 0x1p-49;

// The bound on |DoubleAtan2(y, x) - atan2(y, x)| (and DoubleAtan's) for a
// result v.
inline double DoubleAtanError(double v)
{
    return kDoubleAtanAbs + kDoubleAtanRel * std::fabs(v);
}

namespace double_atan {

// atanl(k / 8) rounded to double, k = 0 .. 8.
constexpr double kAtanOfEighths[] = {0,
                                     0x1.fd5ba9aac2f6ep-4,
                                     0x1.f5b75f92c80ddp-3,
                                     0x1.6f61941e4def1p-2,
                                     0x1.dac670561bb4fp-2,
                                     0x1.1e00babdefeb4p-1,
                                     0x1.4978fa3269ee1p-1,
                                     0x1.700a7c5784634p-1,
                                     0x1.921fb54442d18p-1};
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kPi = 0x1.921fb54442d18p+1;

// The table's entry without an index or a branch, which a loop of them
// would need a gather or a jump table for: each entry times 1 or 0, and
// their sum, all exact. k is a whole number as a double, as every lane of
// a vector loop keeps its values in the same width.
inline double AtanOfEighth(double k)
{
    double v = 0;
    for (int j = 1; j <= 8; ++j)
        v += (k == j ? 1.0 : 0.0) * kAtanOfEighths[j];
    return v;
}

// atan(a / b) for 0 <= a <= b, b > 0 (0 for b = 0).
inline double OctantAngle(double a, double b)
{
    const double ratio = a / b;
    // The nearest eighth, 8 ratio rounded to a whole number by the
    // addition of 2^52, where the doubles' spacing is 1 (for a NaN ratio,
    // 0 / 0, a NaN, which the final select drops).
    const double k = (ratio * 8 + 0x1p52) - 0x1p52;
    const double c = k * 0.125;
    const double u = (a - c * b) / (b + c * a);
    const double s = u * u;
    double q = 1.0 / 13;
    q = q * s - 1.0 / 11;
    q = q * s + 1.0 / 9;
    q = q * s - 1.0 / 7;
    q = q * s + 1.0 / 5;
    q = q * s - 1.0 / 3;
    const double angle = AtanOfEighth(k) + (u + (u * s) * q);
    return b > 0 ? angle : 0;
}

} // namespace double_atan

// atan2(y, x) for finite y and x, within DoubleAtanError of it.
inline double DoubleAtan2(double y, double x)
{
    using namespace double_atan;
    const double ay = std::fabs(y), ax = std::fabs(x);
    const bool steep = ay > ax;
    const double octant = OctantAngle(steep ? ax : ay, steep ? ay : ax);
    const double first = steep ? kHalfPi - octant : octant;
    // The sign of x as copysign reads it, -0 included: a bit operation in
    // a vector loop, where signbit is not.
    const double half = std::copysign(1.0, x) < 0 ? kPi - first : first;
    return std::copysign(half, y);
}

// atan(t) for a finite t, within DoubleAtanError of it.
inline double DoubleAtan(double t)
{
    return DoubleAtan2(t, 1);
}

} // namespace calc

#endif
