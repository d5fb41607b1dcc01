// Sorting a sheet's data rows by a click on a header title: the comparison
// of two cells, the stable sort by a list of columns, and the sort state of
// each sheet (the city sheet's one column, the satellite sheet's ranked
// list). All of it is free of any window; the table view feeds it the clicks
// and applies the order it returns.
#ifndef PARVOLIN_SHEETSORT_H
#define PARVOLIN_SHEETSORT_H

#include "sheet/NumberText.h"
#include "sheet/Sheet.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

enum class SortDirection { Ascending, Descending };

struct SortKey {
    int column = 0;
    SortDirection direction = SortDirection::Ascending;
    bool operator==(const SortKey& o) const { return column == o.column && direction == o.direction; }
};

// A cell read as a number in the locale's notation: an optional leading
// minus, digits, the locale's thousands separators (ignored) and at most one
// decimal separator, at least one digit; blanks around it are allowed. The
// empty (or blank) cell counts as 0. False for any other text.
bool SortNumberValue(QStringView cell, double& value, const NumberLocale& locale = CurrentNumberLocale());

// The order of two cells, negative, zero or positive. Two numbers compare by
// value. A number comes before any text that is not a number, so the order
// stays total with both kinds in one column (the "----" of a satellite below
// the horizon sorts after every azimuth). Two texts compare character by
// character by UTF-16 code, upper case before lower case, a shorter text
// before a longer one that starts with it.
int CompareCells(QStringView a, QStringView b, const NumberLocale& locale = CurrentNumberLocale());

// The data rows in sorted order: element k is the old number of the row
// that becomes row k + 1 (what Sheet::reorderDataRows takes). Rows are
// ordered by the first key, ties by the next, and rows that tie on every key
// keep their order. A descending key reverses the order of CompareCells as
// a whole (texts then come before numbers). Each cell is parsed once.
std::vector<int> SortedDataRows(const Sheet& sheet, const std::vector<SortKey>& keys,
                                const NumberLocale& locale = CurrentNumberLocale());

// Sorts the data rows in place; false, and nothing changes, when the sheet
// has fewer than two data rows or there are no keys.
bool SortSheet(Sheet& sheet, const std::vector<SortKey>& keys, const NumberLocale& locale = CurrentNumberLocale());

// The city sheet: one sort column and its direction.
class CitySortState {
public:
    // A click on the title of column col: the sort column reverses its
    // direction, another column becomes the sort column, ascending.
    void click(int col);
    std::optional<int> column() const { return m_column; }
    SortDirection direction() const { return m_direction; }
    // The sort column, then every column to its right up to colCount - 1 to
    // break ties, all in the sort direction. Empty before the first click.
    std::vector<SortKey> keys(int colCount) const;

private:
    std::optional<int> m_column;
    SortDirection m_direction = SortDirection::Ascending;
};

// The satellite sheet: a list of columns in order of rank, each with its
// own direction.
class SatelliteSortState {
public:
    // A plain click reverses the column when it is the only one listed and
    // otherwise makes the list that column alone, ascending. With Shift the
    // column is appended, ascending, or reversed where it stands if listed.
    void click(int col, bool shift);
    const std::vector<SortKey>& keys() const { return m_keys; }
    // 1 for the first listed column, 0 for a column not listed.
    int rank(int col) const;

private:
    std::vector<SortKey> m_keys;
};

// Whether a click on the header row sorts. pressCol and releaseCol are the
// columns under the button's press and release (-1 off the header row); x
// is the press position inside the pressed column, 0 at its left border, of
// a column width wide. In a sheet with resizable columns a press on one of
// the 4 pixels next to either border grabs the border instead.
struct HeaderClick {
    int pressCol = -1;
    int releaseCol = -1;
    int x = 0;
    int width = 0;
    bool resizableColumns = false;
    int dataRows = 0;
};
bool HeaderClickSorts(const HeaderClick& click);

// Pixels on each side of a column border that belong to the border grab.
constexpr int kColumnBorderGrab = 4;

#endif
