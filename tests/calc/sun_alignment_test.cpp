// The Sun's moments on a satellite's azimuth against a second Sun written
// here: NOAA's solar position (the General Solar Position calculations of
// NOAA's Global Monitoring Laboratory, after Meeus), searched on its own.
#include "calc/look_angles.h"
#include "calc/sun_alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180; }
double Deg(double rad) { return rad * 180 / kPi; }

std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return timegm(&tm);
}

struct NoaaSun {
    double azimuth, elevation;
};

NoaaSun Noaa(double unix, double lat, double lon)
{
    const double jd = unix / 86400 + 2440587.5;
    const double t = (jd - 2451545) / 36525;
    const double l0 = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360);
    const double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double c = std::sin(Rad(m)) * (1.914602 - t * (0.004817 + 0.000014 * t))
                     + std::sin(Rad(2 * m)) * (0.019993 - 0.000101 * t) + std::sin(Rad(3 * m)) * 0.000289;
    const double omega = 125.04 - 1934.136 * t;
    const double lambda = l0 + c - 0.00569 - 0.00478 * std::sin(Rad(omega));
    const double eps0 = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
    const double eps = eps0 + 0.00256 * std::cos(Rad(omega));
    const double decl = std::asin(std::sin(Rad(eps)) * std::sin(Rad(lambda)));
    const double y = std::tan(Rad(eps / 2)) * std::tan(Rad(eps / 2));
    const double eqTimeMin = 4 * Deg(y * std::sin(2 * Rad(l0)) - 2 * e * std::sin(Rad(m))
                                     + 4 * e * y * std::sin(Rad(m)) * std::cos(2 * Rad(l0))
                                     - 0.5 * y * y * std::sin(4 * Rad(l0)) - 1.25 * e * e * std::sin(2 * Rad(m)));
    const double minutesUt = std::fmod(unix, 86400) / 60;
    const double trueSolarMin = std::fmod(minutesUt + eqTimeMin + 4 * lon + 1440, 1440);
    const double hourAngle = trueSolarMin / 4 < 0 ? trueSolarMin / 4 + 180 : trueSolarMin / 4 - 180;
    const double cosZenith = std::sin(Rad(lat)) * std::sin(decl) + std::cos(Rad(lat)) * std::cos(decl) * std::cos(Rad(hourAngle));
    const double zenith = std::acos(std::fmax(-1.0, std::fmin(1.0, cosZenith)));
    const double a = Deg(std::acos(std::fmax(
        -1.0, std::fmin(1.0, (std::sin(Rad(lat)) * std::cos(zenith) - std::sin(decl)) / (std::cos(Rad(lat)) * std::sin(zenith))))));
    const double azimuth = hourAngle > 0 ? std::fmod(a + 180, 360) : std::fmod(540 - a, 360);
    return {azimuth, 90 - Deg(zenith)};
}

struct Moment {
    std::int64_t utc;
    bool onAzimuth;
};

// NOAA's crossings of the line through the azimuth in daylight, every 10 s.
std::vector<Moment> NoaaMoments(double azimuth, double lat, double lon, std::int64_t from, std::int64_t to)
{
    std::vector<Moment> found;
    auto across = [&](double t) { return std::sin(Rad(Noaa(t, lat, lon).azimuth - azimuth)); };
    double previous = across(static_cast<double>(from));
    for (std::int64_t t = from + 10; t <= to; t += 10) {
        const double now = across(static_cast<double>(t));
        const NoaaSun sun = Noaa(static_cast<double>(t), lat, lon);
        if ((previous <= 0) != (now <= 0) && sun.elevation > 0)
            found.push_back({t - 5, std::cos(Rad(sun.azimuth - azimuth)) > 0});
        previous = now;
    }
    return found;
}

struct Case {
    const char* name;
    double lat, lon, satLon;
    int year, month, day;
    int utcOffsetHours;  // the site's clock
};

TEST(SunAlignments, AgreeWithNoaasSunWithinAMinute)
{
    const Case cases[] = {
        {"Sao Paulo, Galaxy 37, June", -23.55, -46.63, -127, 2026, 6, 21, -3},
        {"Sao Paulo, Star One C2, December", -23.55, -46.63, -65, 2026, 12, 25, -3},
        {"Salvador, Star One C2, March", -13.01, -38.49, -65, 2026, 3, 10, -3},
        {"Salvador, Star One D2, December", -13.01, -38.49, -70.1, 2026, 12, 1, -3},
        {"Manaus, Star One C3, September", -3.13, -60.02, -75, 2026, 9, 15, -4},
        {"Lisbon, Astra 19.2E, April", 38.72, -9.14, 19.2, 2027, 4, 2, 1},
        {"Porto Alegre, Intelsat 37.5W, August", -30.03, -51.22, -37.5, 2026, 8, 5, -3},
    };
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double azimuth = static_cast<double>(calc::SatelliteAzimuth(c.satLon, c.lat, c.lon, 0));
        const std::int64_t from = Utc(c.year, c.month, c.day) - c.utcOffsetHours * 3600;
        const std::int64_t to = from + 86400;
        const std::vector<calc::SunAlignment> got = calc::SunAlignments(azimuth, c.lat, c.lon, from, to);
        const std::vector<Moment> want = NoaaMoments(azimuth, c.lat, c.lon, from, to);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(static_cast<double>(got[i].utc), static_cast<double>(want[i].utc), 60) << i;
            EXPECT_EQ(got[i].kind == calc::SunAlignmentKind::Sun, want[i].onAzimuth) << i;
            EXPECT_NEAR(got[i].sunElevationDeg, Noaa(static_cast<double>(got[i].utc), c.lat, c.lon).elevation, 0.1);
        }
        total += static_cast<int>(got.size());
    }
    // Not every day has moments, but these were chosen so that most do.
    EXPECT_GE(total, 7);
}

// The example: from Salvador, Star One D2's azimuth is met twice
// in one morning, the Sun's azimuth turning back while it climbs north of
// the site in summer.
TEST(SunAlignments, FindBothMomentsOfAMorningWhoseSunTurnsBack)
{
    const double lat = -13.014772, lon = -38.488061;
    const double azimuth = static_cast<double>(calc::SatelliteAzimuth(-70.1, lat, lon, 0));
    const std::int64_t from = Utc(2026, 12, 25, 3);
    const std::vector<calc::SunAlignment> got = calc::SunAlignments(azimuth, lat, lon, from, from + 86400);
    const std::vector<Moment> want = NoaaMoments(azimuth, lat, lon, from, from + 86400);
    ASSERT_EQ(got.size(), want.size());
    int morning = 0;
    for (const calc::SunAlignment& a : got)
        morning += a.utc < Utc(2026, 12, 25, 15) ? 1 : 0;
    EXPECT_GE(morning, 2);
}

TEST(SunAlignments, ShadowUseHasItsBounds)
{
    EXPECT_EQ(calc::ShadowUseAt(87), calc::ShadowUse::SunTooHigh);
    EXPECT_EQ(calc::ShadowUseAt(80), calc::ShadowUse::Usable);
    EXPECT_EQ(calc::ShadowUseAt(5), calc::ShadowUse::Usable);
    EXPECT_EQ(calc::ShadowUseAt(4.9), calc::ShadowUse::SunTooLow);
}

} // namespace
