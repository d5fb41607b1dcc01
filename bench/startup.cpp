// Start-up with tables of the real size (every municipality of Brazil, a
// generous list of satellites) and one "Calcular" over 200 satellites, each
// also on the committed real tables (5,571 municipalities, 165 satellites)
// that the build puts beside the binaries; and finding a city by typing.
// Aims: the two tables loaded in under 50 ms, a calculation under 5 ms, a
// typed letter answered in well under a frame.
#include "formats/Cp1252.h"
#include "app/NumEdit.h"
#include "sheet/SheetCalculation.h"
#include "formats/TableFile.h"
#include "app/TableView.h"
#include "sheet/TypeAhead.h"
#include "app/MainWindow.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kCities = 5600;
constexpr int kSatellites = 200;

void writeTable(const QString& path, const QStringList& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the benchmark's tables");
    f.write(EncodeCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

QString number(double v, int decimals, QChar delimiter)
{
    QString s = QString::number(v, 'f', decimals);
    if (delimiter == QLatin1Char(';'))
        s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// A program folder holding both pairs of tables.
class Tables {
public:
    Tables()
    {
        for (const QChar d : {QLatin1Char(','), QLatin1Char(';')}) {
            const QString suffix = d == QLatin1Char(';') ? QStringLiteral("_vg") : QString();
            QStringList cities{QStringLiteral("Cidade%1Estado%1Latitude%1Longitude%1Altitude").arg(d)};
            for (int i = 0; i < kCities; ++i)
                cities << QStringLiteral("São João do Município %2%1MG%1%3%1%4%1%5")
                              .arg(d)
                              .arg(i)
                              .arg(number(-33.7 + 38.0 * i / kCities, 6, d))
                              .arg(number(-73.9 + 39.1 * ((i * 37) % kCities) / kCities, 6, d))
                              .arg((i * 13) % 1600);
            writeTable(m_dir.filePath(QStringLiteral("municipios%1.csv").arg(suffix)), cities);
            QStringList satellites{QStringLiteral("Satelite%1Posição").arg(d)};
            for (int i = 0; i < kSatellites; ++i)
                satellites << QStringLiteral("Satélite %2%1%3").arg(d).arg(i).arg(number(-180.0 + 1.8 * i, 1, d));
            writeTable(m_dir.filePath(QStringLiteral("satelite%1.csv").arg(suffix)), satellites);
        }
    }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

// The program folder of a case: 0 the generated tables, 1 the real ones.
QString folder(int64_t real)
{
    return real ? QStringLiteral(PARVOLIN_BINARY_DIR) : tables().folder();
}

// A control of the window, found by its object name as the tests find it.
template <class T>
T* control(const MainWindow& form, const char* name)
{
    T* found = form.findChild<T*>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("the window has no control ") + name);
    return found;
}

bool loaded(const MainWindow& form, int64_t real)
{
    return form.sheetsPage().cities().rowCount() == (real ? 5572 : kCities + 1)
        && form.sheetsPage().satellites().rowCount() == (real ? 166 : kSatellites + 1);
}

// loadTables alone: the probe and the two tables into the sheets. point=1
// is a decimal-point locale, 0 a decimal-comma one (probe fails, built-in
// sheets restored, comma pair loaded); real=1 the real tables.
void BM_LoadTables(benchmark::State& state)
{
    SetCurrentNumberLocale(state.range(0) ? QStringLiteral("en_US") : QStringLiteral("pt_BR"));
    MainWindow form(folder(state.range(1)));
    for (auto _ : state)
        form.loadTables();
    if (!loaded(form, state.range(1)))
        state.SkipWithError("tables not loaded");
}
BENCHMARK(BM_LoadTables)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"point", "real"})->Unit(benchmark::kMillisecond);

// The whole window: controls, built-in sheets and loadTables.
void BM_WindowCreation(benchmark::State& state)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    for (auto _ : state) {
        auto form = std::make_unique<MainWindow>(folder(state.range(0)));
        benchmark::DoNotOptimize(form.get());
    }
}
BENCHMARK(BM_WindowCreation)->Arg(0)->Arg(1)->ArgName("real")->Unit(benchmark::kMillisecond);

// One "Calcular" over the 200 satellites (the 165 real ones), today's sun
// times included, and the view told of the new cells.
void BM_Calcular(benchmark::State& state)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    MainWindow form(folder(state.range(0)));
    control<NumEdit>(form, "PBNumEdit1")->setValue(-23.5505L);
    control<NumEdit>(form, "PBNumEdit2")->setValue(-46.6333L);
    control<NumEdit>(form, "PBNumEdit3")->setValue(760);
    for (auto _ : state)
        form.sheetsPage().calculate();
    if (!loaded(form, state.range(0)))
        state.SkipWithError("tables not loaded");
}
BENCHMARK(BM_Calcular)->Arg(0)->Arg(1)->ArgName("real")->Unit(benchmark::kMillisecond);

// The calculation on the sheet alone, as the batch export runs it per city.
void BM_CalculateSheet(benchmark::State& state)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    Sheet sheet = MainWindow::BuiltInSatelliteSheet();
    LoadTableFile(sheet, tables().folder() + QStringLiteral("/satelite_vg.csv"));
    const SunTimeFunction sun = FixedDateSunTime(21, 6, 2025, 180);
    for (auto _ : state)
        CalculateSheet(sheet, Site{-23.5505L, -46.6333L, 760}, sun);
}
BENCHMARK(BM_CalculateSheet)->Unit(benchmark::kMillisecond);

// Finding a city among the real ones: a prefix that no name has (every row
// compared) and "são paulo" typed key by key into the city sheet, each key
// searching and the cities reached chosen as by a click.
void BM_FindRowByPrefix(benchmark::State& state)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    MainWindow form(folder(1));
    const QString missing = QStringLiteral("são paulo x");
    for (auto _ : state)
        benchmark::DoNotOptimize(FindRowByPrefix(form.sheetsPage().cities(), 0, missing));
    if (!loaded(form, 1))
        state.SkipWithError("tables not loaded");
}
BENCHMARK(BM_FindRowByPrefix)->Unit(benchmark::kMicrosecond);

void BM_TypeAhead(benchmark::State& state)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    MainWindow form(folder(1));
    TableView* citySheet = control<TableView>(form, "Grid2");
    const QString typed = QStringLiteral("são paulo");
    for (auto _ : state) {
        citySheet->keyboardSearch(QString());  // a new prefix
        for (const QChar c : typed)
            citySheet->keyboardSearch(QString(c));
    }
    if (control<QLabel>(form, "Label4")->text() != QStringLiteral("São Paulo"))
        state.SkipWithError("São Paulo not chosen");
}
BENCHMARK(BM_TypeAhead)->Unit(benchmark::kMicrosecond);

} // namespace
