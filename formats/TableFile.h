// The delimited table files (satellites, cities, and the batch's tables):
// reading them into a sheet and writing records the reader reads back.
// Plain code: no window, so that tests and the batch export can use it
// directly.
//
// A file is text, one record per line (CR LF, LF or a lone CR each end
// one), the first line being the header. A line holding a cell longer than
// kMaxCellLength is left out, and said so (refused()); a header holding
// one makes the file unreadable. It is read as UTF-8 when its bytes are well-formed UTF-8 and
// hold a character beyond ASCII (a leading byte-order mark is then dropped),
// and as Windows-1252 otherwise: a Windows-1252 file with accents is almost
// never well-formed UTF-8, and an ASCII file reads the same either way. The
// program itself writes Windows-1252. The delimiter is guessed from the
// first two lines among the comma, semicolon, "#", tab and "|", not counting
// those inside quoted fields.
//
// A field that opens with a double quote runs to the next quote that is not
// doubled, and what follows that quote up to the delimiter is dropped. A
// quoted field whose closing quote is missing runs to the end of the line:
// it is the line's last field, delimiters included, its doubled quotes
// undone.
#ifndef PARVOLIN_TABLEFILE_H
#define PARVOLIN_TABLEFILE_H

#include "sheet/NumberText.h"
#include "sheet/Sheet.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <stdexcept>
#include <vector>

// A table file that cannot be opened or read; what() is the UTF-8 message
// ("Cannot open file " and the path).
struct TableFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The longest cell a table file may hold, in characters. The longest real
// ones are a few dozen (a city's name, "Vila Bela da Santíssima Trindade",
// is 32); a thousand leaves room for any name and note while a line of a
// 10 MB name, copied into every page, label and sort key, never is.
inline constexpr qsizetype kMaxCellLength = 1000;

// A line the reader left out of the sheet, and why, in Portuguese.
struct RefusedLine {
    int line = 0;  // in the file, the header being line 1
    QString reason;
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
// then not split. A candidate inside a field quoted as it would be split at
// that candidate is not counted.
QChar FindDelimiter(QStringView first, QStringView second);

// Splits one line at the delimiter (a null delimiter gives one field), in
// time linear in its length.
TableLine SplitTableLine(QStringView line, QChar delimiter);

// The lines of a decoded text; a line end after the last line adds no line.
QStringList SplitLines(const QString& text);

class TableFile {
public:
    // Reads and splits a file. Throws TableFileError.
    static TableFile read(const QString& path);
    // Decodes the whole file (UTF-8 or Windows-1252, see above) into the
    // text its cells are cut from, so that no field is copied.
    static TableFile fromBytes(const QByteArray& bytes);
    static TableFile fromText(const QString& text);

    QChar delimiter() const { return m_delimiter; }
    int lineCount() const { return m_lines.rowCount(); }
    // One line, split (a copy); the lines left out are not counted.
    TableLine line(int index) const;
    // The lines left out, in the file's order.
    const std::vector<RefusedLine>& refused() const { return m_refused; }

    // Loads into an existing sheet: line n fills row n field by field, cells
    // beyond a line's fields keep their text, the sheet widens but never
    // narrows, and its row count becomes the number of lines (at least 1:
    // the header row always stays). Called on a temporary (as LoadTableFile
    // does), the lines become the sheet's rows without a copy.
    void applyTo(Sheet& sheet) const&;
    void applyTo(Sheet& sheet) &&;

private:
    // Decodes size units of source into text (one character a unit) and
    // cuts the lines' fields out of it where they lie; a null source means
    // that text holds the decoded characters already. With markEachLine a
    // byte-order mark that starts a line is no text of it, as where each
    // line is decoded as UTF-8 on its own.
    template <typename Unit, typename Decode>
    static TableFile split(const Unit* source, qsizetype size, QString text, Decode decode, bool markEachLine);
    static void load(Sheet& sheet, Sheet lines, int width);

    QChar m_delimiter;
    // Line n as row n, holding exactly its fields.
    Sheet m_lines;
    // Whether line n asks for one column past its fields (see TableLine).
    std::vector<bool> m_openEnd;
    // The columns the widest line asks for.
    int m_width = 0;
    std::vector<RefusedLine> m_refused;
};

// Reads the file and loads it into the sheet, giving back the lines left
// out; on an error the sheet is left as it was.
std::vector<RefusedLine> LoadTableFile(Sheet& sheet, const QString& path);

// The message for the lines of a file left out ("2 linhas do arquivo ...
// foram ignoradas:" and a line each); empty when there are none.
QString RefusedLinesMessage(const QString& path, const std::vector<RefusedLine>& refused);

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
// The same from count fields held apart, without a list made for them.
void AppendTableLine(QByteArray& out, const QStringView* fields, qsizetype count, QChar delimiter);

// One field's bytes as AppendTableLine writes them, quoted where it must
// be, without a delimiter: for a writer that puts the same field into many
// records, or builds a record from parts.
QByteArray TableFieldBytes(QStringView text, QChar delimiter);

// How many cells of a sheet's row are written out, to a table file or a
// page: the table's columns, which are the header row's and at least the
// satellite sheet's own (SatelliteColumn::Count), and for a row reaching
// further, its cells up to its last one that is not empty; never more than
// the sheet has. One wide line of a file read in then widens only its own
// line of what is written, however wide it made the sheet.
int WrittenColumns(const Sheet& sheet, int row);

// Every row of the sheet, header first, as records of WrittenColumns cells.
void AppendSheetLines(QByteArray& out, const Sheet& sheet, QChar delimiter);

#endif
