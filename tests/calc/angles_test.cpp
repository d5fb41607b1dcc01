// The angle helpers shared by the look angles and the Sun's time.
#include "calc/arithmetic.h"
#include "calc/calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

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

// The library's floor, checked the same way: the reference the fast floor
// is held to. Empty where Floor must fail.
std::optional<int> libraryFloor(Real x)
{
    if (std::isnan(x))
        return std::nullopt;
    const Real f = std::floor(x);
    if (f < std::numeric_limits<int>::min() || f > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(f);
}

// Values around every place where a floor can go wrong: zeros of both
// signs, whole numbers and halves and their neighbours, the ends of the
// int range and of 360 times it, and reals of every magnitude.
std::vector<Real> floorProbes()
{
    const Real inf = std::numeric_limits<Real>::infinity();
    std::vector<Real> xs = {0.0L, -0.0L, inf, -inf, std::numeric_limits<Real>::denorm_min(),
                            -std::numeric_limits<Real>::denorm_min(), std::numeric_limits<Real>::max(),
                            -std::numeric_limits<Real>::max(), 0x1p62L, -0x1p62L, 0x1p63L, -0x1p64L};
    const Real edges[] = {0, 0.5L, 1, 1.5L, 359.5L, 360, 2147483647.0L, 2147483648.0L, 2147483649.0L,
                          360.0L * 2147483647.0L, 360.0L * 2147483648.0L, 360.0L * 2147483649.0L};
    for (Real e : edges) {
        for (Real s : {e, -e}) {
            xs.push_back(s);
            xs.push_back(std::nextafter(s, inf));
            xs.push_back(std::nextafter(s, -inf));
        }
    }
    std::mt19937_64 random(20261224);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 200000; ++i) {
        switch (i % 4) {
        case 0: // ordinary angles
            xs.push_back(static_cast<Real>(unit(random)) * 2000);
            break;
        case 1: // whole numbers and halves, and their neighbours
        {
            const Real w = std::floor(static_cast<Real>(unit(random)) * 1e9L) + (i % 8 == 1 ? 0.5L : 0);
            xs.push_back(std::nextafter(w, unit(random) < 0 ? -inf : inf));
            xs.push_back(w);
            break;
        }
        case 2: // a full 64-bit mantissa at any scale around the int range
        {
            const Real m = static_cast<Real>(random() | (std::uint64_t{1} << 63));
            xs.push_back(std::ldexp(unit(random) < 0 ? -m : m, static_cast<int>(random() % 120) - 100));
            break;
        }
        default: // close to the ends of the range, in degrees and in turns
            xs.push_back((unit(random) < 0 ? -2147483648.0L : 2147483648.0L) * (i % 8 == 3 ? 360 : 1)
                         + static_cast<Real>(unit(random)) * 4);
        }
    }
    return xs;
}

TEST(Angles, FloorAndNormalizeAgreeWithTheLibraryFloorEverywhere)
{
    for (Real x : floorProbes()) {
        const std::optional<int> f = libraryFloor(x);
        if (f)
            ASSERT_EQ(calc::Floor(x), *f) << static_cast<double>(x);
        else
            ASSERT_THROW(calc::Floor(x), calc::ArithmeticError) << static_cast<double>(x);

        // The turn count of the same reference, for every finite x.
        const std::optional<int> turns = std::isfinite(x) ? libraryFloor(x / 360) : std::nullopt;
        if (turns) {
            const Real expected = x - static_cast<Real>(360LL * *turns);
            const Real got = calc::NormalizeDegrees(x);
            ASSERT_TRUE(got == expected && std::signbit(got) == std::signbit(expected))
                << static_cast<double>(x) << " -> " << static_cast<double>(got);
        } else {
            ASSERT_THROW(calc::NormalizeDegrees(x), calc::ArithmeticError) << static_cast<double>(x);
        }
    }
    ASSERT_THROW(calc::NormalizeDegrees(std::numeric_limits<Real>::quiet_NaN()), calc::ArithmeticError);
}

TEST(Angles, WholeFloorIsTheLibraryFloorBelowTwoToThe62)
{
    // Beyond the int range too, where the two-decimal texts use it.
    std::mt19937_64 random(62);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::vector<Real> xs = {0, -0.0L, 0.5L, -0.5L, 1e17L + 0.5L, -1e17L - 0.25L, std::ldexp(Real(1), 62) - 0.5L,
                            -std::ldexp(Real(1), 62) + 0.5L};
    for (int i = 0; i < 20000; ++i)
        xs.push_back(std::ldexp(static_cast<Real>(unit(random)), static_cast<int>(random() % 63)));
    for (Real x : xs) {
        const Real expected = std::floor(x);
        const Real got = calc::WholeFloor(x);
        ASSERT_TRUE(got == expected && !std::signbit(got == 0 ? got : Real(1))) << static_cast<double>(x);
    }
}

bool sameBits(Real a, Real b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

// The shared trigonometry gives each function's own bits: the sine and
// cosine from one reduction, and a thread's remembered latitude, asked in
// turn with other latitudes, with zeros of both signs, and again.
TEST(Angles, SharedTrigonometryGivesEachFunctionsBits)
{
    std::mt19937_64 random(20261224);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::vector<Real> angles = {0.0L, -0.0L, 45, -45, 90, 180, 270, 360, 1e6L, -1e9L};
    for (int i = 0; i < 100000; ++i) {
        const Real x = static_cast<Real>(unit(random)) * (i % 3 == 0 ? 90 : 720);
        angles.push_back(i % 5 == 0 ? std::nextafter(std::round(x / 45) * 45, x) : x);
    }
    for (const Real x : angles) {
        const calc::SinCos both = calc::SinCosDeg(x);
        ASSERT_TRUE(sameBits(both.sin, calc::SinDeg(x)) && sameBits(both.cos, calc::CosDeg(x)))
            << static_cast<double>(x);
    }
    for (size_t i = 0; i < angles.size(); ++i) {
        const Real lat = angles[i % 50];  // each latitude comes back
        for (int again = 0; again < 2; ++again) {
            const calc::LatitudeTrig t = calc::TrigOfLatitude(lat);
            ASSERT_TRUE(sameBits(t.sin, calc::SinDeg(lat)) && sameBits(t.cos, calc::CosDeg(lat))
                        && sameBits(t.tan, calc::TanDeg(lat)))
                << static_cast<double>(lat);
        }
    }
    ASSERT_THROW(calc::TrigOfLatitude(std::numeric_limits<Real>::quiet_NaN()), calc::ArithmeticError);
    ASSERT_THROW(calc::SinCosDeg(std::numeric_limits<Real>::infinity()), calc::ArithmeticError);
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
