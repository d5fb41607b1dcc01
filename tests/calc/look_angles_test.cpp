// Azimuth, elevation with refraction, and skew towards a geostationary
// satellite.
#include "calc/calc.h"

#include <gtest/gtest.h>

#include <cmath>

using calc::Real;

namespace calc {
// Refraction and far-below marker, the last steps of SatelliteElevation;
// defined in calc/look_angles.cpp, not in its header, used here to reach
// the two thresholds at their exact values.
Real ApparentElevation(Real e0, Real u);
} // namespace calc

namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180; }
double Deg(double rad) { return rad * 180 / kPi; }

struct Site {
    const char* name;
    double lat, lon, altKm;
};

const Site kSites[] = {
    {"Sao Paulo", -23.5505, -46.6333, 0.760},  {"Manaus", -3.1190, -60.0217, 0.092},
    {"Porto Alegre", -30.0346, -51.2177, 0.010}, {"Lisbon", 38.7223, -9.1393, 0.100},
    {"Boa Vista", 2.8235, -60.6758, 0.085},      {"Recife", -8.0476, -34.8770, 0.010},
    {"Chui", -33.6866, -53.4594, 0.020},
};
const double kSatellites[] = {-15, -30, -43, -55.5, -61, -63, -65, -70, -75, -87, -101, 13};

// Look angles by vectors: site and satellite as Earth-centred vectors on the
// WGS 84 ellipsoid (height along the geodetic normal), the line of sight
// turned into east-north-up at the site.
struct LookAngles {
    double azimuth;
    double elevation; // geometric, without refraction
};

LookAngles VectorLookAngles(double satLon, double lat, double lon, double altKm)
{
    const double a = 6378.137, f = 1 / 298.257223563, e2 = f * (2 - f);
    const double geoRadius = 42164.57;
    const double sp = std::sin(Rad(lat)), cp = std::cos(Rad(lat));
    const double sl = std::sin(Rad(lon)), cl = std::cos(Rad(lon));
    const double n = a / std::sqrt(1 - e2 * sp * sp);
    const double site[3] = {(n + altKm) * cp * cl, (n + altKm) * cp * sl, (n * (1 - e2) + altKm) * sp};
    const double sat[3] = {geoRadius * std::cos(Rad(satLon)), geoRadius * std::sin(Rad(satLon)), 0};
    const double d[3] = {sat[0] - site[0], sat[1] - site[1], sat[2] - site[2]};
    const double east = -sl * d[0] + cl * d[1];
    const double north = -sp * cl * d[0] - sp * sl * d[1] + cp * d[2];
    const double up = cp * cl * d[0] + cp * sl * d[1] + sp * d[2];
    double az = Deg(std::atan2(east, north));
    if (az < 0)
        az += 360;
    return {az, Deg(std::atan2(up, std::hypot(east, north)))};
}

// Undoes the refraction of an apparent elevation with the unit's own
// refraction law (it lifts by 0 to 0.6 degrees and is increasing), so that
// the geometry alone is compared.
Real GeometricFromApparent(Real apparent)
{
    Real lo = apparent - 1, hi = apparent;
    for (int i = 0; i < 100; ++i) {
        const Real mid = (lo + hi) / 2;
        (calc::ApparentElevation(mid, 0) < apparent ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

double AngleGap(double a, double b)
{
    return std::fabs(std::remainder(a - b, 360.0));
}

TEST(LookAngles, AgreeWithAnIndependentVectorComputation)
{
    // The unit's azimuth is spherical and its ellipsoid differs slightly from
    // WGS 84: 0.05 degrees of azimuth and 0.02 of elevation cover both.
    int compared = 0;
    for (const Site& s : kSites) {
        for (double satLon : kSatellites) {
            const LookAngles ref = VectorLookAngles(satLon, s.lat, s.lon, s.altKm);
            if (ref.elevation < 1)
                continue;
            ++compared;
            const Real az = calc::SatelliteAzimuth(satLon, s.lat, s.lon, s.altKm);
            const Real el = calc::SatelliteElevation(satLon, s.lat, s.lon, s.altKm);
            EXPECT_LT(AngleGap(static_cast<double>(az), ref.azimuth), 0.05) << s.name << " " << satLon;
            EXPECT_NEAR(static_cast<double>(GeometricFromApparent(el)), ref.elevation, 0.02)
                << s.name << " " << satLon;
            EXPECT_GT(el, ref.elevation) << "refraction lifts the satellite";
        }
    }
    EXPECT_GT(compared, 40) << "most site and satellite pairs are in view";
}

TEST(LookAngles, RefractionFollowsTheStandardAtmosphere)
{
    // Saemundsson's refraction for 10 degrees C and 1010 hPa, within 0.01
    // degrees from the horizon to the zenith.
    for (double h = 0; h <= 90; h += 0.5) {
        const double expected = 1.02 / std::tan(Rad(h + 10.3 / (h + 5.11))) / 60;
        EXPECT_NEAR(static_cast<double>(calc::ApparentElevation(h, 0) - h), expected, 0.01) << h;
    }
}

TEST(LookAngles, RefractionThresholdAtExactly10Point2)
{
    // 10.2 itself takes the polynomial, the next value above it the
    // cotangent: each side is continuous with its own neighbourhood, and the
    // two laws differ by a few millionths of a degree there.
    const Real at = 10.2L;
    const Real above = std::nextafter(at, Real(11));
    const Real left = calc::ApparentElevation(at, 0);
    const Real right = calc::ApparentElevation(above, 0);
    EXPECT_NEAR(left, calc::ApparentElevation(at - 1e-12L, 0), 1e-11L);
    EXPECT_NEAR(right, calc::ApparentElevation(above + 1e-12L, 0), 1e-11L);
    EXPECT_GT(std::fabs(left - right), 1e-7L);
    EXPECT_LT(std::fabs(left - right), 1e-4L) << "no visible step at the threshold";
}

TEST(LookAngles, RefractionLiftsAJustNegativeElevationAboveTheHorizon)
{
    EXPECT_GT(calc::ApparentElevation(-0.3L, 0), 0);
    EXPECT_LT(calc::ApparentElevation(-1, 0), 0);
}

TEST(LookAngles, FarBelowMarkerOnlyBelowMinus3000)
{
    EXPECT_NE(calc::ApparentElevation(-4, -3000), -99);
    EXPECT_EQ(calc::ApparentElevation(-4, std::nextafter(Real(-3000), Real(-4000))), -99);
    EXPECT_EQ(calc::ApparentElevation(45, -3001), -99) << "whatever the elevation";
}

TEST(LookAngles, FarBelowMarkerWhereTheUpComponentPassesMinus3000)
{
    // At the equator at sea level the up component is 42164.57 cos(dlon)
    // - 6378.14 km. Search the longitude difference at which the marker
    // starts and check that the component is -3000 there.
    Real lo = 80, hi = 90; // marker off at lo, on at hi
    ASSERT_NE(calc::SatelliteElevation(lo, 0, 0, 0), -99);
    ASSERT_EQ(calc::SatelliteElevation(hi, 0, 0, 0), -99);
    for (int i = 0; i < 80; ++i) {
        const Real mid = (lo + hi) / 2;
        (calc::SatelliteElevation(mid, 0, 0, 0) == -99 ? hi : lo) = mid;
    }
    EXPECT_NEAR(42164.57 * std::cos(Rad(static_cast<double>(lo))) - 6378.14, -3000, 1e-6);
    EXPECT_NEAR(calc::SatelliteElevation(lo, 0, 0, 0), -3.6, 0.5) << "an ordinary elevation just before";
}

TEST(LookAngles, SatelliteOnTheFarSideGivesTheMarker)
{
    EXPECT_EQ(calc::SatelliteElevation(-46.63L + 180, -23.55L, -46.63L, 0.76L), -99);
    EXPECT_EQ(calc::SatelliteElevation(0, 0, 180, 0), -99);
}

TEST(LookAngles, OverheadSatelliteAtTheEquator)
{
    EXPECT_NEAR(calc::SatelliteElevation(-50, 0, -50, 0), 90, 1e-15L);
}

struct AzimuthCase {
    Real satLon, lat, lon;
    Real low, high; // the azimuth lies in [low, high]
};

TEST(LookAngles, AzimuthBranches)
{
    const AzimuthCase cases[] = {
        // at the site's longitude: south seen from the north, north (0, not
        // 360) from the south, south from the equator
        {-40, 10, -40, 180, 180},
        {-40, -10, -40, 0, 0},
        {-40, 0, -40, 180, 180},
        // latitude 0 takes the southern branch: due east or due west
        {-30, 0, -40, 90, 90},
        {-50, 0, -40, 270, 270},
        // north: between east and west through south
        {-30, 38.7L, -9.1L, 180.001L, 269.999L},
        {10, 38.7L, -9.1L, 90.001L, 179.999L},
        // south: between west and east through north
        {-61, -23.5L, -46.6L, 270.001L, 359.999L},
        {-15, -23.5L, -46.6L, 0.001L, 89.999L},
    };
    for (const auto& c : cases) {
        for (Real alt : {Real(0), Real(2.5)}) {
            const Real az = calc::SatelliteAzimuth(c.satLon, c.lat, c.lon, alt);
            EXPECT_GE(az, c.low) << static_cast<double>(c.satLon) << " " << static_cast<double>(c.lat);
            EXPECT_LE(az, c.high) << static_cast<double>(c.satLon) << " " << static_cast<double>(c.lat);
        }
    }
}

TEST(LookAngles, AzimuthIsMirroredAboutTheSitesMeridian)
{
    for (Real lat : {Real(-30), Real(-5), Real(5), Real(40)})
        for (Real d : {Real(5), Real(20), Real(60)})
            EXPECT_NEAR(calc::SatelliteAzimuth(-50 + d, lat, -50, 0) + calc::SatelliteAzimuth(-50 - d, lat, -50, 0),
                        360, 1e-12L);
}

TEST(LookAngles, AltitudeMovesOnlyTheElevation)
{
    const Real az0 = calc::SatelliteAzimuth(-70, -15.79L, -47.88L, 0);
    const Real el0 = calc::SatelliteElevation(-70, -15.79L, -47.88L, 0);
    const Real el3 = calc::SatelliteElevation(-70, -15.79L, -47.88L, 3);
    EXPECT_EQ(calc::SatelliteAzimuth(-70, -15.79L, -47.88L, 3), az0);
    EXPECT_NE(el3, el0);
    EXPECT_NEAR(el3, el0, 0.01);
}

TEST(LookAngles, InputsOutsideTheUsualRangesGoThroughTheSameFormulas)
{
    EXPECT_NEAR(calc::SatelliteAzimuth(-61, -23.55L, -46.63L + 360, 0),
                calc::SatelliteAzimuth(-61, -23.55L, -46.63L, 0), 1e-9L);
    EXPECT_NEAR(calc::SatelliteElevation(-61 - 360, -23.55L, -46.63L, 0),
                calc::SatelliteElevation(-61, -23.55L, -46.63L, 0), 1e-9L);
}

struct SkewCase {
    Real satLon, lat, lon;
    Real expected;
};

TEST(LookAngles, PolarizationSkew)
{
    // arctan(sin(lon - satLon) / tan(lat)): atan(1/2) and atan(-1/2) where
    // the quotient is exactly a half.
    const SkewCase cases[] = {
        {-60, 45, -30, 26.56505117707798935L},
        {0, -45, -30, 26.56505117707798935L},
        {-30, 45, -60, -26.56505117707798935L},
        {-61, -23.5L, -61, 0},
        {-61, 80, -61, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(calc::PolarizationSkew(c.satLon, c.lat, c.lon), c.expected, 1e-15L)
            << static_cast<double>(c.satLon) << " " << static_cast<double>(c.lat);
}

TEST(LookAngles, SkewFailsAtLatitudeZero)
{
    // A zero divisor whether or not the satellite is at the site's longitude
    // (0 / 0 then).
    for (Real satLon : {Real(-70), Real(-40), Real(10)})
        for (Real lat : {Real(0), Real(-0.0)})
            EXPECT_THROW(calc::PolarizationSkew(satLon, lat, -40), calc::ArithmeticError)
                << static_cast<double>(satLon);
    EXPECT_NO_THROW(calc::PolarizationSkew(-70, 1e-9L, -40));
}

} // namespace
