#include "formats/TableFile.h"

#include "formats/Cp1252.h"

#include <QFile>

#include <algorithm>

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kCandidates[] = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('#'),
                             QLatin1Char('\t'), QLatin1Char('|')};
constexpr int kCandidateCount = sizeof(kCandidates) / sizeof(kCandidates[0]);

// Runs of the character: an odd run counts once, an even run not at all,
// except that a run ending the line always counts once. A doubled delimiter
// is then taken for an escaped one, not for a separator.
int countSingles(const QString& s, QChar c)
{
    int count = 0;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        if (s[i] != c) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && s[j] == c)
            ++j;
        if (j == n || (j - i) % 2 == 1)
            ++count;
        i = j;
    }
    return count;
}

int countAll(const QString& s, QChar c)
{
    return static_cast<int>(s.count(c));
}

// The quote at or after from that closes a quoted field, a doubled quote
// being one quote of its text; -1 when there is none.
qsizetype closingQuote(QStringView s, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] != kQuote)
            continue;
        if (i + 1 < s.size() && s[i + 1] == kQuote) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

// The line as the splitter at c sees its separators: every quoted field
// stands as one quote, so that a c inside it is not counted and the runs
// of c on either side of it stay apart.
QString outsideQuotes(QStringView line, QChar c)
{
    QString out;
    out.reserve(line.size());
    qsizetype kept = 0;  // line[kept, i) is yet to be copied
    bool fieldStart = true;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (fieldStart && line[i] == kQuote) {
            out.append(line.sliced(kept, i - kept)).append(kQuote);
            const qsizetype close = closingQuote(line, i + 1);
            if (close < 0)
                return out;  // it runs to the end of the line
            i = close;
            kept = close + 1;
            fieldStart = false;
            continue;
        }
        fieldStart = line[i] == c;
    }
    return out.append(line.sliced(kept));
}

QString undoubleQuotes(QStringView field)
{
    QString out = field.toString();
    if (field.contains(kQuote))
        out.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return out;
}

// The lines of a text, without their line ends; a line end after the last
// line adds no line. '\n' and '\r' are the same bytes in Windows-1252 and
// UTF-8 (and never part of a longer UTF-8 character), so bytes split before
// decoding as the decoded text would.
template <typename View>
class Lines {
public:
    explicit Lines(View text) : m_text(text) {}

    bool next(View& line)
    {
        if (m_from >= m_text.size())
            return false;
        qsizetype end = m_text.indexOf('\n', m_from);
        if (end < 0)
            end = m_text.size();
        line = m_text.sliced(m_from, end - m_from);
        if (line.endsWith('\r'))
            line.chop(1);
        m_from = end + 1;
        return true;
    }

private:
    View m_text;
    qsizetype m_from = 0;
};

const char kUtf8Bom[] = "\xEF\xBB\xBF";

// Whether the bytes are well-formed UTF-8 (no overlong form, no surrogate,
// nothing beyond U+10FFFF) and hold at least one character beyond ASCII.
bool isUtf8BeyondAscii(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    bool beyondAscii = false;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        // The length of the character and the range of its second byte.
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;  // shorter forms are overlong
            if (b == 0xED)
                high = 0x9F;  // beyond are the surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            if (b == 0xF4)
                high = 0x8F;  // beyond is past U+10FFFF
        } else {
            return false;
        }
        if (n - i < length || p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    return beyondAscii;
}

} // namespace

QChar FindDelimiter(QStringView first, QStringView second)
{
    QString lines[kCandidateCount][2];
    for (int k = 0; k < kCandidateCount; ++k) {
        lines[k][0] = outsideQuotes(first, kCandidates[k]);
        lines[k][1] = outsideQuotes(second, kCandidates[k]);
    }
    for (auto count : {countSingles, countAll}) {
        QChar chosen;
        int best = 0;
        for (int k = 0; k < kCandidateCount; ++k) {
            const QChar c = kCandidates[k];
            const int a = count(lines[k][0], c);
            if (a == count(lines[k][1], c) && a > best) {
                chosen = c;
                best = a;
            }
        }
        if (!chosen.isNull())
            return chosen;
    }
    QChar chosen;
    int best = 0;
    for (int k = 0; k < kCandidateCount; ++k) {
        const QChar c = kCandidates[k];
        const int a = countAll(lines[k][0], c);
        const int b = countAll(lines[k][1], c);
        if (a > best || b > best) {
            chosen = c;
            best = std::max(a, b);
        }
    }
    return chosen;
}

TableLine SplitTableLine(QStringView line, QChar delimiter)
{
    TableLine out;
    const qsizetype n = line.size();
    // The rest of the line from pos holds a delimiter while pos <= last.
    const qsizetype last = delimiter.isNull() ? -1 : line.lastIndexOf(delimiter);
    qsizetype pos = 0;
    bool unterminated = false;
    while (pos <= last) {
        if (line[pos] == kQuote) {
            const qsizetype close = closingQuote(line, pos + 1);
            if (close < 0) {
                // The rest of the line is this field's; it widens nothing.
                out.fields.append(undoubleQuotes(line.sliced(pos + 1)));
                unterminated = true;
                pos = n;
                break;
            }
            out.fields.append(undoubleQuotes(line.sliced(pos + 1, close - pos - 1)));
            const qsizetype next = line.indexOf(delimiter, close + 1);
            pos = next < 0 ? n : next + 1;
        } else {
            const qsizetype next = line.indexOf(delimiter, pos);
            out.fields.append(undoubleQuotes(line.sliced(pos, next - pos)));
            pos = next + 1;
        }
    }
    out.width = static_cast<int>(out.fields.size()) + (unterminated ? 0 : 1);
    if (pos < n) {
        // The last field, holding no delimiter: one leading and one trailing
        // quote go.
        QStringView rest = line.sliced(pos);
        if (rest.startsWith(kQuote))
            rest = rest.sliced(1);
        if (rest.endsWith(kQuote))
            rest.chop(1);
        out.fields.append(undoubleQuotes(rest));
    }
    // Appending leaves room for up to twice the fields, and a file's lines
    // are all kept until they are in the sheet.
    out.fields.squeeze();
    return out;
}

QStringList SplitLines(const QString& text)
{
    QStringList out;
    Lines<QStringView> lines(text);
    for (QStringView l; lines.next(l);)
        out.append(l.toString());
    return out;
}

TableFile TableFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TableFileError(("Cannot open file " + path).toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TableFileError(file.errorString().toStdString());
    return fromBytes(bytes);
}

template <typename View, typename Decode>
TableFile TableFile::fromLines(View text, Decode decode)
{
    TableFile table;
    View first;
    View second;
    Lines<View> head(text);
    if (head.next(first))
        head.next(second);
    table.m_delimiter = FindDelimiter(decode(first), decode(second));
    table.m_lines.reserve(static_cast<size_t>(text.count('\n')) + 1);
    Lines<View> lines(text);
    for (View l; lines.next(l);)
        table.m_lines.push_back(SplitTableLine(decode(l), table.m_delimiter));
    return table;
}

TableFile TableFile::fromBytes(const QByteArray& bytes)
{
    if (isUtf8BeyondAscii(bytes)) {
        QByteArrayView text = bytes;
        if (text.startsWith(kUtf8Bom))
            text = text.sliced(sizeof(kUtf8Bom) - 1);
        return fromLines(text, [](QByteArrayView l) { return QString::fromUtf8(l); });
    }
    return fromLines(QByteArrayView(bytes), [](QByteArrayView l) {
        return DecodeCp1252(QByteArray::fromRawData(l.data(), l.size()));
    });
}

TableFile TableFile::fromText(const QString& text)
{
    return fromLines(QStringView(text), [](QStringView l) { return l; });
}

int TableFile::prepare(Sheet& sheet) const
{
    int width = sheet.colCount();
    for (const TableLine& l : m_lines)
        width = std::max(width, l.width);
    if (width > sheet.colCount())
        sheet.setColCount(width);
    const int rows = std::max(lineCount(), 1);
    if (rows > sheet.rowCount())
        sheet.setRowCount(rows);
    return rows;
}

void TableFile::fillRow(Sheet& sheet, int row, const QStringList& fields)
{
    // From the last field back: a row the sheet has yet to lengthen is
    // lengthened once, not a cell at a time (quadratic in a wide line).
    for (int c = static_cast<int>(fields.size()) - 1; c >= 0; --c)
        sheet.setCell(c, row, fields[c]);
}

void TableFile::applyTo(Sheet& sheet) const&
{
    const int rows = prepare(sheet);
    for (int r = 0; r < lineCount(); ++r)
        fillRow(sheet, r, m_lines[static_cast<size_t>(r)].fields);
    sheet.setRowCount(rows);
}

void TableFile::applyTo(Sheet& sheet) &&
{
    const int rows = prepare(sheet);
    for (int r = 0; r < lineCount(); ++r) {
        QStringList& fields = m_lines[static_cast<size_t>(r)].fields;
        fillRow(sheet, r, fields);
        fields = QStringList();  // the sheet shares the texts; the list goes
    }
    sheet.setRowCount(rows);
}

void LoadTableFile(Sheet& sheet, const QString& path)
{
    TableFile::read(path).applyTo(sheet);
}

QChar TableDelimiter(const NumberLocale& locale)
{
    return locale.decimal == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

namespace {

// One field of a record, the delimiter before it unless it is the first.
void appendTableField(QByteArray& out, QStringView text, QChar delimiter)
{
    const QChar quote = QLatin1Char('"');
    // Most fields need no quoting and no blank for a line break: one scan
    // encodes them straight into a small buffer. A surrogate goes the long
    // way, where a pair becomes a single "?".
    char plain[128];
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    bool fast = n <= static_cast<qsizetype>(sizeof plain);
    for (qsizetype i = 0; fast && i < n; ++i) {
        const char16_t u = p[i];
        if (u == u'\r' || u == u'\n' || u == u'"' || u == delimiter.unicode() || QChar::isSurrogate(u)) {
            fast = false;
            break;
        }
        const int b = u < 0x80 ? u : UnicodeToCp1252(QChar(u));
        plain[i] = static_cast<char>(b >= 0 ? b : '?');
    }
    if (fast) {
        out.append(QByteArrayView(plain, n));
        return;
    }
    QString field = text.toString();
    field.replace(QLatin1String("\r\n"), QLatin1String(" "));
    field.replace(QLatin1Char('\r'), QLatin1Char(' '));
    field.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (field.contains(delimiter) || field.contains(quote)) {
        field.replace(QString(quote), QStringLiteral("\"\""));
        field = quote + field + quote;
    }
    out += EncodeCp1252(field);
}

// A record of count fields, fields[i] being one as text.
template <typename Fields>
void appendTableRecord(QByteArray& out, const Fields& fields, qsizetype count, QChar delimiter)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            out += static_cast<char>(delimiter.toLatin1());
        appendTableField(out, fields[i], delimiter);
    }
    out += "\r\n";
}

} // namespace

void AppendTableLine(QByteArray& out, const QStringView* fields, qsizetype count, QChar delimiter)
{
    appendTableRecord(out, fields, count, delimiter);
}

void AppendTableLine(QByteArray& out, const QStringList& fields, QChar delimiter)
{
    appendTableRecord(out, fields, fields.size(), delimiter);
}
