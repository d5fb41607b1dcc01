// Reading the site of a row of the city sheet: the one road for choosing a
// city in the window and for the batch exports, so that both calculate for
// the same numbers.
#ifndef PARVOLIN_SHEET_CITYSITE_H
#define PARVOLIN_SHEET_CITYSITE_H

#include "sheet/NumberText.h"
#include "sheet/Sheet.h"

#include <QString>

// A data row of the city sheet whose latitude, longitude and altitude are
// numbers in the locale's notation: degrees (north and east positive) and
// metres.
struct CitySite {
    int row = 0;
    QString city, state;
    long double lat = 0, lon = 0, altMetres = 0;
};

// Reads the latitude, longitude and altitude cells of the row, in that
// order. Gives the column (a CityColumn) of the first that is no number,
// -1 when all are, and then fills site.
int ReadCitySite(const Sheet& cities, int row, CitySite& site, const NumberLocale& locale = CurrentNumberLocale());

// Only the three numbers of the row (latitude, longitude, altitude), with
// the same answer: for readers that keep less than a CitySite.
int ReadCityCoordinates(const Sheet& cities, int row, long double (&values)[3],
                        const NumberLocale& locale = CurrentNumberLocale());

// The same, throwing ConversionError for the first cell that is no number
// ("'x' is not a valid floating point value"): what choosing the city does.
CitySite CitySiteOfRow(const Sheet& cities, int row, const NumberLocale& locale = CurrentNumberLocale());

// The data row whose cell in column is name: the exact text first, then
// regardless of case and surrounding blanks. With a state column (the city
// sheet), "Nome - UF" or "Nome/UF" tells apart towns of the same name, and
// a name several states share without one gives no row and the sentence
// that says so ("Há mais de uma cidade \"Bonito\" (MS, PA, PE): escreva
// \"Bonito - UF\""). row is -1 when nothing matches.
struct NamedRow {
    int row = -1;
    QString ambiguity;
};
NamedRow RowNamed(const Sheet& sheet, int column, const QString& name, int stateColumn = -1);

#endif
