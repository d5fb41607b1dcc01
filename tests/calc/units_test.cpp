// Pi, the unit conversions, the beamwidth rule and the two ellipsoids,
// against values found apart from the code: the library's pi, published
// ellipsoid parameters, and decimal quotients.
#include "calc/earth.h"
#include "calc/units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Pi, EachFormIsTheNearestOfItsTypeToPi)
{
    // acos(-1) is correctly rounded in glibc: the digits of kPiExtended
    // give the extended pi to its last bit.
    volatile long double minusOne = -1.0L;
    EXPECT_EQ(calc::kPiExtended, std::acos(minusOne));
    // The double rounded from them is nearer to pi than either neighbour.
    const long double gap = std::fabs(calc::kPiExtended - calc::kPi);
    EXPECT_LT(gap, std::fabs(calc::kPiExtended - std::nextafter(calc::kPi, 4.0)));
    EXPECT_LT(gap, std::fabs(calc::kPiExtended - std::nextafter(calc::kPi, 3.0)));
    EXPECT_EQ(calc::kPi, std::acos(-1.0));
}

TEST(AngleConversions, TheDoubleAndExtendedFormsAgreeAndRoundTrip)
{
    for (double deg : {-180.0, -70.0, -23.55, 0.001, 45.0, 90.0, 179.99, 359.0}) {
        const double rad = calc::RadiansFromDegrees(deg);
        EXPECT_NEAR(rad, static_cast<double>(calc::RadiansFromDegrees(static_cast<calc::Real>(deg))),
                    std::fabs(rad) * 1e-15)
            << deg;
        EXPECT_NEAR(calc::DegreesFromRadians(rad), deg, std::fabs(deg) * 1e-15 + 1e-300) << deg;
        EXPECT_EQ(calc::ToRadians(deg), calc::RadiansFromDegrees(static_cast<calc::Real>(deg))) << deg;
    }
    EXPECT_EQ(calc::RadiansFromDegrees(180.0L), calc::kPiExtended);
    EXPECT_EQ(calc::DegreesFromRadians(calc::kPiExtended), 180.0L);
    EXPECT_EQ(calc::RadiansFromDegrees(180.0), calc::kPi);
}

TEST(LengthConversions, MetresToKilometresIsTheCorrectlyRoundedQuotient)
{
    // 9 * 0.001 is 0.009000000000000001: a multiplication would show here.
    EXPECT_EQ(calc::KilometresFromMetres(9.0), 0.009);
    EXPECT_EQ(calc::KilometresFromMetres(760.0), 0.76);
    EXPECT_EQ(calc::KilometresFromMetres(9.0L), 0.009L);
    EXPECT_EQ(calc::KilometresFromMetres(-13.0L), -0.013L);
}

TEST(Beamwidth, SeventyWavelengthsOverTheDiameter)
{
    const struct {
        double frequencyGHz, diameterM, beamwidthDeg;
    } cases[] = {
        {12, 1.2, 1.457324},  // a Ku-band dish: about a degree and a half
        {11.7, 0.6, 2.989384}, // a small home dish
        {3.9, 2.4, 2.242038}, // a C-band dish
    };
    for (const auto& c : cases)
        EXPECT_NEAR(calc::HalfPowerBeamwidthDeg(calc::WavelengthMetres(c.frequencyGHz), c.diameterM),
                    c.beamwidthDeg, 1e-6)
            << c.frequencyGHz << " GHz, " << c.diameterM << " m";
    EXPECT_NEAR(calc::WavelengthMetres(1), 0.299792458, 1e-15);
}

TEST(Ellipsoids, TheDerivedValuesAreThePublishedOnes)
{
    // NIMA TR8350.2, table 3.3: e^2 = 6.69437999014e-3, and the semi-minor
    // axis 6356752.3142 m.
    EXPECT_NEAR(calc::kWgs84.EccentricitySquared(), 6.69437999014e-3, 5e-15); // to its last place
    EXPECT_NEAR(calc::kWgs84.equatorialRadiusKm * (1 - calc::kWgs84.Flattening()), 6356.7523142, 1e-7);
    // IAU 1976: f = 1/298.257, e^2 = 0.006694385, polar radius 6356.755 km.
    EXPECT_NEAR(static_cast<double>(calc::kIau1976.EccentricitySquared()), 0.006694385, 1e-12);
    EXPECT_NEAR(static_cast<double>(calc::kIau1976.equatorialRadiusKm * (1 - calc::kIau1976.Flattening())),
                6356.755, 1e-3);
}

} // namespace
