#include "tape/TapeGeometry.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

using tape::ComputeTapeGeometry;
using tape::TapeGeometry;

struct SizeCase {
    double P, D;
    int W, H, r, R, Q, E, E2, dpi;
};

// Worked out by hand from the rules: M = (D / 2.54) / 10, W = Round(M * P),
// H = Round(M * 50), r = H div 2, R = Round(r * 0.7), Q = Round(R * 0.7),
// E = r div 7, E2 = E div 2.
const SizeCase kSizes[] = {
    // The window's initial texts. r * 0.7 = 206.5 exactly in extended
    // precision: the half goes down to the even 206.
    {239.389, 300, 2827, 591, 295, 206, 144, 42, 21, 300},
    // M = 1 exactly: W = Round(100.5) = 100 (half to even, down); r = 25 gives
    // R = Round(17.5) = 18 (half to even, up).
    {100.5, 25.4, 100, 50, 25, 18, 13, 3, 1, 25},
    {239.389, 600, 5655, 1181, 590, 413, 289, 84, 42, 600},
    {1000, 72, 2835, 142, 71, 50, 35, 10, 5, 72},
    // Round(300.5) = 300 and Round(301.5) = 302 for the stored resolution.
    {239.389, 300.5, 2832, 592, 296, 207, 145, 42, 21, 300},
    {239.389, 301.5, 2842, 594, 297, 208, 146, 42, 21, 302},
    // The widest tape allowed: 2540 mm at 300 dpi is 30000 pixels.
    {2540, 300, 30000, 591, 295, 206, 144, 42, 21, 300},
    // M = 200: 20000 x 10000 is exactly 200 million pixels, the most allowed.
    {100, 5080, 20000, 10000, 5000, 3500, 2450, 714, 357, 5080},
    // A resolution below half a dot per inch stores 0: the tape keeps the
    // resolution it had.
    {239.389, 0.4, 4, 1, 0, 0, 0, 0, 0, 0},
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << "P " << c.P << " mm, D " << c.D << " dpi";
}

class TapeSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TapeSizes, QuantitiesFollowTheRoundingRules)
{
    const SizeCase& c = GetParam();
    const TapeGeometry g = ComputeTapeGeometry(c.P, c.D);
    EXPECT_EQ(g.W, c.W);
    EXPECT_EQ(g.H, c.H);
    EXPECT_EQ(g.r, c.r);
    EXPECT_EQ(g.R, c.R);
    EXPECT_EQ(g.Q, c.Q);
    EXPECT_EQ(g.E, c.E);
    EXPECT_EQ(g.E2, c.E2);
    EXPECT_EQ(g.dpi, c.dpi);
    EXPECT_EQ(g.A, static_cast<double>(static_cast<long double>(c.W) / 360));
}

TEST_P(TapeSizes, PrintsAtTrueSize)
{
    // At its resolution the tape is as long as the perimeter and 50 mm
    // high, to within half a pixel.
    const SizeCase& c = GetParam();
    const TapeGeometry g = ComputeTapeGeometry(c.P, c.D);
    const double halfPixelMm = 25.4 / c.D / 2 * (1 + 1e-9);
    EXPECT_NEAR(g.W * 25.4 / c.D, c.P, halfPixelMm);
    EXPECT_NEAR(g.H * 25.4 / c.D, 50, halfPixelMm);
}

// "P 239.389 mm D 300 dpi" as a name.
template <class Case>
std::string SizeName(const ::testing::TestParamInfo<Case>& info)
{
    return CaseName(info.index, QStringLiteral("P %1 mm D %2 dpi").arg(info.param.P).arg(info.param.D));
}

INSTANTIATE_TEST_SUITE_P(Table, TapeSizes, ::testing::ValuesIn(kSizes), SizeName<SizeCase>);

TEST(TapeGeometry, TickColumnsSpanTheTape)
{
    const TapeGeometry g = ComputeTapeGeometry(239.389, 300);
    EXPECT_EQ(g.majorTickX(0), 0);      // 360 degrees on column 0
    EXPECT_EQ(g.majorTickX(72), g.W);   // 0 degrees one column past the last
    EXPECT_EQ(g.minorTickX(144), g.W);
    // 36 * A * 5 is a hair above 1413.5: the 180-degree tick is one column
    // right of the vertical centre line.
    EXPECT_EQ(g.majorTickX(36), 1414);
    EXPECT_EQ(g.W / 2, 1413);
    EXPECT_EQ(g.minorTickX(2 * 17), g.majorTickX(17));
    EXPECT_EQ(g.azimuthX(0), g.W);
    EXPECT_EQ(g.azimuthX(360), 0);
    EXPECT_EQ(g.azimuthX(90), 2120); // 270 * A = 2120.25
}

TEST(TapeGeometry, AzimuthsFarOffTheTapeStayOffIt)
{
    const TapeGeometry g = ComputeTapeGeometry(239.389, 300);
    EXPECT_LT(g.azimuthX(1e300), -g.W);
    EXPECT_GT(g.azimuthX(-1e300), 2 * g.W);
}

TEST(TapeGeometry, MarkerHeightsRepeatEveryEightRows)
{
    EXPECT_EQ(TapeGeometry::markerY(1), 135);
    EXPECT_EQ(TapeGeometry::markerY(7), 345);
    EXPECT_EQ(TapeGeometry::markerY(8), 100);
    EXPECT_EQ(TapeGeometry::markerY(9), 135);
    EXPECT_EQ(TapeGeometry::markerY(16), 100);
}

TEST(TapeGeometry, RoundsHalvesToEvenWhateverTheRoundingMode)
{
    struct Case {
        long double v, rounded;
    };
    const Case cases[] = {{2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {-3.5L, -4}, {0.5L, 0},
                          {2.4999999999999999L, 2}, {2.5000000000000001L, 3}, {-0.75L, -1}, {7, 7}};
    const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    const int saved = std::fegetround();
    for (int mode : modes) {
        std::fesetround(mode);
        for (const Case& c : cases)
            EXPECT_EQ(tape::RoundHalfEven(c.v), c.rounded) << static_cast<double>(c.v) << " mode " << mode;
    }
    std::fesetround(saved);
}

struct BadSize {
    double P, D;
    const char* message;
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const char kBadPerimeter[] = "O perímetro da fita deve ser um número maior que zero.";
const char kBadResolution[] = "A resolução da fita deve ser um número maior que zero.";
const char kTooWide[] = "A fita ficaria com mais de 30000 pixels de largura: diminua o perímetro ou a resolução.";
const char kTooHigh[] = "A fita ficaria com mais de 30000 pixels de altura: diminua a resolução.";
const char kTooManyPixels[] = "A fita ficaria com mais de 200 milhões de pixels: "
                              "diminua o perímetro ou a resolução.";
const char kTooSmall[] = "A fita ficaria com menos de um pixel de largura ou de altura: "
                         "aumente o perímetro ou a resolução.";

const BadSize kBadSizes[] = {
    {0, 300, kBadPerimeter},
    {-239.389, 300, kBadPerimeter},
    {kNaN, 300, kBadPerimeter},
    {kInf, 300, kBadPerimeter},
    {239.389, 0, kBadResolution},
    {239.389, -300, kBadResolution},
    {239.389, kNaN, kBadResolution},
    {239.389, kInf, kBadResolution},
    {2540.05, 300, kTooWide},      // 30001 pixels
    {1e300, 300, kTooWide},        // far beyond an int
    {1, 20000, kTooHigh},          // 787 x 39370 pixels
    {100.005, 5080, kTooManyPixels}, // 20001 x 10000 pixels
    {50, 15000, kTooManyPixels},     // 29528 x 29528: each side allowed, 872 million pixels
    {0.01, 300, kTooSmall},        // 0 pixels wide
    {239.389, 0.01, kTooSmall},    // 0 pixels high
    {239.389, 1e-300, kTooSmall},
};

void PrintTo(const BadSize& c, std::ostream* os)
{
    *os << "P " << c.P << " mm, D " << c.D << " dpi";
}

class BadTapeSizes : public ::testing::TestWithParam<BadSize> {};

TEST_P(BadTapeSizes, AreRejectedWithAClearMessage)
{
    const BadSize& c = GetParam();
    try {
        ComputeTapeGeometry(c.P, c.D);
        FAIL() << "no error for P = " << c.P << ", D = " << c.D;
    } catch (const tape::TapeSizeError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadTapeSizes, ::testing::ValuesIn(kBadSizes), SizeName<BadSize>);

} // namespace
