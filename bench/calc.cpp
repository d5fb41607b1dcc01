// Cost of one call of the look angles and of the Sun's clock text, for a
// sheet of satellites recalculated at every click.
#include "calc/calc.h"
#include "calc/figures_internal.h"
#include "tests/support/PlainTables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using calc::Real;

// São Paulo, 760 m, and a spread of satellites over its sky.
constexpr Real kLat = -23.5505L;
constexpr Real kLon = -46.6333L;
constexpr Real kAltKm = 0.760L;
constexpr Real kSatellites[] = {-15, -22, -30, -43, -55.5L, -61, -63, -65, -70, -75, -87, -101};
constexpr int kCount = sizeof kSatellites / sizeof kSatellites[0];

// One call per iteration, cycling through the satellites; the call is
// inlined, so only the function under test is timed.
template <class Call>
void OverSatellites(benchmark::State& state, Call call)
{
    int i = 0;
    for (auto _ : state) {
        Real satLon = kSatellites[i];
        benchmark::DoNotOptimize(satLon);
        benchmark::DoNotOptimize(call(satLon));
        i = (i + 1) % kCount;
    }
}

void BM_SatelliteElevation(benchmark::State& state)
{
    OverSatellites(state, [](Real satLon) { return calc::SatelliteElevation(satLon, kLat, kLon, kAltKm); });
}
BENCHMARK(BM_SatelliteElevation);

void BM_SatelliteAzimuth(benchmark::State& state)
{
    OverSatellites(state, [](Real satLon) { return calc::SatelliteAzimuth(satLon, kLat, kLon, kAltKm); });
}
BENCHMARK(BM_SatelliteAzimuth);

void BM_PolarizationSkew(benchmark::State& state)
{
    OverSatellites(state, [](Real satLon) { return calc::PolarizationSkew(satLon, kLat, kLon); });
}
BENCHMARK(BM_PolarizationSkew);

// The pure text (fixed date and bias): two passes of the Sun's position and
// the formatting. The azimuths are taken once, outside the timing.
void BM_SunAzimuthTimeText(benchmark::State& state)
{
    Real azimuths[kCount];
    for (int k = 0; k < kCount; ++k)
        azimuths[k] = calc::SatelliteAzimuth(kSatellites[k], kLat, kLon, kAltKm);
    int i = 0;
    for (auto _ : state) {
        Real az = azimuths[i];
        benchmark::DoNotOptimize(az);
        std::string text = calc::SunAzimuthTimeText(az, kLon, kLat, 15, 1, 2026, 180);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(BM_SunAzimuthTimeText);

// A batch's sun times: sites across Brazil, each with the satellites above,
// one date. Afresh, each text computes both passes' Suns; with the date
// shared, the noon Sun and the Sun of each second are computed once, and
// the daily faults come back without an exception.
struct BatchSunTimes {
    struct Ask {
        Real az, lon, lat;
    };
    std::vector<Ask> asks;
    BatchSunTimes()
    {
        for (Real lat = -33; lat <= 5; lat += 2.5L) {
            for (Real lon = -73; lon <= -35; lon += 3.5L) {
                for (Real satLon : kSatellites)
                    asks.push_back({calc::SatelliteAzimuth(satLon, lat, lon, 0), lon, lat});
            }
        }
    }
};

void BM_SunTimeTextsAfresh(benchmark::State& state)
{
    const BatchSunTimes batch;
    size_t i = 0;
    for (auto _ : state) {
        const BatchSunTimes::Ask& a = batch.asks[i];
        try {
            benchmark::DoNotOptimize(calc::SunAzimuthTimeText(a.az, a.lon, a.lat, 22, 12, 2026, 180));
        } catch (const calc::ArithmeticError&) {
        }
        i = (i + 1) % batch.asks.size();
    }
}
BENCHMARK(BM_SunTimeTextsAfresh);

void BM_SunTimeTextsOfASharedDate(benchmark::State& state)
{
    const BatchSunTimes batch;
    const calc::SunTimeDate date(22, 12, 2026);
    size_t i = 0;
    std::string text;
    for (auto _ : state) {
        const BatchSunTimes::Ask& a = batch.asks[i];
        benchmark::DoNotOptimize(calc::TrySunAzimuthTimeText(a.az, a.lon, a.lat, date, 180, text));
        i = (i + 1) % batch.asks.size();
    }
}
BENCHMARK(BM_SunTimeTextsOfASharedDate);

// The sheet's figures of a row, the reference (the extended functions) and
// the fast double path, on each batch's own inputs: "Por cidade" (each city
// with every satellite in turn, so that the site repeats), "Por satélite"
// (each satellite with every city in turn) and "Grade" (Star One C2 over
// the grid of 0.1 degrees, row by row). The counter "fallback" is the share
// of the inputs the fast path leaves to the reference.
struct BatchRows {
    std::vector<plain_tables::City> sites;
    std::vector<Real> satellites;
    bool siteMajor = true;

    size_t size() const { return sites.size() * satellites.size(); }
    // The i-th row of the batch: its satellite and site.
    std::pair<Real, const plain_tables::City*> at(size_t i) const
    {
        if (siteMajor)
            return {satellites[i % satellites.size()], &sites[i / satellites.size()]};
        return {satellites[i / sites.size()], &sites[i % sites.size()]};
    }
};

BatchRows ByCity()
{
    return {plain_tables::Cities(PARVOLIN_SOURCE_DIR "/data"), plain_tables::Satellites(PARVOLIN_SOURCE_DIR "/data"),
            true};
}

BatchRows BySatellite()
{
    BatchRows rows = ByCity();
    rows.siteMajor = false;
    return rows;
}

// The grid's points as it makes them: from the first bound, snapped to a
// billionth of a degree; altitude 0.
BatchRows Grid()
{
    BatchRows rows;
    const auto snapped = [](Real v) { return std::round(v * 1e9L) / 1e9L; };
    for (long long i = 0; i <= 400; ++i)
        for (long long j = 0; j <= 400; ++j)
            rows.sites.push_back({snapped(6 - static_cast<Real>(i) * 0.1L), snapped(-74 + static_cast<Real>(j) * 0.1L), 0});
    rows.satellites = {-70};
    return rows;
}

const calc::SunTimeDate& Date()
{
    static const calc::SunTimeDate date(26, 12, 2026);
    return date;
}

template <class Figures>
void OverBatch(benchmark::State& state, const BatchRows& rows, Figures figures)
{
    // The date's Suns of every second are filled once, before the timing.
    for (size_t i = 0; i < rows.size(); i += 7) {
        const auto [sat, site] = rows.at(i);
        benchmark::DoNotOptimize(calc::ExtendedRowFigures(sat, site->lat, site->lon, site->altKm, Date(), 180));
    }
    // The rows in the batch's order, without a division for each.
    const size_t inner = rows.siteMajor ? rows.satellites.size() : rows.sites.size();
    const size_t outer = rows.siteMajor ? rows.sites.size() : rows.satellites.size();
    size_t i = 0, j = 0;
    for (auto _ : state) {
        const Real sat = rows.satellites[rows.siteMajor ? i : j];
        const plain_tables::City& site = rows.sites[rows.siteMajor ? j : i];
        benchmark::DoNotOptimize(figures(sat, site.lat, site.lon, site.altKm));
        if (++i == inner) {
            i = 0;
            if (++j == outer)
                j = 0;
        }
    }
    long long undecided = 0;
    calc::RowFigures out;
    for (size_t k = 0; k < rows.size(); ++k) {
        const auto [sat, site] = rows.at(k);
        undecided += !calc::FastRowFigures(sat, site->lat, site->lon, site->altKm, &Date(), 180, out);
    }
    state.counters["fallback"] = static_cast<double>(undecided) / static_cast<double>(rows.size());
}

const auto kReferenceRow = [](Real sat, Real lat, Real lon, Real alt) {
    return calc::ExtendedRowFigures(sat, lat, lon, alt, Date(), 180);
};
const auto kFastRow = [](Real sat, Real lat, Real lon, Real alt) {
    return calc::SatelliteRowFigures(sat, lat, lon, alt, Date(), 180);
};

// One benchmark a batch and a path, named BM_RowFigures/ReferenceByCity and
// so on.
template <class Figures>
void BM_RowFigures(benchmark::State& state, BatchRows (*batch)(), Figures figures)
{
    OverBatch(state, batch(), figures);
}
BENCHMARK_CAPTURE(BM_RowFigures, ReferenceByCity, ByCity, kReferenceRow);
BENCHMARK_CAPTURE(BM_RowFigures, FastByCity, ByCity, kFastRow);
BENCHMARK_CAPTURE(BM_RowFigures, ReferenceBySatellite, BySatellite, kReferenceRow);
BENCHMARK_CAPTURE(BM_RowFigures, FastBySatellite, BySatellite, kFastRow);
BENCHMARK_CAPTURE(BM_RowFigures, ReferenceGrid, Grid, kReferenceRow);
BENCHMARK_CAPTURE(BM_RowFigures, FastGrid, Grid, kFastRow);

// The look figures alone (the grid's cells have no sun time).
const auto kReferenceLook = [](Real sat, Real lat, Real lon, Real alt) {
    return calc::ExtendedLookFigures(sat, lat, lon, alt);
};
const auto kFastLook = [](Real sat, Real lat, Real lon, Real alt) { return calc::SatelliteLookFigures(sat, lat, lon, alt); };
BENCHMARK_CAPTURE(BM_RowFigures, ReferenceLookByCity, ByCity, kReferenceLook);
BENCHMARK_CAPTURE(BM_RowFigures, FastLookByCity, ByCity, kFastLook);
BENCHMARK_CAPTURE(BM_RowFigures, FastLookBySatellite, BySatellite, kFastLook);
BENCHMARK_CAPTURE(BM_RowFigures, FastLookGrid, Grid, kFastLook);

// The same rows many at once, as the batches ask for them: a city's
// satellites in one call (range(0) of them at a time, all of them or the
// groups "Por satélite" takes), and a grid's row of columns in one call.
// per_row is the time of one row.
void BM_SatelliteSet(benchmark::State& state, bool withSunTime)
{
    const BatchRows rows = ByCity();
    const calc::SatelliteSet set(rows.satellites);
    const size_t group = std::min(static_cast<size_t>(state.range(0)), set.size());
    std::vector<calc::LookFigures> looks(group);
    std::vector<calc::RowFigures> figures(group);
    size_t city = 0, first = 0;
    for (auto _ : state) {
        const plain_tables::City& c = rows.sites[city];
        const size_t end = std::min(first + group, set.size());
        if (withSunTime)
            set.rowFigures(c.lat, c.lon, c.altKm, Date(), 180, first, end, figures.data());
        else
            set.lookFigures(c.lat, c.lon, c.altKm, first, end, looks.data());
        benchmark::DoNotOptimize(looks.data());
        benchmark::DoNotOptimize(figures.data());
        if (++city == rows.sites.size()) {
            city = 0;
            first = end == set.size() ? 0 : end;
        }
    }
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(group),
                                                   benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_SatelliteSet, Look, false)->Arg(4)->Arg(1000);
BENCHMARK_CAPTURE(BM_SatelliteSet, Row, true)->Arg(1000);

// The whole set's look figures with the blocks of rows held to one width of
// vector (calc::BlockVectors: 0 SSE2, 1 AVX2, 2 AVX-512), each where the
// processor has it; the others above take the widest.
void BM_SatelliteSetAtWidth(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    if (width > calc::FastRows::blockVectors()) {
        state.SkipWithError("the processor has no such vectors");
        return;
    }
    calc::FastRows::allowBlockVectors(width);
    state.SetLabel(width == calc::kBlockVectorsBaseline ? "SSE2" : width == calc::kBlockVectorsAvx2 ? "AVX2" : "AVX-512");
    const BatchRows rows = ByCity();
    const calc::SatelliteSet set(rows.satellites);
    std::vector<calc::LookFigures> looks(set.size());
    size_t city = 0;
    for (auto _ : state) {
        const plain_tables::City& c = rows.sites[city];
        set.lookFigures(c.lat, c.lon, c.altKm, 0, set.size(), looks.data());
        benchmark::DoNotOptimize(looks.data());
        city = (city + 1) % rows.sites.size();
    }
    calc::FastRows::allowBlockVectors(calc::FastRows::blockVectors());
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(set.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SatelliteSetAtWidth)->DenseRange(calc::kBlockVectorsBaseline, calc::kBlockVectorsAvx512);

void BM_GridColumns(benchmark::State& state)
{
    // The grid's rows and columns as Grid() makes its points.
    const BatchRows rows = Grid();
    constexpr size_t kColumns = 401;
    std::vector<Real> longitudes;
    for (size_t j = 0; j < kColumns; ++j)
        longitudes.push_back(rows.sites[j].lon);
    const calc::GridColumns grid(rows.satellites[0], longitudes);
    std::vector<calc::LookFigures> looks(kColumns);
    size_t i = 0;
    for (auto _ : state) {
        grid.lookFigures(rows.sites[i * kColumns].lat, 0, 0, kColumns, looks.data());
        benchmark::DoNotOptimize(looks.data());
        i = (i + 1) % (rows.sites.size() / kColumns);
    }
    state.counters["per_point"] = benchmark::Counter(static_cast<double>(kColumns),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GridColumns);

} // namespace
