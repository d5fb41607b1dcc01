// Windows-1252, the code page of the table files and of the HTML the program
// writes. Every one of the 256 byte values decodes to one character; the five
// bytes that the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// decode to the C1 control of the same number, so that decoding and encoding
// again gives back the same bytes.
#ifndef PARVOLIN_CP1252_H
#define PARVOLIN_CP1252_H

#include <QByteArray>
#include <QString>

// The character of one byte.
QChar Cp1252ToUnicode(unsigned char byte);
QString DecodeCp1252(const QByteArray& bytes);

// The byte of a character, or -1 when the code page has none for it.
int UnicodeToCp1252(QChar c);

// Encodes the text. Characters without a byte (and characters outside the
// basic plane) are written as '?'; when unencodable is given, each distinct
// such character is appended to it once, in order of first appearance.
QByteArray EncodeCp1252(const QString& text, QString* unencodable = nullptr);
bool CanEncodeCp1252(const QString& text);

#endif
