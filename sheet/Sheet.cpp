#include "sheet/Sheet.h"

#include <algorithm>
#include <stdexcept>
#include <string>

Sheet::Sheet(int colCount, int rowCount)
{
    setColCount(colCount);
    setRowCount(rowCount);
}

Sheet Sheet::withTitles(const QStringList& titles, int rowCount, int colCount)
{
    Sheet s(std::max<int>(colCount, static_cast<int>(titles.size())), rowCount);
    for (int c = 0; c < titles.size(); ++c)
        s.setCell(c, 0, titles[c]);
    return s;
}

QString Sheet::cell(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return QString();
    const QStringList& line = m_rows[static_cast<size_t>(row)];
    return col < line.size() ? line[col] : QString();
}

QStringList Sheet::row(int r) const
{
    QStringList line = m_rows.at(static_cast<size_t>(r));
    line.reserve(m_cols);
    while (line.size() < m_cols)
        line.append(QString());
    return line;
}

void Sheet::setCell(int col, int row, const QString& text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        throw std::out_of_range("cell (" + std::to_string(col) + ", " + std::to_string(row)
                                + ") outside the sheet");
    QStringList& line = m_rows[static_cast<size_t>(row)];
    if (col >= line.size()) {
        if (text.isEmpty())
            return;  // it reads as empty already
        // No exact reserve: a row filled left to right grows by doubling.
        while (line.size() < col)
            line.append(QString());
        line.append(text);
        return;
    }
    line[col] = text;
}

void Sheet::setRowCount(int rows)
{
    if (rows < 0)
        rows = 0;
    m_rows.resize(static_cast<size_t>(rows));
}

void Sheet::setColCount(int cols)
{
    if (cols < 0)
        cols = 0;
    for (QStringList& line : m_rows) {
        if (line.size() > cols)
            line.erase(line.begin() + cols, line.end());
    }
    m_cols = cols;
}

bool Sheet::operator==(const Sheet& other) const
{
    if (m_cols != other.m_cols || m_rows.size() != other.m_rows.size())
        return false;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const QStringList& a = m_rows[r];
        const QStringList& b = other.m_rows[r];
        const qsizetype common = std::min(a.size(), b.size());
        for (qsizetype c = 0; c < common; ++c) {
            if (a[c] != b[c])
                return false;
        }
        // The longer row's extra cells must read as the shorter one's: empty.
        const QStringList& longer = a.size() > b.size() ? a : b;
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
    std::vector<QStringList> rows;
    rows.reserve(m_rows.size());
    if (n > 0)
        rows.push_back(std::move(m_rows[0]));
    for (int r : newOrder)
        rows.push_back(std::move(m_rows[static_cast<size_t>(r)]));
    m_rows = std::move(rows);
}
