#include "formats/DefaultSheetHtml.h"

#include "formats/SheetHtml.h"
#include "sheet/SheetAlignment.h"

QByteArray SatelliteSheetHtmlInDefaultColours(const Sheet& sheet)
{
    static const SheetHtmlLook look = SatelliteHtmlLookInDefaultColours();
    return SheetToHtml(sheet, look);
}

SheetHtmlLook SatelliteHtmlLookInDefaultColours()
{
    static const SheetHtmlLook look = HtmlLook(SatelliteCellRightAligned, HtmlColourTexts::qtDefault());
    return look;
}
