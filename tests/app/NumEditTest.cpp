#include "app/NumEdit.h"

#include "tests/support/CaseName.h"
#include "tests/support/FakeDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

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
    QTest::keyClicks(&edit, QStringLiteral("-1") + decimal + QStringLiteral("5e3x +7"));
    EXPECT_EQ(edit.text(), QStringLiteral("-1") + decimal + QStringLiteral("5E37"));
    EXPECT_EQ(refused.count(), 3);  // x, blank, +
    EXPECT_EQ(edit.value(), -1.5e37L);

    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(refused.count(), 4);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("-1") + decimal + QStringLiteral("5E3"));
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

// Puts text on the clipboard; false on a platform without one.
bool clipboardHolds(const QString& text)
{
    QApplication::clipboard()->setText(text);
    return QApplication::clipboard()->text() == text;
}

TEST_P(NumEditTyping, ACoordinateEditReadsWhatIsPastedAndTellsAPair)
{
    NumEdit edit;
    edit.setText(QStringLiteral("1"));
    QSignalSpy pairs(&edit, &NumEdit::coordinatePairPasted);
    if (!clipboardHolds(QStringLiteral("-23.5505, -46.6333")))
        GTEST_SKIP() << "no clipboard on this platform";
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pairs.count(), 0) << "an edit of no coordinate pastes the text";
    EXPECT_EQ(edit.text(), QStringLiteral("1-23.5505, -46.6333"));

    edit.setText(QStringLiteral("1"));
    edit.setCoordinateAxis(CoordinateAxis::Latitude);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(pairs.count(), 1);
    EXPECT_EQ(pairs[0][0].value<long double>(), -23.5505L);
    EXPECT_EQ(pairs[0][1].value<long double>(), -46.6333L);
    EXPECT_EQ(edit.text(), QStringLiteral("1")) << "the pair is not pasted as text";

    ASSERT_TRUE(clipboardHolds(QStringLiteral("-23.5505\n")));  // a number in the making: pasted as it is
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pairs.count(), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("1-23.5505"));

    ASSERT_TRUE(clipboardHolds(QString::fromUtf8("23°33'02.4\"S")));  // one latitude: the edit's value
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pairs.count(), 1);
    EXPECT_NEAR(edit.value(), -(23 + 33 / 60.0L + 2.4L / 3600), 1e-12);
}

TEST_P(NumEditTyping, ACoordinatePasteThatCannotBeReadIsRefusedWithTheReasonAndLeavesTheEdit)
{
    FakeDialogs dialogs;
    NumEdit edit;
    edit.setCoordinateAxis(CoordinateAxis::Longitude);
    edit.setText(QStringLiteral("-46"));
    QSignalSpy pairs(&edit, &NumEdit::coordinatePairPasted);
    if (!clipboardHolds(QString::fromUtf8("23°33'S")))
        GTEST_SKIP() << "no clipboard on this platform";
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QString::fromUtf8("\"23°33'S\" é uma latitude: cole-a em \"Latitude\"."));
    EXPECT_EQ(edit.text(), QStringLiteral("-46"));
    EXPECT_EQ(pairs.count(), 0);
}

TEST_P(NumEditTyping, TheContextMenusPasteReadsCoordinatesLikeThePasteKey)
{
    FakeDialogs dialogs;
    NumEdit edit;
    edit.setCoordinateAxis(CoordinateAxis::Longitude);
    edit.setText(QStringLiteral("0"));
    if (!clipboardHolds(QString::fromUtf8("46°38'10.2\"W")))
        GTEST_SKIP() << "no clipboard on this platform";
    std::unique_ptr<QMenu> menu(edit.makeContextMenu());
    QAction* paste = PasteActionOf(*menu);
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_NEAR(edit.value(), -(46 + 38 / 60.0L + 10.2L / 3600), 1e-12);

    ASSERT_TRUE(clipboardHolds(QStringLiteral("-2x3,5")));
    std::unique_ptr<QMenu> again(edit.makeContextMenu());
    PasteActionOf(*again)->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith(QStringLiteral("Não foi possível ler \"-2x3,5\" como coordenadas")))
        << dialogs.errors[0].toStdString();
    EXPECT_NEAR(edit.value(), -(46 + 38 / 60.0L + 10.2L / 3600), 1e-12);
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
