#include "sheet/CitySite.h"

#include "sheet/SheetColumns.h"

int ReadCityCoordinates(const Sheet& cities, int row, long double (&values)[3], const NumberLocale& locale)
{
    static const int columns[] = {CityColumn::Latitude, CityColumn::Longitude, CityColumn::Altitude};
    for (int k = 0; k < 3; ++k) {
        if (!TryStrToFloat(cities.cellView(columns[k], row), values[k], locale))
            return columns[k];
    }
    return -1;
}

int ReadCitySite(const Sheet& cities, int row, CitySite& site, const NumberLocale& locale)
{
    long double values[3] = {0, 0, 0};
    const int bad = ReadCityCoordinates(cities, row, values, locale);
    if (bad >= 0)
        return bad;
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

NamedRow RowNamed(const Sheet& sheet, int column, const QString& name, int stateColumn)
{
    QString wanted = name, state;
    const qsizetype dash = name.lastIndexOf(QLatin1String(" - "));
    if (stateColumn >= 0 && dash > 0) {
        wanted = name.left(dash);
        state = name.mid(dash + 3).trimmed();
    } else if (stateColumn >= 0 && name.contains(QLatin1Char('/'))) {
        wanted = name.section(QLatin1Char('/'), 0, -2);
        state = name.section(QLatin1Char('/'), -1).trimmed();
    }
    NamedRow result;
    for (const bool loose : {false, true}) {
        QStringList states;
        for (int row = 1; row < sheet.rowCount(); ++row) {
            const QString cell = sheet.cell(column, row);
            const bool same = loose ? cell.trimmed().compare(wanted.trimmed(), Qt::CaseInsensitive) == 0 : cell == wanted;
            if (!same)
                continue;
            if (!state.isEmpty() && sheet.cell(stateColumn, row).trimmed().compare(state, Qt::CaseInsensitive) != 0)
                continue;
            if (result.row < 0)
                result.row = row;
            if (stateColumn >= 0)
                states << sheet.cell(stateColumn, row).trimmed();
        }
        if (states.size() > 1) {
            result.row = -1;
            result.ambiguity = QStringLiteral("Há mais de uma cidade \"%1\" (%2): escreva \"%1 - UF\"")
                                   .arg(wanted.trimmed(), states.join(QStringLiteral(", ")));
            return result;
        }
        if (result.row >= 0)
            return result;
    }
    return result;
}
