// The site of a city row: the one reading for choosing a city and for the
// batch.
#include "sheet/CitySite.h"
#include "sheet/SheetColumns.h"

#include <gtest/gtest.h>

namespace {

NumberLocale commaLocale()
{
    NumberLocale l;
    l.decimal = QLatin1Char(',');
    l.thousands = QLatin1Char('.');
    return l;
}

TEST(CitySite, ReadsLatitudeLongitudeAltitudeOrNamesTheFirstCellThatIsNoNumber)
{
    const struct {
        const char *lat, *lon, *alt;
        int bad;  // CityColumn of the first bad cell, -1: none
    } cases[] = {
        {"-23,5505", "-46,6333", "760", -1},
        {"-23.5505", "-46,6333", "760", CityColumn::Latitude},  // the other notation
        {"-23,5505", "x", "", CityColumn::Longitude},            // the first of two
        {"0", "-51,066", "", CityColumn::Altitude},              // an empty cell is no number
    };
    for (const auto& c : cases) {
        Sheet s = Sheet::withTitles({"Cidade", "Estado", "Latitude", "Longitude", "Altitude"}, 3);
        const QStringList row = {QStringLiteral("São Paulo"), QStringLiteral("SP"), QString::fromLatin1(c.lat),
                                 QString::fromLatin1(c.lon), QString::fromLatin1(c.alt)};
        for (int col = 0; col < CityColumn::Count; ++col)
            s.setCell(col, 2, row[col]);
        CitySite site;
        site.row = 99;
        EXPECT_EQ(ReadCitySite(s, 2, site, commaLocale()), c.bad) << c.lat << " " << c.lon << " " << c.alt;
        if (c.bad >= 0) {
            EXPECT_EQ(site.row, 99) << "a refused row leaves the site alone";
            try {
                CitySiteOfRow(s, 2, commaLocale());
                ADD_FAILURE() << "no error for " << c.lat;
            } catch (const ConversionError& e) {
                EXPECT_EQ(QString::fromStdString(e.what()),
                          QStringLiteral("'%1' is not a valid floating point value").arg(row[c.bad]));
            }
            continue;
        }
        EXPECT_EQ(site.row, 2);
        EXPECT_EQ(site.city, QStringLiteral("São Paulo"));
        EXPECT_EQ(site.state, QStringLiteral("SP"));
        EXPECT_EQ(site.lat, -23.5505L);
        EXPECT_EQ(site.lon, -46.6333L);
        EXPECT_EQ(site.altMetres, 760.0L);
        const CitySite thrown = CitySiteOfRow(s, 2, commaLocale());
        EXPECT_EQ(thrown.lat, site.lat);
    }
}

} // namespace
