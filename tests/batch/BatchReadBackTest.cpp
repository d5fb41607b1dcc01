// The batch's table files read back through the program's own reader, and
// their cells against what "Calcular" writes for the same site.
#include "batch/BatchExport.h"
#include "sheet/NumberText.h"
#include "formats/TableFile.h"

#include "tests/support/BatchTestSupport.h"
#include "sheet/SheetCalculation.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(BatchReadBack, AwkwardFieldsComeBackAsWritten)
{
    const std::vector<QStringList> records = {
        {"Cidade", "Estado", "Azimute", "Elevação", "Skew"},
        {"Diz; \"oi\", tá", "", "-45,50", "12.5", ""},
        {"\"entre aspas\"", "a#b|c\td", "----", "0,00", "\""},
        {"São João d'Aliança", "GO", "1,5", "", "x"},
    };
    for (const char* name : {"pt_BR", "en_US"}) {
        SCOPED_TRACE(name);
        batchtest::LocaleScope locale(name);
        const QChar delimiter = TableDelimiter(CurrentNumberLocale());
        QByteArray bytes;
        for (const QStringList& r : records)
            AppendTableLine(bytes, r, delimiter);
        const TableFile file = TableFile::fromBytes(bytes);
        EXPECT_EQ(file.delimiter(), delimiter);
        ASSERT_EQ(file.lineCount(), static_cast<int>(records.size()));
        Sheet sheet(5, 1);
        file.applyTo(sheet);
        for (int r = 0; r < sheet.rowCount(); ++r)
            EXPECT_EQ(sheet.row(r), records[static_cast<size_t>(r)]) << "line " << r;
        EXPECT_EQ(sheet.colCount(), 5);
    }
}

// A city cell as the site edit holds it after choosing the city.
long double NumEditValueOf(const QString& cell)
{
    return NumEditValue(NumEditText(StrToFloat(cell)));
}

Sheet realTable(const char* file, const Sheet& builtIn)
{
    Sheet s = builtIn;
    LoadTableFile(s, QStringLiteral(PARVOLIN_BINARY_DIR "/") + QLatin1String(file));
    return s;
}

// Every city of the real table, three satellites: one over Brazil, one low
// in the west, one that sets over the east of the country.
TEST(BatchReadBack, SatelliteTablesOfTheRealCitiesEqualWhatCalcularGives)
{
    for (const char* name : {"pt_BR", "en_US"}) {
        SCOPED_TRACE(name);
        batchtest::LocaleScope locale(name);
        const bool comma = CurrentNumberLocale().decimal == QLatin1Char(',');
        const Sheet cities = realTable(comma ? "municipios_vg.csv" : "municipios.csv",
                                       batchtest::citySheet({}));
        ASSERT_GT(cities.rowCount(), 5000);
        Sheet sats = Sheet::withTitles({QStringLiteral("Satelite"), QStringLiteral("Posição")}, 4, 7);
        const char* positions[] = {"-70", "-139", "-5"};
        for (int i = 0; i < 3; ++i) {
            sats.setCell(0, i + 1, QStringLiteral("S%1").arg(i));
            sats.setCell(1, i + 1, QString::fromLatin1(positions[i]));
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const BatchResult result = ExportSatelliteTables(sats, cities, dir.path(), [](int, int) { return true; });
        ASSERT_EQ(result.files.size(), 3);
        EXPECT_TRUE(result.skipped.empty());

        std::vector<Sheet> read;
        for (const QString& f : result.files) {
            Sheet s(5, 1);
            LoadTableFile(s, dir.filePath(f));
            ASSERT_EQ(s.rowCount(), cities.rowCount());
            EXPECT_EQ(s.colCount(), 5);
            read.push_back(s);
        }
        int below = 0;
        for (int r = 1; r < cities.rowCount(); ++r) {
            // As the window: choose the city, then "Calcular".
            const Site site{NumEditValueOf(cities.cell(2, r)), NumEditValueOf(cities.cell(3, r)),
                            NumEditValueOf(cities.cell(4, r))};
            Sheet calculated = sats;
            CalculateSheet(calculated, site, [](long double, long double, long double) { return std::string(); });
            for (int k = 0; k < 3; ++k) {
                const Sheet& t = read[static_cast<size_t>(k)];
                ASSERT_EQ(t.cell(0, r), cities.cell(0, r));
                ASSERT_EQ(t.cell(1, r), cities.cell(1, r));
                ASSERT_EQ(t.cell(2, r), calculated.cell(2, k + 1)) << t.cell(0, r).toStdString();
                ASSERT_EQ(t.cell(3, r), calculated.cell(3, k + 1));
                ASSERT_EQ(t.cell(4, r), calculated.cell(5, k + 1));
                below += t.cell(3, r) == QLatin1String("----");
            }
        }
        EXPECT_GT(below, 0) << "some city sees a satellite below its horizon";
    }
}

} // namespace
