// Text as HTML in Windows-1252 bytes, like the program's other files: the
// one encoder of the sheet's page and the index page.
#ifndef PARVOLIN_FORMATS_HTMLTEXT_H
#define PARVOLIN_FORMATS_HTMLTEXT_H

#include <QByteArray>
#include <QString>

// Appends one character (a code point) as HTML text in Windows-1252: "&",
// "<" and ">" as entities, a character the code page lacks as a numeric
// character reference, every other one as its byte.
void AppendHtmlCharacter(QByteArray& out, char32_t u);

// Windows-1252 bytes with &, <, > and " written as entities and every
// character that code page lacks as a numeric character reference, so that
// no name is lost or breaks the markup.
QByteArray HtmlTextBytes(const QString& text);

#endif
