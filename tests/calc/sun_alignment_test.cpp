// The Sun's moments on a satellite's azimuth against a second Sun written
// here: NOAA's solar position (tests/support/NoaaSun.h), searched on its own.
#include "calc/look_angles.h"
#include "calc/sun_alignment.h"
#include "tests/support/NoaaSun.h"
#include "tests/support/UtcSeconds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

double Rad(double deg) { return noaa::Rad(deg); }

std::int64_t Utc(int year, int month, int day, int hour = 0) { return UtcSeconds(year, month, day, hour); }

struct NoaaPlace {
    double azimuth, elevation;
};

NoaaPlace Noaa(double unix, double lat, double lon)
{
    const noaa::SunSeen sun = noaa::NoaaSun(noaa::JulianDayOfUnix(unix), lat, lon);
    return {sun.azimuth, sun.elevation};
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
        const NoaaPlace sun = Noaa(static_cast<double>(t), lat, lon);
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
