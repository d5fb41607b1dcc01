// Writing table files that the program's own reader and a spreadsheet both
// read back: one record per line, CR LF, Windows-1252, fields separated by
// the delimiter that goes with the locale's decimal separator.
#ifndef PARVOLIN_BATCHTABLEFILE_H
#define PARVOLIN_BATCHTABLEFILE_H

#include "NumberText.h"

#include <QByteArray>
#include <QChar>
#include <QStringList>

// ";" where the decimal separator is the comma (a number such as "-45,50"
// must not be split), "," otherwise: the notation of the program's own
// decimal-comma and decimal-point table files.
QChar TableDelimiter(const NumberLocale& locale);

// Appends one record. A field holding the delimiter or a double quote is
// put in double quotes with its quotes doubled, which the reader undoes; a
// line break inside a field becomes a blank, as the reader knows no
// multi-line fields. Characters outside Windows-1252 become "?".
void AppendTableLine(QByteArray& out, const QStringList& fields, QChar delimiter);

#endif
