// Distances and directions for naming the city nearest to a typed site.
#include "calc/great_circle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A degree of a great circle on the mean sphere.
constexpr double kDegreeKm = calc::kMeanEarthRadiusKm * kPi / 180;

TEST(GreatCircle, DistancesAlongMeridiansAndTheEquator)
{
    const struct {
        double lat1, lon1, lat2, lon2, km;
    } cases[] = {
        {0, 0, 1, 0, kDegreeKm},
        {0, 0, 0, -1, kDegreeKm},
        {-23.5, -46.6, -23.5, -46.6, 0},
        {0, 0, 90, 0, 90 * kDegreeKm},          // equator to pole
        {0, 0, 0, 180, 180 * kDegreeKm},        // antipodes
        {-10, 179.5, -10, -179.5, kDegreeKm * std::cos(10 * kPi / 180)},  // across the date line, nearly
        {-3.119, -60.0217, -3.119 + 1e-5, -60.0217, 1e-5 * kDegreeKm},  // a metre apart
    };
    for (const auto& c : cases)
        EXPECT_NEAR(calc::GreatCircleKm(c.lat1, c.lon1, c.lat2, c.lon2), c.km, 1e-6 + c.km * 2e-5)
            << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
}

TEST(GreatCircle, BearingsAndTheirCompassPoints)
{
    const struct {
        double lat1, lon1, lat2, lon2, bearing;
        int point;
    } cases[] = {
        {-10, -40, -9, -40, 0, 0},     {-10, -40, -11, -40, 180, 4}, {0, -40, 0, -39, 90, 2},
        {0, -40, 0, -41, 270, 6},      {0, 0, 0.001, 0.001, 45, 1},  {0, 0, -0.001, -0.001, 225, 5},
        {0, 0, -0.001, 0.001, 135, 3}, {0, 0, 0.001, -0.001, 315, 7},
    };
    for (const auto& c : cases) {
        const double b = calc::InitialBearingDeg(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(b, c.bearing, 1e-3) << c.lat2 << "," << c.lon2;
        EXPECT_EQ(calc::CompassPoint8(b), c.point) << b;
    }
    // Each point takes 45 degrees centred on it.
    EXPECT_EQ(calc::CompassPoint8(22.4), 0);
    EXPECT_EQ(calc::CompassPoint8(22.6), 1);
    EXPECT_EQ(calc::CompassPoint8(337.6), 0);
    EXPECT_EQ(calc::CompassPoint8(359.99), 0);
    EXPECT_EQ(calc::CompassPoint8(-90), 6);
}

} // namespace
