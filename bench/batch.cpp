// The batch exports over the real tables (5,571 cities, 165 satellites)
// into a temporary folder: "Por satélite", and "Por cidade" split into its
// calculation and its writing.
#include "SheetCalculation.h"
#include "TableFile.h"
#include "Unit1.h"
#include "batch/BatchExport.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace {

struct RealTables {
    Sheet satellites = TForm1::BuiltInSatelliteSheet();
    Sheet cities = TForm1::BuiltInCitySheet();
    RealTables()
    {
        SetCurrentNumberLocale(QStringLiteral("pt_BR"));
        LoadTableFile(satellites, QStringLiteral(PARVOLIN_BINARY_DIR "/satelite_vg.csv"));
        LoadTableFile(cities, QStringLiteral(PARVOLIN_BINARY_DIR "/municipios_vg.csv"));
    }
};

const RealTables& tables()
{
    static const RealTables t;
    return t;
}

const BatchProgress kNoCancel = [](int, int) { return true; };

void BM_PorSatelite(benchmark::State& state)
{
    const RealTables& t = tables();
    for (auto _ : state) {
        QTemporaryDir dir;
        const BatchResult r = ExportSatelliteTables(t.satellites, t.cities, dir.path(), kNoCancel,
                                                    CurrentNumberLocale(), static_cast<int>(state.range(0)));
        if (r.files.size() != 165)
            state.SkipWithError("not every satellite was written");
    }
}
BENCHMARK(BM_PorSatelite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The sheet calculation of every city, as "Por cidade" runs it per page,
// on one thread: the calculating share of a page.
void BM_PorCidadeCalculationOnly(benchmark::State& state)
{
    const RealTables& t = tables();
    const CitySites sites = ReadCitySites(t.cities);
    const SunTimeFunction sunTime = state.range(0) ? TodaySunTime() : FixedDateSunTime(22, 12, 2026, 180);
    for (auto _ : state) {
        for (const CitySite& c : sites.sites) {
            Sheet s = t.satellites;
            CalculateSheet(s, Site{c.lat, c.lon, c.altMetres}, sunTime);
            benchmark::DoNotOptimize(s);
        }
    }
    state.counters["us_per_page"] = benchmark::Counter(static_cast<double>(sites.sites.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_PorCidadeCalculationOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
