#include "app/NumEdit.h"
#include "tests/support/CommaCLocale.h"

#include "tests/support/CaseName.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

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
        {"", true, true, 0},
        {"-", false, true, 0},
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

class NumEditTyping : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { SetCurrentNumberLocale(QString::fromLatin1(GetParam())); }
};

TEST_P(NumEditTyping, KeepsOnlyTheCharactersOfANumber)
{
    NumEdit edit;
    edit.setText(QString());
    QSignalSpy refused(&edit, &NumEdit::keyRefused);
    const QChar decimal = CurrentNumberLocale().decimal;
    const QChar other = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    QTest::keyClicks(&edit, QStringLiteral("-1") + decimal + QStringLiteral("5e3x ") + other + QStringLiteral("+7"));
    EXPECT_EQ(edit.text(), QStringLiteral("-1") + decimal + QStringLiteral("5E37"));
    EXPECT_EQ(refused.count(), 4);  // x, blank, the other separator, +
    EXPECT_EQ(edit.value(), -1.5e37L);

    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(refused.count(), 5);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("-1") + decimal + QStringLiteral("5E3"));
}

TEST_P(NumEditTyping, AltAndMetaChordsAreFilteredLikePlainKeys)
{
    NumEdit edit;
    edit.setText(QString());
    QSignalSpy refused(&edit, &NumEdit::keyRefused);
    const struct {
        char text;
        Qt::KeyboardModifiers mods;
    } chords[] = {
        {'x', Qt::AltModifier},
        {'a', Qt::ControlModifier | Qt::AltModifier},
        {'/', Qt::MetaModifier},
        {'5', Qt::AltModifier},  // a digit is still a digit
    };
    for (const auto& c : chords)
        QTest::keyClick(&edit, c.text, c.mods);
    EXPECT_EQ(edit.text(), QStringLiteral("5"));
    EXPECT_EQ(refused.count(), 3);
}

TEST_P(NumEditTyping, PasteTakesAnyText)
{
    NumEdit edit;
    edit.setText(QString());
    QApplication::clipboard()->setText(QStringLiteral("-23.5505x"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    if (QApplication::clipboard()->text() != QStringLiteral("-23.5505x"))
        GTEST_SKIP() << "no clipboard on this platform";
    EXPECT_EQ(edit.text(), QStringLiteral("-23.5505x"));
    EXPECT_THROW(edit.value(), ConversionError);
}

TEST_P(NumEditTyping, SetValueShowsRightAligned)
{
    NumEdit edit;
    edit.setValue(-45.25L);
    EXPECT_EQ(edit.text(), QStringLiteral("-45") + CurrentNumberLocale().decimal + QStringLiteral("25"));
    EXPECT_TRUE(edit.alignment() & Qt::AlignRight);
    EXPECT_EQ(edit.value(), -45.25L);
}

INSTANTIATE_TEST_SUITE_P(Locales, NumEditTyping, ::testing::Values("pt_BR", "en_US"), TextCaseName());

} // namespace

namespace {

TEST_F(CommaCLocale, EditTextsDoNotFollowTheCLibrarysLocale)
{
    const NumberLocale comma = NumberLocale::fromQLocale(QLocale(QStringLiteral("pt_BR")));
    EXPECT_EQ(NumEditText(-23.5505L, comma), QStringLiteral("-23,5505"));
    EXPECT_EQ(NumEditText(-21, comma), QStringLiteral("-21"));
    EXPECT_EQ(NumEditValue(QStringLiteral("-46,6333"), comma), -46.6333L);
}

} // namespace
