#include "formats/SheetHtml.h"

#include "formats/SaveFile.h"

#include <QPalette>
#include <QSaveFile>

#include <stdexcept>
#include <string>

namespace {

std::string colourText(const QColor& c)
{
    // "#RRGGBB", upper-case digits.
    return c.name(QColor::HexRgb).toUpper().toStdString();
}

// A cell's markup up to its text, for one alignment and pair of colours.
std::string cellStart(bool right, const std::string& bg, const std::string& fg)
{
    std::string start = "<td nowrap";
    if (right)
        start += " align=\"right\"";
    start += " bgcolor=\"";
    start += bg;
    start += "\"><font color=\"";
    start += fg;
    start += "\">";
    return start;
}

} // namespace

SheetHtmlLook HtmlLook(const std::function<bool(int row, int col)>& rightAligned, const HtmlColours& colours)
{
    SheetHtmlLook look;
    look.rightAligned = rightAligned;
    const std::string text = colourText(colours.text);
    const std::string pairs[3][2] = {{colourText(colours.header), colourText(colours.headerText)},
                                     {colourText(colours.band1), text},
                                     {colourText(colours.band2), text}};
    for (int kind = 0; kind < 3; ++kind) {
        for (int right = 0; right < 2; ++right)
            look.cellStart[kind][right] = cellStart(right == 1, pairs[kind][0], pairs[kind][1]);
    }
    return look;
}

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
    return SheetToHtml(sheet, HtmlLook(rightAligned, colours));
}

QByteArray SheetToHtmlPage(const Sheet& sheet, const std::function<bool(int row, int col)>& rightAligned,
                           const HtmlColours& colours, const QString& caption)
{
    QByteArray table = SheetToHtml(sheet, rightAligned, colours);
    if (!caption.isEmpty()) {
        std::string markup = "<caption>";
        AppendHtmlText(markup, caption);
        markup += "</caption>\r\n";
        // Right after the table's opening line.
        table.insert(table.indexOf("\r\n") + 2, markup.data(), static_cast<qsizetype>(markup.size()));
    }
    return QByteArrayLiteral("<meta charset=\"windows-1252\">\r\n") + table;
}

void SaveSheetAsHtml(const Sheet& sheet, const QString& path, const std::function<bool(int, int)>& rightAligned,
                     const HtmlColours& colours, const QString& caption)
{
    const QByteArray html = SheetToHtmlPage(sheet, rightAligned, colours, caption);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(("Cannot Create file " + path).toStdString());
    WriteAndCommit(file, html);
}
