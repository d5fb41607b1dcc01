#include "sheet/Sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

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

// A sheet as plain rows of texts, to check the sheet against.
struct ModelSheet {
    int cols = 0;
    std::vector<std::vector<QString>> rows;

    QString cell(int c, int r) const
    {
        const auto& line = rows[static_cast<size_t>(r)];
        return c < static_cast<int>(line.size()) ? line[static_cast<size_t>(c)] : QString();
    }
};

void expectSame(const Sheet& s, const ModelSheet& m, int step)
{
    ASSERT_EQ(s.colCount(), m.cols) << "step " << step;
    ASSERT_EQ(s.rowCount(), static_cast<int>(m.rows.size())) << "step " << step;
    for (int r = 0; r < s.rowCount(); ++r) {
        ASSERT_LE(s.heldCells(r).size(), m.cols) << "step " << step;
        for (int c = 0; c < m.cols; ++c) {
            ASSERT_EQ(s.cell(c, r), m.cell(c, r)) << "step " << step << " cell " << c << ", " << r;
            ASSERT_EQ(s.cellView(c, r), m.cell(c, r)) << "step " << step << " cell " << c << ", " << r;
        }
    }
}

TEST(Sheet, RewritingCellsLongerAndShorterKeepsEveryOtherCellAndCopiesApart)
{
    // Enough rewrites that the texts no cell holds any more are cleared
    // away several times over.
    std::mt19937 rng(11);
    Sheet s(4, 30);
    ModelSheet m{4, std::vector<std::vector<QString>>(30)};
    Sheet copy;
    ModelSheet copied;
    for (int step = 0; step < 20000; ++step) {
        const unsigned op = rng() % 100;
        if (op < 90) {
            const int c = static_cast<int>(rng() % static_cast<unsigned>(m.cols));
            const int r = static_cast<int>(rng() % m.rows.size());
            QString text;
            const int length = static_cast<int>(rng() % 24);
            for (int i = 0; i < length; ++i)
                text += QChar(u'a' + static_cast<char16_t>(rng() % 26));
            s.setCell(c, r, text);
            auto& line = m.rows[static_cast<size_t>(r)];
            if (static_cast<int>(line.size()) <= c)
                line.resize(static_cast<size_t>(c) + 1);
            line[static_cast<size_t>(c)] = text;
        } else if (op < 93) {
            // Now and then one very wide, so that rows outgrow their room.
            const int cols = rng() % 4 == 0 ? 300 + static_cast<int>(rng() % 300) : 1 + static_cast<int>(rng() % 6);
            s.setColCount(cols);
            m.cols = cols;
            for (auto& line : m.rows)
                line.resize(std::min(line.size(), static_cast<size_t>(cols)));
        } else if (op < 96) {
            const int rows = 2 + static_cast<int>(rng() % 40);
            s.setRowCount(rows);
            m.rows.resize(static_cast<size_t>(rows));
        } else if (op < 98) {
            std::vector<int> order(m.rows.size() - 1);
            std::iota(order.begin(), order.end(), 1);
            std::shuffle(order.begin(), order.end(), rng);
            s.reorderDataRows(order);
            std::vector<std::vector<QString>> rows{m.rows[0]};
            for (int r : order)
                rows.push_back(m.rows[static_cast<size_t>(r)]);
            m.rows = rows;
        } else {
            copy = s;
            copied = m;
            ASSERT_TRUE(copy == s);
        }
        if (step % 97 == 0) {
            expectSame(s, m, step);
            expectSame(copy, copied, step);  // writing the sheet leaves its copy as it was
        }
    }
    expectSame(s, m, -1);
}

} // namespace
