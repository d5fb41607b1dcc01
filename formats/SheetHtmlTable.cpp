#include "formats/SheetHtmlTable.h"

#include "formats/HtmlText.h"
#include "formats/TableFile.h"
#include "sheet/SheetColumns.h"

#include <cstring>
#include <stdexcept>

namespace {

const char kCellEnd[] = "</font></td>\r\n";
const char kEmptyCell[] = "<br>";

// A character that is its own Windows-1252 byte and needs no entity.
bool isPlainByte(char16_t c)
{
    return (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) && c != u'&' && c != u'<' && c != u'>' && c != u'\r'
           && c != u'\n';
}

// A cell's text as HTML text in Windows-1252. A line break inside a cell
// becomes "<br>", the empty cell is "<br>" too.
void appendCellText(std::string& markup, const QString& text)
{
    if (text.isEmpty()) {
        markup += kEmptyCell;
        return;
    }
    // Most cells are plain (names, numbers, times): each character is its
    // byte. At the first that is not, the cell starts over the long way.
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    const size_t at = markup.size();
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = p[k].unicode();
        if (!isPlainByte(c)) {
            markup.resize(at);
            AppendHtmlText(markup, text);
            return;
        }
        markup += static_cast<char>(c);
    }
}

// Which start the cell at (row, col) takes, as kind * 2 + right: the
// header's, or its band's, aligned right only where the rule says and, in a
// data row, the cell is not empty.
unsigned char cellStartIndex(const SheetHtmlLook& look, int row, int col, bool empty)
{
    if (row == 0)
        return look.rightAligned(row, col) ? 1 : 0;
    const int kind = 1 + (row - 1) % 2;
    return static_cast<unsigned char>(kind * 2 + (!empty && look.rightAligned(row, col) ? 1 : 0));
}

const std::string& startAt(const SheetHtmlLook& look, unsigned char index)
{
    return look.cellStart[index / 2][index % 2];
}

void appendCell(std::string& markup, const SheetHtmlLook& look, const Sheet& sheet, int row, int col)
{
    const QStringView held = sheet.cellView(col, row);
    const QString cell = QString::fromRawData(held.constData(), held.size()); // no copy
    markup += startAt(look, cellStartIndex(look, row, col, cell.isEmpty()));
    appendCellText(markup, cell);
    markup += kCellEnd;
}

const char kTableStart[] = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\">\r\n";
const char kTableEnd[] = "</table>\r\n";

} // namespace

void AppendHtmlText(std::string& markup, const QString& text)
{
    QByteArray out;
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
                ++i;
            out += "<br>";
            continue;
        }
        char32_t u = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
            u = QChar::surrogateToUcs4(c, p[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            u = 0xFFFD; // a lone half of a pair stands for nothing
        }
        AppendHtmlCharacter(out, u);
    }
    markup.append(out.constData(), static_cast<size_t>(out.size()));
}

QByteArray HtmlCellBytes(const QString& text)
{
    std::string markup;
    appendCellText(markup, text);
    return QByteArray(markup.data(), static_cast<qsizetype>(markup.size()));
}

QByteArray SheetToHtml(const Sheet& sheet, const SheetHtmlLook& look)
{
    const int rows = sheet.rowCount();
    QByteArray out;
    // About 75 bytes a cell line, so that the buffer rarely grows.
    out.reserve(64 + static_cast<qsizetype>(rows) * (16 + (rows > 0 ? WrittenColumns(sheet, 0) : 0) * 80));
    out += kTableStart;
    // A row's markup is gathered here, then appended to the page at once.
    std::string markup;
    for (int r = 0; r < rows; ++r) {
        markup = "<tr>\r\n";
        const int cols = WrittenColumns(sheet, r);
        for (int c = 0; c < cols; ++c)
            appendCell(markup, look, sheet, r, c);
        markup += "</tr>\r\n";
        out.append(markup.data(), static_cast<qsizetype>(markup.size()));
    }
    out += kTableEnd;
    return out;
}

SheetHtmlPattern::SheetHtmlPattern(const Sheet& sheet, const SheetHtmlLook& look, int firstColumn, int lastColumn,
                                   std::vector<int> rows)
    : m_first(firstColumn), m_columns(lastColumn - firstColumn + 1), m_rows(std::move(rows)), m_look(look)
{
    if (firstColumn < 0 || lastColumn < firstColumn || lastColumn >= SatelliteColumn::Count
        || lastColumn >= sheet.colCount())
        throw std::logic_error("SheetHtmlPattern: varying columns outside every row's written cells");
    m_fixed = kTableStart;
    size_t next = 0;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const bool varying = next < m_rows.size() && m_rows[next] == r;
        if (varying && r == 0)
            throw std::logic_error("SheetHtmlPattern: the header row does not vary");
        m_fixed += "<tr>\r\n";
        const int cols = WrittenColumns(sheet, r);
        for (int c = 0; c < cols; ++c) {
            if (!varying || c < firstColumn || c > lastColumn) {
                appendCell(m_fixed, m_look, sheet, r, c);
                continue;
            }
            if (c == firstColumn)
                m_cut.push_back(m_fixed.size());
            m_startFull.push_back(cellStartIndex(m_look, r, c, false));
            m_startEmpty.push_back(cellStartIndex(m_look, r, c, true));
        }
        m_fixed += "</tr>\r\n";
        if (varying)
            ++next;
    }
    if (next != m_rows.size())
        throw std::logic_error("SheetHtmlPattern: varying rows not in the sheet, in order");
    m_fixed += kTableEnd;
}

QByteArray SheetHtmlPattern::table(const QByteArrayView* texts) const
{
    const size_t cells = m_startFull.size();
    const size_t endSize = sizeof kCellEnd - 1;
    size_t size = m_fixed.size();
    for (size_t i = 0; i < cells; ++i) {
        const size_t n = static_cast<size_t>(texts[i].size());
        size += (n ? startAt(m_look, m_startFull[i]).size() + n
                   : startAt(m_look, m_startEmpty[i]).size() + sizeof kEmptyCell - 1)
                + endSize;
    }
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    char* at = out.data();
    const auto put = [&at](const char* bytes, size_t n) {
        std::memcpy(at, bytes, n);
        at += n;
    };
    size_t from = 0;
    for (size_t k = 0; k < m_rows.size(); ++k) {
        put(m_fixed.data() + from, m_cut[k] - from);
        from = m_cut[k];
        for (int j = 0; j < m_columns; ++j) {
            const size_t i = k * static_cast<size_t>(m_columns) + static_cast<size_t>(j);
            const QByteArrayView text = texts[i];
            const std::string& start = startAt(m_look, text.isEmpty() ? m_startEmpty[i] : m_startFull[i]);
            put(start.data(), start.size());
            if (text.isEmpty())
                put(kEmptyCell, sizeof kEmptyCell - 1);
            else
                put(text.data(), static_cast<size_t>(text.size()));
            put(kCellEnd, endSize);
        }
    }
    put(m_fixed.data() + from, m_fixed.size() - from);
    return out;
}
