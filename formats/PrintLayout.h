// Printing a sheet: the page layout as a plain function of the text metrics
// and the page size (PrintSheet, in the window's printing, paints it).
//
// Layout units are 0.1 mm. Every page carries the date line at its top left;
// the rows follow below it. Columns are as wide as their widest text plus a
// 2 mm gap (half of it on each side of the text) and form groups that fill
// the printable width from column 0 on; all rows of a group are printed,
// over as many pages as they need, before the next group starts on a new
// page, so the header row (row 0) stands only at the top of the first page
// of each group. Nothing is shrunk or grown to fit; no borders, no colours.
#ifndef PARVOLIN_PRINTLAYOUT_H
#define PARVOLIN_PRINTLAYOUT_H

#include "sheet/NumberText.h"
#include "sheet/Sheet.h"

#include <QDate>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Size of a text in the cell font, in layout units.
struct TextSize {
    int width = 0;
    int height = 0;
};
using TextMetrics = std::function<TextSize(const QString& text)>;

// Layout units in an inch: a unit is 0.1 mm.
constexpr double kPrintUnitsPerInch = 254.0;
// The gap added to a column's widest text.
constexpr int kPrintColumnGap = 20;
// Space between the date line and the first row of a page.
constexpr int kPrintDateGap = 20;

// One printed page: a column group [firstCol, endCol) and the rows
// [firstRow, endRow) printed on it, the first of them at rowsTop.
struct PrintPage {
    int firstCol = 0;
    int endCol = 0;
    int firstRow = 0;
    int endRow = 0;
    bool operator==(const PrintPage& o) const
    {
        return firstCol == o.firstCol && endCol == o.endCol && firstRow == o.firstRow && endRow == o.endRow;
    }
};

struct PrintLayout {
    std::vector<int> colWidths;   // per column
    std::vector<int> colLefts;    // per column, from the left edge of its group
    std::vector<int> rowHeights;  // per row
    int dateHeight = 0;           // height of the date line
    int rowsTop = 0;              // top of a page's first row
    std::vector<PrintPage> pages; // in print order
};

// pageSize is the printable area in layout units. Every group holds at
// least one column and every page at least one row, so that a column wider
// than the page or a row taller than it is printed (cut) rather than lost.
// A sheet without rows or columns prints one page with the date line.
PrintLayout LayoutPrint(const Sheet& sheet, const TextMetrics& metrics, const QString& dateLine, QSize pageSize);
// The same with a header of several lines, one under the other (the date
// line, then what the numbers are for); dateHeight is then their height
// together.
PrintLayout LayoutPrint(const Sheet& sheet, const TextMetrics& metrics, const QStringList& headerLines,
                        QSize pageSize);

// "dd/mm/yyyy", with the locale's date separator in place of the slashes.
QString PrintDateLine(const QDate& date, const NumberLocale& locale = CurrentNumberLocale());

#endif
