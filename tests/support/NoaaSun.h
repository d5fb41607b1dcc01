// An independent Sun for the calc tests: the NOAA solar calculator's
// formulas (Meeus' low accuracy series with nutation and aberration), good
// to about 0.01 degrees.
#ifndef PARVOLIN_TESTS_NOAASUN_H
#define PARVOLIN_TESTS_NOAASUN_H

#include <cmath>

namespace noaa {

inline double Rad(double deg) { return deg * 3.14159265358979323846 / 180; }
inline double Deg(double rad) { return rad * 180 / 3.14159265358979323846; }

struct SunSeen {
    double azimuth;   // clockwise from north
    double elevation; // geometric
    double hourAngle; // degrees, 0 at the transit
};

// jd: Julian day in UT.
inline SunSeen NoaaSun(double jd, double lat, double lon)
{
    const double t = (jd - 2451545.0) / 36525.0;
    const double l0 = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double c = std::sin(Rad(m)) * (1.914602 - t * (0.004817 + 0.000014 * t))
                     + std::sin(Rad(2 * m)) * (0.019993 - 0.000101 * t) + std::sin(Rad(3 * m)) * 0.000289;
    const double omega = 125.04 - 1934.136 * t;
    const double appLong = l0 + c - 0.00569 - 0.00478 * std::sin(Rad(omega));
    const double eps0 = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
    const double eps = eps0 + 0.00256 * std::cos(Rad(omega));
    const double decl = std::asin(std::sin(Rad(eps)) * std::sin(Rad(appLong)));
    double y = std::tan(Rad(eps / 2));
    y *= y;
    const double eotMinutes =
        4 * Deg(y * std::sin(2 * Rad(l0)) - 2 * e * std::sin(Rad(m))
                + 4 * e * y * std::sin(Rad(m)) * std::cos(2 * Rad(l0))
                - 0.5 * y * y * std::sin(4 * Rad(l0)) - 1.25 * e * e * std::sin(2 * Rad(m)));
    const double utMinutes = (jd + 0.5 - std::floor(jd + 0.5)) * 1440;
    const double ha = std::remainder((utMinutes + eotMinutes + 4 * lon) / 4 - 180, 360.0);
    const double phi = Rad(lat), h = Rad(ha);
    const double elevation =
        Deg(std::asin(std::sin(phi) * std::sin(decl) + std::cos(phi) * std::cos(decl) * std::cos(h)));
    double az = Deg(std::atan2(std::sin(h), std::cos(h) * std::sin(phi) - std::tan(decl) * std::cos(phi))) + 180;
    if (az >= 360)
        az -= 360;
    return {az, elevation, ha};
}

// Julian day (UT) of a Unix time.
inline double JulianDayOfUnix(double unixSeconds) { return unixSeconds / 86400 + 2440587.5; }

} // namespace noaa

#endif
