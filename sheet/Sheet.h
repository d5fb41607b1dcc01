// The contents of one sheet (the satellite sheet or the city sheet): a table
// of text cells addressed by (column, row) from 0, row 0 being the header
// row. Numbers live in it as text. A plain value class, so that reading table
// files, the calculation, sorting, printing and the exports can all work on
// it without a window; the table view shows one.
#ifndef PARVOLIN_SHEET_H
#define PARVOLIN_SHEET_H

#include <QString>
#include <QStringList>

#include <vector>

class Sheet {
public:
    Sheet() = default;
    Sheet(int colCount, int rowCount);
    // A sheet whose header row holds the given titles, with rowCount rows in
    // all (header included) and at least titles.size() columns.
    static Sheet withTitles(const QStringList& titles, int rowCount, int colCount = 0);

    int colCount() const { return m_cols; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // Text of a cell; a cell outside the sheet reads as the empty text.
    QString cell(int col, int row) const;
    // Writes a cell. Writing outside the sheet is a programming error and
    // throws std::out_of_range: the sheet grows only through the setters below.
    void setCell(int col, int row, const QString& text);

    // Changes the number of rows; new rows are empty, dropped rows are lost.
    void setRowCount(int rows);
    // Widens (or narrows) the sheet to this many columns; narrowing drops
    // the cells beyond.
    void setColCount(int cols);

    // The whole row, exactly colCount() cells long (a copy).
    QStringList row(int r) const;
    // The cells the row holds, from column 0: at most colCount(), and fewer
    // when its last cells were never written (they read as empty). Rows
    // hold only their own cells, so that one very wide line of a file does
    // not widen every row in memory; loops over every cell read these.
    const QStringList& heldCells(int r) const { return m_rows.at(static_cast<size_t>(r)); }

    // Puts the data rows (1 .. rowCount()-1) in a new order: newOrder[k] is
    // the old row number of the row that becomes row k + 1. Must be a
    // permutation of 1 .. rowCount()-1.
    void reorderDataRows(const std::vector<int>& newOrder);

    // Same size and the same text in every cell, however the rows are held.
    bool operator==(const Sheet& other) const;
    bool operator!=(const Sheet& other) const { return !(*this == other); }

private:
    int m_cols = 0;
    std::vector<QStringList> m_rows;
};

#endif
