// "Por satélite" and "Grade": the table files and their cells. Reading them
// back through the program's own reader is in BatchReadBackTest.
#include "batch/BatchExport.h"
#include "sheet/NumberText.h"
#include "batch/BatchFolder.h"

#include "tests/support/BatchTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "calc/calc.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

using batchtest::entries;
using batchtest::readAll;

Sheet satelliteSheet(std::initializer_list<QStringList> rows)
{
    return batchtest::sheetWith({QStringLiteral("Satelite"), QStringLiteral("Posição"), QStringLiteral("Azimute"),
                                 QStringLiteral("Elevação"), QStringLiteral("Hora Az."),
                                 QStringLiteral("Polarização")},
                                rows, 7);
}

QList<QByteArray> linesOf(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    EXPECT_TRUE(lines.last().isEmpty()) << "no line end after the last line";
    lines.removeLast();
    for (QByteArray& l : lines) {
        EXPECT_TRUE(l.endsWith('\r')) << l.toStdString();
        l.chop(1);
    }
    return lines;
}

BatchProgress always()
{
    return [](int, int) { return true; };
}

TEST(BatchSatelliteTables, ATablePerSatelliteWithAPositionAndALinePerReadableCity)
{
    batchtest::LocaleScope locale("pt_BR");
    const Sheet sats = satelliteSheet({
        {"Star One C4", "-70,0"},
        {"Sem posição", ""},
        {"Errado", "-70.0"},
        {"Asia/Sat", "122,2"},
        {"STAR ONE C4", "-63,0"},
    });
    const Sheet cities = batchtest::citySheet({
        {"Brasília", "DF", "-15,7939", "-47,8828", "1172"},
        {"Macapá", "AP", "0", "-51,066", "14"},
        {"Quebrada", "XX", "-10", "", "0"},
        {"Diz; \"oi\"", "SP", "-23,5", "-46,6", "760"},
    });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchResult r = ExportSatelliteTables(sats, cities, dir.path(), always());

    const QStringList files = {QStringLiteral("Star One C4.csv"), QStringLiteral("Asia_Sat.csv"),
                               QStringLiteral("STAR ONE C4 (2).csv")};
    EXPECT_EQ(r.files, files);
    EXPECT_EQ(entries(dir.path()).size(), 3);
    ASSERT_EQ(r.skipped.size(), 2u);
    EXPECT_EQ(r.skipped[0].kind, QStringLiteral("satélite"));
    EXPECT_EQ(r.skipped[0].reason, QStringLiteral("a posição \"-70.0\" não é um número"));
    EXPECT_EQ(r.skipped[1].kind, QStringLiteral("cidade"));
    EXPECT_EQ(r.skipped[1].reason, QStringLiteral("a longitude \"\" não é um número"));

    const QList<QByteArray> lines = linesOf(readAll(dir.filePath(files[0])));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QByteArray("Cidade;Estado;Azimute;Eleva\xe7\xe3o;Skew"));
    const long double lat = -15.7939L, lon = -47.8828L, alt = 1.172L;
    const QByteArray brasilia = "Bras\xedlia;DF;"
                                + FormatFixed2(calc::SatelliteAzimuth(-70, lat, lon, alt)).toLatin1() + ';'
                                + FormatFixed2(calc::SatelliteElevation(-70, lat, lon, alt)).toLatin1() + ';'
                                + FormatFixed2(calc::PolarizationSkew(-70, lat, lon)).toLatin1();
    EXPECT_EQ(lines[1], brasilia);
    EXPECT_TRUE(lines[1].contains(',')) << "decimal comma";
    // On the equator the skew has no value: the cell stays empty.
    EXPECT_TRUE(lines[2].startsWith("Macap\xe1;AP;")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(';')) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("\"Diz; \"\"oi\"\"\";SP;")) << lines[3].toStdString();

    // A satellite over Asia is below the horizon everywhere in Brazil.
    const QList<QByteArray> asia = linesOf(readAll(dir.filePath(files[1])));
    ASSERT_EQ(asia.size(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(asia[i].endsWith(";----;----;----")) << asia[i].toStdString();
}

TEST(BatchSatelliteTables, DecimalPointLocaleUsesCommasAndCancelStopsAfterTheFile)
{
    batchtest::LocaleScope locale("en_US");
    const Sheet sats = satelliteSheet({{"A", "-70.0"}, {"B", "-61.0"}, {"C", "-45.0"}});
    const Sheet cities = batchtest::citySheet({{"Brasília", "DF", "-15.7939", "-47.8828", "1172"}});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchResult r = ExportSatelliteTables(
        sats, cities, dir.path(), [](int done, int) { return done < 2; }, CurrentNumberLocale(), BatchRun{1});
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("A.csv"), QStringLiteral("B.csv")}));
    const QList<QByteArray> lines = linesOf(readAll(dir.filePath(QStringLiteral("B.csv"))));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QByteArray("Cidade,Estado,Azimute,Eleva\xe7\xe3o,Skew"));
    EXPECT_EQ(lines[1].count(','), 4);
    EXPECT_TRUE(lines[1].contains('.'));

    EXPECT_THROW(ExportSatelliteTables(sats, cities, dir.filePath(QStringLiteral("A.csv")), always()), BatchError);
}

// Nine satellites, three groups of tables, from two cities.
Sheet nineSatellites()
{
    return satelliteSheet({{"A", "-70"}, {"B", "-65"}, {"C", "-61"}, {"D", "-55.5"}, {"E", "-45"}, {"F", "-43"},
                           {"G", "-30"}, {"H", "-20"}, {"I", "-15"}});
}

TEST(BatchSatelliteTables, AStopWhileTheTablesAreMadeLeavesNoFileHiddenOrNamed)
{
    // The sites and positions below are written with points.
    batchtest::LocaleScope locale("en_US");
    const Sheet cities = batchtest::citySheet({{"Brasília", "DF", "-15.7939", "-47.8828", "1172"},
                                               {"Manaus", "AM", "-3.1", "-60.02", "90"}});
    for (const int threads : {1, 3}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The first group's tables are made (and written aside) before the
        // stop; no file is counted yet.
        std::atomic<bool> cancel{false};
        BatchRun run(threads);
        run.cancel = &cancel;
        std::atomic<int> groupsStarted{0};
        run.beforeItem = [&](int) {
            if (groupsStarted++ == 1)
                cancel.store(true);
        };
        int highest = -1;
        const BatchResult r = ExportSatelliteTables(nineSatellites(), cities, dir.path(), [&](int done, int) {
            highest = std::max(highest, done);
            return true;
        }, CurrentNumberLocale(), run);
        EXPECT_TRUE(r.cancelled);
        EXPECT_TRUE(r.files.isEmpty());
        EXPECT_EQ(highest, 0) << "no file was counted";
        EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(QLatin1Char(' ')).toStdString();
    }
}

TEST(BatchSatelliteTables, AWriteThatFailsWhileTheTablesAreMadeKeepsTheWholeOnesAndSaysHowMany)
{
    // The sites and positions below are written with points.
    batchtest::LocaleScope locale("en_US");
    const Sheet cities = batchtest::citySheet({{"Brasília", "DF", "-15.7939", "-47.8828", "1172"}});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder under the fifth table's name: the first four are written,
    // in the first group, before it is refused.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("E.csv")));
    try {
        ExportSatelliteTables(nineSatellites(), cities, dir.path(), always(), CurrentNumberLocale(), BatchRun{1});
        ADD_FAILURE() << "no error";
    } catch (const BatchError& e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(QStringLiteral("o nome é de uma pasta"))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("A exportação parou: 4 arquivos completos ficaram gravados na "
                                                    "pasta \"%1\".")
                                         .arg(QDir::toNativeSeparators(dir.path()))))
            << message.toStdString();
    }
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("A.csv"), QStringLiteral("B.csv"),
                                                QStringLiteral("C.csv"), QStringLiteral("D.csv"),
                                                QStringLiteral("E.csv")}));
    for (const char* name : {"A.csv", "D.csv"})
        EXPECT_EQ(linesOf(readAll(dir.filePath(QString::fromLatin1(name)))).size(), 2) << name;
}

TEST(BatchSatelliteTables, FollowTheCalculateCommandsRulesAtTheHorizonAndTheEquator)
{
    batchtest::LocaleScope locale("pt_BR");
    // Find by bisection the latitude at which the satellite sinks below
    // the horizon, then a site a hair inside it.
    const long double satLon = -70, lon = -70;
    long double above = -70, below = -85;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (above + below) / 2;
        (calc::SatelliteElevation(satLon, mid, lon, 0) >= 0 ? above : below) = mid;
    }
    const QString edge = NumEditText(above + 1e-6L);
    const long double edgeLat = StrToFloat(edge);
    const long double el = calc::SatelliteElevation(satLon, edgeLat, lon, 0);
    ASSERT_GE(el, 0);
    ASSERT_LT(el, 0.005L);

    const Sheet sats = satelliteSheet({{"Star One C2", "-70,0"}});
    const Sheet cities = batchtest::citySheet({
        {"Borda", "AQ", edge, "-70", "0"},
        {"Abaixo", "AQ", NumEditText(below), "-70", "0"},
        {"Equador", "PA", "0", "-50", "0"},
        {"Meridiano", "XX", "-20", "-70", "0"},
    });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ExportSatelliteTables(sats, cities, dir.path(), always());
    const QList<QByteArray> lines = linesOf(readAll(dir.filePath(QStringLiteral("Star One C2.csv"))));
    ASSERT_EQ(lines.size(), 5);
    // Shown as zero, yet above the horizon: the skew is there.
    EXPECT_EQ(lines[1], "Borda;AQ;" + FormatFixed2(calc::SatelliteAzimuth(satLon, edgeLat, lon, 0)).toLatin1()
                            + ";0,00;" + FormatFixed2(calc::PolarizationSkew(satLon, edgeLat, lon)).toLatin1());
    EXPECT_EQ(lines[2], QByteArray("Abaixo;AQ;----;----;----"));
    // On the equator the skew has no value: the cell stays empty.
    EXPECT_EQ(lines[3], "Equador;PA;" + FormatFixed2(calc::SatelliteAzimuth(satLon, 0, -50, 0)).toLatin1() + ';'
                            + FormatFixed2(calc::SatelliteElevation(satLon, 0, -50, 0)).toLatin1() + ';');
    // At the satellite's own longitude, south: a negative zero skew, no sign.
    EXPECT_TRUE(lines[4].endsWith(";0,00")) << lines[4].toStdString();
}

TEST(BatchGrid, CornerPointsMatchTheLookAngleFunctions)
{
    batchtest::LocaleScope locale("pt_BR");
    const Sheet sats = satelliteSheet({{"Star One C2", "-70,0"}, {"SES-6", "-40,5"}});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int lastDone = -1, lastTotal = -1;
    const BatchResult r = ExportGrid(sats, 2, GridBounds{}, dir.path(), [&](int done, int total) {
        lastDone = done;
        lastTotal = total;
        return true;
    });
    EXPECT_EQ(r.files, QStringList{QStringLiteral("Grade - SES-6.csv")});
    EXPECT_EQ(lastDone, 41);
    EXPECT_EQ(lastTotal, 41);
    const QList<QByteArray> lines = linesOf(readAll(dir.filePath(r.files[0])));
    ASSERT_EQ(lines.size(), 41 * 41 + 1);
    EXPECT_EQ(lines[0], QByteArray("Latitude;Longitude;Azimute;Eleva\xe7\xe3o;Skew"));
    const struct {
        int line;
        int lat, lon;
    } corners[] = {{1, 6, -74}, {41, 6, -34}, {41 * 40 + 1, -34, -74}, {41 * 41, -34, -34}};
    for (const auto& c : corners) {
        const QByteArray expected = QByteArray::number(c.lat) + ';' + QByteArray::number(c.lon) + ';'
                                    + FormatFixed2(calc::SatelliteAzimuth(-40.5L, c.lat, c.lon, 0)).toLatin1() + ';'
                                    + FormatFixed2(calc::SatelliteElevation(-40.5L, c.lat, c.lon, 0)).toLatin1() + ';'
                                    + FormatFixed2(calc::PolarizationSkew(-40.5L, c.lat, c.lon)).toLatin1();
        EXPECT_EQ(lines[c.line], expected);
    }
    // The equator line (latitude 0, the seventh) has no skew.
    EXPECT_TRUE(lines[6 * 41 + 1].startsWith("0;-74;"));
    EXPECT_TRUE(lines[6 * 41 + 1].endsWith(';'));
}

TEST(BatchGrid, RefusesARowWithoutAPositionAndBadBoundsAndWritesNothing)
{
    batchtest::LocaleScope locale("pt_BR");
    const Sheet sats = satelliteSheet({{"Sem posição", ""}, {"Errado", "x"}, {"SES-6", "-40,5"}});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GridBounds reversed;
    std::swap(reversed.latFrom, reversed.latTo);
    const struct {
        int row;
        GridBounds bounds;
        const char* message;
    } cases[] = {
        {0, GridBounds{}, "Escolha na planilha de satélites a linha de um satélite com posição."},
        {1, GridBounds{}, "Escolha na planilha de satélites a linha de um satélite com posição."},
        {2, GridBounds{}, "A posição \"x\" do satélite \"Errado\" não é um número."},
        {9, GridBounds{}, "Escolha na planilha de satélites a linha de um satélite com posição."},
        {3, reversed,
         "A latitude inicial deve ser maior ou igual à final: a grade vai do norte para o sul (por exemplo, de 6 "
         "a -34)."},
    };
    for (const auto& c : cases) {
        try {
            ExportGrid(sats, c.row, c.bounds, dir.path(), always());
            ADD_FAILURE() << "row " << c.row << " accepted";
        } catch (const BatchError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
    }
    // Cancelled half-way: the grid is one file, and it is not written.
    const BatchResult r = ExportGrid(sats, 3, GridBounds{}, dir.path(), [](int done, int) { return done < 20; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.files.isEmpty());
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST(BatchGrid, AWriteThatFailsPartWaySaysWhichFileAndWhyAndLeavesNothing)
{
    batchtest::LocaleScope locale("pt_BR");
    const Sheet sats = satelliteSheet({{"SES-6", "-40,5"}});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GridBounds bounds;
    bounds.step = 0.25L; // some 26,000 points, a few runs past the limit
    for (const int threads : {1, 4}) {
        QString message;
        {
            FileSizeLimit limit(200 * 1024);
            try {
                ExportGrid(sats, 1, bounds, dir.path(), always(), CurrentNumberLocale(), BatchRun{threads});
                ADD_FAILURE() << "no error";
            } catch (const BatchError& e) {
                message = QString::fromUtf8(e.what());
            }
        }
        EXPECT_EQ(message, QStringLiteral("Não foi possível gravar o arquivo \"%1\": arquivo grande demais.")
                               .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("Grade - SES-6.csv")))));
        EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
