// The fast figures' own arctangent: within its stated bound of the
// extended atan2l and atanl everywhere the look angles call it, with room,
// and the signed zeros and seams as libm has them.
#include "calc/double_atan.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

struct Worst {
    double ratio = 0; // the largest error over its bound
    double y = 0, x = 0;
};

// The error of one value against the extended reference, as a fraction of
// the stated bound: the analysis leaves a factor of two, so anything past
// a half means the proof is wrong somewhere.
void Check(double y, double x, Worst& worst)
{
    const double v = calc::DoubleAtan2(y, x);
    const long double want = std::atan2(static_cast<long double>(y), static_cast<long double>(x));
    const double error = static_cast<double>(std::fabs(static_cast<long double>(v) - want));
    const double ratio = error / calc::DoubleAtanError(v);
    if (ratio > worst.ratio)
        worst = {ratio, y, x};
    ASSERT_LE(ratio, 0.5) << std::hexfloat << "atan2(" << y << ", " << x << ") = " << v << ", error " << error;
}

void CheckAtan(double t, Worst& worst)
{
    const double v = calc::DoubleAtan(t);
    const long double want = std::atan(static_cast<long double>(t));
    const double error = static_cast<double>(std::fabs(static_cast<long double>(v) - want));
    const double ratio = error / calc::DoubleAtanError(v);
    if (ratio > worst.ratio)
        worst = {ratio, t, 1};
    ASSERT_LE(ratio, 0.5) << std::hexfloat << "atan(" << t << ") = " << v << ", error " << error;
}

TEST(DoubleAtan, TableIsTheExtendedAtanRounded)
{
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(calc::double_atan::kAtanOfEighths[k], static_cast<double>(std::atan(k / 8.0L))) << k;
    EXPECT_EQ(calc::double_atan::kHalfPi, static_cast<double>(std::acos(-1.0L) / 2));
    EXPECT_EQ(calc::double_atan::kPi, static_cast<double>(std::acos(-1.0L)));
}

// Every angle of the circle, densely, from points at radii from tiny to
// huge; and ratios at and beside each seam of the reduction: the eighths'
// midpoints (where the reference point changes), the diagonal, the axes.
TEST(DoubleAtan, WithinItsBoundEverywhere)
{
    Worst worst;
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 2000000; ++i) {
        const double angle = (2 * unit(random) - 1) * M_PI;
        const double radius = std::pow(10.0, 60 * unit(random) - 30);
        Check(radius * std::sin(angle), radius * std::cos(angle), worst);
        if (HasFatalFailure())
            return;
    }
    std::vector<double> ratios{0, 1, DBL_MIN, DBL_TRUE_MIN, 1e-300, 1e-20, 1e-8, 0.5};
    for (int k = 0; k <= 16; ++k)
        ratios.push_back(k / 16.0);
    const std::size_t seams = ratios.size();
    for (std::size_t i = 0; i < seams; ++i) {
        double below = ratios[i], above = ratios[i];
        for (int n = 0; n < 64; ++n) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 2.0);
            ratios.push_back(below);
            ratios.push_back(above);
        }
    }
    for (double r : ratios) {
        if (r > 1)
            continue;
        for (double scale : {1.0, 3.0, 1e-300, 1e300, 0x1p-1000, 7e-5})
            for (int sy : {1, -1})
                for (int sx : {1, -1}) {
                    // Both octants of the quadrant: |y| / |x| = r and its inverse.
                    Check(sy * r * scale, sx * scale, worst);
                    Check(sy * scale, sx * r * scale, worst);
                    CheckAtan(sy * r * scale, worst);
                    if (r > 0 && std::isfinite(scale / r))
                        CheckAtan(sy * scale / r, worst);
                    if (HasFatalFailure())
                        return;
                }
    }
    for (double t : {DBL_MAX, -DBL_MAX, 1e300, -1e300, 5.7e201, 1e17, -1e17})
        CheckAtan(t, worst);
    std::printf("worst: %.3f of the bound, at atan2(%a, %a)\n", worst.ratio, worst.y, worst.x);
}

// The signed zeros and the axes give libm's values exactly.
TEST(DoubleAtan, SignedZerosAndAxesAsLibm)
{
    const double z = 0.0, n = -0.0;
    const double cases[][2] = {{z, 1},  {n, 1},  {z, -1}, {n, -1}, {z, z},   {n, z},  {z, n},
                               {n, n},  {1, z},  {1, n},  {-1, z}, {-1, n},  {3, 3},  {-3, 3},
                               {3, -3}, {-3, -3}, {z, 1e-300}, {n, -1e300}, {5e-324, 1}, {-5e-324, -1}};
    for (const auto& c : cases) {
        const double got = calc::DoubleAtan2(c[0], c[1]), want = std::atan2(c[0], c[1]);
        EXPECT_LE(std::fabs(got - want), calc::DoubleAtanError(want)) << c[0] << ", " << c[1];
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << c[0] << ", " << c[1];
        if (want == 0) {
            EXPECT_EQ(got, 0) << c[0] << ", " << c[1];
        }
    }
    EXPECT_FALSE(std::signbit(calc::DoubleAtan(z)));
    EXPECT_TRUE(std::signbit(calc::DoubleAtan(n)));
    EXPECT_EQ(calc::DoubleAtan(n), 0);
}

} // namespace
