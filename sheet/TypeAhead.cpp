#include "sheet/TypeAhead.h"

#include <QStringView>

#include <algorithm>

namespace {

// Case-blind comparison folds each character as it goes, so that a search
// through thousands of names allocates nothing. The table files give
// composed names; only a name with a combining mark is composed first.
bool startsWithFolded(QStringView name, const QString& composedPrefix)
{
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.isMark(); }))
        return name.toString().normalized(QString::NormalizationForm_C).startsWith(composedPrefix, Qt::CaseInsensitive);
    return name.startsWith(composedPrefix, Qt::CaseInsensitive);
}

} // namespace

int FindRowByPrefix(const Sheet& sheet, int column, const QString& prefix, int fromRow)
{
    if (prefix.isEmpty() || column < 0 || column >= sheet.colCount())
        return -1;
    const QString wanted = prefix.normalized(QString::NormalizationForm_C);
    for (int r = std::max(fromRow, 1); r < sheet.rowCount(); ++r) {
        if (startsWithFolded(sheet.cellView(column, r), wanted))
            return r;
    }
    return -1;
}

int FindTextByPrefix(const QStringList& texts, const QString& prefix, int fromIndex)
{
    if (prefix.isEmpty())
        return -1;
    const QString wanted = prefix.normalized(QString::NormalizationForm_C);
    for (int i = std::max(fromIndex, 0); i < texts.size(); ++i) {
        if (startsWithFolded(texts[i], wanted))
            return i;
    }
    return -1;
}

bool TypedPrefix::type(const QString& text, qint64 nowMs, int intervalMs)
{
    const bool fresh = text.isEmpty() || !continues(nowMs, intervalMs);
    m_text = fresh ? text : m_text + text;
    m_typed = !text.isEmpty();
    m_lastMs = nowMs;
    return fresh;
}
