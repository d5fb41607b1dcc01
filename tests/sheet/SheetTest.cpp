#include "sheet/Sheet.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Sheet, CellsOutsideReadEmptyAndCannotBeWritten)
{
    Sheet s = Sheet::withTitles({QStringLiteral("Cidade"), QStringLiteral("Estado")}, 3, 5);
    EXPECT_EQ(s.colCount(), 5);
    EXPECT_EQ(s.rowCount(), 3);
    EXPECT_EQ(s.cell(1, 0), QStringLiteral("Estado"));
    EXPECT_EQ(s.cell(4, 0), QString());
    EXPECT_EQ(s.cell(5, 0), QString());
    EXPECT_EQ(s.cell(0, 3), QString());
    EXPECT_THROW(s.setCell(5, 1, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(s.setCell(0, -1, QStringLiteral("x")), std::out_of_range);
}

TEST(Sheet, ResizingKeepsCellsAndFillsNewOnesEmpty)
{
    Sheet s(2, 2);
    s.setCell(1, 1, QStringLiteral("a"));
    s.setColCount(4);
    s.setRowCount(3);
    EXPECT_EQ(s.cell(1, 1), QStringLiteral("a"));
    EXPECT_EQ(s.row(2).size(), 4);
    EXPECT_EQ(s.cell(3, 2), QString());
    s.setRowCount(2);
    s.setRowCount(3);
    EXPECT_EQ(s.cell(1, 2), QString()) << "a dropped row comes back empty";
}

TEST(Sheet, OneWideRowWidensTheSheetButNoOtherRowInMemory)
{
    // As a table file with one line of 100,000 fields loads.
    Sheet s(5, 3);
    s.setCell(0, 1, QStringLiteral("Brasília"));
    s.setColCount(100000);
    s.setCell(99999, 2, QStringLiteral("fim"));
    EXPECT_EQ(s.colCount(), 100000);
    EXPECT_EQ(s.heldCells(1).size(), 1) << "the short row keeps only its own cells";
    EXPECT_EQ(s.heldCells(0).size(), 0);
    EXPECT_EQ(s.heldCells(2).size(), 100000);
    EXPECT_EQ(s.cell(50000, 1), QString());
    EXPECT_EQ(s.cell(99999, 2), QStringLiteral("fim"));
    EXPECT_EQ(s.row(1).size(), 100000) << "a whole row is still the sheet's width";
    s.setCell(70000, 1, QString());  // an empty text beyond a row's end holds nothing
    EXPECT_EQ(s.heldCells(1).size(), 1);

    // Narrowing drops the cells beyond, widening again brings them back empty.
    s.setColCount(2);
    s.setColCount(100000);
    EXPECT_EQ(s.cell(99999, 2), QString());
    EXPECT_EQ(s.cell(0, 1), QStringLiteral("Brasília"));
}

TEST(Sheet, EqualSheetsHaveEqualCellsHoweverTheirRowsAreHeld)
{
    Sheet a(3, 2), b(3, 2);
    a.setCell(0, 1, QStringLiteral("x"));
    b.setCell(0, 1, QStringLiteral("x"));
    b.setCell(2, 1, QStringLiteral("y"));
    b.setCell(2, 1, QString());  // held, but empty
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == a);
    b.setCell(1, 1, QStringLiteral("z"));
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == a);
    EXPECT_FALSE(Sheet(3, 2) == Sheet(4, 2));
    EXPECT_FALSE(Sheet(3, 2) == Sheet(3, 3));
}

TEST(Sheet, ReorderMovesDataRowsAndKeepsTheHeader)
{
    Sheet s(1, 4);
    const char* names[] = {"h", "a", "b", "c"};
    for (int r = 0; r < 4; ++r)
        s.setCell(0, r, QString::fromLatin1(names[r]));
    s.reorderDataRows({3, 1, 2});
    EXPECT_EQ(s.cell(0, 0), QStringLiteral("h"));
    EXPECT_EQ(s.cell(0, 1), QStringLiteral("c"));
    EXPECT_EQ(s.cell(0, 2), QStringLiteral("a"));
    EXPECT_EQ(s.cell(0, 3), QStringLiteral("b"));
    EXPECT_THROW(s.reorderDataRows({1, 1, 2}), std::invalid_argument);
    EXPECT_THROW(s.reorderDataRows({0, 1, 2}), std::invalid_argument);
    EXPECT_THROW(s.reorderDataRows({1, 2}), std::invalid_argument);
}

} // namespace
