#include "formats/SheetHtml.h"

#include "formats/Cp1252.h"
#include "formats/HtmlText.h"
#include "formats/SaveFile.h"

#include <QPalette>
#include <QSaveFile>

#include <stdexcept>

namespace {

// A cell's text as HTML text in Windows-1252. A line break inside a cell
// becomes "<br>", the empty cell is "<br>" too.
void appendCellText(QByteArray& out, const QString& text)
{
    if (text.isEmpty()) {
        out += "<br>";
        return;
    }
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
}

QByteArray colourText(const QColor& c)
{
    // "#RRGGBB", upper-case digits.
    return c.name(QColor::HexRgb).toUpper().toLatin1();
}

void appendCell(QByteArray& out, bool right, const QByteArray& bg, const QByteArray& fg, const QString& text)
{
    out += "<td nowrap";
    if (right)
        out += " align=\"right\"";
    out += " bgcolor=\"";
    out += bg;
    out += "\"><font color=\"";
    out += fg;
    out += "\">";
    appendCellText(out, text);
    out += "</font></td>\r\n";
}

} // namespace

HtmlColours HtmlColours::fromPalette(const QPalette& palette)
{
    HtmlColours c;
    c.header = palette.color(QPalette::Active, QPalette::Button);
    c.headerText = palette.color(QPalette::Active, QPalette::ButtonText);
    c.band1 = palette.color(QPalette::Active, QPalette::ToolTipBase);
    c.band2 = palette.color(QPalette::Active, QPalette::Base);
    c.text = palette.color(QPalette::Active, QPalette::Text);
    return c;
}

HtmlColours HtmlColours::qtDefault()
{
    // Qt 6's built-in light palette: Button, ButtonText, ToolTipBase, Base
    // and Text, in that order.
    static const QColor kButton(0xEF, 0xEF, 0xEF);
    static const QColor kButtonText(0x00, 0x00, 0x00);
    static const QColor kToolTipBase(0xFF, 0xFF, 0xDC);
    static const QColor kBase(0xFF, 0xFF, 0xFF);
    static const QColor kText(0x00, 0x00, 0x00);
    return HtmlColours{kButton, kButtonText, kToolTipBase, kBase, kText};
}

QByteArray SheetToHtml(const Sheet& sheet, const std::function<bool(int row, int col)>& rightAligned,
                       const HtmlColours& colours)
{
    const QByteArray header = colourText(colours.header);
    const QByteArray headerText = colourText(colours.headerText);
    const QByteArray bands[2] = {colourText(colours.band1), colourText(colours.band2)};
    const QByteArray text = colourText(colours.text);

    const int cols = sheet.colCount();
    const int rows = sheet.rowCount();
    QByteArray out;
    // About 75 bytes a cell line, so that the buffer rarely grows.
    out.reserve(64 + static_cast<qsizetype>(rows) * (16 + cols * 80));

    out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\">\r\n";
    for (int r = 0; r < rows; ++r) {
        out += "<tr>\r\n";
        for (int c = 0; c < cols; ++c) {
            const QStringView held = sheet.cellView(c, r);
            const QString cell = QString::fromRawData(held.constData(), held.size());  // no copy
            if (r == 0)
                appendCell(out, rightAligned(r, c), header, headerText, cell);
            else
                appendCell(out, !cell.isEmpty() && rightAligned(r, c), bands[(r - 1) % 2], text, cell);
        }
        out += "</tr>\r\n";
    }
    out += "</table>\r\n";
    return out;
}

void SaveSheetAsHtml(const Sheet& sheet, const QString& path, const std::function<bool(int, int)>& rightAligned,
                     const HtmlColours& colours)
{
    const QByteArray html = SheetToHtml(sheet, rightAligned, colours);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(("Cannot Create file " + path).toStdString());
    WriteAndCommit(file, html);
}
