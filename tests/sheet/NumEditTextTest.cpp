#include "sheet/NumberText.h"
#include "tests/support/CommaCLocale.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

const NumberLocale kComma = NumberLocale::fromQLocale(QLocale(QStringLiteral("pt_BR")));
const NumberLocale kPoint = NumberLocale::fromQLocale(QLocale(QStringLiteral("en_US")));

TEST(NumEditText, ShowsWhatTheValueNeeds)
{
    struct {
        long double value;
        const char* point;
        const char* comma;
    } cases[] = {
        {-21, "-21", "-21"},
        {0, "0", "0"},
        {-0.0L, "0", "0"},
        {-23.5505L, "-23.5505", "-23,5505"},
        {894, "894", "894"},
        {1234567.5L, "1234567.5", "1234567,5"},  // no thousands separators
        {0.12345678901234567L, "0.12345678901235", "0,12345678901235"},  // 14 decimals at most
        {-1e-20L, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumEditText(c.value, kPoint), QString::fromLatin1(c.point));
        EXPECT_EQ(NumEditText(c.value, kComma), QString::fromLatin1(c.comma));
    }
}

TEST(NumEditValue, ReadsTheLocaleNotationWithGroupedThousands)
{
    struct {
        const char* text;
        bool comma;
        bool ok;
        long double value;
    } cases[] = {
        // an empty edit is no coordinate, not the equator
        {"", true, false, 0},
        {"-", false, false, 0},
        {"  ", true, false, 0},
        {"-2x3,5", true, false, 0},
        {"-2x3.5", false, false, 0},
        {"-21", true, true, -21},
        {"-23,5505", true, true, -23.5505L},
        {"-23.5505", false, true, -23.5505L},
        {"1.234,5", true, true, 1234.5L},
        {"1,234.5", false, true, 1234.5L},
        {"-1.234.567", true, true, -1234567},
        {"1,234,567E-3", false, true, 1234.567L},
        // a separator anywhere but between groups of three digits
        {"-23.5505", true, false, 0},  // a pasted point number under a decimal comma
        {"12,34", false, false, 0},
        {"1234,567", false, false, 0},
        {",123", false, false, 0},
        {"1.234,5.6", true, false, 0},
        {"1,234.5,6", false, false, 0},
        {"-23,5505", false, false, 0},
        {"abc", true, false, 0},
        {"1E", true, false, 0},
    };
    for (const auto& c : cases) {
        const NumberLocale& loc = c.comma ? kComma : kPoint;
        const QString text = QString::fromLatin1(c.text);
        try {
            const long double v = NumEditValue(text, loc);
            EXPECT_TRUE(c.ok) << c.text << " read as " << static_cast<double>(v);
            if (c.ok) {
                EXPECT_EQ(v, c.value) << c.text;
            }
        } catch (const ConversionError& e) {
            EXPECT_FALSE(c.ok) << c.text;
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'%1' is not a valid floating point value").arg(text));
        }
    }
}

TEST_F(CommaCLocale, EditTextsDoNotFollowTheCLibrarysLocale)
{
    const NumberLocale comma = NumberLocale::fromQLocale(QLocale(QStringLiteral("pt_BR")));
    EXPECT_EQ(NumEditText(-23.5505L, comma), QStringLiteral("-23,5505"));
    EXPECT_EQ(NumEditText(-21, comma), QStringLiteral("-21"));
    EXPECT_EQ(NumEditValue(QStringLiteral("-46,6333"), comma), -46.6333L);
}

} // namespace
