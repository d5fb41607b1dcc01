#include "sheet/SheetAlignment.h"

#include "sheet/SheetColumns.h"

bool SatelliteCellRightAligned(int /*row*/, int col)
{
    return col >= SatelliteColumn::Position;
}

bool CityCellRightAligned(int /*row*/, int col)
{
    return col >= CityColumn::Latitude;
}
