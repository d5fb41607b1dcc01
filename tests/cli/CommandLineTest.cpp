// The command line run as the real program, without a display: its files
// against those the batch functions write as the window's buttons call
// them, its CSV against the calculation, and its exit statuses.
#include "batch/BatchExport.h"
#include "cli/CommandLine.h"
#include "formats/DefaultSheetHtml.h"
#include "formats/TableFile.h"
#include "formats/TableFolder.h"
#include "sheet/SheetCalculation.h"
#include "tests/support/BatchTestSupport.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RunProgram.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using batchtest::entries;
using batchtest::LocaleScope;
using batchtest::readAll;

struct Tables {
    Sheet satellites = BuiltInSatelliteSheet();
    Sheet cities = BuiltInCitySheet();
    explicit Tables(const QString& folder) { ReadTablePair(folder, satellites, cities); }
};

// Every file of the two folders, byte for byte, and the same names.
void expectSameFolders(const QString& expected, const QString& actual)
{
    const QStringList names = entries(expected);
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(entries(actual), names);
    for (const QString& n : names)
        EXPECT_EQ(readAll(QDir(actual).filePath(n)), readAll(QDir(expected).filePath(n))) << n.toStdString();
}

const BatchProgress kNoProgress = [](int, int) { return true; };

// The sun-time column reads today's date: a run across midnight proves
// nothing either way.
#define SKIP_IF_THE_DATE_CHANGED(before)                                                                       \
    if (QDate::currentDate() != (before))                                                                      \
    GTEST_SKIP() << "the date changed during the run"

struct LocaleCase {
    const char* processLocale;
    const char* numberLocale;
};
const LocaleCase kLocales[] = {{"pt_BR.UTF-8", "pt_BR"}, {"en_US.UTF-8", "en_US"}};

TEST(CommandLineExport, SatelliteTablesAreTheBatchsFilesInEitherNotation)
{
    ProgramFolder tables;
    for (const LocaleCase& c : kLocales) {
        SCOPED_TRACE(c.numberLocale);
        LocaleScope locale(c.numberLocale);
        QTemporaryDir expected, actual;
        const Tables t(tables.path());
        ExportSatelliteTables(t.satellites, t.cities, expected.path(), kNoProgress);
        const ProgramRun r = runProgram({QStringLiteral("exportar"), QStringLiteral("satelites"), actual.path(),
                                  QStringLiteral("--tabelas"), tables.path()},
                                 c.processLocale);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        expectSameFolders(expected.path(), actual.path());
    }
}

TEST(CommandLineExport, CityPagesAreTheBatchsPagesInTheWindowsDefaultColours)
{
    LocaleScope locale("pt_BR");
    ProgramFolder tables;
    QTemporaryDir expected, actual;
    const QDate before = QDate::currentDate();
    const Tables t(tables.path());
    ExportCityPages(t.cities, expected.path(),
                    CityPagesForClock(t.satellites, TodaySunTime(), SatelliteSheetHtmlInDefaultColours),
                    kNoProgress);
    const ProgramRun r = runProgram(
        {QStringLiteral("exportar"), QStringLiteral("cidades"), actual.path(), QStringLiteral("--tabelas"), tables.path()});
    SKIP_IF_THE_DATE_CHANGED(before);
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    expectSameFolders(expected.path(), actual.path());
}

TEST(CommandLineExport, GridTakesTheNamedSatelliteAndTheBoundsInEitherSeparator)
{
    LocaleScope locale("pt_BR");
    ProgramFolder tables;
    const Tables t(tables.path());
    const QString name = t.satellites.cell(SatelliteColumn::Name, 2);
    GridBounds bounds;
    bounds.latFrom = -8;
    bounds.latTo = -10;
    bounds.lonFrom = -50;
    bounds.lonTo = -48.5L;
    bounds.step = 0.5L;
    QTemporaryDir expected, actual;
    ExportGrid(t.satellites, 2, bounds, expected.path(), kNoProgress);
    // The name in other letter case: scripts should not have to match it.
    const ProgramRun r = runProgram({QStringLiteral("exportar"), QStringLiteral("grade"), actual.path(),
                              QStringLiteral("--satelite"), name.toUpper(), QStringLiteral("--lat-min"),
                              QStringLiteral("-10"), QStringLiteral("--lat-max=-8"), QStringLiteral("--lon-min"),
                              QStringLiteral("-50"), QStringLiteral("--lon-max"), QStringLiteral("-48.5"),
                              QStringLiteral("--passo"), QStringLiteral("0,5"), QStringLiteral("--tabelas"),
                              tables.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    expectSameFolders(expected.path(), actual.path());
}

TEST(CommandLineCalculate, PrintsTheSheetCalcularFillsAsTableLines)
{
    ProgramFolder tables;
    for (const LocaleCase& c : kLocales) {
        SCOPED_TRACE(c.numberLocale);
        LocaleScope locale(c.numberLocale);
        const QDate before = QDate::currentDate();
        Tables t(tables.path());
        CalculateSheet(t.satellites, Site{-23.55L, -46.63L, 760}, TodaySunTime());
        QByteArray expected;
        for (int row = 0; row < t.satellites.rowCount(); ++row) {
            QStringList fields;
            for (int col = 0; col < t.satellites.colCount(); ++col)
                fields << t.satellites.cell(col, row);
            AppendTableLine(expected, fields, TableDelimiter(CurrentNumberLocale()));
        }
        const ProgramRun r = runProgram({QStringLiteral("calcular"), QStringLiteral("--lat"), QStringLiteral("-23,55"),
                                  QStringLiteral("--lon"), QStringLiteral("-46.63"), QStringLiteral("--alt"),
                                  QStringLiteral("760"), QStringLiteral("--tabelas"), tables.path()},
                                 c.processLocale);
        SKIP_IF_THE_DATE_CHANGED(before);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(r.out, expected);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    }
}

TEST(CommandLine, VersionAndHelpNeedNoTablesAndNoDisplay)
{
    const ProgramRun version = runProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QByteArray("parvolin " PARVOLIN_VERSION "\n"));
    for (const char* flag : {"--help", "-h"}) {
        const ProgramRun help = runProgram({QString::fromLatin1(flag)});
        EXPECT_EQ(help.exitCode, 0) << flag;
        for (const char* part : {"exportar cidades PASTA", "calcular --lat", "--satelite NOME", "Exemplos:"})
            EXPECT_TRUE(help.out.contains(part)) << flag << ": " << part;
    }
}

struct RefusalCase {
    const char* what;
    QStringList arguments;  // "OUT" is the output folder, "TABLES" the tables
    int exitCode;
    const char* message;    // part of standard error
};

TEST(CommandLine, RefusesWithTheStatusAndMessageAndWritesNothing)
{
    LocaleScope locale("pt_BR");
    ProgramFolder tables;
    const QString s = QStringLiteral("Amazonas 3");
    const RefusalCase cases[] = {
        {"tables folder missing", {"exportar", "satelites", "OUT", "--tabelas", "NOWHERE"}, 1, "NOWHERE"},
        {"unknown satellite", {"exportar", "grade", "OUT", "--satelite", "Sputnik", "--tabelas", "TABLES"}, 1,
         "Sputnik"},
        {"step not positive", {"exportar", "grade", "OUT", "--satelite", s, "--passo", "0", "--tabelas", "TABLES"}, 2,
         "passo"},
        {"bounds the wrong way",
         {"exportar", "grade", "OUT", "--satelite", s, "--lat-min", "5", "--lat-max", "-5", "--tabelas", "TABLES"}, 2,
         "latitude"},
        {"bound not a number", {"exportar", "grade", "OUT", "--satelite", s, "--lon-min", "oeste"}, 2, "oeste"},
        {"grid without satellite", {"exportar", "grade", "OUT", "--tabelas", "TABLES"}, 2, "--satelite"},
        {"unknown export", {"exportar", "planetas", "OUT"}, 2, "planetas"},
        {"no folder", {"exportar", "cidades"}, 2, "PASTA"},
        {"unknown option", {"exportar", "cidades", "OUT", "--cor", "azul"}, 2, "cor"},
        {"option of another command", {"exportar", "cidades", "OUT", "--lat", "1"}, 2, "--lat"},
        {"site without longitude", {"calcular", "--lat", "-23"}, 2, "--lon"},
        {"latitude not a number", {"calcular", "--lat", "sul", "--lon", "-46"}, 2, "sul"},
        {"site off the Earth", {"calcular", "--lat", "-23", "--lon", "-46", "--alt", "20000"}, 2, "altitude"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        const QString out = scratch.filePath(QStringLiteral("saida"));
        const QString nowhere = scratch.filePath(QStringLiteral("sem-tabelas"));
        QStringList arguments;
        for (const QString& a : c.arguments)
            arguments << (a == QLatin1String("OUT") ? out
                          : a == QLatin1String("TABLES") ? tables.path()
                          : a == QLatin1String("NOWHERE") ? nowhere
                                                           : a);
        const ProgramRun r = runProgram(arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.constData();
        const QString message = QString::fromUtf8(r.err).replace(nowhere, QStringLiteral("NOWHERE"));
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

TEST(CommandLine, OnlyItsCommandsLeaveTheWindowOut)
{
    const struct {
        std::vector<const char*> argv;
        bool commandLine;
    } cases[] = {
        {{"parvolin"}, false},
        {{"parvolin", "calcular"}, true},
        {{"parvolin", "exportar", "cidades", "x"}, true},
        {{"parvolin", "--version"}, true},
        {{"parvolin", "-v"}, true},
        {{"parvolin", "--help"}, true},
        {{"parvolin", "-h"}, true},
        {{"parvolin", "-platform", "offscreen"}, false},
        {{"parvolin", "Calcular"}, false},
        {{"parvolin", "--tabelas", "x", "calcular"}, false},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.argv)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(IsCommandLine(static_cast<int>(argv.size()), argv.data()), c.commandLine)
            << (c.argv.size() > 1 ? c.argv[1] : "(none)");
    }
}

} // namespace
