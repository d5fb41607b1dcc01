// The satellite sheet's HTML page without a window: for the command line,
// which has no application palette to take the colours from.
#ifndef PARVOLIN_DEFAULTSHEETHTML_H
#define PARVOLIN_DEFAULTSHEETHTML_H

#include "sheet/Sheet.h"

#include <QByteArray>

// SheetToHtml with the satellite sheet's alignment rule and
// HtmlColourTexts::qtDefault(): the bytes "Gravar" and "Por cidade" write
// under Qt's own light palette, with Qt Core alone.
QByteArray SatelliteSheetHtmlInDefaultColours(const Sheet& sheet);

#endif
