#include "formats/SheetHtml.h"

#include "formats/SaveFile.h"

#include <QSaveFile>

#include <stdexcept>
#include <string>

namespace {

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

SheetHtmlLook HtmlLook(const std::function<bool(int row, int col)>& rightAligned, const HtmlColourTexts& colours)
{
    SheetHtmlLook look;
    look.rightAligned = rightAligned;
    const QByteArray* pairs[3][2] = {{&colours.header, &colours.headerText},
                                     {&colours.band1, &colours.text},
                                     {&colours.band2, &colours.text}};
    for (int kind = 0; kind < 3; ++kind) {
        for (int right = 0; right < 2; ++right)
            look.cellStart[kind][right] = cellStart(right == 1, *pairs[kind][0], *pairs[kind][1]);
    }
    return look;
}

QByteArray SheetToHtml(const Sheet& sheet, const std::function<bool(int row, int col)>& rightAligned,
                       const HtmlColourTexts& colours)
{
    return SheetToHtml(sheet, HtmlLook(rightAligned, colours));
}

QByteArray SheetToHtmlPage(const Sheet& sheet, const std::function<bool(int row, int col)>& rightAligned,
                           const HtmlColourTexts& colours, const QString& caption)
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
                     const HtmlColourTexts& colours, const QString& caption)
{
    const QByteArray html = SheetToHtmlPage(sheet, rightAligned, colours, caption);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(("Cannot Create file " + path).toStdString());
    WriteAndCommit(file, html);
}
