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
    return m_rows[static_cast<size_t>(row)][col];
}

void Sheet::setCell(int col, int row, const QString& text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        throw std::out_of_range("cell (" + std::to_string(col) + ", " + std::to_string(row)
                                + ") outside the sheet");
    m_rows[static_cast<size_t>(row)][col] = text;
}

void Sheet::setRowCount(int rows)
{
    if (rows < 0)
        rows = 0;
    const size_t old = m_rows.size();
    m_rows.resize(static_cast<size_t>(rows));
    for (size_t r = old; r < m_rows.size(); ++r) {
        QStringList& line = m_rows[r];
        line.reserve(m_cols);
        for (int c = 0; c < m_cols; ++c)
            line.append(QString());
    }
}

void Sheet::setColCount(int cols)
{
    if (cols < 0)
        cols = 0;
    for (QStringList& line : m_rows) {
        while (line.size() < cols)
            line.append(QString());
        while (line.size() > cols)
            line.removeLast();
    }
    m_cols = cols;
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
