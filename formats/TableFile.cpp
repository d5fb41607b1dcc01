#include "formats/TableFile.h"

#include "formats/Cp1252.h"
#include "sheet/SheetColumns.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <type_traits>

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

// The quote in t[from, end) that closes a quoted field, a doubled quote
// being one quote of its text; -1 when there is none.
qsizetype closingQuote(const char16_t* t, qsizetype from, qsizetype end)
{
    for (qsizetype i = from; i < end; ++i) {
        if (t[i] != u'"')
            continue;
        if (i + 1 < end && t[i + 1] == u'"') {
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
            const qsizetype close = closingQuote(line.utf16(), i + 1, line.size());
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

// The field t[from, to) with its doubled quotes undone, written in place
// from its start; its new length. A field never grows, so that a line is
// rewritten in the text it was decoded into.
qsizetype undoubleInPlace(char16_t* t, qsizetype from, qsizetype to)
{
    qsizetype w = from;
    for (qsizetype i = from; i < to; ++i) {
        t[w++] = t[i];
        if (t[i] == u'"' && i + 1 < to && t[i + 1] == u'"')
            ++i;
    }
    return w - from;
}

// The line ends in t[0, n), counted in blocks small enough for 16-bit
// counters, which the compiler keeps eight to a register.
template <typename Unit>
qsizetype countLineEnds(const Unit* t, qsizetype n)
{
    qsizetype total = 0;
    for (qsizetype i = 0; i < n;) {
        const qsizetype end = std::min<qsizetype>(n, i + 0xFFFF);
        std::uint16_t count = 0;
        for (; i < end; ++i)
            count += t[i] == Unit('\n');
        total += count;
    }
    return total;
}

// Splits the line t[begin, end) at the delimiter (none when hasDelimiter is
// false), handing each field to add(from, length) as a stretch of t, the
// field's quotes dropped and its doubled ones undone in place. True when the
// line asks for one column past its fields: it ends in a delimiter, or it
// is empty.
template <typename Add>
bool splitInPlace(char16_t* t, qsizetype begin, qsizetype end, char16_t delimiter, bool hasDelimiter, Add add)
{
    // The rest of the line from pos holds a delimiter while pos <= last.
    qsizetype last = -1;
    if (hasDelimiter) {
        for (qsizetype i = end - 1; i >= begin; --i) {
            if (t[i] == delimiter) {
                last = i;
                break;
            }
        }
    }
    qsizetype pos = begin;
    while (pos <= last) {
        if (t[pos] == u'"') {
            const qsizetype close = closingQuote(t, pos + 1, end);
            if (close < 0) {
                // The rest of the line is this field's; it widens nothing.
                add(pos + 1, undoubleInPlace(t, pos + 1, end));
                return false;
            }
            add(pos + 1, undoubleInPlace(t, pos + 1, close));
            // What follows the closing quote up to the delimiter is dropped.
            qsizetype next = close + 1;
            while (next < end && t[next] != delimiter)
                ++next;
            pos = next < end ? next + 1 : end;
        } else {
            qsizetype next = pos;
            bool quote = false;
            for (; t[next] != delimiter; ++next)  // one lies at last at the latest
                quote |= t[next] == u'"';
            add(pos, quote ? undoubleInPlace(t, pos, next) : next - pos);
            pos = next + 1;
        }
    }
    if (pos >= end)
        return true;
    // The last field, holding no delimiter: one leading and one trailing
    // quote go.
    qsizetype from = pos;
    qsizetype to = end;
    if (t[from] == u'"')
        ++from;
    if (to > from && t[to - 1] == u'"')
        --to;
    add(from, undoubleInPlace(t, from, to));
    return false;
}

// The length of the line end at t[0, n): CR LF is one line end, as are a
// lone CR (old spreadsheets' exports) and a lone LF; 0 at the end of the
// text.
template <typename Unit>
qsizetype LineEndLength(const Unit* t, qsizetype n)
{
    if (n == 0)
        return 0;
    return t[0] == Unit('\r') && n > 1 && t[1] == Unit('\n') ? 2 : 1;
}

// The lines of a text, without their line ends; a line end after the last
// line adds no line.
template <typename View>
class Lines {
public:
    explicit Lines(View text) : m_text(text) {}

    bool next(View& line)
    {
        const qsizetype n = m_text.size();
        if (m_from >= n)
            return false;
        qsizetype end = m_from;
        while (end < n && m_text[end] != u'\n' && m_text[end] != u'\r')
            ++end;
        line = m_text.sliced(m_from, end - m_from);
        m_from = end + LineEndLength(m_text.utf16() + end, n - end);
        return true;
    }

private:
    View m_text;
    qsizetype m_from = 0;
};

const char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char16_t kMark = 0xFEFF;

// Every byte's character, looked up in one step in the reader's loop.
struct Cp1252Table {
    Cp1252Table()
    {
        for (int b = 0; b < 256; ++b)
            unit[b] = Cp1252ToUnicode(static_cast<unsigned char>(b)).unicode();
    }
    char16_t unit[256];
};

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
    QString text = line.toString();
    char16_t* t = reinterpret_cast<char16_t*>(text.data());
    const bool open = splitInPlace(t, 0, text.size(), delimiter.unicode(), !delimiter.isNull(),
                                   [&](qsizetype from, qsizetype length) {
                                       out.fields.append(QString(text.constData() + from, length));
                                   });
    out.width = static_cast<int>(out.fields.size()) + (open ? 1 : 0);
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
    try {
        return fromBytes(bytes);
    } catch (const TableFileError& e) {
        throw TableFileError(QStringLiteral("O arquivo \"%1\" não pode ser lido: %2.")
                                 .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what()))
                                 .toStdString());
    }
}

template <typename Unit, typename Decode>
TableFile TableFile::split(const Unit* source, qsizetype n, QString text, Decode decode, bool markEachLine)
{
    using Code = std::make_unsigned_t<Unit>;
    TableFile table;
    qsizetype headerFields = 1;
    {
        // The first two lines decoded on their own, for the delimiter.
        const Unit* head = source ? source : reinterpret_cast<const Unit*>(text.constData());
        qsizetype headEnd = 0;
        for (int line = 0; line < 2 && headEnd < n; ++line) {
            while (headEnd < n && head[headEnd] != Unit('\n') && head[headEnd] != Unit('\r'))
                ++headEnd;
            headEnd += LineEndLength(head + headEnd, n - headEnd);
        }
        QString decoded(headEnd, Qt::Uninitialized);
        for (qsizetype k = 0; k < headEnd; ++k)
            decoded[k] = QChar(decode(head[k]));
        Lines<QStringView> lines{QStringView(decoded)};
        QStringView first;
        QStringView second;
        if (lines.next(first))
            lines.next(second);
        for (QStringView* line : {&first, &second}) {
            if (markEachLine && line->startsWith(kMark))
                *line = line->sliced(1);
        }
        table.m_delimiter = FindDelimiter(first, second);
        if (!table.m_delimiter.isNull())
            headerFields += first.count(table.m_delimiter);
    }
    const char16_t delimiter = table.m_delimiter.unicode();
    const bool hasDelimiter = !table.m_delimiter.isNull();
    // Without a delimiter the line end stands in for it: it cuts nothing.
    const char16_t cut = hasDelimiter ? delimiter : u'\n';

    SheetBuilder builder(std::move(text));
    char16_t* t = reinterpret_cast<char16_t*>(builder.text());
    if (!source)
        source = reinterpret_cast<const Unit*>(t);
    const qsizetype lines = countLineEnds(source, n) + 1;
    builder.reserve(lines, lines * headerFields);
    table.m_openEnd.reserve(static_cast<size_t>(lines));
    int width = 0;
    std::vector<std::uint32_t> cutAt(256);
    int lineNumber = 0;
    for (qsizetype from = 0; from < n;) {
        ++lineNumber;
        if (markEachLine && static_cast<char16_t>(source[from]) == kMark)
            ++from;
        builder.beginRow();
        int fields = 0;
        qsizetype longest = 0;
        const auto add = [&](qsizetype f, qsizetype length) {
            builder.addCell(f, length);
            ++fields;
            longest = std::max(longest, length);
        };
        // One scan decodes the line and notes where its delimiters lie,
        // with no branch on what it reads but for the line end, as fields
        // are too short for a branch to guess where they end. The line
        // end, the delimiters and the quote are ASCII, the same unit
        // before decoding as after. Most lines hold no quote; one that
        // does goes to the full splitter, decoded.
        qsizetype i = from;
        std::uint32_t cuts = 0;
        bool quote = false;
        for (; i < n; ++i) {
            const Code u = static_cast<Code>(source[i]);
            t[i] = decode(source[i]);
            // One comparison for the common character, above the line ends.
            if (u <= u'\r' && (u == u'\n' || u == u'\r'))
                break;
            if (cuts == cutAt.size())
                cutAt.resize(2 * cutAt.size());
            cutAt[cuts] = static_cast<std::uint32_t>(i);
            cuts += u == cut;
            quote |= u == u'"';
        }
        const qsizetype end = i;
        bool open = false;
        if (quote) {
            open = splitInPlace(t, from, end, delimiter, hasDelimiter, add);
        } else {
            qsizetype start = from;
            for (std::uint32_t k = 0; k < cuts; ++k) {
                add(start, cutAt[k] - start);
                start = cutAt[k] + 1;
            }
            open = end == start;
            if (!open)
                add(start, end - start);
        }
        from = i + LineEndLength(source + i, n - i);
        if (longest > kMaxCellLength) {
            if (lineNumber == 1)
                throw TableFileError(QStringLiteral("o cabeçalho (linha 1) tem um campo de mais de %1 caracteres")
                                         .arg(kMaxCellLength)
                                         .toStdString());
            builder.dropRow();
            table.m_refused.push_back({lineNumber, QStringLiteral("um campo tem mais de %1 caracteres (%2)")
                                                       .arg(kMaxCellLength)
                                                       .arg(longest)});
            continue;
        }
        table.m_openEnd.push_back(open);
        width = std::max(width, fields + (open ? 1 : 0));
    }
    table.m_lines = builder.finish(0);
    table.m_width = width;
    return table;
}

TableFile TableFile::fromBytes(const QByteArray& bytes)
{
    const auto same = [](char16_t u) { return u; };
    if (isUtf8BeyondAscii(bytes)) {
        QByteArrayView text = bytes;
        if (text.startsWith(kUtf8Bom))
            text = text.sliced(sizeof(kUtf8Bom) - 1);
        // Marks kept, so that the lines stay as the bytes have them; the
        // splitter drops the one that starts a line.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        QString decoded = utf8.decode(text);
        const qsizetype n = decoded.size();
        return split(static_cast<const char16_t*>(nullptr), n, std::move(decoded), same, true);
    }
    static const Cp1252Table table;
    return split(bytes.constData(), bytes.size(), QString(bytes.size(), Qt::Uninitialized),
                 [](char b) { return table.unit[static_cast<unsigned char>(b)]; }, false);
}

TableFile TableFile::fromText(const QString& text)
{
    return split(static_cast<const char16_t*>(nullptr), text.size(), text, [](char16_t u) { return u; }, false);
}

TableLine TableFile::line(int index) const
{
    TableLine out;
    for (QStringView field : m_lines.heldCells(index))
        out.fields.append(field.toString());
    out.width = static_cast<int>(out.fields.size()) + (m_openEnd[static_cast<size_t>(index)] ? 1 : 0);
    return out;
}

void TableFile::load(Sheet& sheet, Sheet lines, int width)
{
    if (lines.rowCount() == 0) {
        sheet.setRowCount(1);  // the header row always stays
        return;
    }
    lines.setColCount(std::max(sheet.colCount(), width));
    // Cells beyond a line's fields keep the sheet's text.
    const int common = std::min(sheet.rowCount(), lines.rowCount());
    for (int r = 0; r < common; ++r) {
        const Sheet::RowCells old = sheet.heldCells(r);
        const qsizetype fields = lines.heldCells(r).size();
        // From the last cell back: the row is lengthened once.
        for (qsizetype c = old.size() - 1; c >= fields; --c)
            lines.setCell(static_cast<int>(c), r, old[c].toString());
    }
    sheet = std::move(lines);
}

void TableFile::applyTo(Sheet& sheet) const&
{
    load(sheet, m_lines, m_width);
}

void TableFile::applyTo(Sheet& sheet) &&
{
    load(sheet, std::move(m_lines), m_width);
}

std::vector<RefusedLine> LoadTableFile(Sheet& sheet, const QString& path)
{
    TableFile table = TableFile::read(path);
    std::vector<RefusedLine> refused = table.refused();
    std::move(table).applyTo(sheet);
    return refused;
}

QString RefusedLinesMessage(const QString& path, const std::vector<RefusedLine>& refused)
{
    if (refused.empty())
        return QString();
    const int m = static_cast<int>(refused.size());
    const QString file = QDir::toNativeSeparators(path);
    QString text = m == 1 ? QStringLiteral("1 linha do arquivo \"%1\" foi ignorada:").arg(file)
                          : QStringLiteral("%1 linhas do arquivo \"%2\" foram ignoradas:").arg(m).arg(file);
    // Enough to find them; a badly broken file's full list would not fit a
    // message box.
    constexpr int Shown = 15;
    for (int i = 0; i < m && i < Shown; ++i) {
        const RefusedLine& r = refused[static_cast<size_t>(i)];
        text += QStringLiteral("\n- linha %1: %2").arg(r.line).arg(r.reason);
    }
    if (m > Shown)
        text += QStringLiteral("\n... e mais %1.").arg(m - Shown);
    return text;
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

QByteArray TableFieldBytes(QStringView text, QChar delimiter)
{
    QByteArray out;
    appendTableField(out, text, delimiter);
    return out;
}

void AppendTableLine(QByteArray& out, const QStringView* fields, qsizetype count, QChar delimiter)
{
    appendTableRecord(out, fields, count, delimiter);
}

void AppendTableLine(QByteArray& out, const QStringList& fields, QChar delimiter)
{
    appendTableRecord(out, fields, fields.size(), delimiter);
}

int WrittenColumns(const Sheet& sheet, int row)
{
    const Sheet::RowCells cells = sheet.heldCells(row);
    qsizetype reach = cells.size();
    while (reach > 0 && cells[reach - 1].isEmpty())
        --reach;
    const qsizetype header = row == 0 ? cells.size() : sheet.heldCells(0).size();
    const qsizetype table = std::max<qsizetype>(header, SatelliteColumn::Count);
    return static_cast<int>(std::min<qsizetype>(sheet.colCount(), std::max(table, reach)));
}

void AppendSheetLines(QByteArray& out, const Sheet& sheet, QChar delimiter)
{
    std::vector<QStringView> fields;
    for (int row = 0; row < sheet.rowCount(); ++row) {
        const int cols = WrittenColumns(sheet, row);
        fields.resize(static_cast<size_t>(cols));
        for (int col = 0; col < cols; ++col)
            fields[static_cast<size_t>(col)] = sheet.cellView(col, row);
        appendTableRecord(out, fields.data(), cols, delimiter);
    }
}
