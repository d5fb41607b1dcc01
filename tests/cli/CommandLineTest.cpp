// The command line run as the real program, without a display: its files
// against those the batch functions write as the window's buttons call
// them, its CSV against the calculation, and its exit statuses.
#include "batch/BatchExport.h"
#include "cli/CommandLine.h"
#include "formats/DefaultSheetHtml.h"
#include "formats/TableFile.h"
#include "formats/TableFolder.h"
#include "sheet/CitySite.h"
#include "sheet/SheetCalculation.h"
#include "sheet/SheetColumns.h"
#include "tests/support/BatchTestSupport.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RunProgram.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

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
            // The fixture's one wide row is written to its last cell, every
            // other line to the sheet's own columns.
            const bool wide = !t.satellites.cell(SatelliteColumn::Count, row).isEmpty();
            QStringList fields;
            for (int col = 0; col < (wide ? t.satellites.colCount() : SatelliteColumn::Count); ++col)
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
        // The date and the clock of the sun times, beside the table.
        EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(
            QStringLiteral("Hora Az. em %1, horário do computador (").arg(before.toString(QStringLiteral("dd/MM/yyyy")))))
            << r.err.constData();
    }
}

// The computer's zone for a scope: the program run inherits it.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_saved;
};

TEST(CommandLineCalculate, ACityIsCalculatedInItsOwnClockAsPorCidadeWritesIt)
{
    const TimeZoneScope tokyo("Asia/Tokyo");  // far from every Brazilian zone
    LocaleScope locale("pt_BR");
    QTemporaryDir tables;
    const auto write = [&](const char* name, const char* text) {
        QFile f(tables.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("satelite_vg.csv", "Satelite;Posi\xe7\xe3o\r\nStar One C2;-70,0\r\nAmazonas 3;-61,0\r\nIntelsat 11;-43,0\r\n"
                             "Eutelsat 8 West B;-8,0\r\n");
    write("municipios_vg.csv", "Cidade;Estado;Latitude;Longitude;Altitude\r\n"
                               "Fernando de Noronha;PE;-3,8547;-32,4244;45\r\nSalvador;BA;-12,9714;-38,5014;8\r\n"
                               "Boa Vista;RR;2,8235;-60,6758;85\r\nRio Branco;AC;-9,9747;-67,81;153\r\n"
                               "Bonito;MS;-21,12;-56,48;315\r\nBonito;PE;-8,47;-35,73;440\r\n");
    const Tables t(tables.path());
    const QDate equinox(2026, 3, 20);
    // "Por cidade"'s page of the city, as a table line a row.
    const CityPage porCidade = CalculatedCityPageInCityTime(t.satellites, equinox, [](const Sheet& s) {
        QByteArray out;
        for (int row = 0; row < s.rowCount(); ++row) {
            QStringList fields;
            for (int col = 0; col < s.colCount(); ++col)
                fields << s.cell(col, row);
            AppendTableLine(out, fields, TableDelimiter(CurrentNumberLocale()));
        }
        return out;
    });
    const struct {
        const char* name;
        int row;
        const char* clock;
    } cases[] = {
        {"Fernando de Noronha", 1, "Hora Az. em 20/03/2026, horário de Fernando de Noronha (UTC\u22122)"},
        {"salvador", 2, "Hora Az. em 20/03/2026, horário de Bahia (UTC\u22123)"},
        {"Boa Vista", 3, "Hora Az. em 20/03/2026, horário de Boa Vista (UTC\u22124)"},
        {"Rio Branco", 4, "Hora Az. em 20/03/2026, horário de Rio Branco (UTC\u22125)"},
        {"Bonito - PE", 6, "Hora Az. em 20/03/2026, horário de Recife (UTC\u22123)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun r = runProgram({QStringLiteral("calcular"), QStringLiteral("--cidade"), QString::fromUtf8(c.name),
                                         QStringLiteral("--data"), QStringLiteral("2026-03-20"),
                                         QStringLiteral("--tabelas"), tables.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(r.out, porCidade(CitySiteOfRow(t.cities, c.row)));
        EXPECT_TRUE(QRegularExpression(QStringLiteral(";\\d\\d:\\d\\d:\\d\\d;")).match(QString::fromUtf8(r.out)).hasMatch())
            << "no sun time to compare: " << r.out.constData();
        EXPECT_EQ(QString::fromUtf8(r.err), QString::fromUtf8(c.clock) + QLatin1Char('\n'));
    }

    // A typed site in a zone named: Noronha's numbers and clock.
    const ProgramRun typed = runProgram({QStringLiteral("calcular"), QStringLiteral("--lat"), QStringLiteral("-3,8547"),
                                         QStringLiteral("--lon"), QStringLiteral("-32.4244"), QStringLiteral("--alt"),
                                         QStringLiteral("45"), QStringLiteral("--fuso"), QStringLiteral("America/Noronha"),
                                         QStringLiteral("--data"), QStringLiteral("2026-03-20"),
                                         QStringLiteral("--tabelas"), tables.path()});
    ASSERT_EQ(typed.exitCode, 0) << typed.err.constData();
    EXPECT_EQ(typed.out, porCidade(CitySiteOfRow(t.cities, 1)));

    // A name two states share must name its state.
    const ProgramRun bonito = runProgram({QStringLiteral("calcular"), QStringLiteral("--cidade"), QStringLiteral("Bonito"),
                                          QStringLiteral("--tabelas"), tables.path()});
    EXPECT_EQ(bonito.exitCode, 2);
    EXPECT_TRUE(QString::fromUtf8(bonito.err).contains(QStringLiteral("\"Bonito - UF\""))) << bonito.err.constData();
    EXPECT_TRUE(bonito.out.isEmpty());
}

TEST(CommandLine, VersionAndHelpNeedNoTablesAndNoDisplay)
{
    const ProgramRun version = runProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QByteArray("parvolin " PARVOLIN_VERSION "\n"));
    for (const char* flag : {"--help", "-h"}) {
        const ProgramRun help = runProgram({QString::fromLatin1(flag)});
        EXPECT_EQ(help.exitCode, 0) << flag;
        for (const char* part : {"exportar cidades PASTA", "calcular --lat", "--satelite NOME", "143 SIGTERM", "Exemplos:"})
            EXPECT_TRUE(help.out.contains(part)) << flag << ": " << part;
    }
}

struct RefusalCase {
    const char* what;
    QStringList arguments;  // "OUT" is the output folder, "TABLES" the tables
    int exitCode;
    const char* message;    // part of standard error
    const char* absent = nullptr;  // not in it: words of another option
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
         "--lat-min (5) deve ser menor ou igual a --lat-max (-5)"},
        {"a bound of the wrong way against its default",
         {"exportar", "grade", "OUT", "--satelite", s, "--lon-min", "-30", "--tabelas", "TABLES"}, 2,
         "--lon-min (-30) deve ser menor ou igual a --lon-max (-34, o padrão)"},
        {"southern bound off the Earth",
         {"exportar", "grade", "OUT", "--satelite", s, "--lat-min", "-95", "--tabelas", "TABLES"}, 2,
         "--lat-min: As latitudes", "final"},
        {"step beyond a double", {"exportar", "grade", "OUT", "--satelite", s, "--passo", "1e400"}, 2,
         "--passo: \"1e400\" não é um número finito"},
        {"step beyond a long double", {"exportar", "grade", "OUT", "--satelite", s, "--passo", "1e5000"}, 2,
         "--passo: \"1e5000\" não é um número finito"},
        {"bound infinite", {"exportar", "grade", "OUT", "--satelite", s, "--lat-max", "inf"}, 2,
         "--lat-max: \"inf\" não é um número finito"},
        {"grid too fine", {"exportar", "grade", "OUT", "--satelite", s, "--passo", "0.001", "--tabelas", "TABLES"},
         2, "--passo: A grade teria mais de 1000000 pontos"},
        {"bound not a number", {"exportar", "grade", "OUT", "--satelite", s, "--lon-min", "oeste"}, 2, "oeste"},
        {"grid without satellite", {"exportar", "grade", "OUT", "--tabelas", "TABLES"}, 2, "--satelite"},
        {"unknown export", {"exportar", "planetas", "OUT"}, 2, "planetas"},
        {"no folder", {"exportar", "cidades"}, 2, "PASTA"},
        {"unknown option", {"exportar", "cidades", "OUT", "--cor", "azul"}, 2, "cor"},
        {"option of another command", {"exportar", "cidades", "OUT", "--lat", "1"}, 2, "--lat"},
        {"site without longitude", {"calcular", "--lat", "-23"}, 2, "--lon"},
        {"latitude not a number", {"calcular", "--lat", "sul", "--lon", "-46"}, 2, "sul"},
        {"site off the Earth", {"calcular", "--lat", "-23", "--lon", "-46", "--alt", "20000"}, 2, "--alt: A altitude"},
        {"latitude off the Earth", {"calcular", "--lat", "-91", "--lon", "-46"}, 2, "--lat: A latitude"},
        {"longitude beyond a double", {"calcular", "--lat", "-23", "--lon", "-1e400"}, 2, "--lon: \"-1e400\""},
        {"option without its value", {"calcular", "--lon", "-46", "--lat"}, 2, "Falta o valor da opção --lat"},
        // Without a display none of these may reach the window.
        {"an option before the command", {"--lat", "1", "calcular"}, 2, "Uso: parvolin"},
        {"a command in other letters", {"Calcular", "--lat", "1", "--lon", "2"}, 2, "\"Calcular\" não é um comando"},
        {"a Qt option", {"-platform", "offscreen"}, 2, "Uso: parvolin"},
        {"a city and coordinates", {"calcular", "--cidade", "Manaus", "--lat", "-3"}, 2, "--lat"},
        {"a city and a zone", {"calcular", "--cidade", "Manaus", "--fuso", "America/Manaus"}, 2, "--fuso"},
        {"date not a date", {"calcular", "--lat", "-23", "--lon", "-46", "--data", "25/12/2026"}, 2, "AAAA-MM-DD"},
        {"unknown zone", {"calcular", "--lat", "-23", "--lon", "-46", "--fuso", "Brasil/Manaus"}, 2, "Brasil/Manaus"},
        {"unknown city", {"calcular", "--cidade", "Atlântida", "--tabelas", "TABLES"}, 1, "Atlântida"},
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
        if (c.absent) {
            EXPECT_FALSE(message.contains(QString::fromUtf8(c.absent))) << r.err.constData();
        }
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

TEST(CommandLine, TheWindowWithoutADisplaySaysSoAndEnds)
{
    const ProgramRun r = runProgram({});
    EXPECT_EQ(r.exitCode, 1) << r.err.constData();
    EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(QStringLiteral("Não há tela para abrir a janela")))
        << r.err.constData();
}

// A table pair whose satellite "Amazonas 3" has the position "abc", in
// both notations, and the same pair without that row.
struct BadSatelliteTables {
    ProgramFolder bad, without;
    BadSatelliteTables()
    {
        for (const auto& [file, line] : {std::pair{"satelite.csv", "Amazonas 3,-61.0\r\n"},
                                         std::pair{"satelite_vg.csv", "Amazonas 3;-61,0\r\n"}}) {
            const QByteArray original = readAll(TestTablePath(QString::fromLatin1(file)));
            EXPECT_TRUE(original.contains(line)) << file;
            QByteArray withBad = original, withOut = original;
            withBad.replace(line, QByteArray(line).replace("-61.0", "abc").replace("-61,0", "abc"));
            withOut.replace(line, "");
            write(bad.file(QString::fromLatin1(file)), withBad);
            write(without.file(QString::fromLatin1(file)), withOut);
        }
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
};

TEST(CommandLineCalculate, ARowWhosePositionIsNoNumberIsLeftOutAndNamed)
{
    const BadSatelliteTables t;
    for (const LocaleCase& c : kLocales) {
        SCOPED_TRACE(c.processLocale);
        const QDate before = QDate::currentDate();
        const auto calculate = [&](const QString& tables) {
            return runProgram({QStringLiteral("calcular"), QStringLiteral("--lat"), QStringLiteral("-23,55"),
                               QStringLiteral("--lon"), QStringLiteral("-46,63"), QStringLiteral("--tabelas"), tables},
                              c.processLocale);
        };
        const ProgramRun bad = calculate(t.bad.path());
        const ProgramRun without = calculate(t.without.path());
        SKIP_IF_THE_DATE_CHANGED(before);
        ASSERT_EQ(without.exitCode, 0) << without.err.constData();
        EXPECT_EQ(bad.exitCode, 0) << bad.err.constData();
        // Every other row, as if the bad one were not in the file.
        EXPECT_EQ(bad.out, without.out);
        // After the line that says for when the sun times are.
        EXPECT_TRUE(QString::fromUtf8(bad.err).endsWith(
            QStringLiteral("\n1 linha ignorada:\n- satélite \"Amazonas 3\" (linha 2): a posição \"abc\" não é "
                           "um número\n")))
            << bad.err.constData();
    }
}

struct FullOutputCase {
    const char* what;
    QStringList arguments;  // "OUT" is an output folder, "TABLES" the tables
    bool errorsFull;        // standard error to /dev/full instead of standard output
    int exitCode;
};

TEST(CommandLine, AWriteThatFailsIsAFailureAndSaidWhereItCanBe)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    ProgramFolder tables;
    const BadSatelliteTables badRow;
    const QStringList site = {QStringLiteral("--lat"), QStringLiteral("-23"), QStringLiteral("--lon"),
                              QStringLiteral("-46")};
    const FullOutputCase cases[] = {
        {"help", {"--help"}, false, 1},
        {"version", {"--version"}, false, 1},
        {"calculation", QStringList{"calcular", "--tabelas", "TABLES"} + site, false, 1},
        {"an export's closing message", {"exportar", "satelites", "OUT", "--tabelas", "TABLES"}, false, 1},
        {"the warning of a skipped row", QStringList{"calcular", "--tabelas", "BAD"} + site, true, 1},
        // A refusal stays a refusal.
        {"a refusal unsaid", {"exportar", "planetas", "OUT"}, true, 2},
    };
    for (const FullOutputCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        QStringList arguments;
        for (const QString& a : c.arguments)
            arguments << (a == QLatin1String("OUT") ? scratch.filePath(QStringLiteral("saida"))
                          : a == QLatin1String("TABLES") ? tables.path()
                          : a == QLatin1String("BAD") ? badRow.bad.path()
                                                       : a);
        const ProgramRun r = runProgram(arguments, "pt_BR.UTF-8", {}, [&](QProcess& p) {
            if (c.errorsFull)
                p.setStandardErrorFile(QStringLiteral("/dev/full"));
            else
                p.setStandardOutputFile(QStringLiteral("/dev/full"));
        });
        EXPECT_EQ(r.exitCode, c.exitCode);
        if (!c.errorsFull) {
            EXPECT_TRUE(QString::fromUtf8(r.err).endsWith(
                QStringLiteral("Não foi possível escrever na saída padrão: disco cheio.\n")))
                << r.err.constData();
        }
    }
}

TEST(CommandLine, APathThatIsNotTextIsRefusedAndNothingWritten)
{
    ProgramFolder tables;
    for (const char* locale : {"pt_BR.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        QTemporaryDir scratch;
        // The byte 0xFE is no UTF-8: the shell puts it into the argument.
        const ProgramRun r = runProgram({}, locale, {}, [&](QProcess& p) {
            p.setProgram(QStringLiteral("/bin/sh"));
            p.setArguments({QStringLiteral("-c"),
                            QStringLiteral("exec \"$0\" exportar satelites \"$1$(printf '\\376')\" --tabelas \"$2\""),
                            ProgramPath(), scratch.filePath(QStringLiteral("o")), tables.path()});
        });
        EXPECT_EQ(r.exitCode, 2) << r.err.constData();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("não são texto na codificação do sistema")))
            << r.err.constData();
        EXPECT_TRUE(entries(scratch.path()).isEmpty()) << entries(scratch.path()).join(QLatin1Char(' ')).toStdString();

        // A name that is text is taken as it is, in any locale.
        const QString accented = scratch.filePath(QStringLiteral("saída-ç"));
        const ProgramRun ok = runProgram(
            {QStringLiteral("exportar"), QStringLiteral("satelites"), accented, QStringLiteral("--tabelas"), tables.path()},
            locale);
        EXPECT_EQ(ok.exitCode, 0) << ok.err.constData();
        EXPECT_EQ(entries(scratch.path()), QStringList{QStringLiteral("saída-ç")});
    }
}

struct SignalCase {
    const char* what;
    std::vector<int> raised;   // raised one after the other, while the batch runs
    bool hangUpIgnoredBefore;  // as under nohup
    int exitCode;
};

// The signals raised in the program itself, before one of the city pages:
// the batch stops with the pages written whole under their names and no
// hidden file, and a second signal while it stops changes nothing.
TEST(CommandLineExport, StopSignalsEndTheBatchWithWholeFilesAndNoHiddenOnes)
{
    LocaleScope locale("pt_BR");
    ProgramFolder tables;
    const SignalCase cases[] = {
        {"Ctrl+C", {SIGINT}, false, 130},
        {"SIGTERM", {SIGTERM}, false, 143},
        {"SIGHUP", {SIGHUP}, false, 129},
        {"Ctrl+C twice", {SIGINT, SIGINT}, false, 130},
        {"SIGTERM, then Ctrl+C while stopping", {SIGTERM, SIGINT, SIGINT}, false, 143},
        {"SIGHUP under nohup", {SIGHUP}, true, 0},
    };
    QTemporaryDir full;
    const QDate before = QDate::currentDate();
    ASSERT_EQ(RunCommand({ProgramPath(), QStringLiteral("exportar"), QStringLiteral("cidades"), full.path(),
                          QStringLiteral("--tabelas"), tables.path()}),
              0);
    const QStringList allFiles = entries(full.path());
    ASSERT_TRUE(allFiles.contains(QStringLiteral("index.htm")));
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir stopped;
        CommandLineSeams seams;
        seams.beforeItem = [&](int item) {
            if (item == 0) {
                for (const int s : c.raised)
                    std::raise(s);
            }
        };
        const auto hangUp = std::signal(SIGHUP, c.hangUpIgnoredBefore ? SIG_IGN : SIG_DFL);
        const int status = RunCommand({ProgramPath(), QStringLiteral("exportar"), QStringLiteral("cidades"), stopped.path(),
                                       QStringLiteral("--tabelas"), tables.path()},
                                      seams);
        // The handlers before the run are back after it.
        EXPECT_EQ(std::signal(SIGHUP, hangUp), c.hangUpIgnoredBefore ? SIG_IGN : SIG_DFL);
        SKIP_IF_THE_DATE_CHANGED(before);
        EXPECT_EQ(status, c.exitCode);
        const QStringList left = entries(stopped.path());
        for (const QString& name : left) {
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
            EXPECT_EQ(readAll(QDir(stopped.path()).filePath(name)), readAll(QDir(full.path()).filePath(name)))
                << name.toStdString();
        }
        // Stopped: the index is written only after every page.
        EXPECT_EQ(left.contains(QStringLiteral("index.htm")), c.exitCode == 0);
        if (c.exitCode == 0) {
            EXPECT_EQ(left, allFiles);
        }
    }
}

// A table pair of the decimal comma, in Windows-1252, the satellites' and
// the cities' lines after their headers.
struct CommaTables {
    QTemporaryDir dir;
    CommaTables(const QByteArray& satellites, const QByteArray& cities)
    {
        batchtest::writeFile(dir.filePath(QStringLiteral("satelite_vg.csv")),
                             "Satelite;Posi\xE7\xE3o\r\n" + satellites);
        batchtest::writeFile(dir.filePath(QStringLiteral("municipios_vg.csv")),
                             "Cidade;Estado;Latitude;Longitude;Altitude\r\n" + cities);
    }
    QString path() const { return dir.path(); }
};

const QByteArray kTwoCities = "Santos;SP;-23,9;-46,3;2\r\nBel\xE9m;PA;-1,4;-48,5;10\r\n";

ProgramRun calculate(const QString& tables)
{
    return runProgram({QStringLiteral("calcular"), QStringLiteral("--lat"), QStringLiteral("-23,55"),
                       QStringLiteral("--lon"), QStringLiteral("-46,63"), QStringLiteral("--tabelas"), tables});
}

TEST(CommandLineHostileTables, OneRowPaddedByAThousandFieldsPrintsWhatItWouldWithout)
{
    const CommaTables plain("SES-6;-40,5\r\nStar One C2;-70,0\r\n", kTwoCities);
    const CommaTables padded("SES-6;-40,5" + QByteArray(1000, ';') + "\r\nStar One C2;-70,0\r\n", kTwoCities);
    const QDate before = QDate::currentDate();
    const ProgramRun a = calculate(plain.path());
    const ProgramRun b = calculate(padded.path());
    SKIP_IF_THE_DATE_CHANGED(before);
    ASSERT_EQ(b.exitCode, 0) << b.err.constData();
    EXPECT_EQ(b.out, a.out);
    EXPECT_EQ(a.out.count('\n'), 3);
}

TEST(CommandLineHostileTables, LinesEndingInALoneCrAreLinesAndABigNameIsLeftOutAndSaid)
{
    const QByteArray huge(1024 * 1024, 'x');
    const CommaTables tables("SES-6;-40,5\rStar One C2;-70,0\r", "Santos;SP;-23,9;-46,3;2\r\n" + huge +
                                                                    ";SP;-23;-46;0\r\nBel\xE9m;PA;-1,4;-48,5;10\r\n");
    // By a city, the one way calcular reads the city table.
    const ProgramRun r = runProgram({QStringLiteral("calcular"), QStringLiteral("--cidade"), QStringLiteral("Belém"),
                                     QStringLiteral("--tabelas"), tables.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out.count('\n'), 3) << "the header and both satellites";
    EXPECT_TRUE(r.out.contains("\r\nStar One C2;-70,0;")) << r.out.constData();
    const QString file = QDir::toNativeSeparators(QDir(tables.path()).filePath(QStringLiteral("municipios_vg.csv")));
    const QString ignored = QStringLiteral("1 linha do arquivo \"%1\" foi ignorada:\n"
                                           "- linha 3: um campo tem mais de 1000 caracteres (1048576)\n")
                                .arg(file);
    // Then the date and clock of the sun times.
    EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(ignored + QStringLiteral("Hora Az. em "))) << r.err.constData();
    EXPECT_EQ(r.err.count('\n'), 3) << r.err.constData();
}

TEST(CommandLineHostileTables, ABadSatelliteRowIsSkippedInEveryCityPageAndNamed)
{
    const CommaTables tables("SES-6;-40,5\r\nQuebrado;abc\r\nStar One C2;-70,0\r\n", kTwoCities);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const ProgramRun r = runProgram({QStringLiteral("exportar"), QStringLiteral("cidades"), out.path(),
                                     QStringLiteral("--tabelas"), tables.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(
        QStringLiteral("- satélite \"Quebrado\" (linha 2): a posição \"abc\" não é um número")))
        << r.out.constData();
    EXPECT_EQ(entries(out.path()).size(), 3);
    const QByteArray page = readAll(QDir(out.path()).filePath(QStringLiteral("Santos - SP.htm")));
    EXPECT_TRUE(page.contains("Star One C2"));
    EXPECT_FALSE(page.contains("Quebrado"));
}

TEST(CommandLineHostileTables, AFolderThatCannotBeMadeSaysWhyAndNoQtWarningShows)
{
    // A file in the tables' folder where the export's folder would be.
    const CommaTables tables("SES-6;-40,5\r\n", kTwoCities);
    const QString file = tables.dir.filePath(QStringLiteral("um arquivo"));
    batchtest::writeFile(file, QByteArray());
    const struct {
        QString folder;
        QString message;
    } cases[] = {
        {file, QStringLiteral("A pasta %1 não pode ser criada: já existe um arquivo com esse nome.\n")
                   .arg(QDir::toNativeSeparators(file))},
        {QString(), QStringLiteral("Falta a pasta da exportação.\n")},
    };
    for (const auto& c : cases) {
        const ProgramRun r = runProgram({QStringLiteral("exportar"), QStringLiteral("satelites"), c.folder,
                                         QStringLiteral("--tabelas"), tables.path()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(QString::fromUtf8(r.err), c.message);
    }
    EXPECT_EQ(entries(tables.path()), (QStringList{QStringLiteral("municipios_vg.csv"), QStringLiteral("satelite_vg.csv"),
                                                  QStringLiteral("um arquivo")}));
}

} // namespace
