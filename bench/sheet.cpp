// Sorting the city sheet and writing the satellite sheet as HTML, at the
// sizes of the real tables (about 5,600 municipalities) and beyond.
#include "sheet/NumberText.h"
#include "sheet/SheetAlignment.h"
#include "formats/SheetHtml.h"
#include "sheet/SheetSort.h"
#include "formats/TableFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

Sheet citySheet(int cities)
{
    const QStringList states = {"AC", "AL", "AM", "BA", "CE", "GO", "MG", "MT", "PA", "PR", "RJ", "RS", "SC", "SP"};
    const QStringList words = {"São", "Santa", "Rio", "Nova", "Bom", "Jardim", "Campo", "Porto", "Serra", "Alto",
                               "Itapé", "Água", "Boa", "Vista", "Ouro", "Cruz", "Paraíso", "Lagoa"};
    std::mt19937 rng(42);
    Sheet s = Sheet::withTitles({"Cidade", "Estado", "Latitude", "Longitude", "Altitude"}, cities + 1);
    for (int r = 1; r <= cities; ++r) {
        QString name = words[rng() % words.size()] + QLatin1Char(' ') + words[rng() % words.size()];
        if (rng() % 3 == 0)
            name += QLatin1Char(' ') + words[rng() % words.size()];
        s.setCell(0, r, name);
        s.setCell(1, r, states[rng() % states.size()]);
        s.setCell(2, r, FormatFixed2(-33.0L + (rng() % 3800) / 100.0L));
        s.setCell(3, r, FormatFixed2(-73.0L + (rng() % 3900) / 100.0L));
        s.setCell(4, r, QString::number(rng() % 1700));
    }
    return s;
}

Sheet satelliteSheet(int satellites)
{
    Sheet s = Sheet::withTitles({"Satelite", "Posição", "Azimute", "Elevação", "Hora Az.", "Polarização", ""},
                                satellites + 1);
    std::mt19937 rng(7);
    for (int r = 1; r <= satellites; ++r) {
        s.setCell(0, r, QStringLiteral("Satélite & Cia %1").arg(r));
        s.setCell(1, r, FormatFixed2(-180.0L + (rng() % 36000) / 100.0L));
        if (rng() % 4 == 0) {
            for (int c = 2; c <= 6; ++c)
                s.setCell(c, r, QStringLiteral("----"));
            continue;
        }
        s.setCell(2, r, FormatFixed2((rng() % 36000) / 100.0L));
        s.setCell(3, r, FormatFixed2((rng() % 9000) / 100.0L));
        s.setCell(4, r, QStringLiteral("%1:%2:%3").arg(6 + rng() % 13).arg(rng() % 60, 2, 10, QLatin1Char('0'))
                            .arg(rng() % 60, 2, 10, QLatin1Char('0')));
        s.setCell(5, r, FormatFixed2(-90.0L + (rng() % 18000) / 100.0L));
    }
    return s;
}

HtmlColours colours()
{
    return HtmlColours{QColor(0xF0, 0xF0, 0xF0), Qt::black, QColor(0xFF, 0xFF, 0xE1), Qt::white, Qt::black};
}

// One click on a title of the city sheet, on the unsorted table each time;
// neither the copy nor its release is timed.
void timeSorts(benchmark::State& state, const Sheet& base, int col)
{
    CitySortState sort;
    sort.click(col);
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Sheet>(base);
        state.ResumeTiming();
        SortSheet(*s, sort.keys(s->colCount()));
        benchmark::DoNotOptimize(*s);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = base.rowCount() - 1;
}

void sortCities(benchmark::State& state, int col)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    timeSorts(state, citySheet(static_cast<int>(state.range(0))), col);
}

void BM_SortCitiesByAltitude(benchmark::State& state)
{
    sortCities(state, 4);
}
BENCHMARK(BM_SortCitiesByAltitude)->Arg(5600)->Unit(benchmark::kMillisecond);

void BM_SortCitiesByName(benchmark::State& state)
{
    sortCities(state, 0);
}
BENCHMARK(BM_SortCitiesByName)->Arg(5600)->Unit(benchmark::kMillisecond);

// The real city table beside the program, read as the window reads it.
void sortRealCities(benchmark::State& state, int col)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    Sheet base(5, 1);
    try {
        LoadTableFile(base, QStringLiteral(PARVOLIN_BINARY_DIR "/municipios_vg.csv"));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    timeSorts(state, base, col);
}

void BM_SortRealCitiesByAltitude(benchmark::State& state)
{
    sortRealCities(state, 4);
}
BENCHMARK(BM_SortRealCitiesByAltitude)->Unit(benchmark::kMillisecond);

void BM_SortRealCitiesByName(benchmark::State& state)
{
    sortRealCities(state, 0);
}
BENCHMARK(BM_SortRealCitiesByName)->Unit(benchmark::kMillisecond);

// The city-like table of the real table's size, repeated: each copy holds
// texts of its own, as a table read from a file would, so that a large sheet
// lies spread over memory as it would in use.
Sheet cityCopies(int copies)
{
    const Sheet base = citySheet(5571);
    const int rows = base.rowCount() - 1;
    Sheet s = Sheet::withTitles({"Cidade", "Estado", "Latitude", "Longitude", "Altitude"}, rows * copies + 1);
    for (int k = 0; k < copies; ++k) {
        for (int r = 1; r <= rows; ++r) {
            for (int c = 0; c < base.colCount(); ++c) {
                const QString cell = base.cell(c, r);
                s.setCell(c, k * rows + r, QString(cell.constData(), cell.size()));
            }
        }
    }
    return s;
}

// 1, 10 and 100 copies: the time should grow as n log n.
void sortCopies(benchmark::State& state, int col)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    timeSorts(state, cityCopies(static_cast<int>(state.range(0))), col);
}

void BM_SortCityCopiesByName(benchmark::State& state)
{
    sortCopies(state, 0);
}
BENCHMARK(BM_SortCityCopiesByName)->ArgName("copies")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SortCityCopiesByAltitude(benchmark::State& state)
{
    sortCopies(state, 4);
}
BENCHMARK(BM_SortCityCopiesByAltitude)->ArgName("copies")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SatelliteSheetToHtml(benchmark::State& state)
{
    const Sheet s = satelliteSheet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QByteArray html = SheetToHtml(s, SatelliteCellRightAligned, colours());
        benchmark::DoNotOptimize(html);
    }
}
BENCHMARK(BM_SatelliteSheetToHtml)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SaveSatelliteSheetAsHtml(benchmark::State& state)
{
    const Sheet s = satelliteSheet(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("folha.htm"));
    for (auto _ : state)
        SaveSheetAsHtml(s, path, SatelliteCellRightAligned, colours());
}
BENCHMARK(BM_SaveSatelliteSheetAsHtml)->Arg(1000)->Unit(benchmark::kMillisecond);

// The two-decimal text of an angle, as "Calcular" writes three a row.
void BM_FormatFixed2(benchmark::State& state)
{
    const NumberLocale comma = NumberLocale::fromQLocale(QLocale(QStringLiteral("pt_BR")));
    long double v = 287.18359375L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFixed2(v, comma));
        v += 0.0137L;
        if (v > 360)
            v -= 360;
    }
}
BENCHMARK(BM_FormatFixed2);

} // namespace
