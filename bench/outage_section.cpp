// The section "Interferência solar" of the page "Apontamento" for a new
// satellite row: the outage rows of the page's year and the next for Manaus,
// as the worker thread calculates them, and the page's whole round from
// moving the row to showing the rows. Aim: the calculation well under a
// second's fraction a user would notice, and never on the window's thread.
#include "app/MainWindow.h"
#include "app/TableView.h"
#include "sky/OutageTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

void BM_OutageTableForNewSatellite(benchmark::State& state)
{
    // Positions over Brazil's sky, west negative, one per iteration in turn.
    const long double positions[] = {-70, -65, -61, -75, -45, -30, -15, -84};
    OutageInput in;
    in.site = Site{-3.119L, -60.0217L, 92};
    in.diameterM = Entry<double>::of(kDefaultDishDiameterM);
    in.frequencyGHz = Entry<double>::of(kKuBandGHz);
    in.date = QDate(2026, 3, 20);
    in.zone = QTimeZone("America/Manaus");
    size_t i = 0, rows = 0;
    for (auto _ : state) {
        in.satelliteLon = positions[i++ % std::size(positions)];
        const OutageTable t = ComputeOutageTable(in);
        rows += t.rows.size();
        benchmark::DoNotOptimize(t.rows.data());
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OutageTableForNewSatellite)->Unit(benchmark::kMillisecond);

void BM_PageShowsOutagesOfNewSatelliteRow(benchmark::State& state)
{
    MainWindow form{QStringLiteral(PARVOLIN_BINARY_DIR)};
    auto* satellites = form.findChild<TableView*>(QStringLiteral("Grid1"));
    PointingPage& page = form.pointingPage();
    page.setClock([] { return QDate(2026, 3, 20); });
    form.findChild<QLineEdit*>(QStringLiteral("PBNumEdit1"))->setText(NumEditText(-3.119L));
    form.findChild<QLineEdit*>(QStringLiteral("PBNumEdit2"))->setText(NumEditText(-60.0217L));
    form.findChild<QLineEdit*>(QStringLiteral("PBNumEdit3"))->setText(QStringLiteral("92"));
    form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentWidget(&page);
    form.show();
    QApplication::processEvents();
    const int rowCount = satellites->rowCount() - 1;
    int row = 1;
    for (auto _ : state) {
        satellites->setCurrentRowSilently(row);
        row = row % rowCount + 1;
        while (page.outagesPending()) {
            QEventLoop loop;
            QTimer bound;
            bound.setSingleShot(true);
            QObject::connect(&page, &PointingPage::outagesShown, &loop, &QEventLoop::quit);
            QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
            bound.start(10000);
            loop.exec();
            if (!bound.isActive()) {
                state.SkipWithError("no outage result within 10 s");
                break;
            }
        }
        benchmark::DoNotOptimize(page.outages().rows.data());
    }
    state.counters["satellites"] = rowCount;
}
BENCHMARK(BM_PageShowsOutagesOfNewSatelliteRow)->Unit(benchmark::kMillisecond);

} // namespace
