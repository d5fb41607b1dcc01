// The delimited table files (satellites, cities, and the batch's tables):
// reading them into a sheet and writing records the reader reads back.
// Plain code: no window, so that tests and the batch export can use it
// directly.
//
// A file is Windows-1252 text, one record per line (CR LF or LF), the first
// line being the header. Its delimiter is guessed from its first two lines
// among the comma, semicolon, "#", tab and "|".
#ifndef PARVOLIN_TABLEFILE_H
#define PARVOLIN_TABLEFILE_H

#include "sheet/NumberText.h"
#include "sheet/Sheet.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

// A table file that cannot be opened or read; what() is the UTF-8 message
// ("Cannot open file " and the path).
struct TableFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One line of a table file, split.
struct TableLine {
    // The fields, from column 0; the last one may be the line's tail.
    QStringList fields;
    // Columns the sheet must have after this line: a line that ends in a
    // delimiter widens the sheet by one column past its last field.
    int width = 1;
};

// The delimiter of a file whose first two lines are these (second may be
// empty), or the null character when no candidate occurs: the lines are
// then not split.
QChar FindDelimiter(const QString& first, const QString& second);

// Splits one line at the delimiter (a null delimiter gives one field).
TableLine SplitTableLine(const QString& line, QChar delimiter);

// The lines of a decoded text; a line end after the last line adds no line.
QStringList SplitLines(const QString& text);

class TableFile {
public:
    // Reads and splits a file. Throws TableFileError.
    static TableFile read(const QString& path);
    static TableFile fromBytes(const QByteArray& bytes);
    static TableFile fromText(const QString& text);

    QChar delimiter() const { return m_delimiter; }
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    const TableLine& line(int index) const { return m_lines.at(static_cast<size_t>(index)); }

    // Loads into an existing sheet: line n fills row n field by field, cells
    // beyond a line's fields keep their text, the sheet widens but never
    // narrows, and its row count becomes the number of lines (at least 1:
    // the header row always stays).
    void applyTo(Sheet& sheet) const;

private:
    QChar m_delimiter;
    std::vector<TableLine> m_lines;
};

// Reads the file and loads it into the sheet; on an error the sheet is left
// as it was.
void LoadTableFile(Sheet& sheet, const QString& path);

// Writing, for a spreadsheet and this reader alike: one record per line,
// CR LF, Windows-1252, fields separated by the delimiter that goes with the
// locale's decimal separator.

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
