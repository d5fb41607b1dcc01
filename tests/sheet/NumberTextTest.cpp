#include "sheet/NumberText.h"
#include "tests/support/CommaCLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const NumberLocale kComma = NumberLocale::fromQLocale(QLocale(QStringLiteral("pt_BR")));
const NumberLocale kPoint = NumberLocale::fromQLocale(QLocale(QStringLiteral("en_US")));

TEST(NumberLocale, SeparatorsOfTheTwoLocales)
{
    EXPECT_EQ(kComma.decimal, QLatin1Char(','));
    EXPECT_EQ(kComma.thousands, QLatin1Char('.'));
    EXPECT_EQ(kComma.dateSeparator, QLatin1Char('/'));
    EXPECT_EQ(kPoint.decimal, QLatin1Char('.'));
    EXPECT_EQ(kPoint.thousands, QLatin1Char(','));
}

// A numeric date keeps a mark between its fields: the German point, and
// the slash where the locale writes its short date with blanks or words
// (the C locale's "d MMM yyyy").
TEST(NumberLocale, DateSeparatorIsAMarkOfNumericDates)
{
    EXPECT_EQ(NumberLocale::fromQLocale(QLocale(QStringLiteral("de_DE"))).dateSeparator, QLatin1Char('.'));
    EXPECT_EQ(NumberLocale::fromQLocale(QLocale::c()).dateSeparator, QLatin1Char('/'));
}

struct ParseCase {
    const char* text;
    bool comma;
    bool ok;
    long double value;
};

TEST(StrToFloat, ReadsTheLocaleNotationOnly)
{
    const ParseCase cases[] = {
        {"1.99", false, true, 1.99L},
        {"1.99", true, false, 0},   // the start-up probe fails under a decimal comma
        {"1,99", true, true, 1.99L},
        {"1,99", false, false, 0},
        {"-70", true, true, -70},
        {"+5", false, true, 5},
        {"  -23.5  ", false, true, -23.5L},
        {"5.", false, true, 5},
        {".5", false, true, 0.5L},
        {"1E3", false, true, 1000},
        {"2,5e-1", true, true, 0.25L},
        {"", false, false, 0},
        {"-", false, false, 0},
        {".", false, false, 0},
        {"1E", false, false, 0},
        {"----", false, false, 0},
        {"1.000,5", true, false, 0},  // no thousands separators here
        {"1,000.5", false, false, 0},
        {"12abc", false, false, 0},
        {"1.2.3", false, false, 0},
        {"1e99999", false, false, 0}, // overflow is not a number
    };
    for (const auto& c : cases) {
        const NumberLocale& loc = c.comma ? kComma : kPoint;
        long double v = 0;
        const bool ok = TryStrToFloat(QString::fromLatin1(c.text), v, loc);
        EXPECT_EQ(ok, c.ok) << c.text << (c.comma ? " (comma)" : " (point)");
        if (ok && c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// A C++ stream in the classic locale: the reader numbers are held to, to
// the last bit, and where it fails.
bool streamReads(const std::string& cText, long double& value)
{
    std::istringstream in(cText);
    in.imbue(std::locale::classic());
    long double v = 0;
    in >> v;
    if (in.fail() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

TEST(StrToFloat, ReadsEveryNumberToTheBitAsTheClassicStreamDoes)
{
    // Digits of every length (beyond the 21 that decide a long double),
    // leading zeros, exponents up to overflow and down into the
    // subnormals and to zero, both signs, in both notations.
    std::mt19937_64 rng(20261224);
    const auto digits = [&](int n) {
        std::string d;
        for (int k = 0; k < n; ++k)
            d += static_cast<char>('0' + rng() % 10);
        return d;
    };
    int compared = 0;
    for (int i = 0; i < 60000; ++i) {
        std::string c;
        if (rng() % 3 == 0)
            c += rng() % 2 ? '-' : '+';
        const int whole = static_cast<int>(rng() % 25);
        const int fraction = whole == 0 ? 1 + static_cast<int>(rng() % 40) : static_cast<int>(rng() % 40);
        c += digits(whole);
        if (fraction > 0 || rng() % 4 == 0)
            c += '.' + digits(fraction);
        if (rng() % 2) {
            c += rng() % 2 ? 'E' : 'e';
            if (rng() % 2)
                c += rng() % 3 ? '-' : '+';
            const int scale = static_cast<int>(rng() % 6);
            c += std::to_string(static_cast<int>(rng() % (scale < 5 ? 40 : 5100)));
        }
        const bool comma = i % 2 == 1;
        std::string typed = c;
        if (comma && typed.find('.') != std::string::npos)
            typed[typed.find('.')] = ',';
        long double expected = -1, got = -1;
        const bool expectedOk = streamReads(c, expected);
        const bool ok = TryStrToFloat(QString::fromLatin1(typed.c_str()), got, comma ? kComma : kPoint);
        ASSERT_EQ(ok, expectedOk) << typed;
        if (ok) {
            ASSERT_EQ(std::memcmp(&got, &expected, 10), 0) << typed;
            ++compared;
        }
    }
    EXPECT_GT(compared, 50000);
}

TEST(StrToFloat, PlainDecimalsReadAsStrtoldReadsThem)
{
    // Plain decimals read without the C library up to 19 digits; around
    // that bound (a digit more overflows the integer) and inside it, every
    // reading must be strtold's to the bit, with blanks, signs and zeros.
    std::mt19937_64 rng(20261226);
    for (int i = 0; i < 40000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 22);
        const int decimals = static_cast<int>(rng() % (std::min(digits, 30) + 1));
        std::string d;
        for (int k = 0; k < digits; ++k)
            d += static_cast<char>('0' + (k == 0 && rng() % 4 == 0 ? 9 : rng() % 10));
        std::string c = d.substr(0, d.size() - static_cast<size_t>(decimals));
        if (decimals > 0)
            c += '.' + d.substr(d.size() - static_cast<size_t>(decimals));
        if (rng() % 3 == 0)
            c = (rng() % 2 ? "-" : "+") + c;
        const bool comma = i % 2 == 1;
        std::string typed = (rng() % 5 == 0 ? " " : "") + c + (rng() % 5 == 0 ? "\t" : "");
        if (comma && typed.find('.') != std::string::npos)
            typed[typed.find('.')] = ',';
        const QString text = QString::fromLatin1(typed.c_str());
        long double expected = -1, got = -1;
        ASSERT_TRUE(TryStrToFloatInC(text, expected, comma ? kComma : kPoint)) << typed;
        ASSERT_TRUE(TryStrToFloat(text, got, comma ? kComma : kPoint)) << typed;
        ASSERT_EQ(std::memcmp(&got, &expected, 10), 0) << typed;
    }
    // The largest integer that fits, one past it, and negative zero.
    for (const char* text : {"18446744073709551615", "18446744073709551616", "9999999999999999999",
                             "0,000000000000000000000000001", "-0", "-0,0"}) {
        long double expected = -1, got = -1;
        ASSERT_TRUE(TryStrToFloatInC(QString::fromLatin1(text), expected, kComma)) << text;
        ASSERT_TRUE(TryStrToFloat(QString::fromLatin1(text), got, kComma)) << text;
        EXPECT_EQ(std::memcmp(&got, &expected, 10), 0) << text;
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << text;
    }
}

TEST(StrToFloat, ParsesToFullExtendedPrecision)
{
    // 0.1 in extended precision differs from the double 0.1.
    EXPECT_EQ(StrToFloat(QStringLiteral("0.1"), kPoint), 0.1L);
    EXPECT_NE(StrToFloat(QStringLiteral("0.1"), kPoint), static_cast<long double>(0.1));
}

TEST(StrToFloat, FailureMessageQuotesTheText)
{
    try {
        StrToFloat(QStringLiteral("-70.5"), kComma);
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'-70.5' is not a valid floating point value");
    }
    try {
        StrToFloat(QString(), kComma);
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid floating point value");
    }
}

TEST(StrToInt, AcceptsDecimalIntegersOnly)
{
    struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"25", true, 25}, {" -7 ", true, -7}, {"+3", true, 3},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0}, {"99999999999999", false, 0},
        {"", false, 0}, {"2.5", false, 0}, {"2,5", false, 0}, {"abc", false, 0}, {"-", false, 0},
    };
    for (const auto& c : cases) {
        if (c.ok) {
            EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
        } else {
            try {
                StrToInt(QString::fromLatin1(c.text));
                ADD_FAILURE() << "no error for " << c.text;
            } catch (const ConversionError& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()),
                          QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(c.text)));
            }
        }
    }
}

TEST(FormatFixed2, RoundsHalfAwayFromZeroOnTheExtendedValue)
{
    struct {
        long double value;
        const char* point;
        const char* comma;
    } cases[] = {
        {0.125L, "0.13", "0,13"},      // an exact binary half goes up, not to even
        {-0.125L, "-0.13", "-0,13"},
        {0.375L, "0.38", "0,38"},
        {359.996L, "360.00", "360,00"},
        {359.994L, "359.99", "359,99"},
        {-0.001L, "0.00", "0,00"},     // no minus sign on a zero
        {-0.0L, "0.00", "0,00"},
        {-0.004999L, "0.00", "0,00"},
        {-0.045L, "-0.05", "-0,05"},   // -0.045 in extended lies just beyond the half
        {0.0L, "0.00", "0,00"},
        {9.995L, "9.99", "9,99"},      // 9.995 in extended lies just below the half
        {9.996L, "10.00", "10,00"},
        {-45.5L, "-45.50", "-45,50"},
        {123456.784L, "123456.78", "123456,78"},
        {1.0049999999999999L, "1.00", "1,00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed2(c.value, kPoint), QString::fromLatin1(c.point)) << static_cast<double>(c.value);
        EXPECT_EQ(FormatFixed2(c.value, kComma), QString::fromLatin1(c.comma)) << static_cast<double>(c.value);
    }
}

// The two-decimal text as it has always been made: from the exact decimal
// expansion (FixedPointC's 70 digits), rounded half away from zero on them.
QString digitsReference(long double value, const NumberLocale& locale)
{
    const std::string s = FixedPointC(std::fabs(value), 70);
    const size_t dot = s.find('.');
    std::string digits = s.substr(0, dot) + s.substr(dot + 1, 2);
    if (s[dot + 3] >= '5') {
        int k = static_cast<int>(digits.size()) - 1;
        for (; k >= 0 && digits[static_cast<size_t>(k)] == '9'; --k)
            digits[static_cast<size_t>(k)] = '0';
        if (k < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<size_t>(k)];
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return QString::fromLatin1(std::signbit(value) && !zero ? "-" : "")
           + QString::fromLatin1(digits.substr(0, digits.size() - 2)) + locale.decimal
           + QString::fromLatin1(digits.substr(digits.size() - 2));
}

TEST(FormatFixed2, AgreesWithTheExactDecimalExpansionOnRandomValuesAndHalves)
{
    std::mt19937_64 rng(20261224);
    std::vector<long double> values;
    // Random extended values of every size a sheet holds, and beyond.
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 100000; ++i) {
        const long double mantissa = static_cast<long double>(unit(rng)) + static_cast<long double>(unit(rng)) * 1e-17L;
        values.push_back(std::ldexp(mantissa, static_cast<int>(rng() % 60) - 20));
    }
    // The halves and their neighbours: n/100 + 1/200 as extended values lie
    // just above or below the exact half; exact binary halves (n/8) are
    // exactly on it.
    for (int n = -40000; n <= 40000; n += 7) {
        const long double half = n / 100.0L + 0.005L;
        values.push_back(half);
        values.push_back(std::nextafter(half, 1e9L));
        values.push_back(std::nextafter(half, -1e9L));
        values.push_back(n / 8.0L);
    }
    for (long double big : {999999999999999.9L, 1e15L, 1.5e17L, -9.995e14L})
        values.push_back(big);
    // Hundredths on either side of 2^53, where the whole part stops fitting
    // a double.
    for (int k = -4; k <= 4; ++k) {
        const long double edge = (0x1p53L + k) / 100 + 0.005L;
        values.push_back(edge);
        values.push_back(std::nextafter(edge, 1e18L));
        values.push_back(-std::nextafter(edge, -1e18L));
    }
    int differ = 0;
    for (const long double v : values) {
        const QString expected = digitsReference(v, kPoint);
        const QString got = FormatFixed2(v, kPoint);
        if (got != expected && ++differ <= 5)
            ADD_FAILURE() << static_cast<double>(v) << ": " << got.toStdString() << " instead of "
                          << expected.toStdString();
    }
    EXPECT_EQ(differ, 0) << "of " << values.size() << " values";
    EXPECT_THROW(FormatFixed2(std::numeric_limits<long double>::infinity(), kPoint), ConversionError);
}

TEST(FormatFixed2, TakesTheExtendedValueNotItsDoubleRounding)
{
    // 1.115 in extended lies just above the half, as a double just below it;
    // 359.995 the other way round.
    EXPECT_EQ(FormatFixed2(1.115L, kPoint), QStringLiteral("1.12"));
    EXPECT_EQ(FormatFixed2(static_cast<long double>(1.115), kPoint), QStringLiteral("1.11"));
    EXPECT_EQ(FormatFixed2(359.995L, kPoint), QStringLiteral("359.99"));
    EXPECT_EQ(FormatFixed2(static_cast<long double>(359.995), kPoint), QStringLiteral("360.00"));
}

} // namespace

namespace {

TEST_F(CommaCLocale, NumberTextsDoNotFollowTheCLibrarysLocale)
{
    EXPECT_EQ(FormatFixed2(359.996L, kPoint), QStringLiteral("360.00"));
    EXPECT_EQ(FormatFixed2(-23.5505L, kComma), QStringLiteral("-23,55"));
    EXPECT_EQ(FormatFixed2(0.125L, kComma), QStringLiteral("0,13"));
    EXPECT_EQ(FixedPointC(-21.5L, 3), "-21.500");
    EXPECT_EQ(StrToFloat(QStringLiteral("1.99"), kPoint), 1.99L);
    EXPECT_EQ(StrToFloat(QStringLiteral("-23,5505"), kComma), -23.5505L);
}

} // namespace
