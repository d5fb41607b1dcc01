// The sheet's HTML colours from a palette: the window's part of the writer,
// apart so that the command line's pages need no Qt Gui code.
#include "formats/SheetHtml.h"

#include <QPalette>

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

namespace {

QByteArray colourText(const QColor& c)
{
    return HtmlColourText(c.red(), c.green(), c.blue());
}

} // namespace

HtmlColourTexts::HtmlColourTexts(const HtmlColours& colours)
    : header(colourText(colours.header)),
      headerText(colourText(colours.headerText)),
      band1(colourText(colours.band1)),
      band2(colourText(colours.band2)),
      text(colourText(colours.text))
{
}
