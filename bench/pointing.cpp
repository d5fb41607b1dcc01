// The page "Apontamento": updating it when the current satellite row moves
// (fields, belt, Sun's path, the sheet's satellites), and drawing the sky
// chart into an image of the chart widget's size. Aim: under 16 ms each.
#include "app/MainWindow.h"
#include "app/TableView.h"
#include "sky/SkyView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <benchmark/benchmark.h>

namespace {

// The window on the real tables beside the program, showing the page, at a
// fixed date, Manaus as the site.
struct Window {
    MainWindow form{QStringLiteral(PARVOLIN_BINARY_DIR)};
    TableView* satellites = form.findChild<TableView*>(QStringLiteral("Grid1"));

    Window()
    {
        form.pointingPage().setClock([] { return QDate(2026, 3, 20); });
        form.findChild<QLineEdit*>(QStringLiteral("PBNumEdit1"))->setText(NumEditText(-3.119L));
        form.findChild<QLineEdit*>(QStringLiteral("PBNumEdit2"))->setText(NumEditText(-60.0217L));
        form.findChild<QLineEdit*>(QStringLiteral("PBNumEdit3"))->setText(QStringLiteral("92"));
        form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentWidget(&form.pointingPage());
        form.show();
        QApplication::processEvents();
    }
};

void BM_FollowCurrentSatellite(benchmark::State& state)
{
    Window w;
    const int rows = w.satellites->rowCount() - 1;
    int row = 1;
    for (auto _ : state) {
        // Moving the row updates the page through the sheet page's signal.
        w.satellites->setCurrentRowSilently(row);
        row = row % rows + 1;
        benchmark::DoNotOptimize(w.form.pointingPage().fields().trueAzimuth);
    }
    state.counters["satellites"] = rows;
}
BENCHMARK(BM_FollowCurrentSatellite)->Unit(benchmark::kMillisecond);

void BM_DrawSkyAtWidgetSize(benchmark::State& state)
{
    Window w;
    w.satellites->setCurrentRowSilently(1);
    const auto* sky = w.form.findChild<SkyWidget*>(QStringLiteral("SkyView"));
    for (auto _ : state) {
        QImage image = SkyImage(sky->scene(), sky->size());
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["width"] = sky->width();
    state.counters["height"] = sky->height();
}
BENCHMARK(BM_DrawSkyAtWidgetSize)->Unit(benchmark::kMillisecond);

} // namespace
