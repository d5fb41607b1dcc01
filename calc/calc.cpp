// Pointing mathematics: geostationary look angles and the Sun's azimuth time.
//
// Faults are caught by explicit checks, not by the floating-point
// environment: GCC does not honour FENV_ACCESS, so flags raised inside an
// optimised expression are not dependable. Every operation that can fault,
// or that can hide an earlier fault (a division by an infinity gives 0,
// atan2 of an infinity is finite), goes through one of the checked helpers
// below; sums and products in between carry an infinity or a NaN forward to
// the next checked step.
#include "calc/calc.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace calc {

namespace {

// Pi to the full 64-bit mantissa of the extended type.
constexpr Real Pi = 3.141592653589793238462643383279502884L;

[[noreturn]] void Fail(const char* what)
{
    throw ArithmeticError(what);
}

// An infinity here is an overflow of an earlier step, a NaN an invalid one.
Real Finite(Real x)
{
    if (std::isnan(x))
        Fail("invalid floating point operation");
    if (std::isinf(x))
        Fail("floating point overflow");
    return x;
}

Real Div(Real a, Real b)
{
    Finite(a);
    if (Finite(b) == 0)
        Fail("floating point division by zero");
    return Finite(a / b);
}

Real Sqrt(Real x)
{
    if (Finite(x) < 0)
        Fail("square root of a negative number");
    return std::sqrt(x);
}

// Trigonometry of an angle in degrees. A tangent at the pole stays finite,
// since pi/2 is not exactly representable.
Real SinDeg(Real x) { return std::sin(ToRadians(x)); }
Real CosDeg(Real x) { return std::cos(ToRadians(x)); }
Real TanDeg(Real x) { return Finite(std::tan(ToRadians(x))); }

// Angle in degrees. Both arguments 0 (of either sign) give 0, no fault.
Real Atan2Deg(Real y, Real x)
{
    Finite(y);
    Finite(x);
    if (y == 0 && x == 0)
        return 0;
    return ToDegrees(std::atan2(y, x));
}

Real AtanDeg(Real x)
{
    return ToDegrees(std::atan(Finite(x)));
}

std::string TwoDigits(int n)
{
    return n >= 10 ? std::to_string(n) : "0" + std::to_string(n);
}

} // namespace

Real ToRadians(Real x)
{
    return Finite(Finite(x) * Pi / 180);
}

Real ToDegrees(Real x)
{
    return Finite(Finite(x) * 180 / Pi);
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
    const long long turns = 360LL * Floor(Div(x, 360));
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

// The last steps of the elevation: refraction of the geometric elevation e0
// and the far-below marker on the up component u (km). Kept apart from the
// geometry, and out of the header, so that the tests can reach the two
// thresholds at their exact values.
Real ApparentElevation(Real e0, Real u);
Real ApparentElevation(Real e0, Real u)
{
    Real e;
    if (e0 > 10.2L) {
        // Cotangent law of refraction for high elevations.
        e = e0 + Div(0.01617L * CosDeg(e0), SinDeg(e0));
    } else {
        // Polynomial fit of the refraction near the horizon, in the offset
        // elevation; its absolute value is always added.
        const Real s = std::fabs(e0 + 0.589L);
        const Real s2 = s * s, s3 = s2 * s, s4 = s3 * s;
        const Real p = std::fabs(0.58804392L + -0.17941557L * s + 0.029906946L * s2 + -0.00251874L * s3
                                 + 0.000082622101L * s4);
        e = e0 + p;
    }
    if (u < -3000)
        return -99;
    return Finite(e);
}

Real SatelliteElevation(Real satLon, Real lat, Real lon, Real altKm)
{
    // Site on the reference ellipsoid (a = 6378.14 km, f = 1/298.257),
    // satellite on the geostationary circle; the line of sight is turned
    // into north and up at the site by the geodetic latitude.
    const Real f = 1.0L / 298.257L;
    const Real e2 = f * (2 - f);
    const Real sinPhi = SinDeg(lat);
    const Real cosPhi = CosDeg(lat);
    const Real n = Div(6378.14L, Sqrt(1 - e2 * (sinPhi * sinPhi)));
    const Real r = (n + altKm) * cosPhi;
    // The altitude lifts the site away from the axis only.
    const Real z = n * ((1 - f) * (1 - f)) * sinPhi;

    const Real delta = satLon - lon;
    const Real x = 42164.57L * CosDeg(delta) - r;
    const Real y = 42164.57L * SinDeg(delta);

    const Real north = -x * sinPhi - z * cosPhi;
    const Real up = x * cosPhi - z * sinPhi;
    const Real e0 = Atan2Deg(up, Sqrt(north * north + y * y));
    return ApparentElevation(e0, up);
}

Real SatelliteAzimuth(Real satLon, Real lat, Real lon, Real /*altKm*/)
{
    // Spherical azimuth of the sub-satellite point; the altitude does not
    // change it.
    const Real d = lon - satLon;
    const Real t = Atan2Deg(TanDeg(d), SinDeg(lat));
    if (lat > 0)
        return RealMod(t + 180, 360);
    return NormalizeDegrees(RealMod(t, 360) + 180);
}

Real PolarizationSkew(Real satLon, Real lat, Real lon)
{
    // At latitude 0 the tangent is 0: a division by zero, hence a fault.
    return AtanDeg(Div(SinDeg(lon - satLon), TanDeg(lat)));
}

double DayNumber(int day, int month, int year, int hour, int minute, int second)
{
    // Day count of the low-precision solar formulas, valid between
    // 1 March 1900 and 28 February 2100.
    const Real a = RealDiv(static_cast<Real>(month) + 9, 12);
    const Real b = RealDiv(7 * (static_cast<Real>(year) + a), 4);
    const Real c = RealDiv(275 * static_cast<Real>(month), 9);
    const double n = static_cast<double>(367 * static_cast<Real>(year) - b + c + day - 730530);
    return static_cast<double>(static_cast<Real>(n) + static_cast<Real>(hour) / 24
                               + static_cast<Real>(minute) / 1440
                               + static_cast<Real>(second) / 86400);
}

Real SunAzimuthHour(Real dayNumber, Real azimuth, Real lon, Real lat)
{
    const Real d = Finite(dayNumber);
    Finite(azimuth);
    Finite(lon);
    Finite(lat);

    // Position of the Sun: the classic low-precision formulas, with the
    // elements of the apparent orbit linear in the day number.
    const Real w = 282.9404L + 4.70935e-5L * d;   // argument of perihelion
    const Real e = 0.016709L - 1.151e-9L * d;     // eccentricity
    const Real m = 356.047L + 0.9856002585L * d;  // mean anomaly, unreduced
    const Real oblecl = 23.4393L - 3.563e-7L * d; // obliquity of the ecliptic
    const Real meanLon = NormalizeDegrees(w + NormalizeDegrees(m));
    // One step of Kepler's equation is enough at this eccentricity.
    const Real ecc = NormalizeDegrees(m + 57.29577951308232L * e * SinDeg(m) * (1 + e * CosDeg(m)));
    const Real xv = CosDeg(ecc) - e;
    const Real yv = Sqrt(1 - e * e) * SinDeg(ecc);
    const Real r = Sqrt(xv * xv + yv * yv);
    const Real v = Atan2Deg(yv, xv);
    const Real trueLon = NormalizeDegrees(v + w);
    const Real x = r * CosDeg(trueLon);
    const Real y = r * SinDeg(trueLon) * CosDeg(oblecl);
    const Real z = r * SinDeg(trueLon) * SinDeg(oblecl);
    const Real ra = NormalizeDegrees(Atan2Deg(y, x));
    const Real decl = Atan2Deg(z, Sqrt(x * x + y * y));
    const Real g0 = meanLon + 180; // Greenwich sidereal angle at 0 h, unreduced

    // South of the equator the northern half of the sky is turned into the
    // quadrants from 90 to 270, where the solution picked below is the
    // higher one. Latitude 0 counts as north.
    const Real az = lat < 0 ? NormalizeDegrees(180 - (360 - azimuth)) : azimuth;

    const Real sinPhi = SinDeg(lat);
    const Real cosPhi = CosDeg(lat);
    // Whether the Sun stands at or above the horizon at hour angle h
    // (degrees): sin h = sin phi sin decl + cos phi cos decl cos H.
    const Real sinDecl = SinDeg(decl);
    const Real cosDecl = CosDeg(decl);
    auto inDaylight = [&](Real h) { return sinPhi * sinDecl + cosPhi * cosDecl * CosDeg(h) >= 0; };

    Real h;
    if (az == 180) {
        // The meridian: the transit, H = 0. When the Sun is down then, the
        // line's other crossing is the lower transit, H = 180.
        if (inDaylight(0))
            return Finite((ra + 360 - g0 - lon) / 15);
        h = 180;
        if (!inDaylight(h))
            Fail("no daylight crossing");
    } else {
        // Hour angle solving tan A = sin H / (sin phi cos H - cos phi tan decl);
        // psi and s in radians.
        const Real tanA = TanDeg(az);
        const Real psi = std::atan(Finite(tanA * sinPhi));
        const Real bigX = Div(TanDeg(decl) * cosPhi, Sqrt(Div(1, tanA * tanA) + sinPhi * sinPhi));
        // arcsin X; |X| > 1 means the Sun never stands in that plane today.
        const Real s = std::atan2(bigX, Sqrt(1 - bigX * bigX));

        // The quadrant picks, of the day's two solutions, the one whose
        // H - psi lies within 90 degrees of the meridian the azimuth faces.
        if (0 < az && az < 90)
            h = ToDegrees(psi + s) + 180;
        else if (90 <= az && az < 180)
            h = ToDegrees(psi + s);
        else if (180 < az && az <= 270)
            h = ToDegrees(psi - s);
        else if (270 < az && az < 360)
            h = ToDegrees(psi - s) + 180;
        else
            Fail("azimuth in no quadrant");

        // A crossing with the Sun below the horizon casts no shadow: take the
        // day's other solution, in the same vertical plane.
        if (!inDaylight(h)) {
            h = 2 * ToDegrees(psi) + 180 - h;
            if (!inDaylight(h))
                Fail("no daylight crossing");
        }
    }

    const Real lst = (h + ra) / 15; // local sidereal time, hours
    return NormalizeDegrees(15 * lst - g0 - lon) / 15;
}

int TimeZoneBiasMinutes()
{
    // The offset in force now, daylight saving time included, so that the
    // time shown is the one on the wall clock. tzset first: localtime_r
    // need not notice a change of TZ by itself.
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(-local.tm_gmtoff / 60);
}

std::string SunAzimuthTimeText(Real az, Real lon, Real lat)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return SunAzimuthTimeText(az, lon, lat, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                              TimeZoneBiasMinutes());
}

std::string SunAzimuthTimeText(Real az, Real lon, Real lat, int day, int month, int year,
                               int biasMinutes)
{
    // A first estimate at noon UT, then the same at the estimated time, so
    // that the Sun's position belongs to the moment found.
    const double d1 = DayNumber(day, month, year, 12, 0, 0);
    const double u1 = static_cast<double>(SunAzimuthHour(d1, az, lon, lat));
    const int h1 = Floor(u1);
    const int m1 = Floor((u1 - static_cast<Real>(h1)) * 60);
    const int s1 = Floor(((u1 - static_cast<Real>(h1)) * 60 - m1) * 60);
    const double d2 = DayNumber(day, month, year, h1, m1, s1);
    const double u2 = static_cast<double>(SunAzimuthHour(d2, az, lon, lat));

    // Local clock time, brought into [0, 24) both ways: a time past
    // midnight is the next morning's.
    double t = static_cast<double>(u2 - static_cast<Real>(biasMinutes) / 60);
    t = static_cast<double>(t - 24 * static_cast<Real>(Floor(static_cast<Real>(t) / 24)));
    if (t >= 24) // t just below 0 can round up to 24
        t = static_cast<double>(t - 24);

    // Minutes and seconds are exact: a double times 60 fits in the extended
    // mantissa, so 59.999... never rounds up to 60.
    const int hour = Floor(t);
    const int minute = Floor((t - static_cast<Real>(hour)) * 60);
    const int second = Floor(((t - static_cast<Real>(hour)) * 60 - minute) * 60);
    if (hour < 6 || hour > 18)
        return std::string();
    return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

} // namespace calc
