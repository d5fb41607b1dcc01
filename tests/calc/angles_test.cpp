// The angle helpers shared by the look angles and the Sun's time.
#include "calc/calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using calc::Real;

namespace {

TEST(Angles, RadiansAndDegreesUseFullPrecisionPi)
{
    // 180 degrees is pi to the last bit of the extended type, and back.
    const Real pi = 3.141592653589793238462643383279502884L;
    EXPECT_EQ(calc::ToRadians(180), pi);
    EXPECT_EQ(calc::ToDegrees(pi), 180);
    EXPECT_EQ(calc::ToRadians(-90), -pi / 2);
    // A double pi would be off by about 1.2e-16.
    EXPECT_NE(calc::ToRadians(180), static_cast<Real>(3.141592653589793));
}

struct FloorCase {
    Real x;
    int expected;
};

TEST(Angles, FloorRoundsTowardMinusInfinity)
{
    const FloorCase cases[] = {
        {2.5L, 2}, {-2.5L, -3}, {-3, -3}, {0, 0}, {-0.0L, 0}, {-1e-300L, -1},
        {2147483647.9L, 2147483647}, {-2147483648.0L, -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc::Floor(c.x), c.expected) << static_cast<double>(c.x);
}

TEST(Angles, FloorFailsForNaNAndOutOfRange)
{
    const Real bad[] = {std::numeric_limits<Real>::quiet_NaN(), 2147483648.0L, -2147483648.5L,
                        std::numeric_limits<Real>::infinity(), 1e30L};
    for (Real x : bad)
        EXPECT_THROW(calc::Floor(x), calc::ArithmeticError) << static_cast<double>(x);
}

struct BinaryCase {
    Real value;
    Real divisor;
    Real expected;
};

TEST(Angles, NormalizeDegreesBringsIntoOneTurn)
{
    const struct {
        Real x;
        Real expected;
    } cases[] = {
        {-90, 270}, {450, 90}, {360, 0}, {0, 0}, {-360, 0}, {-720.25L, 359.75L}, {359.5L, 359.5L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc::NormalizeDegrees(c.x), c.expected) << static_cast<double>(c.x);
}

TEST(Angles, RealModKeepsTheSignOfTheValue)
{
    const BinaryCase cases[] = {
        {-90, 360, -90}, {450, 360, 90}, {-450, 360, -90}, {720, 360, 0}, {7.5L, -2, 1.5L},
        {-7.5L, 2, -1.5L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc::RealMod(c.value, c.divisor), c.expected)
            << static_cast<double>(c.value) << " mod " << static_cast<double>(c.divisor);
}

TEST(Angles, RealDivTruncatesTowardZero)
{
    const BinaryCase cases[] = {
        {7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {21, 12, 1}, {11, 12, 0}, {14000, 4, 3500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc::RealDiv(c.value, c.divisor), c.expected)
            << static_cast<double>(c.value) << " div " << static_cast<double>(c.divisor);
}

TEST(Angles, ZeroDivisorIsAnArithmeticError)
{
    EXPECT_THROW(calc::RealMod(5, 0), calc::ArithmeticError);
    EXPECT_THROW(calc::RealDiv(5, 0), calc::ArithmeticError);
}

TEST(Angles, OverflowIsAnArithmeticError)
{
    // x * pi overflows before the division by 180 could bring it back.
    EXPECT_THROW(calc::ToRadians(std::numeric_limits<Real>::max()), calc::ArithmeticError);
    EXPECT_THROW(calc::ToDegrees(std::numeric_limits<Real>::max() / 100), calc::ArithmeticError);
}

} // namespace
