#include "app/NumEdit.h"

#include "tests/support/CaseName.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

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
