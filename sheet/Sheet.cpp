#include "sheet/Sheet.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

constexpr qsizetype kMaxHeld = std::numeric_limits<std::uint32_t>::max();
// Below this much waste a sheet is not worth rewriting.
constexpr qsizetype kSmallWaste = 4096;

void requireHeld(qsizetype size)
{
    if (size > kMaxHeld)
        throw std::length_error("the sheet's texts pass 4 G characters");
}

} // namespace

Sheet::Sheet(int colCount, int rowCount)
{
    setColCount(colCount);
    setRowCount(rowCount);
}

void Sheet::swap(Sheet& other) noexcept
{
    std::swap(m_cols, other.m_cols);
    m_rows.swap(other.m_rows);
    m_spans.swap(other.m_spans);
    m_text.swap(other.m_text);
    std::swap(m_liveText, other.m_liveText);
    std::swap(m_liveSpans, other.m_liveSpans);
}

Sheet Sheet::withTitles(const QStringList& titles, int rowCount, int colCount)
{
    Sheet s(std::max<int>(colCount, static_cast<int>(titles.size())), rowCount);
    for (int c = 0; c < titles.size(); ++c)
        s.setCell(c, 0, titles[c]);
    return s;
}

QStringView Sheet::cellView(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return QStringView();
    const Row& line = m_rows[static_cast<size_t>(row)];
    return static_cast<std::uint32_t>(col) < line.count ? view(rowSpans(line)[col]) : QStringView();
}

QString Sheet::cell(int col, int row) const
{
    const QStringView v = cellView(col, row);
    return v.isEmpty() ? QString() : v.toString();
}

Sheet::RowCells Sheet::heldCells(int r) const
{
    const Row& line = m_rows.at(static_cast<size_t>(r));
    return RowCells(m_text.constData(), rowSpans(line), line.count);
}

QStringList Sheet::row(int r) const
{
    const RowCells held = heldCells(r);
    QStringList line;
    line.reserve(m_cols);
    for (QStringView cell : held)
        line.append(cell.toString());
    while (line.size() < m_cols)
        line.append(QString());
    return line;
}

void Sheet::reserveCells(Row& row, std::uint32_t need)
{
    if (need <= row.capacity)
        return;
    // Doubling, so that a row filled left to right moves a logarithmic
    // number of times.
    const std::uint32_t capacity = std::max<std::uint32_t>(need, std::min<qsizetype>(2 * qsizetype(row.capacity), kMaxHeld));
    if (row.capacity > 0 && row.first + row.capacity == m_spans.size()) {
        m_spans.resize(row.first + capacity);  // the last run grows where it is
    } else {
        requireHeld(static_cast<qsizetype>(m_spans.size()) + capacity);
        const std::uint32_t first = static_cast<std::uint32_t>(m_spans.size());
        m_spans.resize(m_spans.size() + capacity);
        std::copy_n(m_spans.begin() + row.first, row.count, m_spans.begin() + first);
        row.first = first;
    }
    requireHeld(static_cast<qsizetype>(m_spans.size()));
    m_liveSpans += capacity - row.capacity;
    row.capacity = capacity;
}

void Sheet::setCell(int col, int row, const QString& text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        throw std::out_of_range("cell (" + std::to_string(col) + ", " + std::to_string(row)
                                + ") outside the sheet");
    Row& line = m_rows[static_cast<size_t>(row)];
    const std::uint32_t c = static_cast<std::uint32_t>(col);
    if (c >= line.count) {
        if (text.isEmpty())
            return;  // it reads as empty already
        reserveCells(line, c + 1);
        std::fill(rowSpans(line) + line.count, rowSpans(line) + c + 1, Span{});
        line.count = c + 1;
    }
    Span& span = rowSpans(line)[c];
    const qsizetype n = text.size();
    if (n <= static_cast<qsizetype>(span.length)) {
        if (n > 0)
            std::memcpy(m_text.data() + span.offset, text.constData(), static_cast<size_t>(n) * sizeof(QChar));
    } else {
        requireHeld(m_text.size() + n);
        span.offset = static_cast<std::uint32_t>(m_text.size());
        m_text.append(text);
    }
    m_liveText += n - static_cast<qsizetype>(span.length);
    span.length = static_cast<std::uint32_t>(n);
    compactIfWasteful();
}

void Sheet::dropCells(const Row& row, std::uint32_t from)
{
    const Span* spans = rowSpans(row);
    for (std::uint32_t c = from; c < row.count; ++c)
        m_liveText -= spans[c].length;
}

void Sheet::setRowCount(int rows)
{
    if (rows < 0)
        rows = 0;
    const size_t n = static_cast<size_t>(rows);
    for (size_t r = n; r < m_rows.size(); ++r) {
        dropCells(m_rows[r], 0);
        m_liveSpans -= m_rows[r].capacity;
    }
    m_rows.resize(n);
    compactIfWasteful();
}

void Sheet::setColCount(int cols)
{
    if (cols < 0)
        cols = 0;
    for (Row& line : m_rows) {
        if (line.count > static_cast<std::uint32_t>(cols)) {
            dropCells(line, static_cast<std::uint32_t>(cols));
            line.count = static_cast<std::uint32_t>(cols);
        }
    }
    m_cols = cols;
    compactIfWasteful();
}

void Sheet::compactIfWasteful()
{
    if (m_text.size() - m_liveText > std::max(m_liveText, kSmallWaste))
        compactText();
    const qsizetype wasteSpans = static_cast<qsizetype>(m_spans.size() - m_liveSpans);
    if (wasteSpans > std::max(static_cast<qsizetype>(m_liveSpans), kSmallWaste))
        compactSpans();
}

void Sheet::compactText()
{
    // Row after row, which also puts a sorted sheet's texts back in order.
    QString text(m_liveText, Qt::Uninitialized);
    QChar* out = text.data();
    std::uint32_t at = 0;
    for (const Row& line : m_rows) {
        Span* spans = rowSpans(line);
        for (std::uint32_t c = 0; c < line.count; ++c) {
            Span& s = spans[c];
            std::memcpy(out + at, m_text.constData() + s.offset, s.length * sizeof(QChar));
            s.offset = at;
            at += s.length;
        }
    }
    m_text = std::move(text);
}

void Sheet::compactSpans()
{
    std::vector<Span> spans;
    spans.reserve(m_liveSpans);
    for (Row& line : m_rows) {
        const std::uint32_t first = static_cast<std::uint32_t>(spans.size());
        spans.insert(spans.end(), rowSpans(line), rowSpans(line) + line.count);
        spans.resize(spans.size() + (line.capacity - line.count));
        line.first = first;
    }
    m_spans = std::move(spans);
}

bool Sheet::operator==(const Sheet& other) const
{
    if (m_cols != other.m_cols || m_rows.size() != other.m_rows.size())
        return false;
    for (int r = 0; r < rowCount(); ++r) {
        const RowCells a = heldCells(r);
        const RowCells b = other.heldCells(r);
        const qsizetype common = std::min(a.size(), b.size());
        for (qsizetype c = 0; c < common; ++c) {
            if (a[c] != b[c])
                return false;
        }
        // The longer row's extra cells must read as the shorter one's: empty.
        const RowCells& longer = a.size() > b.size() ? a : b;
        for (qsizetype c = common; c < longer.size(); ++c) {
            if (!longer[c].isEmpty())
                return false;
        }
    }
    return true;
}

void Sheet::reorderDataRows(const std::vector<int>& newOrder)
{
    const int n = rowCount();
    if (static_cast<int>(newOrder.size()) != n - 1 && !(n == 0 && newOrder.empty()))
        throw std::invalid_argument("row order does not match the sheet");
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int r : newOrder) {
        if (r < 1 || r >= n || seen[static_cast<size_t>(r)])
            throw std::invalid_argument("row order is not a permutation of the data rows");
        seen[static_cast<size_t>(r)] = true;
    }
    std::vector<Row> rows;
    rows.reserve(m_rows.size());
    if (n > 0)
        rows.push_back(m_rows[0]);
    for (int r : newOrder)
        rows.push_back(m_rows[static_cast<size_t>(r)]);
    m_rows = std::move(rows);
}

SheetBuilder::SheetBuilder(QString text)
{
    requireHeld(text.size());
    m_sheet.m_text = std::move(text);
    m_text = m_sheet.m_text.data();
}

void SheetBuilder::reserve(qsizetype rows, qsizetype cells)
{
    m_rows.resize(std::max(m_rows.size(), static_cast<size_t>(rows)));
    m_spans.resize(std::max(m_spans.size(), static_cast<size_t>(cells)));
}

void SheetBuilder::restartRow()
{
    const size_t first = m_rows[m_rowCount - 1].first;
    for (size_t k = first; k < m_cellCount; ++k)
        m_live -= m_spans[k].length;
    m_cellCount = first;
}

Sheet SheetBuilder::finish(int colCount)
{
    requireHeld(static_cast<qsizetype>(m_cellCount));
    m_rows.resize(m_rowCount);
    m_spans.resize(m_cellCount);
    int widest = 0;
    for (size_t r = 0; r < m_rowCount; ++r) {
        Sheet::Row& row = m_rows[r];
        const size_t end = r + 1 < m_rowCount ? m_rows[r + 1].first : m_cellCount;
        row.count = row.capacity = static_cast<std::uint32_t>(end - row.first);
        widest = std::max(widest, static_cast<int>(row.count));
    }
    // Growing by doubling may have left up to half of them unused.
    if (m_spans.capacity() > m_spans.size() + m_spans.size() / 4)
        m_spans.shrink_to_fit();
    if (m_rows.capacity() > m_rows.size() + m_rows.size() / 4)
        m_rows.shrink_to_fit();
    m_sheet.m_rows = std::move(m_rows);
    m_sheet.m_spans = std::move(m_spans);
    m_sheet.m_cols = std::max(colCount, widest);
    m_sheet.m_liveText = m_live;
    m_sheet.m_liveSpans = m_sheet.m_spans.size();
    m_sheet.compactIfWasteful();
    m_text = nullptr;
    m_rowCount = m_cellCount = 0;
    m_live = 0;
    return std::move(m_sheet);
}
