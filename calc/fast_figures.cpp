// The sheet's figures in double precision. Each intermediate carries a bound
// on its distance from the value the extended-precision path computes (a
// running error analysis: every rounding, every libm function's error, the
// inputs' conversion to double, carried forward through the derivatives),
// and a figure is decided only where that bound keeps its value clear of
// every boundary that could change it. Near a singularity the bound grows by
// itself, so that the row goes back to the extended path (calc/figures.cpp).
#include "calc/figures_internal.h"

#include "calc/earth.h"
#include "calc/look_angles_internal.h"
#include "calc/sun_time_internal.h"
#include "calc/units.h"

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
inline Bounded operator/(Bounded a, Bounded b)
{
    const double v = a.v / b.v;
    const double low = std::fabs(b.v) - b.e;
    if (!(low > 0))
        return {v, kNoBound};
    return {v, (a.e + std::fabs(v) * b.e) / low + Rounding(v)};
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
    if (!(a.v - a.e > 0))
        return {0, kNoBound};
    const double v = std::sqrt(a.v);
    return {v, a.e / v + Rounding(v)};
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

// tan' = 1 / cos^2, and |cos| over the interval is at least |cos x| - ex,
// with |cos x| = 1 / sqrt(1 + tan^2 x) (its own error well inside the
// 2^-40 taken off).
inline Bounded Tan(Bounded x)
{
    const double v = std::tan(x.v);
    const double cosLow = (1 - 0x1p-40) / std::sqrt(1 + v * v) - x.e;
    if (!(cosLow > 0))
        return {v, kNoBound};
    return {v, x.e / (cosLow * cosLow) + LibmError(v)};
}

// atan' = 1 / (1 + x^2).
inline Bounded Atan(Bounded x)
{
    const double v = std::atan(x.v);
    const double low = std::fmax(std::fabs(x.v) - x.e, 0);
    return {v, x.e / (1 + low * low) + LibmError(v)};
}

// atan2's gradient is (-y, x) / (x^2 + y^2). The box of the two intervals
// must keep off the origin and off the cut along the negative x axis, where
// the angle jumps by a turn.
inline Bounded Atan2(Bounded y, Bounded x)
{
    const double v = std::atan2(y.v, x.v);
    if (!(x.v > x.e) && !(std::fabs(y.v) > y.e))
        return {v, kNoBound};
    const double xLow = std::fmax(std::fabs(x.v) - x.e, 0), yLow = std::fmax(std::fabs(y.v) - y.e, 0);
    const double r2 = xLow * xLow + yLow * yLow;
    if (!(r2 > 0))
        return {v, kNoBound};
    return {v, ((std::fabs(x.v) + x.e) * y.e + (std::fabs(y.v) + y.e) * x.e) / r2 + LibmError(v)};
}

// An upper bound on (pi / 2)^2: sin x >= x / (pi / 2) on [0, pi / 2].
constexpr double kHalfPiSquaredHigh = 2.5;
// The double's angle (atan2, to degrees and back) within this much of
// atan2(up, across), relative: the atan2's ulp, two roundings and the two
// conversion constants' 2^-52 each come to some 2^-50.
constexpr double kAngleRoundTripRel = 0x1p-48;

// The cotangent of the angle whose double is angle, in radians, found as
// atan2(up, across) in (0, pi / 2): across / up is that angle's cotangent,
// rounded once. The extended path takes cosl / sinl of its own angle, within
// angle.e of angle.v; |cot'| = 1 / sin^2, and its cosl and sinl err by 3
// ulps each, well inside LibmError.
inline Bounded CotOfAtan2(Bounded angle, double up, double across)
{
    const double v = across / up;
    const double spread = kAngleRoundTripRel * angle.v + angle.e;
    const double low = angle.v - spread;
    if (!(low > 0) || !(angle.v + spread < kPi / 2))
        return {v, kNoBound};
    return {v, spread * kHalfPiSquaredHigh / (low * low) + LibmError(v) + Rounding(v)};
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

// The guard: kGuarded decides only where the bound keeps clear of the
// boundary; without it (the tests' unguarded figures) on the double value
// as it stands.
template <bool kGuarded>
struct Decide {
    // +1 when x lies above the boundary, -1 below it, 0 when that is not
    // sure (or, unguarded, when the two are equal).
    static int side(Bounded x, Bounded boundary)
    {
        if (!kGuarded)
            return (x.v > boundary.v) - (x.v < boundary.v);
        const double margin = kBoundFactor * (x.e + boundary.e) + kSlack;
        if (x.v - margin > boundary.v)
            return 1;
        if (x.v + margin < boundary.v)
            return -1;
        return 0;
    }

    // RoundedHundredths of the extended value, when sure: |x| * 100 lies
    // inside (n - 0.5, n + 0.5), so that the extended value rounds to n,
    // and, for n > 0, has the double's sign.
    static bool hundredths(Bounded x, long long& out)
    {
        if (!kGuarded) {
            out = RoundedHundredths(x.v);
            return true;
        }
        const double a = std::fabs(x.v) * 100;
        const double margin = kBoundFactor * (x.e * 100 + Rounding(a)) + kSlack;
        const double n = SmallFloor(a + 0.5);
        if (!(a - margin > n - 0.5 && a + margin < n + 0.5))
            return false;
        const long long h = static_cast<long long>(n);
        out = std::signbit(x.v) ? -h : h;
        return true;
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
    Bounded sinPhi, cosPhi, tanPhi;
    Bounded r, z; // km from the axis and along it
};

// (1 - f)^2, the polar radius's ratio squared, as the site's z takes it.
const Bounded kPolarRatioSquaredB = (kOne - kFlatteningB) * (kOne - kFlatteningB);

Site SiteAt(Real lat, Real altKm)
{
    const Bounded phi = Radians(FromReal(lat));
    // tan as sin / cos: one libm call fewer, and the quotient's bound
    // covers tanl's own (see the azimuth's tan d).
    Site site{Sin(phi), Cos(phi), {}, {}, {}};
    site.tanPhi = site.sinPhi / site.cosPhi;
    const Bounded n = kEquatorialRadiusB / Sqrt(kOne - kEccentricitySquaredB * (site.sinPhi * site.sinPhi));
    site.r = (n + FromReal(altKm)) * site.cosPhi;
    site.z = n * kPolarRatioSquaredB * site.sinPhi;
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
// which moves it by up to angle.e / cos^2 more (see Tan).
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
Outcome PlaneOf(Bounded az, Bounded tanAz, Real lat, const Site& site, Plane& plane)
{
    using D = Decide<kGuarded>;
    // South of the equator: ReduceDegrees(180 - (360 - az)), a turn added
    // where the difference is negative.
    Bounded turned = az;
    if (lat < 0) {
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

template <bool kGuarded>
bool SunTime(Bounded az, Bounded tanAz, Real lat, Bounded lon, const Site& site, const SunTimeDate& date, int biasMinutes,
             RowFigures& out, FastTrace* trace)
{
    using D = Decide<kGuarded>;
    const SunEquatorial* noon = SunTimeDateAccess::NoonSun(date);
    if (!noon)
        return false;
    Plane plane{};
    if (PlaneOf<kGuarded>(az, tanAz, lat, site, plane) != Outcome::Sure)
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
    // Every row of a batch asks for the same date's noon: each thread keeps
    // the last one converted, by its day number, of which it is a function
    // (a date's address may be another date's later).
    thread_local struct {
        bool known = false;
        Real dayNumber = 0;
        Sun sun{};
    } lastNoon;
    const Real dayNumber = SunTimeDateAccess::NoonDayNumber(date);
    if (!lastNoon.known || lastNoon.dayNumber != dayNumber) {
        lastNoon.sun = SunOf(*noon);
        lastNoon.dayNumber = dayNumber;
        lastNoon.known = true;
    }
    const Outcome firstPass = HourOf<kGuarded>(plane, site, lastNoon.sun, lon, first);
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
    // The bias in hours, as the extended path divides it; a batch has one
    // bias, so each thread keeps the last rather than divide on the x87 unit
    // every row.
    thread_local struct {
        bool known = false;
        int minutes = 0;
        Bounded hours{};
    } lastBias;
    if (!lastBias.known || lastBias.minutes != biasMinutes) {
        lastBias.hours = Constant(static_cast<Real>(biasMinutes) / static_cast<Real>(kMinutesPerHourD));
        lastBias.minutes = biasMinutes;
        lastBias.known = true;
    }
    Bounded t = hour - lastBias.hours;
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

bool InOrdinaryRange(Real satLon, Real lat, Real lon, Real altKm, int biasMinutes)
{
    const Real absLat = std::fabs(lat);
    return absLat >= kMinAbsLatitudeDeg && absLat <= kMaxAbsLatitudeDeg && std::fabs(lon) <= kMaxAbsLongitudeDeg
           && std::fabs(satLon) <= kMaxAbsLongitudeDeg && std::fabs(altKm) <= kMaxAbsAltitudeKm
           && std::abs(biasMinutes) <= kMaxAbsBiasMinutes;
}

template <bool kGuarded>
bool RowFiguresIn(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate* date, int biasMinutes,
                  RowFigures& out, FastTrace* trace = nullptr)
{
    using D = Decide<kGuarded>;
    if (!InOrdinaryRange(satLon, lat, lon, altKm, biasMinutes))
        return false;
    out = RowFigures{};
    const Site& site = SiteOf(lat, altKm);
    const Bounded lonB = FromReal(lon);
    // lon - satLon for the azimuth and the skew; satLon - lon, its exact
    // negation, for the elevation.
    const Bounded d = lonB - FromReal(satLon);

    // The elevation: the line of sight in the site's north and up.
    const Bounded turn = Radians(-d);
    // sin and cos of d itself, for the azimuth and the skew (sin is odd).
    const Bounded cosD = Cos(turn), sinD = -Sin(turn);
    const Bounded x = kGeoRadiusB * cosD - site.r;
    const Bounded y = kGeoRadiusB * -sinD;
    const Bounded north = -x * site.sinPhi - site.z * site.cosPhi;
    const Bounded up = x * site.cosPhi - site.z * site.sinPhi;
    const int farBelow = D::side(up, kFarBelowUpB);
    if (farBelow < 0)
        return true; // the far-below marker: below the horizon
    if (farBelow == 0)
        return false;
    const Bounded across = Sqrt(north * north + y * y);
    const Bounded e0 = Degrees(Atan2(up, across));
    Bounded elevation{};
    switch (D::side(e0, kRefractionThresholdB)) {
    case 1: {
        // cot e0 from the line of sight itself: no sin and cos of it.
        elevation = e0 + kHighRefractionB * CotOfAtan2(Radians(e0), up.v, across.v);
        break;
    }
    case -1: {
        const Bounded s = Abs(e0 + kLowRefractionOffsetB);
        const Bounded s2 = s * s, s3 = s2 * s, s4 = s3 * s;
        const Bounded p = Abs(kLowRefractionFitB[0] + kLowRefractionFitB[1] * s
                              + kLowRefractionFitB[2] * s2 + kLowRefractionFitB[3] * s3
                              + kLowRefractionFitB[4] * s4);
        elevation = e0 + p;
        break;
    }
    default:
        return false;
    }
    Trace(trace, &FastTrace::elevation, elevation);
    // Exactly on the horizon is left to the extended path.
    const int sky = D::side(elevation, Exact(0));
    if (sky < 0)
        return true;
    if (sky == 0)
        return false;

    // The azimuth: north of the equator t + 180 lies in (90, 270); south of
    // it t + 180 lies in [0, 90) or (270, 360], and the ends are the wrap
    // (360 gives 0, a value under 0 gives one under 360).
    // tan d as sin d / cos d: the same value, one libm call fewer; tan t is
    // then tan d / sin(phi).
    const Bounded tanD = sinD / cosD;
    const Bounded t = Degrees(Atan2(tanD, site.sinPhi));
    const Bounded azimuth = t + kHalfTurn;
    Trace(trace, &FastTrace::azimuth, azimuth);
    if (kGuarded && lat < 0 && !(D::side(azimuth, Exact(0)) > 0 && D::side(azimuth, kTurn) < 0))
        return false;

    out.look.sky = SkyPlace::Above;
    if (!D::hundredths(azimuth, out.look.azimuth) || !D::hundredths(elevation, out.look.elevation))
        return false;
    const Bounded skew = Degrees(Atan(sinD / site.tanPhi));
    Trace(trace, &FastTrace::skew, skew);
    if (!D::hundredths(skew, out.look.skew))
        return false;
    out.look.hasSkew = true;
    if (!date)
        return true;
    return SunTime<kGuarded>(azimuth, tanD / site.sinPhi, lat, lonB, site, *date, biasMinutes, out, trace);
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

} // namespace calc
