// The satellite sheet's HTML page without a window: for the command line,
// which has no application palette to take the colours from.
#ifndef PARVOLIN_DEFAULTSHEETHTML_H
#define PARVOLIN_DEFAULTSHEETHTML_H

#include "formats/SheetHtmlTable.h"
#include "sheet/Sheet.h"

#include <QByteArray>

// SheetToHtml with the satellite sheet's alignment rule and
// HtmlColourTexts::qtDefault(): the bytes "Gravar" and "Por cidade" write
// under Qt's own light palette, with Qt Core alone.
QByteArray SatelliteSheetHtmlInDefaultColours(const Sheet& sheet);
// Its look, for the pages of "Por cidade" (SheetHtmlPattern).
SheetHtmlLook SatelliteHtmlLookInDefaultColours();

#endif
