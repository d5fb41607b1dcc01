/*
 * Joins keys typed in quick succession into a prefix and finds the first row at or after a given
 * one whose cell begins with a prefix, ignoring case.
 */
#include "TypeAhead.h"

#include <algorithm>

namespace {

QString comparable(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C).toCaseFolded();
}

} // namespace

int FindRowByPrefix(const Sheet& sheet, int column, const QString& prefix, int fromRow)
{
    if (prefix.isEmpty() || column < 0 || column >= sheet.colCount())
        return -1;
    const QString wanted = comparable(prefix);
    for (int r = std::max(fromRow, 1); r < sheet.rowCount(); ++r) {
        if (comparable(sheet.row(r).at(column)).startsWith(wanted))
            return r;
    }
    return -1;
}

bool TypedPrefix::type(const QString& text, qint64 nowMs, int intervalMs)
{
    // A gap of exactly intervalMs still extends the prefix. An empty text clears m_typed, so the
    // next key starts afresh.
    const bool fresh = text.isEmpty() || !m_typed || nowMs - m_lastMs > intervalMs;
    m_text = fresh ? text : m_text + text;
    m_typed = !text.isEmpty();
    m_lastMs = nowMs;
    return fresh;
}
