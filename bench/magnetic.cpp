// Cost of the magnetic field at a site, evaluated for every compass azimuth
// shown, and of reading the coefficient file, done once at start.
#include "calc/magnetic.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// The copy the program reads, beside the binary.
const std::string& CoefficientText()
{
    static const std::string text = [] {
        std::ifstream in(PARVOLIN_BINARY_DIR "/WMM2025.COF", std::ios::binary);
        if (!in)
            throw std::runtime_error("no WMM2025.COF beside the benchmark (build parvolin_tables)");
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }();
    return text;
}

void BM_MagneticFieldSaoPaulo(benchmark::State& state)
{
    const calc::MagneticModel model = calc::MagneticModel::Parse(CoefficientText());
    double lat = -23.5505, lon = -46.6333, heightKm = 0.760, year = 2026.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(year);
        benchmark::DoNotOptimize(model.at(lat, lon, heightKm, year));
    }
}
BENCHMARK(BM_MagneticFieldSaoPaulo);

void BM_ParseCoefficientFile(benchmark::State& state)
{
    const std::string& text = CoefficientText();
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::MagneticModel::Parse(text));
}
BENCHMARK(BM_ParseCoefficientFile);

} // namespace
