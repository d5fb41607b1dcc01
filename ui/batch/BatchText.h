// Text of the index page, as 8-bit Windows-1252 bytes like the program's
// other files.
#ifndef PARVOLIN_BATCHTEXT_H
#define PARVOLIN_BATCHTEXT_H

#include <QByteArray>
#include <QString>

// Windows-1252 bytes with &, <, > and " written as entities and every
// character that code page lacks as a numeric character reference, so that
// no name is lost or breaks the markup.
QByteArray HtmlTextBytes(const QString& text);

#endif
