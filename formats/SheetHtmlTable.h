// The satellite sheet's HTML table in Qt Core alone, for the batch: the look
// of its cells (made from the colours by HtmlLook, formats/SheetHtml.h), the
// table of one sheet, and the table of many sheets that differ only in some
// cells, which "Por cidade" writes once per city.
#ifndef PARVOLIN_FORMATS_SHEETHTMLTABLE_H
#define PARVOLIN_FORMATS_SHEETHTMLTABLE_H

#include "sheet/Sheet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <string>
#include <vector>

// How the table writes its cells: the alignment rule, and the markup before
// a cell's text, cellStart[kind][right], kind 0 being the header row and 1
// and 2 the data rows' two bands (the first data row in band 1).
struct SheetHtmlLook {
    std::function<bool(int row, int col)> rightAligned;
    std::string cellStart[3][2];
};

// The whole sheet as SheetToHtml (formats/SheetHtml.h) describes it.
QByteArray SheetToHtml(const Sheet& sheet, const SheetHtmlLook& look);

// Any text as HTML text in Windows-1252: a line break (CR LF, CR or LF) is
// "<br>", a lone half of a surrogate pair stands for U+FFFD.
void AppendHtmlText(std::string& markup, const QString& text);

// A cell's text as the table writes it, for a caller that puts the same
// text into many tables: the bytes between the cell's start and its end.
// The empty text is the empty cell's "<br>".
QByteArray HtmlCellBytes(const QString& text);

// SheetToHtml of a sheet whose cells from column firstColumn to lastColumn
// vary in the given data rows (in increasing order): the rest of the table
// is laid out once, and each table puts its own cells in between. The
// columns must lie below SatelliteColumn::Count and the sheet have them, so
// that every such row writes them whatever they hold (WrittenColumns).
class SheetHtmlPattern {
public:
    SheetHtmlPattern(const Sheet& sheet, const SheetHtmlLook& look, int firstColumn, int lastColumn,
                     std::vector<int> rows);

    int columns() const { return m_columns; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // The table with texts[k * columns() + j] in the k-th varying row's
    // column firstColumn + j, each as HtmlCellBytes gives it for a
    // non-empty text; an empty view is the empty cell.
    QByteArray table(const QByteArrayView* texts) const;

private:
    int m_first = 0, m_columns = 0;
    std::vector<int> m_rows;
    // The table's fixed markup; piece k (from m_cut[k] to m_cut[k + 1])
    // comes before the k-th varying row's cells, the last one after them.
    std::string m_fixed;
    std::vector<size_t> m_cut;
    // Per varying cell: its start when it holds a text, and when empty, as
    // kind * 2 + right in the look's cellStart.
    std::vector<unsigned char> m_startFull, m_startEmpty;
    SheetHtmlLook m_look;
};

#endif
