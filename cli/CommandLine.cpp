#include "cli/CommandLine.h"

#include "cli/PointCommand.h"
#include "cli/RecordsCommand.h"

#include "batch/BatchExport.h"
#include "batch/BatchFolder.h"
#include "batch/GridBounds.h"
#include "formats/DefaultSheetHtml.h"
#include "formats/SaveFile.h"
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
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <limits>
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

// Set by the stop signals' handler, read by the batch's workers: a signal
// handler may only touch lock-free atomics. The first signal's number
// makes the exit status.
std::atomic<bool> g_stop{false};
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the stop flags must be lock-free");

void onStopSignal(int signalNumber)
{
    int none = 0;
    g_stopSignal.compare_exchange_strong(none, signalNumber);
    g_stop.store(true);
    // The handler stays: a second Ctrl+C while the batch finishes its files
    // and removes its hidden ones only says the same again, since ending
    // the program there would leave them behind.
}

// Ctrl+C, SIGTERM (a service manager, kill) and SIGHUP (the terminal
// closed) stop a batch alike while it runs; the handlers before come back
// after it. A signal ignored before (nohup) stays ignored.
class StopOnSignals {
public:
    StopOnSignals()
    {
        g_stop.store(false);
        g_stopSignal.store(0);
        for (int i = 0; i < kCount; ++i) {
            m_previous[i] = std::signal(kSignals[i], onStopSignal);
            if (m_previous[i] == SIG_IGN)
                std::signal(kSignals[i], SIG_IGN);
        }
    }
    ~StopOnSignals()
    {
        for (int i = 0; i < kCount; ++i) {
            if (m_previous[i] != SIG_ERR)
                std::signal(kSignals[i], m_previous[i]);
        }
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    static constexpr int kCount = 3;
    static constexpr int kSignals[kCount] = {SIGINT, SIGTERM, SIGHUP};
    void (*m_previous[kCount])(int) = {};
};

// Standard output or standard error. A write that fails or falls short
// (a full disk, /dev/full, a closed descriptor) marks the stream, which
// then takes nothing more; the run's end reports it.
struct Stream {
    std::FILE* file;
    bool failed = false;
    int error = 0;  // errno of the first failure
};
Stream g_out{stdout};
Stream g_err{stderr};

void writeOut(Stream& stream, const QByteArray& bytes)
{
    if (stream.failed)
        return;
    errno = 0;
    const size_t size = static_cast<size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, stream.file) != size || std::fflush(stream.file) != 0) {
        stream.failed = true;
        stream.error = errno;
    }
}

void say(Stream& stream, const QString& text)
{
    writeOut(stream, (text + QLatin1Char('\n')).toUtf8());
}

// The status of a run whose output did not all get through: 1 for a run
// that would have succeeded; a failed run keeps its own status. Standard
// error says why when it still can.
int checkedStatus(int status)
{
    if (g_out.failed)
        say(g_err, QStringLiteral("Não foi possível escrever na saída padrão: %1.").arg(SystemErrorReason(g_out.error)));
    if ((g_out.failed || g_err.failed) && status == kExitOk)
        return kExitFailure;
    return status;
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

// The commands, for --help and for a word that is none of them.
QString usageText()
{
    return QStringLiteral(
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
        "                            os serviços em CSV; a importação não repete um serviço\n");
}

QString helpText()
{
    QString text = usageText() + QStringLiteral(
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
        "Os números aceitam ponto ou vírgula decimal. Em calcular, uma linha de satélite\n"
        "cuja posição não é um número fica de fora, com o aviso na saída de erro.\n"
        "Ctrl+C, SIGTERM ou SIGHUP interrompe uma exportação: os arquivos já gravados\n"
        "ficam inteiros e nenhum arquivo oculto fica na pasta; outro sinal durante a\n"
        "parada é ignorado.\n"
        "\n"
        "Saída: 0 sucesso (também com linhas ignoradas); 1 falha, ou a saída padrão\n"
        "não pôde ser escrita inteira (a mensagem vai para a saída de erro);\n"
        "2 argumentos inválidos; 128 + o número do sinal que interrompeu uma\n"
        "exportação (130 Ctrl+C, 143 SIGTERM, 129 SIGHUP).\n"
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
            // The one other failure: an option that takes a value came last.
            refuse(QStringLiteral("Falta o valor da opção %1").arg(arguments.last().section(QLatin1Char('='), 0, 0)));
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

    // The option's value as a number. An infinity and a value beyond what
    // a double holds (1e400, 1e5000) are refused alike: the calculations
    // below would take them for a real bound.
    long double number(const QString& name) const
    {
        long double v = 0;
        if (!TryStrToFloat(inLocaleNotation(value(name), CurrentNumberLocale()), v, CurrentNumberLocale())
            || !(std::fabs(v) <= std::numeric_limits<double>::max()))
            refuse(QStringLiteral("--%1: \"%2\" não é um número finito").arg(name, value(name)));
        return v;
    }

    // The tables the window would load, or those of --tabelas: only the
    // sheets given are read (a null one is not), so that a command that
    // uses no city does not pay for the city table.
    void loadTables(Sheet* satellites, Sheet* cities) const
    {
        if (satellites)
            *satellites = BuiltInSatelliteSheet();
        if (cities)
            *cities = BuiltInCitySheet();
        const QString refused = ReadTables(tableFolder(), satellites, cities);
        if (!refused.isEmpty())
            say(g_err, refused);
    }

    // The folder holding the table pair, of --tabelas or the first found.
    QString tableFolder() const
    {
        return FindTableFolder(has(QStringLiteral("tabelas")) ? QStringList{value(QStringLiteral("tabelas"))}
                                                               : TableFolderCandidates());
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
        writeOut(g_err, QStringLiteral("\r%1 %2 de %3 %4").arg(what).arg(done).arg(total).arg(unit).toUtf8());
        if (done == total)
            writeOut(g_err, "\n");
        return true;
    };
}

using Export = std::function<BatchResult(const QString& folder, const BatchProgress&, const BatchRun&)>;

int runExport(const QString& folder, const QString& what, const QString& unit, const Export& run,
              const CommandLineSeams& seams)
{
    MakeBatchFolder(folder);
    BatchRun how;
    how.cancel = &g_stop;
    how.beforeItem = seams.beforeItem;
    BatchResult result;
    {
        const StopOnSignals stop;
        result = run(folder, terminalProgress(what, unit), how);
    }
    const int signalNumber = g_stopSignal.load();
    if (result.cancelled || signalNumber != 0) {
        say(g_err, BatchSummary(result));
        return kExitSignalBase + (signalNumber != 0 ? signalNumber : SIGINT);
    }
    say(g_out, BatchSummary(result));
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

// The grid's options, each read and checked under its own name: the
// dialog's words ("latitude final") would not say which option is wrong.
GridBounds gridBounds(const Invocation& in)
{
    GridBounds bounds;
    const GridBoundsText defaults = GridBoundsAsText(bounds);
    struct Field {
        const char* option;
        long double GridBounds::*value;
        long double GridBounds::*pair;  // the same axis's other end
        const QString* defaultText;
    };
    const Field fields[] = {
        {"lat-max", &GridBounds::latFrom, &GridBounds::latTo, &defaults.latFrom},
        {"lat-min", &GridBounds::latTo, &GridBounds::latFrom, &defaults.latTo},
        {"lon-min", &GridBounds::lonFrom, &GridBounds::lonTo, &defaults.lonFrom},
        {"lon-max", &GridBounds::lonTo, &GridBounds::lonFrom, &defaults.lonTo},
        {"passo", &GridBounds::step, &GridBounds::step, &defaults.step},
    };
    for (const Field& f : fields) {
        const QString name = QString::fromLatin1(f.option);
        if (!in.has(name))
            continue;
        const long double v = in.number(name);
        bounds.*f.value = v;
        // The value alone, on a one-point grid: its own range.
        GridBounds alone{0, 0, 0, 0, 1};
        alone.*f.value = alone.*f.pair = v;
        const QString problem = GridBoundsProblem(alone);
        if (!problem.isEmpty())
            refuse(QStringLiteral("--%1: %2").arg(name, problem));
    }
    const auto shown = [&](const Field& f) {
        const QString name = QString::fromLatin1(f.option);
        return in.has(name) ? in.value(name) : QStringLiteral("%1, o padrão").arg(*f.defaultText);
    };
    if (bounds.latTo > bounds.latFrom)
        refuse(QStringLiteral("--lat-min (%1) deve ser menor ou igual a --lat-max (%2)").arg(shown(fields[1]), shown(fields[0])));
    if (bounds.lonFrom > bounds.lonTo)
        refuse(QStringLiteral("--lon-min (%1) deve ser menor ou igual a --lon-max (%2)").arg(shown(fields[2]), shown(fields[3])));
    // What is left is the size of the whole grid.
    const QString problem = GridBoundsProblem(bounds);
    if (!problem.isEmpty())
        refuse(QStringLiteral("--passo: %1").arg(problem));
    return bounds;
}

int exportCommand(const Invocation& in, const CommandLineSeams& seams)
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
        in.loadTables(&satellites, &cities);
        // As the button: each city's page in the city's own clock.
        const CityPage page = CityPagesForClock(satellites, TodaySunTime(), SatelliteHtmlLookInDefaultColours());
        return runExport(folder, QStringLiteral("Gravando as páginas por cidade..."), QStringLiteral("arquivos"),
                         [&](const QString& f, const BatchProgress& progress, const BatchRun& how) {
                             return ExportCityPages(cities, f, page, progress, CurrentNumberLocale(), how);
                         },
                         seams);
    }
    if (kind == QLatin1String("satelites")) {
        in.allowOnly({tables});
        in.loadTables(&satellites, &cities);
        return runExport(folder, QStringLiteral("Gravando as tabelas por satélite..."), QStringLiteral("arquivos"),
                         [&](const QString& f, const BatchProgress& progress, const BatchRun& how) {
                             return ExportSatelliteTables(satellites, cities, f, progress, CurrentNumberLocale(),
                                                          how);
                         },
                         seams);
    }
    if (kind == QLatin1String("grade")) {
        in.allowOnly({tables, QStringLiteral("satelite"), QStringLiteral("lat-min"), QStringLiteral("lat-max"),
                      QStringLiteral("lon-min"), QStringLiteral("lon-max"), QStringLiteral("passo")});
        if (!in.has(QStringLiteral("satelite")))
            refuse(QStringLiteral("exportar grade pede --satelite NOME"));
        const GridBounds bounds = gridBounds(in);
        in.loadTables(&satellites, nullptr);
        const int row = satelliteRow(satellites, in.value(QStringLiteral("satelite")));
        GridSatellitePosition(satellites, row);  // refuse before the folder is made
        return runExport(folder, QStringLiteral("Calculando a grade..."), QStringLiteral("latitudes"),
                         [&](const QString& f, const BatchProgress& progress, const BatchRun& how) {
                             return ExportGrid(satellites, row, bounds, f, progress, CurrentNumberLocale(), how);
                         },
                         seams);
    }
    refuse(QStringLiteral("Exportação desconhecida: %1 (cidades, satelites ou grade)").arg(kind));
}

// The city row of "Nome" or "Nome - UF" (RowNamed); a name several states
// share must name its state.
CitySite cityNamed(const Sheet& cities, const QString& given)
{
    const NamedRow named = RowNamed(cities, CityColumn::City, given.trimmed(), CityColumn::State);
    if (!named.ambiguity.isEmpty())
        refuse(named.ambiguity);
    if (named.row < 0)
        throw BatchError(QStringLiteral("A cidade \"%1\" não está na tabela de cidades").arg(given).toStdString());
    return CitySiteOfRow(cities, named.row);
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
        // Each value on its own, so that the message names its option.
        const std::pair<const char*, long double Site::*> fields[] = {
            {"lat", &Site::lat}, {"lon", &Site::lon}, {"alt", &Site::altMetres}};
        for (const auto& [option, member] : fields) {
            const QString name = QString::fromLatin1(option);
            if (!in.has(name))
                continue;
            Site alone;
            alone.*member = site.*member = in.number(name);
            const QString problem = SiteProblem(alone);
            if (!problem.isEmpty())
                refuse(QStringLiteral("--%1: %2").arg(name, problem));
        }
        if (in.has(QStringLiteral("fuso"))) {
            zone = QTimeZone(in.value(QStringLiteral("fuso")).toUtf8());
            computers = false;
            if (!zone.isValid())
                refuse(QStringLiteral("--fuso: \"%1\" não é um fuso conhecido (um nome IANA, como America/Manaus)")
                           .arg(in.value(QStringLiteral("fuso"))));
        }
    }
    Sheet satellites, cities;
    in.loadTables(&satellites, byCity ? &cities : nullptr);
    if (byCity) {
        const CitySite city = cityNamed(cities, in.value(QStringLiteral("cidade")));
        site = Site{city.lat, city.lon, city.altMetres};
        zone = CityTimeZone(city.city, city.state);
        computers = false;
    }
    // A row whose position is no number is left out, and said, as
    // "Por satélite" does; every other row is calculated. The bad rows go
    // to the end of the sheet and are cut off there.
    std::vector<SkippedRow> skipped;
    std::vector<int> order, bad;
    for (int row = 1; row < satellites.rowCount(); ++row) {
        long double position = 0;
        const size_t before = skipped.size();
        ReadSatellitePosition(satellites, row, position, skipped);
        (skipped.size() == before ? order : bad).push_back(row);
    }
    if (!bad.empty()) {
        order.insert(order.end(), bad.begin(), bad.end());
        satellites.reorderDataRows(order);
        satellites.setRowCount(satellites.rowCount() - static_cast<int>(bad.size()));
    }
    SiteClock clock = SiteClockAt(zone, computers, QDateTime::currentDateTimeUtc());
    if (date.isValid())
        clock.date = date;
    CalculateSheet(satellites, site, SiteSunTime(clock));
    // What the sun times are for, beside the table rather than in it.
    say(g_err, SunTimeCaption(clock));
    const QChar delimiter = TableDelimiter(CurrentNumberLocale());
    QByteArray out;
    AppendSheetLines(out, satellites, delimiter);
    writeOut(g_out, out);
    if (!skipped.empty())
        say(g_err, SkippedRowsText(skipped));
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
    in.loadTables(&request.satellites, &request.cities);
    const MagneticModelFile model = LoadMagneticModel(MagneticModelCandidates(in.tableFolder()));
    request.magnetic = &model;
    request.now = QDateTime::currentDateTimeUtc();
    try {
        writeOut(g_out, PointOutput(request));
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
        say(g_err, store->damageMessage());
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
            writeOut(g_out, RecordsJson(jobs));
            return kExitOk;
        }
        // A typed site is named by its nearest municipality.
        Sheet cities;
        in.loadTables(nullptr, &cities);
        writeOut(g_out, RecordsListing(jobs, ReadableCities(cities)));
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
        say(g_out, QStringLiteral("%1 serviço(s) gravado(s) em \"%2\".").arg(jobs.size()).arg(QDir::toNativeSeparators(file)));
        return kExitOk;
    }
    const std::vector<JobRecord> jobs = ReadRecordsCsvFile(file);
    const ImportResult result = openRecords()->importRecords(jobs);
    say(g_out, ImportSummary(result));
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

} // namespace

bool IsCommandLine(int argc, char** /*argv*/)
{
    return argc > 1;
}

int RunCommandLine(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // Qt would put U+FFFD in place of bytes that are not text, and a
        // folder of that other name would be written.
        const QByteArray raw(argv[i]);
        const QString text = QString::fromLocal8Bit(raw);
        if (text.toLocal8Bit() != raw) {
            say(g_err, QStringLiteral("O argumento \"%1\" tem bytes que não são texto na codificação do sistema; "
                                      "dê um nome que seja.")
                           .arg(text));
            return checkedStatus(kExitBadArguments);
        }
        arguments << text;
    }
    return RunCommand(arguments);
}

int RunCommand(const QStringList& arguments, const CommandLineSeams& seams)
{
    g_out = Stream{stdout};
    g_err = Stream{stderr};
    QCoreApplication::setApplicationName(QStringLiteral("parvolin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PARVOLIN_VERSION));
    const QString first = arguments.value(1);
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        say(g_out, QStringLiteral("parvolin %1").arg(QCoreApplication::applicationVersion()));
        return checkedStatus(kExitOk);
    }
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        writeOut(g_out, helpText().toUtf8());
        return checkedStatus(kExitOk);
    }
    if (first != QLatin1String("exportar") && first != QLatin1String("calcular") && first != QLatin1String("apontar")
        && first != QLatin1String("servicos")) {
        say(g_err, QStringLiteral("\"%1\" não é um comando. O comando vem primeiro, antes das opções.\n").arg(first));
        writeOut(g_err, usageText().toUtf8());
        say(g_err, QStringLiteral("Veja: parvolin --help"));
        return checkedStatus(kExitBadArguments);
    }
    try {
        if (first == QLatin1String("apontar")) {
            std::optional<QString> height;
            const QStringList taken = takeObstacle(arguments, height);
            return checkedStatus(pointCommand(Invocation(taken), height));
        }
        const Invocation in(arguments);
        if (first == QLatin1String("servicos"))
            return checkedStatus(recordsCommand(in));
        return checkedStatus(first == QLatin1String("exportar") ? exportCommand(in, seams) : calculateCommand(in));
    } catch (const UsageError& e) {
        say(g_err, QString::fromUtf8(e.what()));
        say(g_err, QStringLiteral("Veja: parvolin --help"));
        return checkedStatus(kExitBadArguments);
    } catch (const std::exception& e) {
        say(g_err, QString::fromUtf8(e.what()));
        return checkedStatus(kExitFailure);
    }
}
