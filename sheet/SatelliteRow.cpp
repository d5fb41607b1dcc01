#include "sheet/SatelliteRow.h"

#include "sheet/SheetColumns.h"

SatelliteChoice SatelliteChoiceOfRow(const Sheet& satellites, int row, const NumberLocale& locale)
{
    SatelliteChoice c;
    if (row <= 0 || row >= satellites.rowCount())
        return c;
    c.row = row;
    c.name = satellites.cell(SatelliteColumn::Name, row);
    const QString position = satellites.cell(SatelliteColumn::Position, row);
    if (position.trimmed().isEmpty())
        return c;
    long double lon = 0;
    if (TryStrToFloat(position, lon, locale))
        c.lon = lon;
    else
        c.problem = QStringLiteral("A posição do satélite \u201c%1\u201d não é um número.").arg(position);
    return c;
}
