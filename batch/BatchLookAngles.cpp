// The look-angle cells of the satellite tables and the grid, made by the
// calculate command itself: a cell of a table is the one "Calcular" writes.
#include "batch/BatchExport.h"

namespace {

std::string noSunTime(long double, long double, long double)
{
    return std::string();  // the tables have no column for it
}

} // namespace

std::vector<QStringList> CalculatedLookAngles(const Sheet& satellites, const Site& site, const NumberLocale& locale)
{
    using namespace SatelliteColumn;
    Sheet sheet = satellites;
    CalculateSheet(sheet, site, noSunTime, locale);
    std::vector<QStringList> cells;
    cells.reserve(static_cast<size_t>(sheet.rowCount()));
    for (int r = 1; r < sheet.rowCount(); ++r)
        cells.push_back({sheet.cell(Azimuth, r), sheet.cell(Elevation, r), sheet.cell(Skew, r)});
    return cells;
}
