// The sheet's figures in double precision. Each intermediate carries a bound
// on its distance from the value the extended-precision path computes (a
// running error analysis: every rounding, every libm function's error, the
// inputs' conversion to double, carried forward through the derivatives),
// and a figure is decided only where that bound keeps its value clear of
// every boundary that could change it. Near a singularity the bound grows by
// itself, so that the row goes back to the extended path (calc/figures.cpp).
#include "calc/figures_internal.h"

#include "calc/double_atan.h"
#include "calc/earth.h"
#include "calc/look_angles_internal.h"
#include "calc/sun_time_internal.h"
#include "calc/units.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <limits>

namespace calc {

namespace {

// ---- The error model -----------------------------------------------------

// One arithmetic operation's rounding, relative to its result: a double
// operation rounds by at most 2^-53 (IEEE 754, round to nearest) and the
// extended one it stands for by 2^-64; 2^-52 covers both, and the rounding
// of the bound's own arithmetic.
constexpr double kRoundingRel = 0x1p-52;
// A libm function's error, relative to its result: glibc's manual ("Known
// Maximum Errors in Math Functions") lists at most 1 ulp (2^-52) for the
// double sin, cos, tan, atan and atan2 on x86-64 and at most 3 ulps (3 x
// 2^-63) for their long double versions; 2^-50 is more than twice the sum.
// sqrt is correctly rounded in both (IEEE 754), an ordinary rounding.
constexpr double kLibmRel = 0x1p-50;
// Added to every rounding: a result below the normal range loses its
// relative precision. Every value here is far above it.
constexpr double kUnderflowAbs = 0x1p-1000;
// A decision takes the bound twice over, and this slack in the decision's
// own unit (hundredths, seconds, degrees, kilometres, sines) on top: far
// above anything the analysis could have left out (the bounds are some
// 1e-13), far below the spacing of what it decides, so that about one value
// in 10^9 meets it.
constexpr double kBoundFactor = 2;
constexpr double kSlack = 1e-10;

// The ordinary range the bounds are written for; anything else goes to the
// extended path, which also throws its faults. Below this latitude, degrees,
// the skew's divisor nears zero and the azimuth's atan2 its origin (latitude
// 0 itself has no skew).
constexpr double kMinAbsLatitudeDeg = 1e-200;
constexpr double kMaxAbsLatitudeDeg = 90;
constexpr double kMaxAbsLongitudeDeg = 1000;
constexpr double kMaxAbsAltitudeKm = 1000;
constexpr int kMaxAbsBiasMinutes = 100000;

// A value and a bound on |value - the extended path's value|; an infinite
// (or NaN) bound where none holds, which no decision passes.
struct Bounded {
    double v, e;
};
constexpr double kNoBound = std::numeric_limits<double>::infinity();

// fabs for the constants below, worked out by the compiler (std::fabs is
// not constexpr in C++17).
constexpr double AbsOf(double v)
{
    return v < 0 ? -v : v;
}

constexpr double Rounding(double v)
{
    return kRoundingRel * AbsOf(v) + kUnderflowAbs;
}

constexpr Bounded Exact(double v)
{
    return {v, 0};
}

// A long double as a double: the difference is exact in long double, and
// in double (it has at most 11 bits).
constexpr Bounded FromReal(Real x)
{
    const double v = static_cast<double>(x);
    return {v, AbsOf(static_cast<double>(x - static_cast<Real>(v)))};
}

// A constant the extended path computes from its own constants: its value,
// converted, with one more rounding for the extended computation.
constexpr Bounded Constant(Real x)
{
    const Bounded c = FromReal(x);
    return {c.v, c.e + Rounding(c.v)};
}

inline Bounded operator+(Bounded a, Bounded b)
{
    const double v = a.v + b.v;
    return {v, a.e + b.e + Rounding(v)};
}

inline Bounded operator-(Bounded a, Bounded b)
{
    const double v = a.v - b.v;
    return {v, a.e + b.e + Rounding(v)};
}

inline Bounded operator-(Bounded a)
{
    return {-a.v, a.e};
}

inline Bounded operator*(Bounded a, Bounded b)
{
    const double v = a.v * b.v;
    return {v, std::fabs(a.v) * b.e + std::fabs(b.v) * a.e + a.e * b.e + Rounding(v)};
}

// |a/b - a'/b'| = |(a/b) db - da| / |b'|, with |b'| >= |b| - eb.
// The helpers here and below that can find no bound select it rather than
// return early: a loop of rows over them is straight-line code.
inline Bounded operator/(Bounded a, Bounded b)
{
    const double v = a.v / b.v;
    const double low = std::fabs(b.v) - b.e;
    return {v, low > 0 ? (a.e + std::fabs(v) * b.e) / low + Rounding(v) : kNoBound};
}

// |fabs(a) - fabs(a')| <= |a - a'|.
inline Bounded Abs(Bounded a)
{
    return {std::fabs(a.v), a.e};
}

// |sqrt(a) - sqrt(a')| = |a - a'| / (sqrt(a) + sqrt(a')) <= |a - a'| / sqrt(a)
// for a' > 0.
inline Bounded Sqrt(Bounded a)
{
    const bool positive = a.v - a.e > 0;
    const double v = std::sqrt(positive ? a.v : 1);
    return {positive ? v : 0, positive ? a.e / v + Rounding(v) : kNoBound};
}

inline double LibmError(double v)
{
    return kLibmRel * std::fabs(v) + kUnderflowAbs;
}

// Radians, with |sin'| and |cos'| at most 1.
inline Bounded Sin(Bounded x)
{
    const double v = std::sin(x.v);
    return {v, x.e + LibmError(v)};
}

inline Bounded Cos(Bounded x)
{
    const double v = std::cos(x.v);
    return {v, x.e + LibmError(v)};
}

// max(a, 0), 0 for a NaN as std::fmax gives it, without its call.
inline double AtLeastZero(double a)
{
    return a > 0 ? a : 0;
}

// atan' = 1 / (1 + x^2); v is the function's value at x.v, within
// valueError of the exact one.
inline Bounded AtanAt(double v, double valueError, Bounded x)
{
    const double low = AtLeastZero(std::fabs(x.v) - x.e);
    return {v, x.e / (1 + low * low) + valueError};
}

inline Bounded Atan(Bounded x)
{
    const double v = std::atan(x.v);
    return AtanAt(v, LibmError(v), x);
}

// The look angles' own arctangent (calc/double_atan.h), with its proved
// bound in place of libm's.
inline Bounded OwnAtan(Bounded x)
{
    const double v = DoubleAtan(x.v);
    return AtanAt(v, DoubleAtanError(v), x);
}

// atan2's gradient is (-y, x) / (x^2 + y^2). The box of the two intervals
// must keep off the origin and off the cut along the negative x axis, where
// the angle jumps by a turn.
inline Bounded Atan2At(double v, double valueError, Bounded y, Bounded x)
{
    const bool offCut = (x.v > x.e) | (std::fabs(y.v) > y.e);
    const double xLow = AtLeastZero(std::fabs(x.v) - x.e), yLow = AtLeastZero(std::fabs(y.v) - y.e);
    const double r2 = xLow * xLow + yLow * yLow;
    const double e = ((std::fabs(x.v) + x.e) * y.e + (std::fabs(y.v) + y.e) * x.e) / r2 + valueError;
    return {v, (offCut & (r2 > 0)) ? e : kNoBound};
}

inline Bounded Atan2(Bounded y, Bounded x)
{
    const double v = std::atan2(y.v, x.v);
    return Atan2At(v, LibmError(v), y, x);
}

inline Bounded OwnAtan2(Bounded y, Bounded x)
{
    const double v = DoubleAtan2(y.v, x.v);
    return Atan2At(v, DoubleAtanError(v), y, x);
}

// 180 / pi and pi / 180 as doubles, each within 2^-52 of its true value
// (pi's double is within 2^-54 of pi, and one division rounds); the extended
// path's own conversions, with its pi, are within 2^-63.
constexpr double kDegreesPerRadianD = kDegreesPerHalfTurn / kPi;
constexpr double kRadiansPerDegreeD = kPi / kDegreesPerHalfTurn;
constexpr Bounded kDegreesPerRadianB{kDegreesPerRadianD, kDegreesPerRadianD * 0x1p-52};
constexpr Bounded kRadiansPerDegreeB{kRadiansPerDegreeD, kRadiansPerDegreeD * 0x1p-52};

inline Bounded Degrees(Bounded rad)
{
    return rad * kDegreesPerRadianB;
}

inline Bounded Radians(Bounded deg)
{
    return deg * kRadiansPerDegreeB;
}

// ---- The elevation's own bounds ------------------------------------------------
// The line of sight is bounded as a whole rather than operation by
// operation: one bound for its three components, affine in the bound of
// sin d and cos d, with the site's part worked out once (see SiteAt).

// A rounding of a double operation or of the extended one it stands for,
// relative, as kRoundingRel; and a small relative allowance for the
// rounding of a bound's own arithmetic.
constexpr double kBoundRoundingRel = 0x1p-50;
// The across component is the norm of (north, east): the norm moves by at
// most the norm of the move, sqrt(2) times the components' bound, and its
// four roundings (two squares, a sum, a root: 3 x 2^-53 of the result,
// and the extended's 2^-64 each) are inside 2^-50 of it.
constexpr double kNormGain = 1.5;
constexpr double kNormRel = 0x1p-50;
// atan2's gradient is 1 over the distance from the origin, here the slant
// range to the satellite: at least the geostationary radius less the
// site's distance from the Earth's centre, 42164.57 - (6399.6 + 1000) km
// (the ellipsoid's largest radius of curvature, the altitude at the
// ordinary range's edge), above 34764 km. A move of the line of sight by at
// most kMaxLineMoveKm keeps the segment between the two beyond 33764 km,
// and 2^-15 is above 1/33764.
constexpr double kMaxLineMoveKm = 1000;
constexpr double kInverseRangeHigh = 0x1p-15;
// 180 / pi and pi / 180 with their 2^-52 and the product's rounding
// taken up, for a bound's gain.
constexpr double kDegreesPerRadianHigh = kDegreesPerRadianD * (1 + 0x1p-50);
constexpr double kRadiansPerDegreeHigh = kRadiansPerDegreeD * (1 + 0x1p-50);

// The refraction's cotangent above its threshold, from the line of sight:
// across / up is the cotangent of atan2(up, across), rounded once, and
// theta is within DoubleAtanError of that angle. The extended path takes
// cosl / sinl of its own angle, its e0 in radians: within e0's bound (in
// radians) of e0's double in radians, which is within 2^-50 theta of
// theta (two conversion constants' 2^-52 and two roundings); 2^-48 is four
// times that. Both angles lie above the
// threshold of 10.2 degrees less a spread kept below kMaxCotSpread, and no
// higher than pi / 2 plus it, where |cot'| = 1 / sin^2 is at most
// 1 / sin^2(0.17) < 34.8. cosl, sinl and their quotient err by some
// 2^-60, inside LibmError.
constexpr double kAngleRoundTripRel = 0x1p-48;
constexpr double kMaxCotSpread = 1e-3;
constexpr double kCotGainAboveThreshold = 36;

inline Bounded CotAboveThreshold(double theta, double e0Bound, double up, double across)
{
    const double v = across / up;
    const double spread = e0Bound * kRadiansPerDegreeHigh + kAngleRoundTripRel * theta + DoubleAtanError(theta);
    return {v, spread < kMaxCotSpread ? spread * kCotGainAboveThreshold + LibmError(v) + Rounding(v) : kNoBound};
}

// ---- The decisions ---------------------------------------------------------

// floor(w) for |w| below 2^52 by the SSE truncation, without a call to
// floor (no SSE4.1 rounding instruction in the baseline x86-64); a NaN or a
// larger |w| gives a NaN, which no decision passes.
inline double SmallFloor(double w)
{
    if (!(std::fabs(w) < 0x1p52))
        return std::numeric_limits<double>::quiet_NaN();
    const double n = static_cast<double>(static_cast<long long>(w));
    return n > w ? n - 1 : n;
}

constexpr double kMaxHundredths = 0x1p30;

// The guard: kGuarded decides only where the bound keeps clear of the
// boundary; without it (the tests' unguarded figures) on the double value
// as it stands.
template <bool kGuarded>
struct Decide {
    // +1 when x lies above the boundary, -1 below it, 0 when that is not
    // sure (or, unguarded, when the two are equal).
    // (The margin is positive, or NaN where no bound holds: at most one
    // of the two tests passes.)
    static int side(Bounded x, Bounded boundary)
    {
        if (!kGuarded)
            return (x.v > boundary.v) - (x.v < boundary.v);
        const double margin = kBoundFactor * (x.e + boundary.e) + kSlack;
        return (x.v - margin > boundary.v) - (x.v + margin < boundary.v);
    }

    // side(x, boundary) > 0 and < 0 as flags, which a vector loop keeps in
    // the doubles' width.
    static bool above(Bounded x, Bounded boundary)
    {
        if (!kGuarded)
            return x.v > boundary.v;
        return x.v - (kBoundFactor * (x.e + boundary.e) + kSlack) > boundary.v;
    }
    static bool below(Bounded x, Bounded boundary)
    {
        if (!kGuarded)
            return x.v < boundary.v;
        return x.v + (kBoundFactor * (x.e + boundary.e) + kSlack) < boundary.v;
    }

    // RoundedHundredths of the extended value, when sure: |x| * 100 lies
    // inside (n - 0.5, n + 0.5), so that the extended value rounds to n,
    // and, for n > 0, has the double's sign. out is the whole number of
    // hundredths as a double. Every figure is far inside an int's range; a
    // larger value (or a NaN) is not sure. Without a call or an early
    // exit, and through a 32-bit integer, which vectorize.
    static bool hundredths(Bounded x, double& out)
    {
        if (!kGuarded) {
            out = static_cast<double>(RoundedHundredths(x.v));
            return true;
        }
        const double a = std::fabs(x.v) * 100;
        const double margin = kBoundFactor * (x.e * 100 + Rounding(a)) + kSlack;
        // The whole number nearest a, by the addition of 2^52 (where the
        // doubles' spacing is 1): where a is sure, clear of every half, it
        // is floor(a + 0.5), and where a is near a half no choice of n
        // passes.
        const bool inRange = a < kMaxHundredths;
        const double n = inRange ? (a + 0x1p52) - 0x1p52 : 0;
        // A negative x with n = 0 gives 0 either way.
        out = x.v < 0 ? -n : n;
        return inRange & (a - margin > n - 0.5) & (a + margin < n + 0.5);
    }

    // floor(x * scale) of the extended value, when sure.
    static bool whole(Bounded x, double scale, long long& out)
    {
        const double w = x.v * scale;
        const double n = SmallFloor(w);
        if (std::isnan(n))
            return false;
        out = static_cast<long long>(n);
        if (!kGuarded)
            return true;
        const double margin = kBoundFactor * (x.e * scale + Rounding(w)) + kSlack;
        return w - margin > n && w + margin < n + 1;
    }
};

// ---- The site, the look angles ------------------------------------------------

constexpr Bounded kOne = Exact(1);
constexpr Bounded kHalfTurn = Exact(kDegreesPerHalfTurn);
constexpr Bounded kTurn = Exact(kDegreesPerTurn);

// The extended path's constants as bounded doubles, converted by the
// compiler once rather than by the x87 unit on every row.
constexpr Bounded kEquatorialRadiusB = Constant(kIau1976.equatorialRadiusKm);
constexpr Bounded kEccentricitySquaredB = Constant(kIau1976.EccentricitySquared());
constexpr Bounded kFlatteningB = Constant(kIau1976.Flattening());
constexpr Bounded kGeoRadiusB = Constant(kLookAngleGeostationaryRadiusKm);
constexpr Bounded kFarBelowUpB = FromReal(kFarBelowUpKm);
constexpr Bounded kRefractionThresholdB = FromReal(kRefractionThresholdDeg);
constexpr Bounded kHighRefractionB = FromReal(kHighRefractionDeg);
constexpr Bounded kLowRefractionOffsetB = FromReal(kLowRefractionOffsetDeg);
constexpr Bounded kLowRefractionFitB[] = {FromReal(kLowRefractionFit[0]), FromReal(kLowRefractionFit[1]),
                                          FromReal(kLowRefractionFit[2]), FromReal(kLowRefractionFit[3]),
                                          FromReal(kLowRefractionFit[4])};

// The site's latitude trigonometry and its place from the Earth's axis,
// for one latitude and altitude.
struct Site {
    Bounded sinPhi, cosPhi, cotPhi;
    Bounded r, z; // km from the axis and along it
    bool south;   // below the equator, where the azimuth wraps
    double southward; // south as 1 or 0, as a vector loop of rows takes it
    // The line of sight's components within lineBound + lineGain * E,
    // with E the bound of sin d and cos d.
    double lineBound, lineGain;
};

// (1 - f)^2, the polar radius's ratio squared, as the site's z takes it.
const Bounded kPolarRatioSquaredB = (kOne - kFlatteningB) * (kOne - kFlatteningB);

Site SiteAt(Real lat, Real altKm)
{
    const Bounded phi = Radians(FromReal(lat));
    // The skew divides by tan, so its reciprocal as cos / sin: a product
    // for each row instead of a quotient, and the quotient's bound covers
    // 1 / tanl (3 ulps and its quotient's rounding, inside Rounding).
    Site site{Sin(phi), Cos(phi), {}, {}, {}, lat < 0, lat < 0 ? 1.0 : 0.0, 0, 0};
    site.cotPhi = site.cosPhi / site.sinPhi;
    const Bounded n = kEquatorialRadiusB / Sqrt(kOne - kEccentricitySquaredB * (site.sinPhi * site.sinPhi));
    site.r = (n + FromReal(altKm)) * site.cosPhi;
    site.z = n * kPolarRatioSquaredB * site.sinPhi;
    // The line of sight, x = G cos d - r, y = -G sin d, north = -x sin phi -
    // z cos phi, up = x cos phi - z sin phi: x and y move by G E, G's and r's
    // bounds and their roundings (of |G cos d| <= G and |x| <= xMax);
    // north and up by x's move, |x| and |z| times phi's bound, z's bound and
    // their three roundings (of values at most xMax + zMax), all at most 1
    // times the sines and cosines.
    const double g = kGeoRadiusB.v;
    const double xMax = (g + std::fabs(site.r.v)) * (1 + kBoundRoundingRel);
    const double zMax = std::fabs(site.z.v) + site.z.e;
    const double phiBound = site.sinPhi.e > site.cosPhi.e ? site.sinPhi.e : site.cosPhi.e;
    const double x0 = kGeoRadiusB.e + site.r.e + kRoundingRel * (g + xMax);
    site.lineBound = (x0 * (1 + phiBound) + (xMax + zMax) * phiBound + site.z.e + 2 * kRoundingRel * (xMax + zMax)
                      + kUnderflowAbs)
                     * (1 + kBoundRoundingRel);
    site.lineGain = g * (1 + phiBound) * (1 + kBoundRoundingRel);
    return site;
}

// The satellites of a city, and a row of the grid, share their site: each
// thread keeps the last one. The key is the bits of the latitude and the
// altitude: equal bits are equal values of the same sign (a -0 is not a +0),
// and comparing them as integers spares the x87 compares and sign tests.
struct SiteKey {
    unsigned char bytes[2 * sizeof(Real)];
};

inline SiteKey KeyOf(Real lat, Real altKm)
{
    // Only the 80 bits of value; the padding of a long double is not.
    static_assert(std::numeric_limits<Real>::digits == 64, "the key takes the x87 extended type's 10 bytes");
    SiteKey key{};
    std::memcpy(key.bytes, &lat, 10);
    std::memcpy(key.bytes + sizeof(Real), &altKm, 10);
    return key;
}

const Site& SiteOf(Real lat, Real altKm)
{
    thread_local struct {
        bool known = false;
        SiteKey key{};
        Site site{};
    } last;
    const SiteKey key = KeyOf(lat, altKm);
    if (!(last.known && std::memcmp(key.bytes, last.key.bytes, sizeof key.bytes) == 0)) {
        last.site = SiteAt(lat, altKm);
        last.key = key;
        last.known = true;
    }
    return last.site;
}

// ---- The Sun's time ----------------------------------------------------------

struct Sun {
    Bounded ra, g0, sinDecl, cosDecl, tanDecl;
};

Sun SunOf(const SunEquatorial& s)
{
    return {FromReal(s.ra), FromReal(s.g0), FromReal(s.sinDecl), FromReal(s.cosDecl), FromReal(s.tanDecl)};
}

// Each field rounded to the nearest double: within 2^-53 of its value.
Sun SunOf(const SunInDouble& s)
{
    const auto rounded = [](double v) { return Bounded{v, Rounding(v)}; };
    return {rounded(s.ra), rounded(s.g0), rounded(s.sinDecl), rounded(s.cosDecl), rounded(s.tanDecl)};
}

// The vertical plane of the satellite's azimuth, turned as the Sun's time
// turns it; only its two quadrants a satellite's azimuth can fall in.
struct Plane {
    bool southEast; // [90, 180); otherwise (180, 270]
    Bounded psi, divisor;
};

enum class Outcome { Sure, NotSure, NoHour };

constexpr int kDegreesPerHour = 15;
// 1/15 as a double, within 2^-53 of it: a product instead of a division.
constexpr Bounded kHoursPerDegreeB{1.0 / kDegreesPerHour, 0x1p-53 / kDegreesPerHour};
constexpr int kSecondsPerHour = 3600;
constexpr double kMinutesPerHourD = 60;
constexpr int kHoursPerDay = 24;
// The clock text is shown from 06:00:00 through 18:59:59 only.
constexpr int kFirstHourShown = 6;
constexpr int kLastHourShown = 18;

// tan of an angle whose tangent is known another way: tangent is the
// double value with its bound from the exact tangent; the extended path
// takes tanl of its own angle, within angle.e (radians) of the exact one,
// which moves it by up to angle.e / cos^2 more (tan' = 1 / cos^2; |cos| over
// the interval is at least |cos| - angle.e, with |cos| = 1 / sqrt(1 + tan^2)
// within the 2^-40 taken off).
inline Bounded TanKnown(Bounded angle, Bounded tangent)
{
    const double high = std::fabs(tangent.v) + tangent.e;
    const double cosLow = (1 - 0x1p-40) / std::sqrt(1 + high * high) - angle.e;
    if (!(cosLow > 0))
        return {tangent.v, kNoBound};
    return {tangent.v, tangent.e + angle.e / (cosLow * cosLow) + LibmError(tangent.v)};
}

// tanA is the tangent of the satellite's azimuth, known from its atan2:
// the turned azimuth differs from it by half turns, which keep the tangent.
template <bool kGuarded>
Outcome PlaneOf(Bounded az, Bounded tanAz, const Site& site, Plane& plane)
{
    using D = Decide<kGuarded>;
    // South of the equator: ReduceDegrees(180 - (360 - az)), a turn added
    // where the difference is negative.
    Bounded turned = az;
    if (site.south) {
        const Bounded q = kHalfTurn - (kTurn - az);
        if (D::side(q, Exact(0)) > 0 && D::side(q, kTurn) < 0)
            turned = q;
        else if (D::side(q, -kTurn) > 0 && D::side(q, Exact(0)) < 0)
            turned = q + kTurn;
        else
            return Outcome::NotSure;
    }
    if (D::side(turned, Exact(90)) > 0 && D::side(turned, kHalfTurn) < 0)
        plane.southEast = true;
    else if (D::side(turned, kHalfTurn) > 0 && D::side(turned, Exact(270)) < 0)
        plane.southEast = false;
    else
        return Outcome::NotSure;
    const Bounded tanA = TanKnown(Radians(turned), tanAz);
    plane.psi = Atan(tanA * site.sinPhi);
    plane.divisor = Sqrt(kOne / (tanA * tanA) + site.sinPhi * site.sinPhi);
    return Outcome::Sure;
}

// The hour of UT at which the Sun stands in the plane, as sun_time.cpp's
// hourOf finds it, its faults (a negative root, no daylight) in its order.
template <bool kGuarded>
Outcome HourOf(const Plane& plane, const Site& site, const Sun& sun, Bounded lon, Bounded& hour)
{
    using D = Decide<kGuarded>;
    const Bounded bigX = (sun.tanDecl * site.cosPhi) / plane.divisor;
    const Bounded cosS = kOne - bigX * bigX;
    const int root = D::side(cosS, Exact(0));
    if (root < 0)
        return Outcome::NoHour;
    if (root == 0)
        return Outcome::NotSure;
    const Bounded s = Atan2(bigX, Sqrt(cosS));
    // sin(Sun's elevation) at hour angle h >= 0.
    const auto daylight = [&](Bounded h) {
        return D::side(site.sinPhi * sun.sinDecl + site.cosPhi * sun.cosDecl * Cos(Radians(h)), Exact(0));
    };
    Bounded h = Degrees(plane.southEast ? plane.psi + s : plane.psi - s);
    int lit = daylight(h);
    if (lit < 0) {
        h = Exact(2) * Degrees(plane.psi) + kHalfTurn - h;
        lit = daylight(h);
        if (lit < 0)
            return Outcome::NoHour;
    }
    if (lit == 0)
        return Outcome::NotSure;
    // The extended path takes the local sidereal time, (h + ra) / 15, and
    // times 15 again: h + ra with two more of its roundings.
    Bounded y = h + sun.ra;
    y.e += 2 * Rounding(y.v);
    y = y - sun.g0 - lon;
    // ReduceDegrees: the turn y lies in must be sure.
    const double turns = SmallFloor(y.v / kDegreesPerTurn);
    const Bounded from = Exact(turns * kDegreesPerTurn);
    if (!(D::side(y, from) > 0 && D::side(y, from + kTurn) < 0))
        return Outcome::NotSure;
    hour = (y - from) * kHoursPerDegreeB;
    // The extended hour is taken to double before its seconds are read.
    hour.e += Rounding(hour.v);
    return Outcome::Sure;
}

inline void Trace(FastTrace* trace, BoundedValue FastTrace::*field, Bounded x)
{
    if (trace)
        trace->*field = {x.v, x.e};
}

// What the Sun's time of every row on one date and clock shares: the noon
// Sun of the first pass and the clock's bias in hours, as the extended path
// divides it. Null where the date has no noon Sun.
struct SunShare {
    Sun noon;
    Bounded biasHours;
};

bool SunShareOf(const SunTimeDate& date, int biasMinutes, SunShare& share)
{
    const SunEquatorial* noon = SunTimeDateAccess::NoonSun(date);
    if (!noon)
        return false;
    share = {SunOf(*noon), Constant(static_cast<Real>(biasMinutes) / static_cast<Real>(kMinutesPerHourD))};
    return true;
}

// The share for rows asked one at a time: every row of a batch asks for the
// same date and clock, so each thread keeps the last, by the noon's day
// number, of which the noon Sun is a function (a date's address may be
// another date's later), and the bias.
const SunShare* LastSunShare(const SunTimeDate& date, int biasMinutes)
{
    thread_local struct {
        bool known = false;
        Real dayNumber = 0;
        int biasMinutes = 0;
        SunShare share{};
    } last;
    if (!SunTimeDateAccess::NoonSun(date))
        return nullptr;
    const Real dayNumber = SunTimeDateAccess::NoonDayNumber(date);
    if (!last.known || last.dayNumber != dayNumber || last.biasMinutes != biasMinutes) {
        SunShareOf(date, biasMinutes, last.share);
        last.dayNumber = dayNumber;
        last.biasMinutes = biasMinutes;
        last.known = true;
    }
    return &last.share;
}

template <bool kGuarded>
bool SunTime(Bounded az, Bounded tanAz, Bounded lon, const Site& site, const SunTimeDate& date, const SunShare& sun,
             RowFigures& out, FastTrace* trace)
{
    using D = Decide<kGuarded>;
    Plane plane{};
    if (PlaneOf<kGuarded>(az, tanAz, site, plane) != Outcome::Sure)
        return false;
    // First pass at noon: the whole second it finds picks the Sun of the
    // second pass.
    // A pass that finds no hour ends the row without a sun time; one that
    // is not sure leaves the row to the extended path.
    const auto endOf = [&out](Outcome pass) {
        out.hasSunTime = false;
        return pass == Outcome::NoHour;
    };
    Bounded first{};
    const Outcome firstPass = HourOf<kGuarded>(plane, site, sun.noon, lon, first);
    if (firstPass != Outcome::Sure)
        return endOf(firstPass);
    Trace(trace, &FastTrace::firstHour, first);
    long long second = 0;
    if (!D::whole(first, kSecondsPerHour, second) || second < 0 || second >= kSecondsPerSunDay)
        return false;
    if (trace)
        trace->firstSecond = second;
    Bounded hour{};
    const Outcome secondPass = HourOf<kGuarded>(
        plane, site, SunOf(SunTimeDateAccess::SecondSunInDouble(date, static_cast<int>(second))), lon, hour);
    if (secondPass != Outcome::Sure)
        return endOf(secondPass);
    Trace(trace, &FastTrace::secondHour, hour);
    // The local clock, taken to double twice and brought into [0, 24) by
    // whole days: two more roundings of a value below 24 hours past |t|.
    Bounded t = hour - sun.biasHours;
    t.e += 2 * Rounding(std::fabs(t.v) + kHoursPerDay);
    long long clock = 0;
    if (!D::whole(t, kSecondsPerHour, clock))
        return false;
    clock %= kSecondsPerSunDay;
    if (clock < 0)
        clock += kSecondsPerSunDay;
    out.hasSunTime = true;
    out.sunTime.clear();
    const int hh = static_cast<int>(clock / kSecondsPerHour);
    if (hh < kFirstHourShown || hh > kLastHourShown)
        return true;
    const int mm = static_cast<int>(clock % kSecondsPerHour / 60), ss = static_cast<int>(clock % 60);
    const char text[] = {static_cast<char>('0' + hh / 10), static_cast<char>('0' + hh % 10), ':',
                         static_cast<char>('0' + mm / 10), static_cast<char>('0' + mm % 10), ':',
                         static_cast<char>('0' + ss / 10), static_cast<char>('0' + ss % 10)};
    out.sunTime.assign(text, sizeof text);
    return true;
}

// ---- The row -------------------------------------------------------------------

bool SiteInOrdinaryRange(Real lat, Real altKm)
{
    const Real absLat = std::fabs(lat);
    return absLat >= kMinAbsLatitudeDeg && absLat <= kMaxAbsLatitudeDeg && std::fabs(altKm) <= kMaxAbsAltitudeKm;
}

bool LongitudeInOrdinaryRange(Real lon)
{
    return std::fabs(lon) <= kMaxAbsLongitudeDeg;
}

bool BiasInOrdinaryRange(int biasMinutes)
{
    return std::abs(biasMinutes) <= kMaxAbsBiasMinutes;
}

// sin d and cos d of d = lon - satLon, against the extended path's sinl and
// cosl of its own d (and, within the same bound, against the exact sine and
// cosine of that d, of which its tanl is within Rounding).
struct Turn {
    Bounded sinD, cosD;
};

// From d itself: a row's own, or a grid column's.
Turn TurnOf(Real satLon, Real lon)
{
    const Bounded d = FromReal(lon) - FromReal(satLon);
    // As the elevation takes it, satLon - lon, the exact negation: sin is odd.
    const Bounded turn = Radians(-d);
    return {-Sin(turn), Cos(turn)};
}

// By angle addition from sines and cosines of the two longitudes, each
// worked out once for a site or a satellite, with one bound for both:
// sin(a - b) = sin a cos b - cos a sin b, cos(a - b) = cos a cos b + sin a
// sin b. Each product moves by at most the sum of its factors' errors (they
// are at most 1) and their product: twice the larger error of each
// longitude's pair covers both products.
constexpr double kAdditionGain = 2;
// The extended path's d differs from the exact difference of the
// longitudes in radians by its four roundings of 2^-64 each (the
// difference, pi's 64 bits, the product and the quotient of its radians),
// relative to d: 2^-60 is four times their sum, taken of |a| + |b| >= |d|.
constexpr double kExtendedTurnRel = 0x1p-60;
// The rest, absolute: the two products' and the sum's roundings (3 x 2^-53
// for values of at most 1), sinl's and cosl's 3 ulps (3 x 2^-63), the
// products of two errors (below 2^-80) and the bound's own roundings; 2^-50
// is more than twice their sum.
constexpr double kAdditionAbs = 0x1p-50;

struct LongitudeTurn {
    double sin, cos, bound;
};

// Radians, as Radians(FromReal(lon)) take them, and their sine and cosine.
LongitudeTurn LongitudeTurnOf(Real lon)
{
    const Bounded rad = Radians(FromReal(lon));
    const Bounded s = Sin(rad), c = Cos(rad);
    return {s.v, c.v, kAdditionGain * std::fmax(s.e, c.e) + kExtendedTurnRel * (std::fabs(rad.v) + rad.e)};
}

// The satellite's bound carries the absolute rest, added once.
inline Turn TurnBetween(const LongitudeTurn& site, const LongitudeTurn& satellite)
{
    const double e = site.bound + satellite.bound;
    return {{site.sin * satellite.cos - site.cos * satellite.sin, e},
            {site.cos * satellite.cos + site.sin * satellite.sin, e}};
}

// What the look figures of one row come to: below the horizon, above it
// with every figure, or not sure; the figures in hundredths (Above only);
// and the values the decisions took, with whether the decisions before
// each reached it (for the traces).
enum LookStatus : int { kNotSure, kBelow, kAbove };

// The status and the figures as doubles (whole numbers), the width of
// every other value of a row, for the vector loop; the block takes them
// to ints.
struct LookLane {
    double status;
    double azimuth, elevation, skew;
    Bounded elevationB, azimuthB, skewB; // the azimuth before its wrap
    bool elevationReached, azimuthReached, skewReached;
};

// The look figures from the site and sin d, cos d. Every value of the row
// is worked out, and each decision is a flag: no call and no early exit,
// so that a loop of rows over it vectorizes (see LookBlockOf); the flags
// then follow the decisions in their order, each taken only where those
// before it passed. (Forced inline: the block's loop must see it whole.)
template <bool kGuarded>
[[gnu::always_inline]] inline LookLane Look(const Site& site, Turn turn)
{
    using D = Decide<kGuarded>;
    LookLane lane{};
    const Bounded sinD = turn.sinD, cosD = turn.cosD;

    // The elevation: the line of sight in the site's north and up, in
    // double, with one bound for its components.
    const double turnBound = sinD.e > cosD.e ? sinD.e : cosD.e;
    const double x = kGeoRadiusB.v * cosD.v - site.r.v;
    const double y = kGeoRadiusB.v * -sinD.v;
    const double north = -x * site.sinPhi.v - site.z.v * site.cosPhi.v;
    const double up = x * site.cosPhi.v - site.z.v * site.sinPhi.v;
    const double lineBound = site.lineBound + site.lineGain * turnBound;
    // Below the far-below marker the row is below the horizon.
    const bool farBelow = D::below({up, lineBound}, kFarBelowUpB);
    const bool clearOfFarBelow = D::above({up, lineBound}, kFarBelowUpB);
    const double across = std::sqrt(north * north + y * y);
    const double move = lineBound + kNormGain * lineBound + kNormRel * across;
    const bool lineSure = !kGuarded || move < kMaxLineMoveKm;
    const double theta = DoubleAtan2(up, across);
    const double e0v = theta * kDegreesPerRadianD;
    const Bounded e0{e0v, (move * kInverseRangeHigh + DoubleAtanError(theta)) * kDegreesPerRadianHigh
                              + kBoundRoundingRel * std::fabs(e0v) + kUnderflowAbs};
    const bool highRefraction = D::above(e0, kRefractionThresholdB);
    const bool lowRefraction = D::below(e0, kRefractionThresholdB);
    // Above the threshold, cot e0 from the line of sight itself: no sin
    // and cos of it.
    const Bounded high = e0 + kHighRefractionB * CotAboveThreshold(theta, e0.e, up, across);
    const Bounded s = Abs(e0 + kLowRefractionOffsetB);
    const Bounded s2 = s * s, s3 = s2 * s, s4 = s3 * s;
    const Bounded p = Abs(kLowRefractionFitB[0] + kLowRefractionFitB[1] * s + kLowRefractionFitB[2] * s2
                          + kLowRefractionFitB[3] * s3 + kLowRefractionFitB[4] * s4);
    const Bounded low = e0 + p;
    const Bounded elevation{highRefraction ? high.v : low.v, highRefraction ? high.e : low.e};
    // Exactly on the horizon is left to the extended path.
    const bool skyAbove = D::above(elevation, Exact(0));
    const bool skyBelow = D::below(elevation, Exact(0));

    // The azimuth: north of the equator t + 180 lies in (90, 270); south of
    // it t + 180 lies in [0, 90) or (270, 360], and the ends are the wrap
    // (360 gives 0, a value under 0 gives one under 360).
    // The extended path's atan2(tan d, sin phi) is atan2(sin d, cos d sin
    // phi) where cos d > 0 (as above the horizon), without a quotient: its
    // tanl's 3 ulps move the angle by at most 3 ulps of the angle itself
    // (the y gradient's x y / (x^2 + y^2) is |sin 2t| / 2 <= |t|), inside
    // LibmError, added to the arctangent's own bound.
    const bool eastOrWestSure = cosD.v > cosD.e;
    Bounded angle = OwnAtan2(sinD, cosD * site.sinPhi);
    angle.e += LibmError(angle.v);
    const Bounded azimuth = Degrees(angle) + kHalfTurn;
    const bool pastZero = D::above(azimuth, Exact(0)), shortOfTurn = D::below(azimuth, kTurn);
    const bool wrapSure = !kGuarded || (site.southward == 0) | (pastZero & shortOfTurn);
    const bool azimuthSure = D::hundredths(azimuth, lane.azimuth);
    const bool elevationSure = D::hundredths(elevation, lane.elevation);
    const Bounded skew = Degrees(OwnAtan(sinD * site.cotPhi));
    const bool skewSure = D::hundredths(skew, lane.skew);

    lane.elevationReached = clearOfFarBelow & lineSure & (highRefraction | lowRefraction);
    lane.azimuthReached = lane.elevationReached & skyAbove & eastOrWestSure;
    lane.skewReached = lane.azimuthReached & wrapSure & azimuthSure & elevationSure;
    const bool below = farBelow | (lane.elevationReached & skyBelow);
    const bool above = lane.skewReached & skewSure;
    lane.status = below ? kBelow : above ? kAbove : kNotSure;
    lane.elevationB = elevation;
    lane.azimuthB = azimuth;
    lane.skewB = skew;
    return lane;
}

inline LookFigures FiguresOf(int status, int azimuth, int elevation, int skew)
{
    LookFigures out;
    if (status == kAbove) {
        out.sky = SkyPlace::Above;
        out.azimuth = azimuth;
        out.elevation = elevation;
        out.hasSkew = true;
        out.skew = skew;
    }
    return out;
}

// One row's look figures: true when decided (out Below, or Above with
// every figure), false when not sure. Above, the azimuth before its wrap,
// for the Sun's time.
template <bool kGuarded>
bool LookIn(const Site& site, Turn turn, LookFigures& out, FastTrace* trace, Bounded& azimuth)
{
    const LookLane lane = Look<kGuarded>(site, turn);
    if (trace) {
        Trace(trace, &FastTrace::sinD, turn.sinD);
        Trace(trace, &FastTrace::cosD, turn.cosD);
        if (lane.elevationReached)
            Trace(trace, &FastTrace::elevation, lane.elevationB);
        if (lane.azimuthReached)
            Trace(trace, &FastTrace::azimuth, lane.azimuthB);
        if (lane.skewReached)
            Trace(trace, &FastTrace::skew, lane.skewB);
    }
    const int status = static_cast<int>(lane.status);
    out = FiguresOf(status, static_cast<int>(lane.azimuth), static_cast<int>(lane.elevation),
                    static_cast<int>(lane.skew));
    azimuth = lane.azimuthB;
    return status != kNotSure;
}

// ---- A block of rows -------------------------------------------------------------
// The batches' rows a block at a time: sin d and cos d of each row laid out
// as arrays, the look figures worked out over the whole block in one loop
// with no call and no exit, which the compiler vectorizes (two rows to an
// SSE2 register, four to an AVX2 one, the wider chosen at run time where
// the processor has it), and the outcome of each row as arrays again.
constexpr std::size_t kBlockRows = 16;

struct TurnBlock {
    double sin[kBlockRows], sinBound[kBlockRows], cos[kBlockRows], cosBound[kBlockRows];
};

struct LookBlock {
    int status[kBlockRows], azimuth[kBlockRows], elevation[kBlockRows], skew[kBlockRows];
    // The azimuth before its wrap, for the Sun's time.
    double azimuthValue[kBlockRows], azimuthBound[kBlockRows];
};

[[gnu::always_inline]] inline void LookBlockIn(const Site& shared, const TurnBlock& in, LookBlock& out)
{
    const Site site = shared;
    for (std::size_t i = 0; i < kBlockRows; ++i) {
        const LookLane lane
            = Look<true>(site, {{in.sin[i], in.sinBound[i]}, {in.cos[i], in.cosBound[i]}});
        out.status[i] = static_cast<int>(lane.status);
        out.azimuth[i] = static_cast<int>(lane.azimuth);
        out.elevation[i] = static_cast<int>(lane.elevation);
        out.skew[i] = static_cast<int>(lane.skew);
        out.azimuthValue[i] = lane.azimuthB.v;
        out.azimuthBound[i] = lane.azimuthB.e;
    }
}

// The same loop compiled for each width of vector: the same operations,
// each rounded as IEEE 754 has it, whatever the width (and no fused
// multiply-adds: see calc/CMakeLists.txt).
void LookBlockBaseline(const Site& site, const TurnBlock& in, LookBlock& out)
{
    LookBlockIn(site, in, out);
}

// The wider builds and the choice among them are GCC's and Clang's, on
// x86-64 only; any other compiler or processor takes the baseline loop,
// which decides the same.
#if defined(__GNUC__) && defined(__x86_64__)
#define PARVOLIN_BLOCK_VECTORS 1
[[gnu::target("avx2")]] void LookBlockAvx2(const Site& site, const TurnBlock& in, LookBlock& out)
{
    LookBlockIn(site, in, out);
}

[[gnu::target("avx512f")]] void LookBlockAvx512(const Site& site, const TurnBlock& in, LookBlock& out)
{
    LookBlockIn(site, in, out);
}

// The widest the processor (and its system) runs.
int WidestBlockVectors()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        return kBlockVectorsAvx512;
    if (__builtin_cpu_supports("avx2"))
        return kBlockVectorsAvx2;
    return kBlockVectorsBaseline;
}
#endif

// The widest allowed (the tests' hook).
std::atomic<int> g_blockVectorsAllowed{kBlockVectorsAvx512};

void LookBlockOf(const Site& site, const TurnBlock& in, LookBlock& out)
{
#ifdef PARVOLIN_BLOCK_VECTORS
    static const int widest = WidestBlockVectors();
    const int width = std::min(widest, g_blockVectorsAllowed.load(std::memory_order_relaxed));
    if (width == kBlockVectorsAvx512)
        LookBlockAvx512(site, in, out);
    else if (width == kBlockVectorsAvx2)
        LookBlockAvx2(site, in, out);
    else
        LookBlockBaseline(site, in, out);
#else
    LookBlockBaseline(site, in, out);
#endif
}

// The Sun's time of a row whose look figures are decided (out.look), with
// the date's share given, or, without it, the thread's last one (looked up
// only for a row above the horizon): none off the horizon's upper side;
// false where not sure.
template <bool kGuarded>
bool SunTimeAfterLook(const Site& site, Turn turn, Bounded lon, const SunTimeDate& date, int biasMinutes,
                      const SunShare* sun, Bounded azimuth, RowFigures& out, FastTrace* trace)
{
    out.hasSunTime = false;
    out.sunTime.clear();
    if (out.look.sky != SkyPlace::Above)
        return true;
    if (!sun)
        sun = LastSunShare(date, biasMinutes);
    if (!sun)
        return false;
    // tan d as sin d / cos d: the same value, one libm call fewer; the
    // azimuth's tangent is then tan d / sin(phi).
    return SunTime<kGuarded>(azimuth, (turn.sinD / turn.cosD) / site.sinPhi, lon, site, date, *sun, out, trace);
}

// The whole row: the look figures, then, with a date, the Sun's time.
template <bool kGuarded>
bool RowIn(const Site& site, Turn turn, Bounded lon, const SunTimeDate* date, int biasMinutes, const SunShare* sun,
           RowFigures& out, FastTrace* trace)
{
    out.hasSunTime = false;
    out.sunTime.clear();
    Bounded azimuth{};
    if (!LookIn<kGuarded>(site, turn, out.look, trace, azimuth))
        return false;
    return !date || SunTimeAfterLook<kGuarded>(site, turn, lon, *date, biasMinutes, sun, azimuth, out, trace);
}

template <bool kGuarded>
bool RowFiguresIn(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate* date, int biasMinutes,
                  RowFigures& out, FastTrace* trace = nullptr)
{
    if (!(SiteInOrdinaryRange(lat, altKm) && LongitudeInOrdinaryRange(lon) && LongitudeInOrdinaryRange(satLon)
          && BiasInOrdinaryRange(biasMinutes)))
        return false;
    return RowIn<kGuarded>(SiteOf(lat, altKm), TurnOf(satLon, lon), FromReal(lon), date, biasMinutes, nullptr, out,
                           trace);
}

// ---- Many rows at once -----------------------------------------------------------

// A satellite's share in SatelliteSet's terms: its longitude's sine, cosine
// and bound (with the angle addition's absolute rest), and 1 where the
// longitude is in the ordinary range, 0 where its rows go to the extended
// path.
enum SatelliteTerm { kSatSin, kSatCos, kSatBound, kSatOrdinary, kSatelliteTerms };
// A grid column's: sin d, cos d and their bounds, and 1 where both
// longitudes are in the ordinary range.
enum ColumnTerm { kColSin, kColSinBound, kColCos, kColCosBound, kColOrdinary, kColumnTerms };

inline LongitudeTurn SatelliteTurnIn(const double* terms)
{
    return {terms[kSatSin], terms[kSatCos], terms[kSatBound]};
}

inline Turn ColumnTurnIn(const double* terms)
{
    return {{terms[kColSin], terms[kColSinBound]}, {terms[kColCos], terms[kColCosBound]}};
}

// What the rows of one site share: its latitude's terms, its longitude's
// sine and cosine, and whether it is in the ordinary range at all.
struct SiteShare {
    bool ordinary;
    Site site;
    LongitudeTurn turn;
    Bounded lon;
};

SiteShare SiteShareOf(Real lat, Real lon, Real altKm)
{
    SiteShare share{};
    share.ordinary = SiteInOrdinaryRange(lat, altKm) && LongitudeInOrdinaryRange(lon);
    if (share.ordinary) {
        share.site = SiteAt(lat, altKm);
        share.turn = LongitudeTurnOf(lon);
        share.lon = FromReal(lon);
    }
    return share;
}

} // namespace

bool FastRowFigures(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate* date, int biasMinutes,
                    RowFigures& out)
{
    return RowFiguresIn<true>(satLon, lat, lon, altKm, date, biasMinutes, out);
}

bool TracedRowFigures(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate* date, int biasMinutes,
                      RowFigures& out, FastTrace& trace)
{
    trace = FastTrace{};
    return RowFiguresIn<true>(satLon, lat, lon, altKm, date, biasMinutes, out, &trace);
}

bool UnguardedRowFigures(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate* date,
                         int biasMinutes, RowFigures& out)
{
    return RowFiguresIn<false>(satLon, lat, lon, altKm, date, biasMinutes, out);
}

void FastRows::satelliteTerms(Real satLon, double* terms)
{
    const bool ordinary = LongitudeInOrdinaryRange(satLon);
    const LongitudeTurn turn = ordinary ? LongitudeTurnOf(satLon) : LongitudeTurn{0, 0, kNoBound};
    terms[kSatSin] = turn.sin;
    terms[kSatCos] = turn.cos;
    terms[kSatBound] = turn.bound + kAdditionAbs;
    terms[kSatOrdinary] = ordinary;
}

std::size_t FastRows::satelliteTermCount()
{
    return kSatelliteTerms;
}

void FastRows::columnTerms(Real satLon, Real lon, double* terms)
{
    const bool ordinary = LongitudeInOrdinaryRange(satLon) && LongitudeInOrdinaryRange(lon);
    const Turn turn = ordinary ? TurnOf(satLon, lon) : Turn{{0, kNoBound}, {0, kNoBound}};
    terms[kColSin] = turn.sinD.v;
    terms[kColSinBound] = turn.sinD.e;
    terms[kColCos] = turn.cosD.v;
    terms[kColCosBound] = turn.cosD.e;
    terms[kColOrdinary] = ordinary;
}

std::size_t FastRows::columnTermCount()
{
    return kColumnTerms;
}

int FastRows::blockVectors()
{
    static const int widest = WidestBlockVectors();
    return widest;
}

void FastRows::allowBlockVectors(int widest)
{
    g_blockVectorsAllowed.store(widest, std::memory_order_relaxed);
}

namespace {

// The rows [first, end) a block at a time: fill(k, turn) gives row k's sin
// d and cos d, false where its inputs are outside the ordinary range;
// decided(k, figures, azimuth, turn) writes a row the block decided (false
// where the rest of it is not sure), extended(k) a row from the extended
// path, for the rows left undecided, in order, so that the first fault
// thrown is the first row's and the rows before it are written.
template <class Fill, class Decided, class Extended>
void RowsInBlocks(const Site& site, bool ordinary, std::size_t first, std::size_t end, const Fill& fill,
                  const Decided& decided, const Extended& extended)
{
    TurnBlock turns{};
    LookBlock looks{};
    bool fast[kBlockRows];
    for (std::size_t from = first; from < end; from += kBlockRows) {
        const std::size_t rows = end - from < kBlockRows ? end - from : kBlockRows;
        bool any = false;
        for (std::size_t i = 0; i < kBlockRows; ++i) {
            Turn turn{{0, kNoBound}, {0, kNoBound}};
            fast[i] = ordinary && i < rows && fill(from + i, turn);
            any = any || fast[i];
            turns.sin[i] = turn.sinD.v;
            turns.sinBound[i] = turn.sinD.e;
            turns.cos[i] = turn.cosD.v;
            turns.cosBound[i] = turn.cosD.e;
        }
        if (any)
            LookBlockOf(site, turns, looks);
        for (std::size_t i = 0; i < rows; ++i) {
            const std::size_t k = from + i;
            if (!(fast[i] && looks.status[i] != kNotSure
                  && decided(k, FiguresOf(looks.status[i], looks.azimuth[i], looks.elevation[i], looks.skew[i]),
                             Bounded{looks.azimuthValue[i], looks.azimuthBound[i]},
                             Turn{{turns.sin[i], turns.sinBound[i]}, {turns.cos[i], turns.cosBound[i]}})))
                extended(k);
        }
    }
}

// A set's row: sin d and cos d by angle addition from the site's and the
// satellite's longitudes; false where the satellite's is outside the
// ordinary range.
inline bool SatelliteRowTurn(const SiteShare& share, const double* terms, Turn& turn)
{
    turn = TurnBetween(share.turn, SatelliteTurnIn(terms));
    return terms[kSatOrdinary] != 0;
}

// The look figures alone, as decided.
template <class Fill, class Extended>
void LookRowsInBlocks(const Site& site, bool ordinary, std::size_t first, std::size_t end, LookFigures* out,
                      const Fill& fill, const Extended& extended)
{
    RowsInBlocks(
        site, ordinary, first, end, fill,
        [&](std::size_t k, const LookFigures& figures, Bounded, Turn) {
            out[k - first] = figures;
            return true;
        },
        [&](std::size_t k) { out[k - first] = extended(k); });
}

} // namespace

void FastRows::lookFigures(const SatelliteSet& set, Real lat, Real lon, Real altKm, std::size_t first,
                           std::size_t end, LookFigures* out)
{
    const SiteShare share = SiteShareOf(lat, lon, altKm);
    LookRowsInBlocks(
        share.site, share.ordinary, first, end, out,
        [&](std::size_t k, Turn& turn) { return SatelliteRowTurn(share, &set.m_terms[k * kSatelliteTerms], turn); },
        [&](std::size_t k) { return ExtendedLookFigures(set.m_longitudes[k], lat, lon, altKm); });
}

void FastRows::rowFigures(const SatelliteSet& set, Real lat, Real lon, Real altKm, const SunTimeDate& date,
                          int biasMinutes, std::size_t first, std::size_t end, RowFigures* out)
{
    const SiteShare share = SiteShareOf(lat, lon, altKm);
    SunShare sun{};
    const bool ordinary = share.ordinary && BiasInOrdinaryRange(biasMinutes) && SunShareOf(date, biasMinutes, sun);
    RowsInBlocks(
        share.site, ordinary, first, end,
        [&](std::size_t k, Turn& turn) { return SatelliteRowTurn(share, &set.m_terms[k * kSatelliteTerms], turn); },
        [&](std::size_t k, const LookFigures& figures, Bounded azimuth, Turn turn) {
            RowFigures& row = out[k - first];
            row.look = figures;
            return SunTimeAfterLook<true>(share.site, turn, share.lon, date, biasMinutes, &sun, azimuth, row, nullptr);
        },
        [&](std::size_t k) {
            out[k - first] = ExtendedRowFigures(set.m_longitudes[k], lat, lon, altKm, date, biasMinutes);
        });
}

void FastRows::lookFigures(const GridColumns& grid, Real lat, Real altKm, std::size_t first, std::size_t end,
                           LookFigures* out)
{
    const bool ordinary = SiteInOrdinaryRange(lat, altKm);
    const Site site = ordinary ? SiteAt(lat, altKm) : Site{};
    LookRowsInBlocks(
        site, ordinary, first, end, out,
        [&](std::size_t j, Turn& turn) {
            const double* terms = &grid.m_terms[j * kColumnTerms];
            turn = ColumnTurnIn(terms);
            return terms[kColOrdinary] != 0;
        },
        [&](std::size_t j) { return ExtendedLookFigures(grid.m_satLon, lat, grid.m_longitudes[j], altKm); });
}

template <bool kGuarded>
bool FastRows::setRow(const SatelliteSet& set, std::size_t k, Real lat, Real lon, Real altKm,
                      const SunTimeDate* date, int biasMinutes, RowFigures& out, FastTrace* trace)
{
    const SiteShare share = SiteShareOf(lat, lon, altKm);
    const double* terms = &set.m_terms[k * kSatelliteTerms];
    SunShare sun{};
    if (!(share.ordinary && terms[kSatOrdinary] != 0 && BiasInOrdinaryRange(biasMinutes)))
        return false;
    if (date && !SunShareOf(*date, biasMinutes, sun))
        return false;
    return RowIn<kGuarded>(share.site, TurnBetween(share.turn, SatelliteTurnIn(terms)), share.lon, date, biasMinutes,
                           &sun, out, trace);
}

template <bool kGuarded>
bool FastRows::columnRow(const GridColumns& grid, std::size_t j, Real lat, Real altKm, RowFigures& out,
                         FastTrace* trace)
{
    const double* terms = &grid.m_terms[j * kColumnTerms];
    if (!(SiteInOrdinaryRange(lat, altKm) && terms[kColOrdinary] != 0))
        return false;
    return RowIn<kGuarded>(SiteAt(lat, altKm), ColumnTurnIn(terms), FromReal(grid.m_longitudes[j]), nullptr, 0,
                           nullptr, out, trace);
}

bool FastRows::traced(const SatelliteSet& set, std::size_t k, Real lat, Real lon, Real altKm,
                      const SunTimeDate* date, int biasMinutes, RowFigures& out, FastTrace& trace)
{
    trace = FastTrace{};
    return setRow<true>(set, k, lat, lon, altKm, date, biasMinutes, out, &trace);
}

bool FastRows::unguarded(const SatelliteSet& set, std::size_t k, Real lat, Real lon, Real altKm,
                         const SunTimeDate* date, int biasMinutes, RowFigures& out)
{
    return setRow<false>(set, k, lat, lon, altKm, date, biasMinutes, out, nullptr);
}

bool FastRows::traced(const GridColumns& grid, std::size_t j, Real lat, Real altKm, RowFigures& out,
                      FastTrace& trace)
{
    trace = FastTrace{};
    return columnRow<true>(grid, j, lat, altKm, out, &trace);
}

bool FastRows::unguarded(const GridColumns& grid, std::size_t j, Real lat, Real altKm, RowFigures& out)
{
    return columnRow<false>(grid, j, lat, altKm, out, nullptr);
}

} // namespace calc
