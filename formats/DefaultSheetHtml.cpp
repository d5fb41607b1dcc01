#include "formats/DefaultSheetHtml.h"

#include "formats/SheetHtml.h"
#include "sheet/SheetAlignment.h"

QByteArray SatelliteSheetHtmlInDefaultColours(const Sheet& sheet)
{
    return SheetToHtml(sheet, SatelliteCellRightAligned, HtmlColourTexts::qtDefault());
}
