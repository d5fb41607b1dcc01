#include "tests/support/FakeDialogs.h"
#include "app/TableView.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

Sheet cities()
{
    Sheet s = Sheet::withTitles({QStringLiteral("Cidade"), QStringLiteral("Estado")}, 4);
    const char* names[] = {"A", "B", "C"};
    for (int r = 1; r < 4; ++r)
        s.setCell(0, r, QString::fromLatin1(names[r - 1]));
    return s;
}

struct Event {
    int col, row;
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.setSheet(cities());
        view.resize(300, 200);
        view.setSelectCellHandler([this](int col, int row, bool& canSelect) {
            events.push_back({col, row});
            if (row == refuseRow)
                canSelect = false;
            if (row == throwRow)
                throw std::runtime_error("'x' is not a valid floating point value");
        });
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    void click(int col, int row)
    {
        const QModelIndex i = view.model()->index(row - 1, col);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(i).center());
    }

    FakeDialogs dialogs;
    TableView view;
    std::vector<Event> events;
    int refuseRow = -1;
    int throwRow = -1;
};

TEST_F(TableViewTest, HeaderRowIsTheHorizontalHeader)
{
    EXPECT_EQ(view.model()->rowCount(), 3);
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Estado"));
    EXPECT_EQ(view.model()->index(0, 0).data().toString(), QStringLiteral("A"));
    EXPECT_FALSE(view.model()->flags(view.model()->index(0, 0)) & Qt::ItemIsEditable);
    view.setCell(1, 0, QStringLiteral("UF"));
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("UF"));
    EXPECT_EQ(view.cell(1, 0), QStringLiteral("UF"));
}

TEST_F(TableViewTest, EventBeforeTheRowBecomesCurrentAlsoForTheCurrentRow)
{
    EXPECT_EQ(view.currentRow(), 1);  // set at load, no event
    EXPECT_TRUE(events.empty());
    click(1, 2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].col, 1);
    EXPECT_EQ(events[0].row, 2);  // sheet rows: the header is row 0
    EXPECT_EQ(view.currentRow(), 2);
    click(0, 2);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(1, QModelIndex()));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].row, 3);
    EXPECT_EQ(view.currentRow(), 3);
}

TEST_F(TableViewTest, ARefusingOrFailingHandlerKeepsTheCurrentRow)
{
    refuseRow = 2;
    click(0, 2);
    EXPECT_EQ(view.currentRow(), 1);
    EXPECT_FALSE(view.selectionModel()->isRowSelected(1, QModelIndex()));
    throwRow = 3;
    click(0, 3);
    EXPECT_EQ(view.currentRow(), 1);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("'x' is not a valid floating point value."));
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, QModelIndex()));
}

TEST_F(TableViewTest, PlainCodeChangesReachTheViewEvenWhenTheyFail)
{
    view.setColumnWidth(0, 77);
    EXPECT_THROW(view.modifySheet([](Sheet& s) {
        s.setRowCount(6);
        s.setColCount(3);
        s.setCell(2, 5, QStringLiteral("novo"));
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(view.model()->rowCount(), 5);
    EXPECT_EQ(view.model()->columnCount(), 3);
    EXPECT_EQ(view.model()->index(4, 2).data().toString(), QStringLiteral("novo"));
    EXPECT_EQ(view.columnWidth(0), 77);  // the user's widths stay
    EXPECT_EQ(view.currentRow(), 1);
    view.setRowCount(2);
    EXPECT_EQ(view.model()->rowCount(), 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(TableViewTest, AlignmentIsAskedByRowAndColumn)
{
    view.setAlignmentHandler([](int row, int col, Qt::Alignment& h, Qt::Alignment& v) {
        EXPECT_EQ(v, Qt::AlignTop);
        if (col >= 1 || row == 2)
            h = Qt::AlignRight;
    });
    const auto align = [&](int modelRow, int col) {
        return view.model()->index(modelRow, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    EXPECT_EQ(align(0, 0), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(align(0, 1), Qt::AlignRight | Qt::AlignTop);
    EXPECT_EQ(align(1, 0), Qt::AlignRight | Qt::AlignTop);  // sheet row 2
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignTop);
}

} // namespace
