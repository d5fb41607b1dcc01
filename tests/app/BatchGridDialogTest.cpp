#include "app/GridBoundsDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the dialog once it is up: types into the fields, then presses a
// button of the box.
void answerDialog(const QStringList& typed, QDialogButtonBox::StandardButton press, QStringList* shown)
{
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < 5; ++i) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("gridEdit%1").arg(i));
            ASSERT_NE(edit, nullptr);
            *shown << edit->text();
            if (i < typed.size())
                edit->setText(typed[i]);
        }
        dialog->findChild<QDialogButtonBox*>()->button(press)->click();
    });
}

TEST(BatchGridDialog, ShowsTheOfferedBoundsAndGivesBackWhatWasTyped)
{
    GridBoundsText bounds{"6", "-34", "-74", "-34", "1"};
    QStringList shown;
    answerDialog({"5", "-30", "-70", "-40", "0,5"}, QDialogButtonBox::Ok, &shown);
    ASSERT_TRUE(AskGridBoundsInDialog(nullptr, QStringLiteral("SES-6"), bounds));
    EXPECT_EQ(shown, (QStringList{"6", "-34", "-74", "-34", "1"}));
    EXPECT_EQ((QStringList{bounds.latFrom, bounds.latTo, bounds.lonFrom, bounds.lonTo, bounds.step}),
              (QStringList{"5", "-30", "-70", "-40", "0,5"}));

    shown.clear();
    answerDialog({"1", "2", "3", "4", "5"}, QDialogButtonBox::Cancel, &shown);
    EXPECT_FALSE(AskGridBoundsInDialog(nullptr, QStringLiteral("SES-6"), bounds));
    EXPECT_EQ(bounds.step, QStringLiteral("0,5")) << "a cancel changes nothing";
}

} // namespace
