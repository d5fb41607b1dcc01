// The batch exports over the real tables (5,571 cities, 165 satellites)
// into a temporary folder: "Por satélite", and "Por cidade" whole and split
// into its calculating and its writing.
#include "sheet/SheetAlignment.h"
#include "sheet/SheetCalculation.h"
#include "formats/SheetHtml.h"
#include "formats/TableFile.h"
#include "app/MainWindow.h"
#include "batch/BatchExport.h"
#include "batch/BatchRunner.h"

#include <QApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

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
    const HtmlColours colours = HtmlColours::fromPalette(QApplication::palette());
    return [colours](const Sheet& s) { return SheetToHtml(s, SatelliteCellRightAligned, colours); };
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
        const BatchResult r = ExportCityPages(t.cities, dir.path(), page, kNoCancel);
        if (r.files.size() != static_cast<int>(t.sites.sites.size()) + 1)
            state.SkipWithError("not every page was written");
    }
    perPage(state);
}
BENCHMARK(BM_PorCidade)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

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

} // namespace
