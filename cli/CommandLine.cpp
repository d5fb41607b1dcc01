#include "cli/CommandLine.h"

#include "cli/PointCommand.h"
#include "cli/RecordsCommand.h"

#include "batch/BatchExport.h"
#include "batch/BatchFolder.h"
#include "batch/GridBounds.h"
#include "formats/DefaultSheetHtml.h"
#include "formats/TableFile.h"
#include "formats/TableFolder.h"
#include "records/RecordCsv.h"
#include "records/RecordStore.h"
#include "sheet/SheetCalculation.h"
#include "sheet/SheetColumns.h"
#include "sheet/SiteLimits.h"
#include "sheet/SiteTimeZone.h"
#include "sky/Pointing.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTimeZone>

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Arguments the command line refuses (exit status 2); what() in UTF-8.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void refuse(const QString& message)
{
    throw UsageError(message.toStdString());
}

// Set by the SIGINT handler, read by the batch's workers: a signal handler
// may only touch a lock-free atomic.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the SIGINT flag must be lock-free");

void onInterrupt(int)
{
    g_interrupted.store(true);
    // A second Ctrl+C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
}

struct OptionSpec {
    const char* name;
    const char* valueName;
    const char* description;
};

// The options after a command, each with its help line.
const OptionSpec kOptions[] = {
    {"tabelas", "PASTA", "pasta das tabelas de satélites e cidades (sem ela, a mesma busca da janela)"},
    {"satelite", "NOME", "exportar grade: o satélite, como escrito na tabela de satélites"},
    {"lat-min", "GRAUS", "exportar grade: latitude mais ao sul (padrão %1)"},
    {"lat-max", "GRAUS", "exportar grade: latitude mais ao norte (padrão %1)"},
    {"lon-min", "GRAUS", "exportar grade: longitude mais a oeste (padrão %1)"},
    {"lon-max", "GRAUS", "exportar grade: longitude mais a leste (padrão %1)"},
    {"passo", "GRAUS", "exportar grade: passo da grade (padrão %1)"},
    {"lat", "GRAUS", "calcular: latitude do local, norte positiva"},
    {"lon", "GRAUS", "calcular: longitude do local, leste positiva"},
    {"alt", "METROS", "calcular: altitude do local (padrão 0)"},
    {"cidade", "NOME", "calcular, apontar: a cidade da tabela de cidades (\"Nome\" ou \"Nome - UF\") e o fuso dela"},
    {"data", "AAAA-MM-DD", "calcular, apontar: a data (padrão: hoje no fuso do local)"},
    {"fuso", "ZONA", "calcular, apontar: o fuso (nome IANA) de --lat e --lon (padrão: o do computador)"},
    {"diametro", "M", "apontar: diâmetro da antena (padrão 0,60)"},
    {"frequencia", "GHZ", "apontar: frequência (padrão 11,70)"},
    {"offset", "GRAUS", "apontar: ângulo de offset do refletor (0 para foco primário)"},
    {"obstaculo", "DIST_M ALTURA_M", "apontar: distância do obstáculo e altura acima da antena"},
    {"segundo-satelite", "NOME", "apontar: o satélite de um segundo LNB"},
    {"focal", "MM", "apontar: distância focal da antena"},
    {"formato", "texto|json", "apontar, servicos listar: a saída (padrão texto)"},
    {"de", "AAAA-MM-DD", "servicos listar: os serviços desse dia em diante"},
    {"ate", "AAAA-MM-DD", "servicos listar: os serviços até esse dia"},
};

// The grid's default bound each grid option stands for, as the dialog
// shows it.
QString gridDefault(const QString& option)
{
    const GridBoundsText d = GridBoundsAsText(GridBounds{});
    const std::map<QString, QString> byOption = {{QStringLiteral("lat-min"), d.latTo},
                                                 {QStringLiteral("lat-max"), d.latFrom},
                                                 {QStringLiteral("lon-min"), d.lonFrom},
                                                 {QStringLiteral("lon-max"), d.lonTo},
                                                 {QStringLiteral("passo"), d.step}};
    const auto it = byOption.find(option);
    return it == byOption.end() ? QString() : it->second;
}

QString helpLine(const QString& left, const QString& description)
{
    return left.leftJustified(20) + QLatin1Char(' ') + description + QLatin1Char('\n');
}

QString helpText()
{
    QString text = QStringLiteral(
        "Uso: parvolin [COMANDO] [OPÇÕES]\n"
        "\n"
        "Sem comando, abre a janela. Os comandos abaixo trabalham sem janela, com as\n"
        "tabelas que a janela carregaria:\n"
        "  exportar cidades PASTA    uma página HTML por cidade e o índice, como \"Por cidade\"\n"
        "  exportar satelites PASTA  uma tabela (.csv) por satélite, como \"Por satélite\"\n"
        "  exportar grade PASTA --satelite NOME\n"
        "                            a tabela (.csv) da grade do satélite, como \"Grade\"\n"
        "  calcular --lat GRAUS --lon GRAUS [--alt METROS] [--fuso ZONA] [--data AAAA-MM-DD]\n"
        "  calcular --cidade NOME [--data AAAA-MM-DD]\n"
        "                            a planilha de satélites do local, como \"Calcular\",\n"
        "                            em CSV na saída padrão; a data e o fuso na saída de erro\n"
        "  apontar --cidade NOME | --lat GRAUS --lon GRAUS [--alt METROS] --satelite NOME\n"
        "                            o que a página Apontamento mostra, em texto ou JSON\n"
        "  servicos listar [--de AAAA-MM-DD] [--ate AAAA-MM-DD] [--formato texto|json]\n"
        "                            os serviços gravados, do mais novo ao mais antigo\n"
        "  servicos exportar ARQUIVO.csv\n"
        "  servicos importar ARQUIVO.csv\n"
        "                            os serviços em CSV; a importação não repete um serviço\n"
        "\n"
        "Opções:\n");
    for (const OptionSpec& o : kOptions) {
        const QString left = QStringLiteral("  --%1 %2").arg(QString::fromUtf8(o.name), QString::fromUtf8(o.valueName));
        QString description = QString::fromUtf8(o.description);
        if (description.contains(QLatin1String("%1")))
            description = description.arg(gridDefault(QString::fromUtf8(o.name)));
        text += helpLine(left, description);
    }
    text += helpLine(QStringLiteral("  -h, --help"), QStringLiteral("mostra esta ajuda"));
    text += helpLine(QStringLiteral("  -v, --version"), QStringLiteral("mostra a versão"));
    text += QStringLiteral(
        "\n"
        "Os números aceitam ponto ou vírgula decimal. Ctrl+C interrompe uma exportação;\n"
        "os arquivos já gravados ficam inteiros.\n"
        "\n"
        "Saída: 0 sucesso; 1 falha (a mensagem vai para a saída de erro); 2 argumentos\n"
        "inválidos; 130 interrompido por Ctrl+C.\n"
        "\n"
        "Exemplos:\n"
        "  parvolin calcular --lat -23,55 --lon -46,63 --alt 760\n"
        "  parvolin apontar --cidade \"São Paulo - SP\" --satelite \"Star One C2\" --obstaculo 4 2 --formato json\n"
        "  parvolin servicos listar --de 2026-12-01 --formato json\n"
        "  parvolin exportar cidades ~/paginas\n"
        "  parvolin exportar grade ~/grade --satelite \"Star One C2\" --passo 0.5\n"
        "  parvolin exportar satelites ~/tabelas --tabelas ~/minhas-tabelas\n");
    return text;
}

void writeOut(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void say(std::FILE* stream, const QString& text)
{
    writeOut(stream, (text + QLatin1Char('\n')).toUtf8());
}

// A number typed with either decimal separator, in the locale's notation.
QString inLocaleNotation(QString text, const NumberLocale& locale)
{
    text.replace(QLatin1Char(','), locale.decimal);
    text.replace(QLatin1Char('.'), locale.decimal);
    return text;
}

class Invocation {
public:
    explicit Invocation(const QStringList& arguments)
    {
        for (const OptionSpec& o : kOptions)
            m_parser.addOption(QCommandLineOption(QString::fromUtf8(o.name), QString::fromUtf8(o.description),
                                                  QString::fromUtf8(o.valueName)));
        if (!m_parser.parse(arguments)) {
            if (!m_parser.unknownOptionNames().isEmpty())
                refuse(QStringLiteral("Opção desconhecida: %1").arg(m_parser.unknownOptionNames().join(QStringLiteral(", "))));
            refuse(QStringLiteral("Falta o valor de uma opção (%1)").arg(arguments.join(QLatin1Char(' '))));
        }
        m_words = m_parser.positionalArguments();
    }

    const QStringList& words() const { return m_words; }

    // Refuses any option given that the command does not take.
    void allowOnly(const QStringList& names) const
    {
        for (const QString& name : m_parser.optionNames()) {
            if (!names.contains(name))
                refuse(QStringLiteral("A opção --%1 não vale para este comando").arg(name));
        }
    }

    bool has(const QString& name) const { return m_parser.isSet(name); }
    QString value(const QString& name) const { return m_parser.value(name); }

    long double number(const QString& name) const
    {
        try {
            return StrToFloat(inLocaleNotation(value(name), CurrentNumberLocale()));
        } catch (const ConversionError&) {
            refuse(QStringLiteral("--%1: \"%2\" não é um número").arg(name, value(name)));
        }
    }

    // The tables the window would load, or those of --tabelas.
    void loadTables(Sheet& satellites, Sheet& cities) const
    {
        const QStringList candidates =
            has(QStringLiteral("tabelas")) ? QStringList{value(QStringLiteral("tabelas"))} : TableFolderCandidates();
        satellites = BuiltInSatelliteSheet();
        cities = BuiltInCitySheet();
        const QString refused = ReadTablePair(FindTableFolder(candidates), satellites, cities);
        if (!refused.isEmpty())
            say(stderr, refused);
    }

private:
    QCommandLineParser m_parser;
    QStringList m_words;
};

// Progress on standard error, only for a person watching a terminal.
BatchProgress terminalProgress(const QString& what, const QString& unit)
{
    if (!isatty(STDERR_FILENO))
        return [](int, int) { return true; };
    return [what, unit](int done, int total) {
        writeOut(stderr, QStringLiteral("\r%1 %2 de %3 %4").arg(what).arg(done).arg(total).arg(unit).toUtf8());
        if (done == total)
            writeOut(stderr, "\n");
        return true;
    };
}

using Export = std::function<BatchResult(const QString& folder, const BatchProgress&, const BatchRun&)>;

int runExport(const QString& folder, const QString& what, const QString& unit, const Export& run)
{
    MakeBatchFolder(folder);
    BatchRun how;
    g_interrupted.store(false);
    how.cancel = &g_interrupted;
    const auto previous = std::signal(SIGINT, onInterrupt);
    BatchResult result;
    try {
        result = run(folder, terminalProgress(what, unit), how);
    } catch (...) {
        std::signal(SIGINT, previous);
        throw;
    }
    std::signal(SIGINT, previous);
    if (result.cancelled || g_interrupted.load()) {
        say(stderr, BatchSummary(result));
        return kExitInterrupted;
    }
    say(stdout, BatchSummary(result));
    return kExitOk;
}

// The satellite row of that name, the first data row being 1; the exact
// name first, then regardless of case and surrounding blanks.
int satelliteRow(const Sheet& satellites, const QString& name)
{
    for (const bool loose : {false, true}) {
        for (int row = 1; row < satellites.rowCount(); ++row) {
            const QString cell = satellites.cell(SatelliteColumn::Name, row);
            if (loose ? cell.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0 : cell == name)
                return row;
        }
    }
    throw BatchError(QStringLiteral("O satélite \"%1\" não está na tabela de satélites").arg(name).toStdString());
}

GridBounds gridBounds(const Invocation& in)
{
    const NumberLocale& locale = CurrentNumberLocale();
    GridBoundsText text = GridBoundsAsText(GridBounds{});
    const std::pair<const char*, QString*> fields[] = {{"lat-max", &text.latFrom}, {"lat-min", &text.latTo},
                                                       {"lon-min", &text.lonFrom}, {"lon-max", &text.lonTo},
                                                       {"passo", &text.step}};
    for (const auto& [name, field] : fields) {
        if (in.has(QString::fromLatin1(name)))
            *field = inLocaleNotation(in.value(QString::fromLatin1(name)), locale);
    }
    try {
        return ReadGridBounds(text, locale);
    } catch (const BatchError& e) {
        refuse(QString::fromUtf8(e.what()));
    }
}

int exportCommand(const Invocation& in)
{
    const QStringList& w = in.words();
    if (w.size() != 3)
        refuse(QStringLiteral("Uso: parvolin exportar cidades|satelites|grade PASTA"));
    const QString kind = w[1];
    const QString folder = w[2];
    const QString tables = QStringLiteral("tabelas");
    Sheet satellites, cities;
    if (kind == QLatin1String("cidades")) {
        in.allowOnly({tables});
        in.loadTables(satellites, cities);
        // As the button: each city's page in the city's own clock.
        const CityPage page = CityPagesForClock(satellites, TodaySunTime(), SatelliteSheetHtmlInDefaultColours);
        return runExport(folder, QStringLiteral("Gravando as páginas por cidade..."), QStringLiteral("arquivos"),
                         [&](const QString& f, const BatchProgress& progress, const BatchRun& how) {
                             return ExportCityPages(cities, f, page, progress, CurrentNumberLocale(), how);
                         });
    }
    if (kind == QLatin1String("satelites")) {
        in.allowOnly({tables});
        in.loadTables(satellites, cities);
        return runExport(folder, QStringLiteral("Gravando as tabelas por satélite..."), QStringLiteral("arquivos"),
                         [&](const QString& f, const BatchProgress& progress, const BatchRun& how) {
                             return ExportSatelliteTables(satellites, cities, f, progress, CurrentNumberLocale(),
                                                          how);
                         });
    }
    if (kind == QLatin1String("grade")) {
        in.allowOnly({tables, QStringLiteral("satelite"), QStringLiteral("lat-min"), QStringLiteral("lat-max"),
                      QStringLiteral("lon-min"), QStringLiteral("lon-max"), QStringLiteral("passo")});
        if (!in.has(QStringLiteral("satelite")))
            refuse(QStringLiteral("exportar grade pede --satelite NOME"));
        const GridBounds bounds = gridBounds(in);
        in.loadTables(satellites, cities);
        const int row = satelliteRow(satellites, in.value(QStringLiteral("satelite")));
        GridSatellitePosition(satellites, row);  // refuse before the folder is made
        return runExport(folder, QStringLiteral("Calculando a grade..."), QStringLiteral("latitudes"),
                         [&](const QString& f, const BatchProgress& progress, const BatchRun& how) {
                             return ExportGrid(satellites, row, bounds, f, progress, CurrentNumberLocale(), how);
                         });
    }
    refuse(QStringLiteral("Exportação desconhecida: %1 (cidades, satelites ou grade)").arg(kind));
}

// The city row of "Nome" or "Nome - UF": the exact name first, then
// regardless of case and surrounding blanks; a name several states share
// must name its state.
CitySite cityNamed(const Sheet& cities, const QString& given)
{
    QString name = given.trimmed(), state;
    const qsizetype dash = name.lastIndexOf(QLatin1String(" - "));
    if (dash > 0) {
        state = name.mid(dash + 3).trimmed();
        name = name.left(dash).trimmed();
    }
    for (const bool loose : {false, true}) {
        std::vector<int> rows;
        for (int row = 1; row < cities.rowCount(); ++row) {
            const QString cell = cities.cell(CityColumn::City, row);
            const bool same = loose ? cell.trimmed().compare(name, Qt::CaseInsensitive) == 0 : cell == name;
            if (same && (state.isEmpty() || cities.cell(CityColumn::State, row).trimmed().compare(state, Qt::CaseInsensitive) == 0))
                rows.push_back(row);
        }
        if (rows.size() > 1)
            refuse(QStringLiteral("Há %1 cidades \"%2\" na tabela: escreva também o estado (\"%2 - UF\")")
                       .arg(rows.size()).arg(name));
        if (rows.size() == 1)
            return CitySiteOfRow(cities, rows.front());
    }
    throw BatchError(QStringLiteral("A cidade \"%1\" não está na tabela de cidades").arg(given).toStdString());
}

int calculateCommand(const Invocation& in)
{
    if (in.words().size() != 1)
        refuse(QStringLiteral("calcular não leva argumentos além das opções"));
    in.allowOnly({QStringLiteral("tabelas"), QStringLiteral("lat"), QStringLiteral("lon"), QStringLiteral("alt"),
                  QStringLiteral("cidade"), QStringLiteral("data"), QStringLiteral("fuso")});
    const bool byCity = in.has(QStringLiteral("cidade"));
    for (const char* typedOnly : {"lat", "lon", "alt", "fuso"}) {
        if (byCity && in.has(QLatin1String(typedOnly)))
            refuse(QStringLiteral("calcular --cidade não leva --%1: o local e o fuso vêm da tabela").arg(QLatin1String(typedOnly)));
    }
    if (!byCity && (!in.has(QStringLiteral("lat")) || !in.has(QStringLiteral("lon"))))
        refuse(QStringLiteral("calcular pede --lat GRAUS e --lon GRAUS, ou --cidade NOME"));
    QDate date;
    if (in.has(QStringLiteral("data"))) {
        date = QDate::fromString(in.value(QStringLiteral("data")), Qt::ISODate);
        if (!date.isValid())
            refuse(QStringLiteral("--data: \"%1\" não é uma data AAAA-MM-DD").arg(in.value(QStringLiteral("data"))));
    }
    Site site;
    QTimeZone zone = QTimeZone::systemTimeZone();
    bool computers = true;
    if (!byCity) {
        site.lat = in.number(QStringLiteral("lat"));
        site.lon = in.number(QStringLiteral("lon"));
        site.altMetres = in.has(QStringLiteral("alt")) ? in.number(QStringLiteral("alt")) : 0;
        const QString problem = SiteProblem(site);
        if (!problem.isEmpty())
            refuse(problem);
        if (in.has(QStringLiteral("fuso"))) {
            zone = QTimeZone(in.value(QStringLiteral("fuso")).toUtf8());
            computers = false;
            if (!zone.isValid())
                refuse(QStringLiteral("--fuso: \"%1\" não é um fuso conhecido (um nome IANA, como America/Manaus)")
                           .arg(in.value(QStringLiteral("fuso"))));
        }
    }
    Sheet satellites, cities;
    in.loadTables(satellites, cities);
    if (byCity) {
        const CitySite city = cityNamed(cities, in.value(QStringLiteral("cidade")));
        site = Site{city.lat, city.lon, city.altMetres};
        zone = CityTimeZone(city.city, city.state);
        computers = false;
    }
    SiteClock clock = SiteClockAt(zone, computers, QDateTime::currentDateTimeUtc());
    if (date.isValid())
        clock.date = date;
    CalculateSheet(satellites, site, SiteSunTime(clock));
    // What the sun times are for, beside the table rather than in it.
    say(stderr, SunTimeCaption(clock));
    const QChar delimiter = TableDelimiter(CurrentNumberLocale());
    QByteArray out;
    AppendSheetLines(out, satellites, delimiter);
    writeOut(stdout, out);
    return kExitOk;
}

int pointCommand(const Invocation& in, const std::optional<QString>& obstacleHeight)
{
    if (in.words().size() != 1)
        refuse(QStringLiteral("apontar não leva argumentos além das opções"));
    const QStringList names = {QStringLiteral("tabelas"), QStringLiteral("cidade"), QStringLiteral("lat"),
                               QStringLiteral("lon"), QStringLiteral("alt"), QStringLiteral("satelite"),
                               QStringLiteral("data"), QStringLiteral("fuso"), QStringLiteral("diametro"),
                               QStringLiteral("frequencia"), QStringLiteral("offset"), QStringLiteral("obstaculo"),
                               QStringLiteral("segundo-satelite"), QStringLiteral("focal"), QStringLiteral("formato")};
    in.allowOnly(names);
    PointRequest request;
    for (const QString& name : names)
        if (in.has(name) && name != QLatin1String("tabelas"))
            request.options[name] = in.value(name);
    request.obstacleHeight = obstacleHeight.value_or(QString());
    in.loadTables(request.satellites, request.cities);
    const QString folder = FindTableFolder(in.has(QStringLiteral("tabelas"))
                                               ? QStringList{in.value(QStringLiteral("tabelas"))}
                                               : TableFolderCandidates());
    const MagneticModelFile model = LoadMagneticModel(MagneticModelCandidates(folder));
    request.magnetic = &model;
    request.now = QDateTime::currentDateTimeUtc();
    try {
        writeOut(stdout, PointOutput(request));
    } catch (const PointUsageError& e) {
        refuse(QString::fromUtf8(e.what()));
    }
    return kExitOk;
}

QDate dateOption(const Invocation& in, const QString& name)
{
    if (!in.has(name))
        return QDate();
    const QDate date = QDate::fromString(in.value(name), Qt::ISODate);
    if (!date.isValid())
        refuse(QStringLiteral("--%1: \"%2\" não é uma data AAAA-MM-DD").arg(name, in.value(name)));
    return date;
}

// The user's records file; a damaged one set aside is said on standard
// error.
std::unique_ptr<RecordStore> openRecords()
{
    auto store = std::make_unique<RecordStore>();
    if (!store->damageMessage().isEmpty())
        say(stderr, store->damageMessage());
    return store;
}

int recordsCommand(const Invocation& in)
{
    const QStringList& w = in.words();
    const QString what = w.size() > 1 ? w[1] : QString();
    if (what == QLatin1String("listar")) {
        if (w.size() != 2)
            refuse(QStringLiteral("servicos listar não leva argumentos além das opções"));
        in.allowOnly({QStringLiteral("de"), QStringLiteral("ate"), QStringLiteral("formato"), QStringLiteral("tabelas")});
        RecordQuery query;
        query.from = dateOption(in, QStringLiteral("de"));
        query.until = dateOption(in, QStringLiteral("ate"));
        const QString format = in.has(QStringLiteral("formato")) ? in.value(QStringLiteral("formato")) : QStringLiteral("texto");
        if (format != QLatin1String("texto") && format != QLatin1String("json"))
            refuse(QStringLiteral("--formato: \"%1\" não é texto nem json").arg(format));
        const std::vector<JobRecord> jobs = openRecords()->list(query);
        if (format == QLatin1String("json")) {
            writeOut(stdout, RecordsJson(jobs));
            return kExitOk;
        }
        // A typed site is named by its nearest municipality.
        Sheet satellites, cities;
        in.loadTables(satellites, cities);
        writeOut(stdout, RecordsListing(jobs, ReadableCities(cities)));
        return kExitOk;
    }
    if (what != QLatin1String("exportar") && what != QLatin1String("importar"))
        refuse(QStringLiteral("servicos pede listar, exportar ARQUIVO.csv ou importar ARQUIVO.csv"));
    if (w.size() != 3)
        refuse(QStringLiteral("servicos %1 pede um ARQUIVO.csv").arg(what));
    in.allowOnly({});
    const QString file = w[2];
    if (what == QLatin1String("exportar")) {
        const std::vector<JobRecord> jobs = openRecords()->list();
        WriteRecordsCsv(file, jobs);
        say(stdout, QStringLiteral("%1 serviço(s) gravado(s) em \"%2\".").arg(jobs.size()).arg(QDir::toNativeSeparators(file)));
        return kExitOk;
    }
    const std::vector<JobRecord> jobs = ReadRecordsCsvFile(file);
    const ImportResult result = openRecords()->importRecords(jobs);
    say(stdout, ImportSummary(result));
    return kExitOk;
}

// --obstaculo DIST_M ALTURA_M takes two values, either of which may be
// negative (and so look like an option to the parser): both are taken out
// here, the distance left as the option's value, the height returned.
QStringList takeObstacle(QStringList arguments, std::optional<QString>& height)
{
    const int i = arguments.indexOf(QStringLiteral("--obstaculo"));
    if (i < 0)
        return arguments;
    if (i + 2 >= arguments.size())
        refuse(QStringLiteral("--obstaculo pede DIST_M ALTURA_M"));
    height = arguments[i + 2];
    arguments[i] = QStringLiteral("--obstaculo=") + arguments[i + 1];
    arguments.removeAt(i + 2);
    arguments.removeAt(i + 1);
    return arguments;
}

bool isOneOf(const char* argument, std::initializer_list<const char*> words)
{
    for (const char* w : words) {
        if (qstrcmp(argument, w) == 0)
            return true;
    }
    return false;
}

} // namespace

bool IsCommandLine(int argc, char** argv)
{
    return argc > 1 && isOneOf(argv[1], {"exportar", "calcular", "apontar", "servicos", "--version", "--help", "-h", "-v"});
}

int RunCommandLine(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("parvolin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PARVOLIN_VERSION));
    const QString first = QString::fromLocal8Bit(argv[1]);
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        say(stdout, QStringLiteral("parvolin %1").arg(QCoreApplication::applicationVersion()));
        return kExitOk;
    }
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        writeOut(stdout, helpText().toUtf8());
        return kExitOk;
    }
    try {
        if (first == QLatin1String("apontar")) {
            std::optional<QString> height;
            const QStringList arguments = takeObstacle(QCoreApplication::arguments(), height);
            return pointCommand(Invocation(arguments), height);
        }
        const Invocation in(QCoreApplication::arguments());
        if (first == QLatin1String("servicos"))
            return recordsCommand(in);
        return first == QLatin1String("exportar") ? exportCommand(in) : calculateCommand(in);
    } catch (const UsageError& e) {
        say(stderr, QString::fromUtf8(e.what()));
        say(stderr, QStringLiteral("Veja: parvolin --help"));
        return kExitBadArguments;
    } catch (const std::exception& e) {
        say(stderr, QString::fromUtf8(e.what()));
        return kExitFailure;
    }
}
