// Reading table files far beyond the real ones: one line of 300,000 fields
// (about 1 MB), which shows whether splitting a line stays linear in its
// length, and a city table of 100 MB, for the time and the memory a load
// takes. Each is written into a temporary folder on first use, not timed.
//
// The peak memory counter is the whole process's high-water mark: run the
// 100 MB load on its own (--benchmark_filter=BM_LoadLargeTable) to read it as
// that load's peak.
#include "formats/Cp1252.h"
#include "formats/TableFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int kLongLineFields = 300000;
constexpr qint64 kLargeTableBytes = 100LL * 1000 * 1000;

const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder for the benchmark's tables");
    return dir;
}

void openForWriting(QFile& f)
{
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the benchmark's tables");
}

qint64 fileSize(const QString& path)
{
    return QFile(path).size();
}

// A decimal comma in every other field, as in the decimal-comma tables.
QString writeLongLine()
{
    const QString path = folder().filePath(QStringLiteral("linha_longa.csv"));
    QFile f(path);
    openForWriting(f);
    QByteArray bytes("Campo;Valor\r\n");
    for (int i = 0; i < kLongLineFields; ++i)
        bytes += i % 2 ? "1,5;" : "12;";
    bytes.chop(1);
    bytes += "\r\n";
    f.write(bytes);
    return path;
}

// Rows like the city table's, Windows-1252 as the program writes them,
// written in chunks so that making the file costs no 100 MB buffer.
QString writeLargeTable()
{
    const QString path = folder().filePath(QStringLiteral("municipios_grande.csv"));
    QFile f(path);
    openForWriting(f);
    const char* states[] = {"SP", "MG", "BA", "RS", "GO", "PA", "AM", "PR"};
    QByteArray chunk("Cidade;Estado;Latitude;Longitude;Altitude\r\n");
    qint64 written = 0;
    for (int i = 0; written + chunk.size() < kLargeTableBytes; ++i) {
        chunk += (i % 3 ? "Santa Rita " : "S\xe3o Jo\xe3o ") + QByteArray::number(i) + ';' + states[i % 8] + ";-"
                 + QByteArray::number(10 + i % 23) + ',' + QByteArray::number(1000 + i % 9000) + ";-"
                 + QByteArray::number(40 + i % 31) + ',' + QByteArray::number(1000 + (i * 7) % 9000) + ';'
                 + QByteArray::number(i % 1700) + "\r\n";
        if (chunk.size() > (1 << 20)) {
            written += f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    return path;
}

const QString& longLine()
{
    static const QString path = writeLongLine();
    return path;
}

const QString& largeTable()
{
    static const QString path = writeLargeTable();
    return path;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kB on Linux
}

// Page faults so far: a fresh buffer costs one per page it touches.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Read as the window reads a table: into a sheet of the city table's width.
void timeLoads(benchmark::State& state, const QString& path)
{
    long faults = 0;
    for (auto _ : state) {
        const long before = minorFaults();
        Sheet s(5, 1);
        LoadTableFile(s, path);
        benchmark::DoNotOptimize(s);
        faults += minorFaults() - before;
        state.PauseTiming();
        s = Sheet();  // freeing the sheet is not the load's time
        state.ResumeTiming();
    }
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * fileSize(path));
}

// The long line split alone, no sheet filled: the reader's share of its load.
void BM_SplitOneLongLine(benchmark::State& state)
{
    QFile f(longLine());
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the long line's file cannot be read");
        return;
    }
    const QByteArray bytes = f.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(TableFile::fromBytes(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_SplitOneLongLine)->Unit(benchmark::kMillisecond);

void BM_LoadOneLongLine(benchmark::State& state)
{
    timeLoads(state, longLine());
    state.counters["fields"] = kLongLineFields;
}
BENCHMARK(BM_LoadOneLongLine)->Unit(benchmark::kMillisecond);

void BM_LoadLargeTable(benchmark::State& state)
{
    timeLoads(state, largeTable());
    state.counters["file_MB"] = static_cast<double>(fileSize(largeTable())) / 1e6;
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_LoadLargeTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The real city table, loaded as at start-up, beside its floor in the same
// run: reading the same bytes and decoding them from Windows-1252.
const QString kRealCities = QStringLiteral(PARVOLIN_BINARY_DIR "/municipios_vg.csv");

void BM_LoadRealCityTable(benchmark::State& state)
{
    timeLoads(state, kRealCities);
}
BENCHMARK(BM_LoadRealCityTable)->Unit(benchmark::kMillisecond);

// The floor of a load does a part of the load's own work and nothing else:
// opening the file, reading its bytes and turning each byte into its
// Windows-1252 character through a table, as the load's reader does. Both
// buffers are made (and touched) before the timing, so the floor allocates
// nothing per run, where the load allocates its bytes, its text and its
// rows; its page faults per run (counter faults) show it. What the load
// does besides (the UTF-8 check, finding the delimiter, cutting the fields,
// building the sheet) the floor leaves out.
struct ReadAndDecodeBuffers {
    explicit ReadAndDecodeBuffers(qint64 size)
        : bytes(static_cast<size_t>(size) + 1, '\0'), text(static_cast<size_t>(size), u'\0')
    {
        for (int b = 0; b < 256; ++b)
            unit[b] = Cp1252ToUnicode(static_cast<unsigned char>(b)).unicode();
    }
    // One byte more than the file: a read that fills it all means the file grew.
    std::vector<char> bytes;
    std::vector<char16_t> text;
    char16_t unit[256];
};

void timeReadAndDecode(benchmark::State& state, const QString& path)
{
    ReadAndDecodeBuffers buffers(fileSize(path));
    long faults = 0;
    for (auto _ : state) {
        const long before = minorFaults();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the table cannot be read");
            return;
        }
        const qint64 n = f.read(buffers.bytes.data(), static_cast<qint64>(buffers.bytes.size()));
        if (n < 0 || static_cast<size_t>(n) > buffers.text.size()) {
            state.SkipWithError("the table changed size while it was read");
            return;
        }
        const char* in = buffers.bytes.data();
        char16_t* out = buffers.text.data();
        for (qint64 i = 0; i < n; ++i)
            out[i] = buffers.unit[static_cast<unsigned char>(in[i])];
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
        faults += minorFaults() - before;
    }
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * fileSize(path));
}

void BM_ReadAndDecodeRealCityTableFloor(benchmark::State& state)
{
    timeReadAndDecode(state, kRealCities);
}
BENCHMARK(BM_ReadAndDecodeRealCityTableFloor)->Unit(benchmark::kMillisecond);

// The real city table repeated 1, 10 and 100 times under its one header
// line, loaded beside the floor of the same file: the load should grow as
// the file does, and stay a small multiple of reading and decoding it.
QString cityCopies(int copies)
{
    const QString path = folder().filePath(QStringLiteral("municipios_%1x.csv").arg(copies));
    if (QFile::exists(path))
        return path;
    QFile real(kRealCities);
    if (!real.open(QIODevice::ReadOnly))
        throw std::runtime_error("the city table cannot be read");
    const QByteArray bytes = real.readAll();
    const qsizetype headerEnd = bytes.indexOf('\n') + 1;
    QFile f(path);
    openForWriting(f);
    f.write(bytes.left(headerEnd));
    for (int k = 0; k < copies; ++k)
        f.write(bytes.mid(headerEnd));
    return path;
}

void BM_LoadCityCopies(benchmark::State& state)
{
    timeLoads(state, cityCopies(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LoadCityCopies)->ArgName("copies")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ReadAndDecodeCityCopiesFloor(benchmark::State& state)
{
    timeReadAndDecode(state, cityCopies(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadAndDecodeCityCopiesFloor)->ArgName("copies")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
