#include "formats/SheetHtml.h"

#include "formats/Cp1252.h"
#include "formats/HtmlText.h"
#include "formats/SaveFile.h"
#include "formats/TableFile.h"

#include <QSaveFile>

#include <stdexcept>
#include <string>

namespace {

// A character that is its own Windows-1252 byte and needs no entity.
bool isPlainByte(char16_t c)
{
    return (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) && c != u'&' && c != u'<' && c != u'>' && c != u'\r'
           && c != u'\n';
}

// Any text, character by character: line breaks, surrogate pairs, entities.
void appendEncodedText(std::string& markup, const QString& text)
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
            u = 0xFFFD;  // a lone half of a pair stands for nothing
        }
        AppendHtmlCharacter(out, u);
    }
    markup.append(out.constData(), static_cast<size_t>(out.size()));
}

// A cell's text as HTML text in Windows-1252. A line break inside a cell
// becomes "<br>", the empty cell is "<br>" too.
void appendCellText(std::string& markup, const QString& text)
{
    if (text.isEmpty()) {
        markup += "<br>";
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
            appendEncodedText(markup, text);
            return;
        }
        markup += static_cast<char>(c);
    }
}

// Qt 6's built-in light palette: Button, ButtonText, ToolTipBase, Base
// and Text, in that order, as red, green and blue.
constexpr int kQtDefaultRgb[5][3] = {
    {0xEF, 0xEF, 0xEF}, {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xDC}, {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}};

QColor qtDefaultColour(int role)
{
    return QColor(kQtDefaultRgb[role][0], kQtDefaultRgb[role][1], kQtDefaultRgb[role][2]);
}

// A cell's markup up to its text, for one alignment and pair of colours.
std::string cellStart(bool right, const QByteArray& bg, const QByteArray& fg)
{
    std::string start = "<td nowrap";
    if (right)
        start += " align=\"right\"";
    start += " bgcolor=\"";
    start += bg.toStdString();
    start += "\"><font color=\"";
    start += fg.toStdString();
    start += "\">";
    return start;
}

// The starts of the cells of one kind of row, left- and right-aligned.
struct CellStarts {
    std::string left, right;
    CellStarts(const QByteArray& bg, const QByteArray& fg)
        : left(cellStart(false, bg, fg)), right(cellStart(true, bg, fg))
    {
    }
};

void appendCell(std::string& markup, bool right, const CellStarts& starts, const QString& text)
{
    markup += right ? starts.right : starts.left;
    appendCellText(markup, text);
    markup += "</font></td>\r\n";
}

} // namespace

// QColor's constructor from red, green and blue is inline: no Qt Gui code.
HtmlColours HtmlColours::qtDefault()
{
    return HtmlColours{qtDefaultColour(0), qtDefaultColour(1), qtDefaultColour(2), qtDefaultColour(3),
                       qtDefaultColour(4)};
}

QByteArray HtmlColourText(int red, int green, int blue)
{
    return QByteArray::number((red << 16) | (green << 8) | blue, 16).toUpper().rightJustified(6, '0').prepend('#');
}

HtmlColourTexts HtmlColourTexts::qtDefault()
{
    const auto text = [](int role) {
        return HtmlColourText(kQtDefaultRgb[role][0], kQtDefaultRgb[role][1], kQtDefaultRgb[role][2]);
    };
    HtmlColourTexts t;
    t.header = text(0);
    t.headerText = text(1);
    t.band1 = text(2);
    t.band2 = text(3);
    t.text = text(4);
    return t;
}

QByteArray SheetToHtml(const Sheet& sheet, const std::function<bool(int row, int col)>& rightAligned,
                       const HtmlColourTexts& colours)
{
    const CellStarts header(colours.header, colours.headerText);
    const CellStarts bands[2] = {{colours.band1, colours.text}, {colours.band2, colours.text}};

    const int rows = sheet.rowCount();
    QByteArray out;
    // About 75 bytes a cell line, so that the buffer rarely grows.
    out.reserve(64 + static_cast<qsizetype>(rows) * (16 + (rows > 0 ? WrittenColumns(sheet, 0) : 0) * 80));

    out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\">\r\n";
    // A row's markup is gathered here, then appended to the page at once.
    std::string markup;
    for (int r = 0; r < rows; ++r) {
        markup = "<tr>\r\n";
        const int cols = WrittenColumns(sheet, r);
        for (int c = 0; c < cols; ++c) {
            const QStringView held = sheet.cellView(c, r);
            const QString cell = QString::fromRawData(held.constData(), held.size());  // no copy
            if (r == 0)
                appendCell(markup, rightAligned(r, c), header, cell);
            else
                appendCell(markup, !cell.isEmpty() && rightAligned(r, c), bands[(r - 1) % 2], cell);
        }
        markup += "</tr>\r\n";
        out.append(markup.data(), static_cast<qsizetype>(markup.size()));
    }
    out += "</table>\r\n";
    return out;
}

QByteArray SheetToHtmlPage(const Sheet& sheet, const std::function<bool(int row, int col)>& rightAligned,
                           const HtmlColourTexts& colours, const QString& caption)
{
    QByteArray table = SheetToHtml(sheet, rightAligned, colours);
    if (!caption.isEmpty()) {
        std::string markup = "<caption>";
        appendEncodedText(markup, caption);
        markup += "</caption>\r\n";
        // Right after the table's opening line.
        table.insert(table.indexOf("\r\n") + 2, markup.data(), static_cast<qsizetype>(markup.size()));
    }
    return QByteArrayLiteral("<meta charset=\"windows-1252\">\r\n") + table;
}

void SaveSheetAsHtml(const Sheet& sheet, const QString& path, const std::function<bool(int, int)>& rightAligned,
                     const HtmlColourTexts& colours, const QString& caption)
{
    const QByteArray html = SheetToHtmlPage(sheet, rightAligned, colours, caption);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(("Cannot Create file " + path).toStdString());
    WriteAndCommit(file, html);
}
