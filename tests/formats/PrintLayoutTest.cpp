#include "formats/PrintLayout.h"
#include "sheet/NumberText.h"


#include <gtest/gtest.h>

namespace {

// 10 units a character, 40 a line, 45 for a text that asks to be tall.
TextSize fixedMetrics(const QString& text)
{
    return TextSize{10 * static_cast<int>(text.size()), text.startsWith(QLatin1Char('^')) ? 45 : 40};
}

Sheet sheetWithWidths(const std::vector<int>& chars, int rows)
{
    Sheet s(static_cast<int>(chars.size()), rows);
    for (int c = 0; c < s.colCount(); ++c)
        s.setCell(c, rows - 1, QString(chars[static_cast<size_t>(c)], QLatin1Char('x')));
    return s;
}

std::vector<PrintPage> pages(std::initializer_list<PrintPage> p)
{
    return p;
}

} // namespace

void PrintTo(const PrintPage& p, std::ostream* os)
{
    *os << "{cols " << p.firstCol << ".." << p.endCol << " rows " << p.firstRow << ".." << p.endRow << "}";
}

namespace {

TEST(LayoutPrint, ColumnsAreTheWidestTextPlusTheGapRowsTheTallestText)
{
    Sheet s(3, 3);
    s.setCell(0, 0, QStringLiteral("Satelite"));
    s.setCell(0, 1, QStringLiteral("Star One C2"));
    s.setCell(1, 1, QStringLiteral("^-70,0"));
    s.setCell(2, 2, QStringLiteral("----"));
    const PrintLayout l = LayoutPrint(s, fixedMetrics, QStringLiteral("22/12/2026"), QSize(1000, 1000));
    EXPECT_EQ(l.colWidths, (std::vector<int>{130, 80, 60}));
    EXPECT_EQ(l.colLefts, (std::vector<int>{0, 130, 210}));
    EXPECT_EQ(l.rowHeights, (std::vector<int>{40, 45, 40}));
    EXPECT_EQ(l.dateHeight, 40);
    EXPECT_EQ(l.rowsTop, 40 + kPrintDateGap);
    EXPECT_EQ(l.pages, pages({{0, 3, 0, 3}}));
}

TEST(LayoutPrint, ColumnGroupsFillThePageWidthFromColumnZero)
{
    // Widths with the gap: 200, 150, 120, 300, 80, 520.
    const Sheet s = sheetWithWidths({18, 13, 10, 28, 6, 50}, 2);
    const PrintLayout l = LayoutPrint(s, fixedMetrics, QStringLiteral("22/12/2026"), QSize(400, 1000));
    // 200 + 150 fit and 120 more do not; 120 + 300 do not; 300 + 80 do;
    // the widest column stands alone, cut at the page edge.
    EXPECT_EQ(l.pages, pages({{0, 2, 0, 2}, {2, 3, 0, 2}, {3, 5, 0, 2}, {5, 6, 0, 2}}));
    EXPECT_EQ(l.colLefts, (std::vector<int>{0, 200, 0, 0, 300, 0}));
    // A page exactly as wide as two columns takes both.
    EXPECT_EQ(LayoutPrint(s, fixedMetrics, QString(), QSize(350, 1000)).pages.front(), (PrintPage{0, 2, 0, 2}));
}

TEST(LayoutPrint, AllRowsOfAGroupBeforeTheNextGroupHeaderOnlyOnItsFirstPage)
{
    // Rows of 40 below a date line of 40 and the gap: 300 - 60 leaves room
    // for 6 rows a page; 14 rows take three pages per group.
    const Sheet s = sheetWithWidths({25, 25}, 14);
    const PrintLayout l = LayoutPrint(s, fixedMetrics, QStringLiteral("22/12/2026"), QSize(300, 300));
    EXPECT_EQ(l.pages, pages({{0, 1, 0, 6}, {0, 1, 6, 12}, {0, 1, 12, 14},
                              {1, 2, 0, 6}, {1, 2, 6, 12}, {1, 2, 12, 14}}));
    int headers = 0;
    for (const PrintPage& p : l.pages)
        headers += p.firstRow == 0;
    EXPECT_EQ(headers, 2);
}

TEST(LayoutPrint, ARowThatNoLongerFitsStartsTheNextPage)
{
    Sheet s(1, 6);
    const char* texts[] = {"Satelite", "a", "^alto", "b", "^alto", "c"};
    for (int r = 0; r < 6; ++r)
        s.setCell(0, r, QString::fromLatin1(texts[r]));
    // 60 + 40 + 40 + 45 = 185 fits in 190; the next 40 does not.
    EXPECT_EQ(LayoutPrint(s, fixedMetrics, QStringLiteral("d"), QSize(500, 190)).pages,
              pages({{0, 1, 0, 3}, {0, 1, 3, 6}}));
    // A page lower than any row still prints one row on each page.
    EXPECT_EQ(LayoutPrint(s, fixedMetrics, QStringLiteral("d"), QSize(500, 50)).pages.size(), 6u);
}

TEST(LayoutPrint, AnEmptySheetPrintsOnePageWithTheDate)
{
    const PrintLayout l = LayoutPrint(Sheet(), fixedMetrics, QStringLiteral("22/12/2026"), QSize(500, 500));
    EXPECT_EQ(l.pages, pages({{0, 0, 0, 0}}));
}

TEST(PrintDateLine, DayMonthYearWithTheLocalesSeparator)
{
    NumberLocale l;
    l.dateSeparator = QLatin1Char('/');
    EXPECT_EQ(PrintDateLine(QDate(2026, 3, 5), l), QStringLiteral("05/03/2026"));
    l.dateSeparator = QLatin1Char('.');
    EXPECT_EQ(PrintDateLine(QDate(2026, 12, 22), l), QStringLiteral("22.12.2026"));
    l.dateSeparator = QLatin1Char('-');
    EXPECT_EQ(PrintDateLine(QDate(1999, 1, 31), l), QStringLiteral("31-01-1999"));
}

} // namespace
