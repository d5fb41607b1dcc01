#include "sheet/SheetAlignment.h"

bool SatelliteCellRightAligned(int /*row*/, int col)
{
    return col >= 1;
}

bool CityCellRightAligned(int /*row*/, int col)
{
    return col >= 2;
}
