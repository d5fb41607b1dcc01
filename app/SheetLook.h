// How the two sheets look and sort on a header click: the silver grid, the
// 21-pixel rows, the Tahoma font, banded data rows, a header row in the
// button-face colour that shows the sort state, and the click on a title
// that sorts. Works on any QTableView whose model has the sheet's data rows
// as rows and its header row as the horizontal header's titles.
#ifndef PARVOLIN_SHEETLOOK_H
#define PARVOLIN_SHEETLOOK_H

#include "formats/SheetHtml.h"
#include "sheet/SheetSort.h"

#include <QColor>
#include <QHeaderView>
#include <QObject>
#include <QPalette>

#include <functional>
#include <vector>

class QTableView;

enum class SheetKind {
    Satellite,  // ranked sort list with Shift; resizable columns
    City,       // one sort column; fixed columns
};

// Pixel height of every row, header included.
constexpr int kSheetRowHeight = 21;

// The cell and header font: Tahoma 8 pt, or the system's sans serif where
// Tahoma is missing (see SansFont).
QFont SheetFont();

// The data rows' grounds and the selection's, from a palette: the first row,
// the third, ... in the tooltip background, the others in the window
// background, both under the palette's Text, as long as it reads on them
// at 4.5:1. A dark palette that keeps pale tooltips fails that: its
// alternate base takes the tooltip's place. Any ground still too close to
// its text, the selection's included, is darkened or lightened until it
// reads.
struct SheetBands {
    QColor first, second;
    QColor highlight, highlightedText;
};
SheetBands SheetBandsOf(const QPalette& palette, QPalette::ColorGroup group = QPalette::Active);

// The colours of the sheet's HTML page as the window shows the sheet: the
// palette's, with the bands of SheetBandsOf, so that a page saved under a
// dark theme reads as the sheet does (under a light one, the palette's own).
HtmlColours SheetHtmlColours(const QPalette& palette);

// The header row: drawn in the button-face colour with the sheet's grid, the
// titles aligned like their columns, and the sort marks. A press and release
// on one title that HeaderClickSorts accepts raises sortClicked.
class SheetHeader final : public QHeaderView {
    Q_OBJECT
public:
    SheetHeader(SheetKind kind, QWidget* parent = nullptr);

    SheetKind kind() const { return m_kind; }
    // The listed columns, in rank order. The satellite sheet shows a yellow
    // triangle with the rank on each, the city sheet a triangle on its one
    // sort column.
    void setSortMarks(const std::vector<SortKey>& keys);
    const std::vector<SortKey>& sortMarks() const { return m_marks; }

    QSize sizeHint() const override;

signals:
    void sortClicked(int col, bool shift);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SheetKind m_kind;
    std::vector<SortKey> m_marks;
    int m_pressCol = -1;
    int m_pressX = 0;
};

// Keeps a sheet's sort state and answers its header's clicks: the state
// takes the click, the header shows it, sort(keys) puts the rows in order.
class SheetSorter final : public QObject {
    Q_OBJECT
public:
    using SortFunction = std::function<void(const std::vector<SortKey>& keys)>;

    SheetSorter(SheetHeader* header, SortFunction sort);

    // The keys the last click left, the city sheet's tie-breaking columns
    // included.
    std::vector<SortKey> keys() const;
    void click(int col, bool shift);

private:
    SheetHeader* m_header;
    SortFunction m_sort;
    CitySortState m_city;
    SatelliteSortState m_satellite;
};

// Gives a view the look of its kind and makes its header sort with sort.
// Returns the header installed on the view (owned by it).
SheetHeader* ApplySheetLook(QTableView* view, SheetKind kind, SheetSorter::SortFunction sort);

#endif
