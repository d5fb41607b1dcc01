#include "formats/TableFile.h"

#include "formats/Cp1252.h"

#include <QFile>

#include <algorithm>

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kCandidates[] = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('#'),
                             QLatin1Char('\t'), QLatin1Char('|')};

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

QString undoubleQuotes(QString field)
{
    if (field.contains(kQuote))
        field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return field;
}

} // namespace

QChar FindDelimiter(const QString& first, const QString& second)
{
    for (auto count : {countSingles, countAll}) {
        QChar chosen;
        int best = 0;
        for (QChar c : kCandidates) {
            const int a = count(first, c);
            if (a == count(second, c) && a > best) {
                chosen = c;
                best = a;
            }
        }
        if (!chosen.isNull())
            return chosen;
    }
    QChar chosen;
    int best = 0;
    for (QChar c : kCandidates) {
        const int a = countAll(first, c);
        const int b = countAll(second, c);
        if (a > best || b > best) {
            chosen = c;
            best = std::max(a, b);
        }
    }
    return chosen;
}

TableLine SplitTableLine(const QString& line, QChar delimiter)
{
    TableLine out;
    QString rest = line;
    if (!delimiter.isNull()) {
        while (rest.contains(delimiter)) {
            QString field;
            if (rest.startsWith(kQuote)) {
                // The field runs to the next quote that is not doubled; what
                // follows it up to the delimiter is dropped.
                qsizetype close = -1;
                for (qsizetype i = 1; i < rest.size(); ++i) {
                    if (rest[i] != kQuote)
                        continue;
                    if (i + 1 < rest.size() && rest[i + 1] == kQuote) {
                        ++i;
                        continue;
                    }
                    close = i;
                    break;
                }
                qsizetype from = 1;
                if (close >= 0) {
                    field = rest.mid(1, close - 1);
                    from = close + 1;
                }
                const qsizetype next = rest.indexOf(delimiter, from);
                rest = next < 0 ? QString() : rest.mid(next + 1);
            } else {
                const qsizetype next = rest.indexOf(delimiter);
                field = rest.left(next);
                rest = rest.mid(next + 1);
            }
            out.fields.append(undoubleQuotes(field));
        }
    }
    out.width = static_cast<int>(out.fields.size()) + 1;
    if (!rest.isEmpty()) {
        if (rest.startsWith(kQuote))
            rest.remove(0, 1);
        if (rest.endsWith(kQuote))
            rest.chop(1);
        out.fields.append(undoubleQuotes(rest));
    }
    return out;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    return lines;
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

TableFile TableFile::fromBytes(const QByteArray& bytes)
{
    return fromText(DecodeCp1252(bytes));
}

TableFile TableFile::fromText(const QString& text)
{
    TableFile table;
    const QStringList lines = SplitLines(text);
    table.m_delimiter = FindDelimiter(lines.value(0), lines.value(1));
    table.m_lines.reserve(static_cast<size_t>(lines.size()));
    for (const QString& l : lines)
        table.m_lines.push_back(SplitTableLine(l, table.m_delimiter));
    return table;
}

void TableFile::applyTo(Sheet& sheet) const
{
    int width = sheet.colCount();
    for (const TableLine& l : m_lines)
        width = std::max(width, l.width);
    if (width > sheet.colCount())
        sheet.setColCount(width);
    const int rows = std::max(lineCount(), 1);
    if (rows > sheet.rowCount())
        sheet.setRowCount(rows);
    for (int r = 0; r < lineCount(); ++r) {
        const QStringList& fields = m_lines[static_cast<size_t>(r)].fields;
        for (int c = 0; c < fields.size(); ++c)
            sheet.setCell(c, r, fields[c]);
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

void AppendTableLine(QByteArray& out, const QStringList& fields, QChar delimiter)
{
    const QChar quote = QLatin1Char('"');
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += static_cast<char>(delimiter.toLatin1());
        QString field = fields[i];
        field.replace(QLatin1String("\r\n"), QLatin1String(" "));
        field.replace(QLatin1Char('\r'), QLatin1Char(' '));
        field.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (field.contains(delimiter) || field.contains(quote)) {
            field.replace(QString(quote), QStringLiteral("\"\""));
            field = quote + field + quote;
        }
        out += EncodeCp1252(field);
    }
    out += "\r\n";
}
