#include "sheet/CitySite.h"

#include "sheet/SheetColumns.h"

int ReadCitySite(const Sheet& cities, int row, CitySite& site, const NumberLocale& locale)
{
    static const int columns[] = {CityColumn::Latitude, CityColumn::Longitude, CityColumn::Altitude};
    long double values[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        if (!TryStrToFloat(cities.cell(columns[k], row), values[k], locale))
            return columns[k];
    }
    site = CitySite{row, cities.cell(CityColumn::City, row), cities.cell(CityColumn::State, row),
                    values[0], values[1], values[2]};
    return -1;
}

CitySite CitySiteOfRow(const Sheet& cities, int row, const NumberLocale& locale)
{
    CitySite site;
    const int bad = ReadCitySite(cities, row, site, locale);
    if (bad >= 0)
        throw ConversionError(FloatConversionMessage(cities.cell(bad, row)).toStdString());
    return site;
}
