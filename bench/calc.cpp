// Cost of one call of the look angles and of the Sun's clock text, for a
// sheet of satellites recalculated at every click.
#include "calc/calc.h"

#include <benchmark/benchmark.h>

#include <string>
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

} // namespace
