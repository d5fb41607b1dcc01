// Finding a row of a sheet by the first letters of a cell, as typed into the
// city sheet to reach one city among thousands.
#ifndef PARVOLIN_TYPEAHEAD_H
#define PARVOLIN_TYPEAHEAD_H

#include "sheet/Sheet.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The first data row from fromRow on (never the header row) whose cell in
// column starts with prefix, or -1 when there is none or the prefix is empty.
// Case does not matter (Qt's case-blind comparison: Unicode simple case
// folding, character by character); accents do, so "sao" does not find
// "São Paulo" and "são" does. Both texts are compared in composed form, so a
// prefix typed with combining accents finds the name.
int FindRowByPrefix(const Sheet& sheet, int column, const QString& prefix, int fromRow = 1);

// The same over a list of texts (a list widget's rows): the index of the
// first text from fromIndex on that starts with prefix, or -1.
int FindTextByPrefix(const QStringList& texts, const QString& prefix, int fromIndex = 0);

// The letters typed so far: a key typed within the interval after the
// previous one adds to them; the first key, a key after a longer pause and
// an empty text start them anew.
class TypedPrefix {
public:
    // Adds the text of one key, typed at nowMs on a steady clock. True when
    // it started a new prefix.
    bool type(const QString& text, qint64 nowMs, int intervalMs);
    const QString& text() const { return m_text; }
    // Whether a key typed at nowMs would add to the letters typed so far.
    bool continues(qint64 nowMs, int intervalMs) const { return m_typed && nowMs - m_lastMs <= intervalMs; }

private:
    QString m_text;
    qint64 m_lastMs = 0;
    bool m_typed = false;
};

#endif
