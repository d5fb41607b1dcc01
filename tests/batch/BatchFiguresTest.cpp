// The exports written from calc's figures against the same exports made the
// plain way, as before the figures: the sheet calculated one value after
// another (calc's functions behind lambdas, which the calculation does not
// take for its own) and written cell by cell. On a part of the real tables,
// in both notations.
#include "batch/BatchExport.h"

#include "calc/calc.h"
#include "formats/DefaultSheetHtml.h"
#include "formats/TableFile.h"
#include "sheet/SheetCalculation.h"
#include "tests/support/BatchTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using batchtest::readAll;

LookAngles plainAngles()
{
    return {[](long double s, long double lat, long double lon, long double alt) {
                return calc::SatelliteAzimuth(s, lat, lon, alt);
            },
            [](long double s, long double lat, long double lon, long double alt) {
                return calc::SatelliteElevation(s, lat, lon, alt);
            },
            [](long double s, long double lat, long double lon) { return calc::PolarizationSkew(s, lat, lon); }};
}

// A fixed date's clock the calculation does not know for one: asked per
// azimuth, its throws for an azimuth the Sun never crosses left empty.
SunTimeFunction plainClock(int day, int month, int year, int bias)
{
    const SunTimeFunction clock = FixedDateSunTime(day, month, year, bias);
    return [clock](long double az, long double lon, long double lat) { return clock(az, lon, lat); };
}

Sheet realTable(const QString& file, const Sheet& builtIn)
{
    Sheet s = builtIn;
    LoadTableFile(s, QStringLiteral(PARVOLIN_BINARY_DIR "/") + file);
    return s;
}

bool commaLocale()
{
    return CurrentNumberLocale().decimal == QLatin1Char(',');
}

// Every satellite of the real table, with a row that is no satellite (a
// note in its mark cell), one whose position is no number, and marks left
// in the mark cells of two satellites, one of them the below-horizon mark.
Sheet realSatellites()
{
    Sheet s = realTable(commaLocale() ? QStringLiteral("satelite_vg.csv") : QStringLiteral("satelite.csv"),
                        Sheet::withTitles({QStringLiteral("Satelite"), QStringLiteral("Posição")}, 1, 7));
    EXPECT_GT(s.rowCount(), 100);
    const int r = s.rowCount();
    s.setRowCount(r + 2);
    s.setCell(SatelliteColumn::Name, r, QStringLiteral("Sem posição & <nota>"));
    s.setCell(SatelliteColumn::Mark, r, QStringLiteral("nota"));
    s.setCell(SatelliteColumn::Name, r + 1, QStringLiteral("Errado"));
    s.setCell(SatelliteColumn::Position, r + 1, QStringLiteral("abc"));
    s.setCell(SatelliteColumn::Mark, 3, QString(kBelowHorizon));
    s.setCell(SatelliteColumn::Mark, 5, QStringLiteral("ver €"));
    return s;
}

// Every 9th city of the real table, and one on the equator (no skew) whose
// name the table file must quote in either notation.
Sheet someRealCities()
{
    const Sheet all = realTable(commaLocale() ? QStringLiteral("municipios_vg.csv") : QStringLiteral("municipios.csv"),
                                batchtest::citySheet({}));
    EXPECT_GT(all.rowCount(), 5000);
    Sheet some = batchtest::citySheet({});
    for (int r = 1; r < all.rowCount(); ++r) {
        if (r % 9 != 1)
            continue;
        const int to = some.rowCount();
        some.setRowCount(to + 1);
        for (int c = 0; c < CityColumn::Count; ++c)
            some.setCell(c, to, all.cell(c, r));
    }
    const int equator = some.rowCount();
    some.setRowCount(equator + 1);
    const QStringList marco = {QStringLiteral("Marco \"Zero\", do Equador; Macapá"), QStringLiteral("AP"),
                               QStringLiteral("0"), QStringLiteral("-51"), QStringLiteral("10")};
    for (int c = 0; c < CityColumn::Count; ++c)
        some.setCell(c, equator, marco[c]);
    return some;
}

class BatchFigures : public ::testing::TestWithParam<const char*> {
protected:
    BatchFigures() : m_locale(GetParam()) {}
    batchtest::LocaleScope m_locale;
};

TEST_P(BatchFigures, TheCalculationTakesCalcsOwnAnglesAndNoOthers)
{
    EXPECT_TRUE(IsCalcLookAngles(LookAngles::Calc()));
    EXPECT_FALSE(IsCalcLookAngles(plainAngles()));
    LookAngles mixed = LookAngles::Calc();
    mixed.skew = plainAngles().skew;
    EXPECT_FALSE(IsCalcLookAngles(mixed));
}

// The satellites' tables of an export against the cells written one by
// one; how many records were below the horizon and had no skew.
void expectPlainSatelliteTables(const Sheet& sats, const Sheet& cities, const BatchRun& run, int& below,
                                int& noSkew)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchResult result =
        ExportSatelliteTables(sats, cities, dir.path(), [](int, int) { return true; }, CurrentNumberLocale(), run);
    const CitySites sites = ReadCitySites(cities);
    const QChar delimiter = TableDelimiter(CurrentNumberLocale());
    const LookAngles angles = plainAngles();
    int file = 0;
    for (int r = 1; r < sats.rowCount(); ++r) {
        long double position = 0;
        if (!TryStrToFloat(sats.cell(SatelliteColumn::Position, r), position))
            continue;
        ASSERT_LT(file, result.files.size());
        QByteArray expected;
        AppendTableLine(expected,
                        {QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Azimute"),
                         QStringLiteral("Elevação"), QStringLiteral("Skew")},
                        delimiter);
        for (const CitySite& c : sites.sites) {
            const LookAngleCells cells = CalculatedLookAngleCells(position, Site{c.lat, c.lon, c.altMetres}, angles);
            AppendTableLine(expected, {c.city, c.state, cells.azimuth, cells.elevation, cells.skew}, delimiter);
            below += cells.azimuth == kBelowHorizon;
            noSkew += cells.skew.isEmpty();
        }
        ASSERT_EQ(readAll(dir.filePath(result.files[file])), expected) << result.files[file].toStdString();
        ++file;
    }
    EXPECT_EQ(file, result.files.size());
}

TEST_P(BatchFigures, SatelliteTablesAreTheCellsWrittenOneByOne)
{
    int below = 0, noSkew = 0;
    expectPlainSatelliteTables(realSatellites(), someRealCities(), BatchRun(), below, noSkew);
    EXPECT_GT(below, 0);
    EXPECT_GT(noSkew, 0) << "the equator has no skew";
}

TEST_P(BatchFigures, TablesOfManyChunksInLargeGroupsAreTheCellsWrittenOneByOne)
{
    // On one thread the satellites go in groups of many; with long city
    // names each table goes into its file in several chunks.
    Sheet sats = realSatellites();
    sats.setRowCount(41);
    Sheet cities = someRealCities();
    for (int r = 1; r < cities.rowCount(); r += 2)
        cities.setCell(CityColumn::City, r, cities.cell(CityColumn::City, r) + QString(150 + r % 17, QLatin1Char('x')));
    int below = 0, noSkew = 0;
    expectPlainSatelliteTables(sats, cities, BatchRun(1), below, noSkew);
    EXPECT_GT(below, 0);
}

// The grid the plain way: each point's cells, written one by one.
QByteArray plainGrid(long double position, const GridBounds& bounds)
{
    const QChar delimiter = TableDelimiter(CurrentNumberLocale());
    const LookAngles angles = plainAngles();
    QByteArray expected;
    AppendTableLine(expected,
                    {QStringLiteral("Latitude"), QStringLiteral("Longitude"), QStringLiteral("Azimute"),
                     QStringLiteral("Elevação"), QStringLiteral("Skew")},
                    delimiter);
    for (long long i = 0; i < bounds.latCount(); ++i) {
        for (long long j = 0; j < bounds.lonCount(); ++j) {
            const long double lat = bounds.latAt(i), lon = bounds.lonAt(j);
            const LookAngleCells cells = CalculatedLookAngleCells(position, Site{lat, lon, 0}, angles);
            AppendTableLine(expected,
                            {GridCoordinateText(lat), GridCoordinateText(lon), cells.azimuth, cells.elevation,
                             cells.skew},
                            delimiter);
        }
    }
    return expected;
}

TEST_P(BatchFigures, TheGridIsTheCellsWrittenOneByOne)
{
    const Sheet sats = realSatellites();
    // The grid crosses the equator, where the skew is empty, and reaches
    // far enough west that a satellite in the east sets.
    GridBounds bounds;
    bounds.step = 0.35L;
    for (const QString& name : {QStringLiteral("Star One C2"), QStringLiteral("SES-22")}) {
        int row = 0;
        for (int r = 1; r < sats.rowCount(); ++r)
            row = sats.cell(SatelliteColumn::Name, r) == name ? r : row;
        ASSERT_GT(row, 0) << name.toStdString();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const BatchResult result = ExportGrid(sats, row, bounds, dir.path(), [](int, int) { return true; });
        ASSERT_EQ(result.files.size(), 1);
        const long double position = StrToFloat(sats.cell(SatelliteColumn::Position, row));
        EXPECT_EQ(readAll(dir.filePath(result.files.front())), plainGrid(position, bounds)) << name.toStdString();
    }
}

TEST_P(BatchFigures, GridsOfEveryShapeAreTheCellsWrittenOneByOne)
{
    // The grid's points go out in runs of a few thousand: runs that cut a
    // row, that end where a row ends, a grid of one run and of one point.
    const Sheet sats = realSatellites();
    int row = 0;
    for (int r = 1; r < sats.rowCount(); ++r)
        row = sats.cell(SatelliteColumn::Name, r) == QLatin1String("Star One C2") ? r : row;
    ASSERT_GT(row, 0);
    const long double position = StrToFloat(sats.cell(SatelliteColumn::Position, row));
    const struct {
        const char* shape;
        GridBounds bounds;
    } grids[] = {
        {"one point", {-15.5L, -15.5L, -47.25L, -47.25L, 1}},
        {"one point on the equator", {0, 0, -70, -70, 0.5L}},
        {"one row cut by the runs", {-10, -10, -74, -34, 0.005L}},
        {"one column cut by the runs", {90, -90, -50, -50, 0.04L}},
        {"rows of 64, runs ending with a row", {6, -34, -74, -74 + 63 * 0.25L, 0.25L}},
        {"a few points, one run", {1, -1, -1, 1, 1}},
    };
    for (const auto& g : grids) {
        ASSERT_TRUE(GridBoundsProblem(g.bounds).isEmpty()) << g.shape;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const BatchResult result = ExportGrid(sats, row, g.bounds, dir.path(), [](int, int) { return true; });
        ASSERT_EQ(result.files.size(), 1) << g.shape;
        EXPECT_EQ(readAll(dir.filePath(result.files.front())), plainGrid(position, g.bounds)) << g.shape;
    }
}

// The page of a city the plain way: the sheet without the rows whose
// position is no number, calculated, then written whole.
QByteArray plainPage(const Sheet& sats, const CitySite& city, const SunTimeFunction& clock, const SheetHtmlLook& look)
{
    Sheet page = Sheet::withTitles(sats.row(0), 1, sats.colCount());
    for (int r = 1; r < sats.rowCount(); ++r) {
        long double position = 0;
        const QString text = sats.cell(SatelliteColumn::Position, r);
        if (!text.isEmpty() && !TryStrToFloat(text, position))
            continue;
        const int to = page.rowCount();
        page.setRowCount(to + 1);
        for (int c = 0; c < sats.colCount(); ++c)
            page.setCell(c, to, sats.cell(c, r));
    }
    CalculateSheet(page, Site{city.lat, city.lon, city.altMetres}, clock, plainAngles());
    return SheetToHtml(page, look);
}

TEST_P(BatchFigures, CityPagesAreTheSheetCalculatedAndWrittenWhole)
{
    const Sheet sats = realSatellites();
    const CitySites sites = ReadCitySites(someRealCities());
    // The window's look is any palette's: here the two bands' starts told
    // apart by more than their colours.
    SheetHtmlLook window = SatelliteHtmlLookInDefaultColours();
    window.cellStart[2][0] += "<i>";
    window.cellStart[2][1] = "<td class=\"b\">";
    const QDate date(2026, 3, 20);
    const CityPage inCityTime = CalculatedCityPageInCityTime(sats, date, SatelliteHtmlLookInDefaultColours());
    const CityPage inOneClock =
        CalculatedCityPage(sats, FixedDateSunTime(21, 12, 2026, 180), window);
    ASSERT_EQ(inCityTime.skipped.size(), 1u);
    int withTime = 0;
    for (size_t i = 0; i < sites.sites.size(); ++i) {
        const CitySite& city = sites.sites[i];
        const int bias = CityBiasMinutes(city, date);
        const QByteArray page = inCityTime(city);
        ASSERT_EQ(page, plainPage(sats, city, plainClock(20, 3, 2026, bias), SatelliteHtmlLookInDefaultColours()))
            << city.city.toStdString();
        withTime += page.count(':') > 0;
        if (i % 4 == 0) {
            ASSERT_EQ(inOneClock(city), plainPage(sats, city, plainClock(21, 12, 2026, 180), window))
                << city.city.toStdString();
        }
    }
    EXPECT_GT(withTime, 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, BatchFigures, ::testing::Values("pt_BR", "en_US"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 2);
                         });

} // namespace
