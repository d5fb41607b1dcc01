#include "tests/support/FakeDialogs.h"
#include "app/NumEdit.h"
#include "tests/support/ProgramFolder.h"
#include "app/TableView.h"
#include "app/MainWindow.h"
#include "tests/app/WindowControls.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

Sheet cities()
{
    const char* names[] = {"Abaeté", "Belém", "Belo Horizonte", "Curitiba", "Curitibanos", "Ruim"};
    Sheet s = Sheet::withTitles({QStringLiteral("Cidade"), QStringLiteral("Estado")}, 7);
    for (int r = 1; r < 7; ++r)
        s.setCell(0, r, QString::fromUtf8(names[r - 1]));
    return s;
}

class TypeAheadView : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpView(view);
        view.setTypeAheadColumn(0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.activateWindow();
        view.setFocus();
    }
    void setUpView(TableView& v)
    {
        v.setSheet(cities());
        v.setTypingClock([this] { return nowMs; });
        v.resize(300, 200);
        v.setSelectCellHandler([this](int, int row, bool& canSelect) {
            events.push_back(row);
            if (row == refuseRow)
                canSelect = false;
            if (row == throwRow)
                throw std::runtime_error("'x' is not a valid floating point value");
        });
        v.show();
    }

    void type(TableView& v, const char* text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClicks(&v, QString::fromUtf8(text), modifiers);
    }

    FakeDialogs dialogs;
    TableView view;
    std::vector<int> events;
    int refuseRow = -1;
    int throwRow = -1;
    // The typing clock: keys typed one after the other come at once; a
    // pause moves it past any keyboard interval.
    qint64 nowMs = 0;
    void pause() { nowMs += 60000; }
};

TEST_F(TypeAheadView, LettersTypedQuicklyChooseTheFirstMatchOnce)
{
    type(view, "bel");
    EXPECT_EQ(view.currentRow(), 2);
    EXPECT_EQ(events, std::vector<int>{2});  // "b", "be" and "bel" all reach Belém
    type(view, "o");
    EXPECT_EQ(view.currentRow(), 3);
    EXPECT_EQ(events, (std::vector<int>{2, 3}));
    EXPECT_TRUE(view.selectionModel()->isRowSelected(2, QModelIndex()));
    type(view, "x");  // "belox": no city, the row stays
    EXPECT_EQ(view.currentRow(), 3);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(TypeAheadView, TheCurrentRowIsChosenToo)
{
    ASSERT_EQ(view.currentRow(), 1);  // current since loading, never chosen
    type(view, "ABA");
    EXPECT_EQ(events, std::vector<int>{1});
}

TEST_F(TypeAheadView, APauseStartsANewPrefix)
{
    type(view, "cur");
    EXPECT_EQ(view.currentRow(), 4);
    type(view, "b");  // "curb" matches nothing
    EXPECT_EQ(view.currentRow(), 4);
    pause();
    type(view, "b");
    EXPECT_EQ(view.currentRow(), 2);
    EXPECT_EQ(events, (std::vector<int>{4, 2}));
}

TEST_F(TypeAheadView, ARefusedOrFailingChoiceKeepsTheRow)
{
    refuseRow = 4;
    type(view, "cu");
    EXPECT_EQ(view.currentRow(), 1);
    EXPECT_EQ(events, std::vector<int>{4});
    EXPECT_TRUE(dialogs.errors.isEmpty());

    pause();
    throwRow = 6;
    type(view, "rui");
    EXPECT_EQ(view.currentRow(), 1);
    ASSERT_EQ(dialogs.errors.size(), 1);  // once, not once a letter
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("'x' is not a valid floating point value."));
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
}

TEST_F(TypeAheadView, AViewWithoutTypeAheadKeepsQtsSearch)
{
    TableView plain;
    setUpView(plain);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    plain.activateWindow();
    plain.setFocus();
    // Qt's own search starts below the current row; type-ahead from the top.
    plain.setCurrentRowSilently(4);
    type(plain, "c");
    EXPECT_EQ(plain.currentRow(), 5);
    view.setCurrentRowSilently(4);
    type(view, "c");
    EXPECT_EQ(view.currentRow(), 4);
}

TEST(TypeAheadWindow, ACityWithABadCellReachedByTypingIsRefusedWithTheErrorBox)
{
    FakeDialogs dialogs;
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    ProgramFolder folder;
    MainWindow form(folder.path());
    WindowControls ui(form);
    qint64 nowMs = 0;
    ui.citySheet->setTypingClock([&] { return nowMs; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ui.citySheet->setFocus();
    QTest::keyClicks(ui.citySheet, QStringLiteral("bel"));
    EXPECT_EQ(ui.cityLabel->text(), QStringLiteral("Belém"));
    nowMs += 60000;  // a pause: a new prefix
    QTest::keyClicks(ui.citySheet, QStringLiteral("ma"));  // Manaus has no altitude
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("'' is not a valid floating point value."));
    EXPECT_EQ(ui.citySheet->currentRow(), 2);
    EXPECT_EQ(ui.cityLabel->text(), QStringLiteral("Belém"));
    EXPECT_EQ(ui.latitudeEdit->text(), QStringLiteral("-1,4558"));
}

} // namespace
