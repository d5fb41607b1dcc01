// The contents of one sheet (the satellite sheet or the city sheet): a table
// of text cells addressed by (column, row) from 0, row 0 being the header
// row. Numbers live in it as text. A plain value class, so that reading table
// files, the calculation, sorting, printing and the exports can all work on
// it without a window; the table view shows one.
//
// The cells' texts lie side by side in one UTF-16 text, each held cell being
// a stretch of it, and each row a run of those stretches: a loaded table
// costs its text in UTF-16 and eight bytes a cell (about 3.4 times the
// city table's file), not a string per cell, and moving rows moves three
// numbers a row.
#ifndef PARVOLIN_SHEET_H
#define PARVOLIN_SHEET_H

#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

class Sheet {
    // Where a held cell's text lies in m_text.
    struct Span {
        Span() = default;
        Span(std::uint32_t o, std::uint32_t l) : offset(o), length(l) {}
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    // A row's cells are m_spans[first, first + count); up to capacity are
    // its own, so that a row filled left to right grows in place.
    struct Row {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint32_t capacity = 0;
    };

public:
    Sheet() = default;
    Sheet(int colCount, int rowCount);
    Sheet(const Sheet&) = default;
    Sheet& operator=(const Sheet&) = default;
    // A sheet moved from is left empty, its counts with it.
    Sheet(Sheet&& other) noexcept { swap(other); }
    Sheet& operator=(Sheet&& other) noexcept
    {
        Sheet(std::move(other)).swap(*this);
        return *this;
    }
    void swap(Sheet& other) noexcept;
    // A sheet whose header row holds the given titles, with rowCount rows in
    // all (header included) and at least titles.size() columns.
    static Sheet withTitles(const QStringList& titles, int rowCount, int colCount = 0);

    int colCount() const { return m_cols; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // Text of a cell; a cell outside the sheet reads as the empty text.
    QString cell(int col, int row) const;
    // The same without a copy, valid until the sheet next changes: for loops
    // over many cells.
    QStringView cellView(int col, int row) const;
    // Writes a cell. Writing outside the sheet is a programming error and
    // throws std::out_of_range: the sheet grows only through the setters below.
    // A sheet whose texts would pass 4 G characters throws std::length_error.
    void setCell(int col, int row, const QString& text);

    // Changes the number of rows; new rows are empty, dropped rows are lost.
    void setRowCount(int rows);
    // Widens (or narrows) the sheet to this many columns; narrowing drops
    // the cells beyond.
    void setColCount(int cols);

    // The whole row, exactly colCount() cells long (a copy).
    QStringList row(int r) const;

    // The cells one row holds, as views valid until the sheet next changes.
    class RowCells {
    public:
        class const_iterator {
        public:
            const_iterator(const QChar* text, const Span* span) : m_text(text), m_span(span) {}
            QStringView operator*() const { return QStringView(m_text + m_span->offset, m_span->length); }
            const_iterator& operator++()
            {
                ++m_span;
                return *this;
            }
            bool operator==(const const_iterator& o) const { return m_span == o.m_span; }
            bool operator!=(const const_iterator& o) const { return m_span != o.m_span; }

        private:
            const QChar* m_text;
            const Span* m_span;
        };

        qsizetype size() const { return m_count; }
        QStringView operator[](qsizetype i) const
        {
            return QStringView(m_text + m_spans[i].offset, m_spans[i].length);
        }
        const_iterator begin() const { return {m_text, m_spans}; }
        const_iterator end() const { return {m_text, m_spans + m_count}; }

    private:
        friend class Sheet;
        RowCells(const QChar* text, const Span* spans, qsizetype count) : m_text(text), m_spans(spans), m_count(count) {}
        const QChar* m_text;
        const Span* m_spans;
        qsizetype m_count;
    };

    // The cells the row holds, from column 0: at most colCount(), and fewer
    // when its last cells were never written (they read as empty). Rows
    // hold only their own cells, so that one very wide line of a file does
    // not widen every row in memory; loops over every cell read these.
    // Throws std::out_of_range for a row outside the sheet.
    RowCells heldCells(int r) const;

    // Puts the data rows (1 .. rowCount()-1) in a new order: newOrder[k] is
    // the old row number of the row that becomes row k + 1. Must be a
    // permutation of 1 .. rowCount()-1.
    void reorderDataRows(const std::vector<int>& newOrder);

    // Same size and the same text in every cell, however the rows are held.
    bool operator==(const Sheet& other) const;
    bool operator!=(const Sheet& other) const { return !(*this == other); }

private:
    friend class SheetBuilder;

    Span* rowSpans(const Row& row) { return m_spans.data() + row.first; }
    const Span* rowSpans(const Row& row) const { return m_spans.data() + row.first; }
    QStringView view(const Span& s) const { return QStringView(m_text.constData() + s.offset, s.length); }
    // Room for need cells in the row, moving its cells to the end if they
    // do not fit where they are.
    void reserveCells(Row& row, std::uint32_t need);
    void dropCells(const Row& row, std::uint32_t from);
    // Rewrites the texts and the spans without what no cell holds any more,
    // once that is more than what they hold, so that rewriting cells costs
    // amortised constant time and the sheet stays a multiple of its text.
    void compactIfWasteful();
    void compactText();
    void compactSpans();

    int m_cols = 0;
    std::vector<Row> m_rows;
    std::vector<Span> m_spans;
    QString m_text;
    qsizetype m_liveText = 0;    // characters that held cells hold
    std::size_t m_liveSpans = 0; // spans that rows own (their capacities)
};

// Makes a sheet out of one text without copying its cells: a reader
// rewrites the text in place where it must (text()), then names each row's
// cells as stretches of it, row after row.
class SheetBuilder {
public:
    // Throws std::length_error for a text beyond 4 G characters.
    explicit SheetBuilder(QString text);
    QChar* text() { return m_text; }
    void reserve(qsizetype rows, qsizetype cells);
    void beginRow()
    {
        if (m_rowCount == m_rows.size())
            grow(m_rows);
        m_rows[m_rowCount++] = Sheet::Row{static_cast<std::uint32_t>(m_cellCount), 0, 0};
    }
    // Drops the cells given to the current row so far.
    void restartRow();
    // Drops the current row, its cells with it.
    void dropRow()
    {
        restartRow();
        --m_rowCount;
    }
    // The next cell of the current row: text()[from, from + length).
    void addCell(qsizetype from, qsizetype length)
    {
        if (m_cellCount == m_spans.size())
            grow(m_spans);
        m_spans[m_cellCount++] = Sheet::Span(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(length));
        m_live += length;
    }
    // The sheet, colCount columns wide (at least its widest row).
    Sheet finish(int colCount);

private:
    // Appending without a check of its own at each cell; the rows and
    // cells in use are counted here.
    template <typename T>
    static void grow(std::vector<T>& v)
    {
        v.resize(std::max<size_t>(16, 2 * v.size()));
    }
    Sheet m_sheet;
    QChar* m_text = nullptr;
    std::vector<Sheet::Row> m_rows;
    std::vector<Sheet::Span> m_spans;
    size_t m_rowCount = 0;
    size_t m_cellCount = 0;
    qsizetype m_live = 0;
};

#endif
