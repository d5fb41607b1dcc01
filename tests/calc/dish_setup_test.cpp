// The hand-set angles against geometry computed here by other means: the
// LNB's turn against the polarization plane by vectors, the motor against
// published declination tables and the hour angle of astronomy, the second
// satellite against the spherical distance of two look directions, the
// obstacle against its own elevation in the sky.
#include "calc/dish_setup.h"
#include "calc/motor.h"
#include "calc/second_satellite.h"
#include "calc/units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180; }
double Deg(double rad) { return rad * 180 / kPi; }

struct V3 {
    double x, y, z;
};
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 Scale(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
V3 Unit(V3 a) { return Scale(a, 1 / std::sqrt(Dot(a, a))); }
// The part of a across the direction d (a unit vector).
V3 Across(V3 a, V3 d) { return Sub(a, Scale(d, Dot(a, d))); }

// A site on WGS 84 and a satellite on a 42164 km circle, Earth-centred, km.
V3 SiteVec(double lat, double lon)
{
    const double a = 6378.137, f = 1 / 298.257223563, e2 = f * (2 - f);
    const double n = a / std::sqrt(1 - e2 * std::sin(Rad(lat)) * std::sin(Rad(lat)));
    return {n * std::cos(Rad(lat)) * std::cos(Rad(lon)), n * std::cos(Rad(lat)) * std::sin(Rad(lon)),
            n * (1 - e2) * std::sin(Rad(lat))};
}
V3 SatVec(double satLon) { return {42164 * std::cos(Rad(satLon)), 42164 * std::sin(Rad(satLon)), 0}; }
V3 Up(double lat, double lon)
{
    return {std::cos(Rad(lat)) * std::cos(Rad(lon)), std::cos(Rad(lat)) * std::sin(Rad(lon)), std::sin(Rad(lat))};
}

// The received polarization of a satellite whose vertical is the Earth's
// axis, from the site's vertical, clockwise positive seen from behind the
// dish looking along the line of sight; as a line, in (-90, 90].
double VectorSkew(double satLon, double lat, double lon)
{
    const V3 d = Unit(Sub(SatVec(satLon), SiteVec(lat, lon)));
    const V3 pol = Across({0, 0, 1}, d);
    const V3 vertical = Across(Up(lat, lon), d);
    const V3 right = Cross(d, vertical);  // looking along d, with vertical up
    double a = Deg(std::atan2(Dot(pol, right), Dot(pol, vertical)));
    while (a > 90)
        a -= 180;
    while (a <= -90)
        a += 180;
    return a;
}

struct SkewCase {
    const char* name;
    double lat, lon, satLon;
};

TEST(LnbTurn, HasTheSenseAndSizeOfThePolarizationPlaneByVectors)
{
    const SkewCase cases[] = {
        {"Sao Paulo, Star One C2", -23.55, -46.63, -65},  {"Salvador, Star One D2", -13.01, -38.49, -70.1},
        {"Sao Paulo, Intelsat 37.5W", -23.55, -46.63, -37.5}, {"Manaus, Star One C4", -3.13, -60.02, -70},
        {"Boa Vista, Star One C3", 2.82, -60.68, -75},    {"Madrid, Hispasat", 40.42, -3.70, -30},
        {"Porto Alegre, SES-6", -30.03, -51.22, -40.5},   {"Lisbon, Astra 19.2E", 38.72, -9.14, 19.2},
    };
    for (const SkewCase& c : cases) {
        SCOPED_TRACE(c.name);
        const double expected = VectorSkew(c.satLon, c.lat, c.lon);
        const std::optional<calc::LnbTurn> turn = calc::LnbTurnForSkew(c.satLon, c.lat, c.lon);
        ASSERT_TRUE(turn);
        // The sheet's skew is spherical, the vectors geodetic: a few tenths apart.
        EXPECT_NEAR(turn->degrees, std::fabs(expected), 0.25);
        EXPECT_EQ(turn->sense,
                  expected > 0 ? calc::LnbTurnSense::Clockwise : calc::LnbTurnSense::Counterclockwise);
    }
}

TEST(LnbTurn, IsAQuarterTurnEitherWayOnTheEquatorAndNoneUnderTheSatellite)
{
    for (const double satLon : {-70.0, -30.0, 13.0}) {
        const std::optional<calc::LnbTurn> turn = calc::LnbTurnForSkew(satLon, 0, -50);
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->sense, calc::LnbTurnSense::Either);
        EXPECT_EQ(turn->degrees, 90);
        EXPECT_NEAR(std::fabs(VectorSkew(satLon, 0, -50)), 90, 1e-9);
    }
    EXPECT_FALSE(calc::LnbTurnForSkew(-50, 0, -50));
    EXPECT_FALSE(calc::LnbTurnForSkew(-50, 0, 310));
    EXPECT_EQ(calc::LnbTurnFromSkew(0.004).sense, calc::LnbTurnSense::None);
    EXPECT_EQ(calc::LnbTurnFromSkew(-0.006).sense, calc::LnbTurnSense::Counterclockwise);
}

TEST(Obstacle, ClearsWhenItsTopLiesBelowTheBeamsLowerEdge)
{
    // 0.60 m at 11.70 GHz: lambda = 25.62 mm, half of 70 lambda / D.
    const double half = calc::HalfBeamDeg(calc::WavelengthMetres(11.70), 0.60);
    EXPECT_NEAR(half, 35 * 0.299792458 / 11.70 / 0.60, 1e-12);
    EXPECT_NEAR(half, 1.4947, 1e-4);

    struct Case {
        double elevation, distance, height;
        bool clear;
    } cases[] = {
        {45, 10, 9.0, true},  {45, 10, 9.6, false}, {30, 5, 0, true},  {30, 5, -2, true},
        {20, 3, 1.0, true},   {20, 3, 1.1, false},  {60, 2, 3.2, true}, {60, 2, 3.3, false},
    };
    for (const Case& c : cases) {
        const calc::ObstacleClearance o = calc::ObstacleClearanceOf(c.elevation, half, c.distance, c.height);
        SCOPED_TRACE(testing::Message() << c.elevation << " deg, " << c.distance << " m, " << c.height << " m");
        EXPECT_TRUE(o.anyClear);
        EXPECT_EQ(o.clear, c.clear);
        EXPECT_NEAR(o.obstacleElevationDeg, Deg(std::atan2(c.height, c.distance)), 1e-12);
        // The greatest clear height and the least clear distance both put
        // the top on the beam's edge.
        EXPECT_NEAR(Deg(std::atan2(o.maxHeightM, c.distance)), c.elevation - half, 1e-9);
        if (c.height > 0)
            EXPECT_NEAR(Deg(std::atan2(c.height, o.minDistanceM)), c.elevation - half, 1e-9);
        else
            EXPECT_EQ(o.minDistanceM, 0);
        EXPECT_EQ(o.clear, c.distance >= o.minDistanceM);
    }
}

TEST(Obstacle, NothingClearsABeamThatTouchesTheHorizon)
{
    for (const double elevation : {1.0, 1.4947, 0.0}) {
        const calc::ObstacleClearance o = calc::ObstacleClearanceOf(elevation, 1.4947, 100, 0);
        EXPECT_FALSE(o.anyClear) << elevation;
        EXPECT_FALSE(o.clear) << elevation;
    }
}

TEST(Reflector, LeansBackByTheElevationLessTheOffset)
{
    EXPECT_DOUBLE_EQ(calc::ReflectorInclinationDeg(62.5, 22.3), 40.2);
    // A low satellite on a large offset: the face leans forward.
    EXPECT_DOUBLE_EQ(calc::ReflectorInclinationDeg(15, 26), -11);
}

// Published polar mount declination tables (Rg/Re = 0.15127).
TEST(Motor, DeclinationMatchesThePublishedTable)
{
    const struct {
        double lat, declination;
    } table[] = {{15, 2.63}, {25, 4.24}, {35, 5.66}, {45, 6.83}, {55, 7.73}};
    for (const auto& row : table) {
        for (const double sign : {1.0, -1.0}) {
            const calc::MotorAngles m = calc::UsalsAngles(-60, sign * row.lat, -60);
            EXPECT_NEAR(m.declinationDeg, row.declination, 0.006) << sign * row.lat;
            EXPECT_EQ(m.polarAxisDeg, row.lat);
            EXPECT_NEAR(m.motorDeg, 0, 1e-12);
        }
    }
    EXPECT_EQ(calc::UsalsAngles(-70, 0, -70).declinationDeg, 0);
}

// The motor's angle is the satellite's hour angle, seen from the site on a
// spherical Earth: its azimuth and elevation there turned into the
// equatorial frame by astronomy's formula, tan H = sin A / (cos A sin lat +
// tan e cos lat), H west positive, A from the north.
TEST(Motor, AngleIsTheSatellitesHourAngleFromItsLookAngles)
{
    const struct {
        double lat, lon, satLon;
    } cases[] = {{-23.55, -46.63, -65}, {-23.55, -46.63, -37.5}, {-13.01, -38.49, -84}, {-3.13, -60.02, -45},
                 {51.5, 0, 28.2},       {51.5, 0, -30},           {40.4, -3.7, 19.2},  {-33.7, -53.5, -101}};
    const double re = 6378.137;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon << " -> " << c.satLon);
        const V3 site = Scale(Up(c.lat, c.lon), re);
        const V3 d = Sub(SatVec(c.satLon), site);
        const V3 up = Up(c.lat, c.lon);
        const V3 east{-std::sin(Rad(c.lon)), std::cos(Rad(c.lon)), 0};
        const V3 north = Cross(up, east);
        const double az = std::atan2(Dot(d, east), Dot(d, north));
        const double el = std::atan2(Dot(d, up), std::hypot(Dot(d, east), Dot(d, north)));
        const double hourAngle = Deg(std::atan2(-std::sin(az), -std::cos(az) * std::sin(Rad(c.lat))
                                                                   + std::tan(el) * std::cos(Rad(c.lat))));
        const calc::MotorAngles m = calc::UsalsAngles(c.satLon, c.lat, c.lon);
        EXPECT_NEAR(m.motorDeg, -hourAngle, 1e-9);
        EXPECT_EQ(m.motorDeg > 0, std::remainder(c.satLon - c.lon, 360) > 0);
    }
}

TEST(SecondSatellite, SeparationAndSideMatchTheLookDirections)
{
    const struct {
        const char* name;
        double lat, lon, first, second;
    } cases[] = {
        {"Sao Paulo, C2 then C4", -23.55, -46.63, -65, -70},   {"Sao Paulo, C4 then C2", -23.55, -46.63, -70, -65},
        {"Salvador, D2 then C3", -13.01, -38.49, -70.1, -75},  {"Manaus, C2 then 43W", -3.13, -60.02, -65, -43},
        {"Lisbon, 19.2E then 13E", 38.72, -9.14, 19.2, 13},   {"Porto Alegre, 61W then 43W", -30.03, -51.22, -61, -43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const V3 site = SiteVec(c.lat, c.lon), up = Up(c.lat, c.lon);
        const V3 east{-std::sin(Rad(c.lon)), std::cos(Rad(c.lon)), 0};
        const V3 north = Cross(up, east);
        double az[2], el[2];
        const double lons[] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) {
            const V3 d = Sub(SatVec(lons[i]), site);
            az[i] = std::atan2(Dot(d, east), Dot(d, north));
            el[i] = std::atan2(Dot(d, up), std::hypot(Dot(d, east), Dot(d, north)));
        }
        // Spherical distance of two directions given by azimuth and elevation.
        const double expected = Deg(std::acos(std::sin(el[0]) * std::sin(el[1])
                                              + std::cos(el[0]) * std::cos(el[1]) * std::cos(az[1] - az[0])));
        const calc::SatelliteSeparation s = calc::SeparationSeen(c.first, c.second, c.lat, c.lon, 0);
        EXPECT_NEAR(s.separationDeg, expected, 1e-6);
        // Facing the first, a satellite clockwise of it in azimuth is on the right.
        EXPECT_EQ(s.secondOnRight, std::sin(az[1] - az[0]) > 0);
    }
    EXPECT_NEAR(calc::SecondFeedOffsetMm(400, 5.5), 400 * std::tan(Rad(5.5)), 1e-9);
    EXPECT_NEAR(calc::SecondFeedOffsetMm(400, 5.5), 38.51, 0.01);
}

} // namespace
