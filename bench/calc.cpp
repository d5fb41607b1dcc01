// Cost of one call of the look angles and of the Sun's clock text, for a
// sheet of satellites recalculated at every click.
#include "calc/calc.h"

#include <benchmark/benchmark.h>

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

} // namespace
