// The batch exports over the real tables (5,571 cities, 165 satellites)
// into a temporary folder: "Por satélite", and "Por cidade" whole and split
// into its calculating and its writing, beside the floor of writing the same
// pages with the same system calls and nothing else.
#include "sheet/SheetAlignment.h"
#include "sheet/SheetCalculation.h"
#include "formats/SheetHtml.h"
#include "formats/TableFile.h"
#include "app/MainWindow.h"
#include "batch/AngleFields.h"
#include "batch/BatchExport.h"
#include "batch/BatchRunner.h"
#include "calc/figures.h"
#include "calc/units.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPalette>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct RealTables {
    Sheet satellites = MainWindow::BuiltInSatelliteSheet();
    Sheet cities = MainWindow::BuiltInCitySheet();
    CitySites sites;
    RealTables()
    {
        SetCurrentNumberLocale(QStringLiteral("pt_BR"));
        LoadTableFile(satellites, QStringLiteral(PARVOLIN_BINARY_DIR "/satelite_vg.csv"));
        LoadTableFile(cities, QStringLiteral(PARVOLIN_BINARY_DIR "/municipios_vg.csv"));
        sites = ReadCitySites(cities);
    }
};

const RealTables& tables()
{
    static const RealTables t;
    return t;
}

const BatchProgress kNoCancel = [](int, int) { return true; };

// The clock a batch uses: one day, one time zone.
SunTimeFunction clock()
{
    return FixedDateSunTime(22, 12, 2026, 180);
}

SheetHtmlWriter htmlWriter()
{
    // As the window's button: the look, so that the pages share their fixed
    // markup.
    return HtmlLook(SatelliteCellRightAligned, HtmlColours::fromPalette(QApplication::palette()));
}

// Seconds per city page, printed in the unit that suits.
void perPage(benchmark::State& state)
{
    state.counters["per_page"] =
        benchmark::Counter(static_cast<double>(tables().sites.sites.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A fresh temporary folder per run; making it and deleting the files
// afterwards are not timed.
class TimedFolder {
public:
    explicit TimedFolder(benchmark::State& state) : m_state(state)
    {
        m_state.PauseTiming();
        m_dir = std::make_unique<QTemporaryDir>();
        m_state.ResumeTiming();
    }
    ~TimedFolder()
    {
        m_state.PauseTiming();
        m_dir.reset();
        m_state.ResumeTiming();
    }
    QString path() const { return m_dir->path(); }

private:
    benchmark::State& m_state;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void BM_PorSatelite(benchmark::State& state)
{
    const RealTables& t = tables();
    for (auto _ : state) {
        const TimedFolder dir(state);
        const BatchResult r = ExportSatelliteTables(t.satellites, t.cities, dir.path(), kNoCancel,
                                                    CurrentNumberLocale(), BatchRun{static_cast<int>(state.range(0))});
        if (r.files.size() != 165)
            state.SkipWithError("not every satellite was written");
    }
}
BENCHMARK(BM_PorSatelite)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The whole of "Por cidade": 5,571 pages and the index.
void BM_PorCidade(benchmark::State& state)
{
    const RealTables& t = tables();
    const CityPage page = CalculatedCityPage(t.satellites, clock(), htmlWriter());
    for (auto _ : state) {
        const TimedFolder dir(state);
        const BatchResult r = ExportCityPages(t.cities, dir.path(), page, kNoCancel, CurrentNumberLocale(),
                                              BatchRun{static_cast<int>(state.range(0))});
        if (r.files.size() != static_cast<int>(t.sites.sites.size()) + 1)
            state.SkipWithError("not every page was written");
    }
    perPage(state);
}
BENCHMARK(BM_PorCidade)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// Its calculating share: the sheet calculated for every city (and, with
// html:1, turned into the page), nothing written.
void BM_PorCidadeCalculating(benchmark::State& state)
{
    const RealTables& t = tables();
    const SheetHtmlWriter html = state.range(1) ? htmlWriter() : [](const Sheet&) { return QByteArray(); };
    const CityPage page = CalculatedCityPage(t.satellites, clock(), html);
    const int n = static_cast<int>(t.sites.sites.size());
    for (auto _ : state) {
        RunBatchItems(
            n, [&](int i) { benchmark::DoNotOptimize(page(t.sites.sites[static_cast<size_t>(i)])); }, kNoCancel,
            BatchRun{static_cast<int>(state.range(0))});
    }
    perPage(state);
}
BENCHMARK(BM_PorCidadeCalculating)
    ->ArgNames({"threads", "html"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Its writing share: the same number of pages of the real size, made once.
void BM_PorCidadeWriting(benchmark::State& state)
{
    const RealTables& t = tables();
    const QByteArray bytes = CalculatedCityPage(t.satellites, clock(), htmlWriter())(t.sites.sites.front());
    for (auto _ : state) {
        const TimedFolder dir(state);
        ExportCityPages(t.cities, dir.path(), [&](const CitySite&) { return bytes; }, kNoCancel);
    }
    state.counters["page_kB"] = static_cast<double>(bytes.size()) / 1000.0;
    perPage(state);
}
BENCHMARK(BM_PorCidadeWriting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Every real page of "Por cidade", made once for the writing floor.
const std::vector<QByteArray>& allPages()
{
    static const std::vector<QByteArray> pages = [] {
        const RealTables& t = tables();
        const CityPage page = CalculatedCityPage(t.satellites, clock(), htmlWriter());
        std::vector<QByteArray> made(t.sites.sites.size());
        RunBatchItems(
            static_cast<int>(made.size()),
            [&](int i) { made[static_cast<size_t>(i)] = page(t.sites.sites[static_cast<size_t>(i)]); }, kNoCancel,
            BatchRun{});
        return made;
    }();
    return pages;
}

// One whole file the way a QSaveFile on Linux writes it: an unnamed file in
// the folder, the bytes, fdatasync, then a link under its name.
bool writeLikeSaveFile(const QByteArray& folder, const char* name, const QByteArray& bytes)
{
    const int fd = ::open(folder.constData(), O_RDWR | O_CLOEXEC | O_TMPFILE, 0666);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    ok = ok && ::fdatasync(fd) == 0;
    char fdPath[64];
    std::snprintf(fdPath, sizeof fdPath, "/proc/self/fd/%d", fd);
    const QByteArray path = folder + '/' + name;
    ok = ok && ::linkat(AT_FDCWD, fdPath, AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0;
    return ::close(fd) == 0 && ok;
}

// One file under a hidden name, not yet flushed.
bool writeHidden(const QByteArray& folder, const char* name, const QByteArray& bytes)
{
    const QByteArray path = folder + "/." + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

// The floors of "Por cidade"'s writing: the same 5,571 pages written with
// only system calls, on one thread, on as many as the batch uses
// (threads:0), or on twice that many. flush:0 flushes each file before it
// is named, as QSaveFile does; flush:1 writes them all under hidden names,
// flushes the file system once and names them, the least any writer that
// names a file only once its data is on the disk can do.
void BM_PorCidadeWritingFloor(benchmark::State& state)
{
    const std::vector<QByteArray>& pages = allPages();
    const int threads = state.range(0) > 0 ? static_cast<int>(state.range(0)) : DefaultBatchThreads();
    const bool oneFlush = state.range(1) != 0;
    qint64 bytes = 0;
    for (const QByteArray& p : pages)
        bytes += p.size();
    for (auto _ : state) {
        const TimedFolder dir(state);
        const QByteArray folder = QFile::encodeName(dir.path());
        std::atomic<size_t> next{0};
        std::atomic<bool> failed{false};
        auto worker = [&] {
            char name[32];
            for (size_t i = next++; i < pages.size(); i = next++) {
                std::snprintf(name, sizeof name, "%zu.htm", i);
                if (!(oneFlush ? writeHidden(folder, name, pages[i]) : writeLikeSaveFile(folder, name, pages[i])))
                    failed = true;
            }
        };
        std::vector<std::thread> pool;
        for (int k = 1; k < threads; ++k)
            pool.emplace_back(worker);
        worker();
        for (std::thread& t : pool)
            t.join();
        if (oneFlush) {
            const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0 || ::syncfs(fd) != 0)
                failed = true;
            if (fd >= 0)
                ::close(fd);
            char name[32];
            for (size_t i = 0; i < pages.size(); ++i) {
                std::snprintf(name, sizeof name, "%zu.htm", i);
                if (std::rename(folder + "/." + name, folder + '/' + name) != 0)
                    failed = true;
            }
        }
        if (failed)
            state.SkipWithError("a page could not be written");
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["threads"] = threads;
    perPage(state);
}
BENCHMARK(BM_PorCidadeWritingFloor)
    ->ArgNames({"threads", "flush"})
    ->ArgsProduct({{0, 1, 32}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The program's own writing of those same pages, for the floor beside it.
void BM_PorCidadeWritingRealPages(benchmark::State& state)
{
    const RealTables& t = tables();
    const std::vector<QByteArray>& pages = allPages();
    const BatchRun run{static_cast<int>(state.range(0))};
    // ExportCityPages reads the city rows again: its sites are found by
    // city and state.
    QHash<QString, size_t> byCity;
    for (size_t k = 0; k < t.sites.sites.size(); ++k)
        byCity.insert(t.sites.sites[k].city + QLatin1Char('\t') + t.sites.sites[k].state, k);
    for (auto _ : state) {
        const TimedFolder dir(state);
        ExportCityPages(
            t.cities, dir.path(),
            [&](const CitySite& city) { return pages[byCity.value(city.city + QLatin1Char('\t') + city.state)]; },
            kNoCancel, CurrentNumberLocale(), run);
    }
    perPage(state);
}
BENCHMARK(BM_PorCidadeWritingRealPages)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// "Grade" over Brazil at a twentieth of a degree: 641,601 points.
void BM_Grade(benchmark::State& state)
{
    const RealTables& t = tables();
    GridBounds bounds;
    bounds.step = 0.05L;
    for (auto _ : state) {
        const TimedFolder dir(state);
        const BatchResult r = ExportGrid(t.satellites, 1, bounds, dir.path(), kNoCancel);
        if (r.files.size() != 1)
            state.SkipWithError("no grid written");
    }
    state.counters["per_point"] = benchmark::Counter(static_cast<double>(GridPointCount(bounds)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_Grade)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The records of "Por satélite" alone: every city's look figures of every
// satellite, worked out beforehand, written as its group loop writes them,
// a city's figures at a time into a chunk of each of 32 tables, each chunk
// copied on when full as a write would copy it into the system's cache.
void BM_SatelliteRecords(benchmark::State& state)
{
    const RealTables& t = tables();
    const NumberLocale& locale = CurrentNumberLocale();
    std::vector<long double> positions;
    std::vector<SkippedRow> skipped;
    for (int r = 1; r < t.satellites.rowCount(); ++r) {
        long double p = 0;
        if (ReadSatellitePosition(t.satellites, r, p, skipped, locale))
            positions.push_back(p);
    }
    const std::vector<CitySite>& sites = t.sites.sites;
    const size_t sats = positions.size();
    const calc::SatelliteSet set(positions);
    std::vector<calc::LookFigures> all(sites.size() * sats);
    const std::optional<AngleFields> fields = AngleFields::forLocale(locale);
    LeadingFields leading;
    for (size_t i = 0; i < sites.size(); ++i) {
        const CitySite& c = sites[i];
        set.lookFigures(c.lat, c.lon, calc::KilometresFromMetres(c.altMetres), 0, sats, all.data() + i * sats);
        leading.append(fields->leadingField(c.city) + fields->leadingField(c.state));
    }
    leading.finish();
    constexpr size_t kGroup = 32, kChunk = 32 * 1024;
    const size_t room = kChunk + static_cast<size_t>(kFieldBlock + leading.longest() + fields->maxAnglesSize());
    std::vector<std::vector<char>> chunks(kGroup, std::vector<char>(room));
    std::vector<char> cache(64u << 20);
    size_t cached = 0;
    const auto copyOn = [&](const char* from, size_t n) {
        if (cached + n > cache.size())
            cached = 0;
        std::memcpy(cache.data() + cached, from, n);
        cached += n;
    };
    calc::LookFigures figures[kGroup];
    char* at[kGroup];
    for (auto _ : state) {
        for (size_t first = 0; first < sats; first += kGroup) {
            const size_t count = std::min(kGroup, sats - first);
            for (size_t s = 0; s < count; ++s)
                at[s] = chunks[s].data();
            for (size_t i = 0; i < sites.size(); ++i) {
                // As fresh from the calculation as in the export.
                std::memcpy(figures, all.data() + i * sats + first, count * sizeof(calc::LookFigures));
                const QByteArrayView city = leading[static_cast<qsizetype>(i)];
                for (size_t s = 0; s < count; ++s) {
                    at[s] = fields->write(at[s], city, {}, figures[s]);
                    const size_t n = static_cast<size_t>(at[s] - chunks[s].data());
                    if (n >= kChunk) {
                        copyOn(chunks[s].data(), n);
                        at[s] = chunks[s].data();
                    }
                }
            }
            for (size_t s = 0; s < count; ++s)
                copyOn(chunks[s].data(), static_cast<size_t>(at[s] - chunks[s].data()));
        }
        benchmark::DoNotOptimize(cache.data());
    }
    state.counters["per_record"] = benchmark::Counter(static_cast<double>(all.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_SatelliteRecords)->Unit(benchmark::kMillisecond);

} // namespace
