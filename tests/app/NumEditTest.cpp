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

TEST_P(NumEditTyping, AStrayCharacterBeepsAndStaysSoThatTheTextIsNoNumber)
{
    const QChar decimal = CurrentNumberLocale().decimal;
    const struct {
        QString typed, shown;
        int beeps;
    } cases[] = {
        {QStringLiteral("-1") + decimal + QStringLiteral("5e3x +7"),
         QStringLiteral("-1") + decimal + QStringLiteral("5E3x +7"), 3},  // x, blank, +
        {QStringLiteral("-2x3") + decimal + QStringLiteral("5"), QStringLiteral("-2x3") + decimal + QStringLiteral("5"), 1},
    };
    for (const auto& c : cases) {
        NumEdit edit;
        edit.setText(QString());
        QSignalSpy refused(&edit, &NumEdit::keyRefused);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.shown);
        EXPECT_EQ(refused.count(), c.beeps);
        // Dropped, the stray characters would leave -1.5E37 and -23.5.
        EXPECT_THROW(edit.value(), ConversionError) << c.typed.toStdString();
    }

    NumEdit edit;
    edit.setText(QStringLiteral("-1") + decimal + QStringLiteral("5E3x"));
    QSignalSpy refused(&edit, &NumEdit::keyRefused);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(refused.count(), 1);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("-1") + decimal + QStringLiteral("5E3"));
    EXPECT_EQ(edit.value(), -1.5e3L);
}

TEST_P(NumEditTyping, APointOrACommaTypedIsTheLocalesDecimalSeparator)
{
    // "-23.5505" as a map app writes it, typed under either locale.
    for (const char* typed : {"-23.5505", "-23,5505"}) {
        NumEdit edit;
        edit.setText(QString());
        QSignalSpy refused(&edit, &NumEdit::keyRefused);
        QTest::keyClicks(&edit, QString::fromLatin1(typed));
        EXPECT_EQ(edit.text(), QStringLiteral("-23") + CurrentNumberLocale().decimal + QStringLiteral("5505"))
            << typed;
        EXPECT_EQ(refused.count(), 0) << typed;
        EXPECT_EQ(edit.value(), -23.5505L) << typed;
    }
}

TEST_P(NumEditTyping, AltAndMetaChordsBeepAndLeaveNothingButDigits)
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

TEST_P(NumEditTyping, APastedCoordinatePairIsToldWhereTheEditTakesPairs)
{
    NumEdit edit;
    edit.setText(QStringLiteral("1"));
    QSignalSpy pairs(&edit, &NumEdit::coordinatePairPasted);
    QApplication::clipboard()->setText(QStringLiteral("-23.5505, -46.6333"));
    if (QApplication::clipboard()->text() != QStringLiteral("-23.5505, -46.6333"))
        GTEST_SKIP() << "no clipboard on this platform";
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pairs.count(), 0) << "an edit that takes no pairs pastes the text";
    EXPECT_EQ(edit.text(), QStringLiteral("1-23.5505, -46.6333"));

    edit.setText(QStringLiteral("1"));
    edit.setTakesCoordinatePairs(true);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(pairs.count(), 1);
    EXPECT_EQ(pairs[0][0].value<long double>(), -23.5505L);
    EXPECT_EQ(pairs[0][1].value<long double>(), -46.6333L);
    EXPECT_EQ(edit.text(), QStringLiteral("1")) << "the pair is not pasted as text";

    QApplication::clipboard()->setText(QStringLiteral("-23.5505"));  // one number: pasted as it is
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pairs.count(), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("1-23.5505"));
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
