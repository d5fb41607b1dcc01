// Cost of one year's Sun outages for one dish: what a page showing a site's
// outages would spend on each change of satellite or dish.
#include "calc/outage.h"

#include <benchmark/benchmark.h>

namespace {

// São Paulo, 760 m, a 0.6 m Ku-band dish on the satellite at 70 degrees west.
constexpr double kLat = -23.5505;
constexpr double kLon = -46.6333;
constexpr double kAltKm = 0.760;
constexpr double kSatLon = -70;
constexpr double kDiameterM = 0.6;
constexpr double kFrequencyGHz = 11.7;
constexpr int kYear = 2027;

void BM_SunOutagesOneYear(benchmark::State& state)
{
    for (auto _ : state) {
        double satLon = kSatLon;
        benchmark::DoNotOptimize(satLon);
        auto outages = calc::SunOutages(satLon, kLat, kLon, kAltKm, kDiameterM, kFrequencyGHz, kYear);
        benchmark::DoNotOptimize(outages.data());
    }
    state.SetLabel("Sao Paulo, 70 W, 0.6 m Ku, 2027");
}
BENCHMARK(BM_SunOutagesOneYear)->Unit(benchmark::kMillisecond);

} // namespace
