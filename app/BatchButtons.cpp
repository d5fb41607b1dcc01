#include "app/BatchButtons.h"

#include "app/Dialogs.h"
#include "sheet/SheetAlignment.h"
#include "formats/SheetHtml.h"
#include "app/TableView.h"
#include "app/MainWindow.h"
#include "batch/BatchExport.h"
#include "calc/calc.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>

#include <atomic>
#include <limits>
#include <memory>


namespace {

QPushButton* makeBatchButton(TForm1& form, const char* name, const QString& text, int top, const QString& tip)
{
    auto* button = new QPushButton(text, form.TabSheet1);
    button->setObjectName(QLatin1String(name));
    // The size of "Gravar", one row of buttons further down each.
    button->setGeometry(form.Button3->x(), top, form.Button3->width(), form.Button3->height());
    button->setToolTip(tip);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The progress dialog of a batch: the count done and a cancel button,
// shown once the batch has taken longer than a moment.
class BatchProgressDialog {
public:
    BatchProgressDialog(QWidget* parent, const QString& what, const QString& unit,
                        const TForm1::SteadyClockMs& clock)
        : m_dialog(parent), m_what(what), m_unit(unit), m_clock(clock)
    {
        if (!m_clock) {
            auto started = std::make_shared<QElapsedTimer>();
            started->start();
            m_clock = [started] { return started->elapsed(); };
        }
        m_startMs = m_clock();
        m_dialog.setWindowTitle(QStringLiteral("Parvolin"));
        m_dialog.setCancelButtonText(QStringLiteral("Cancelar"));
        m_dialog.setWindowModality(Qt::WindowModal);
        // Shown by callback() on the clock above, never by Qt's own timer.
        m_dialog.setMinimumDuration(std::numeric_limits<int>::max());
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setLabelText(what);
        // The workers look at this before every item, so a cancel stops
        // them at once, not at the next count.
        QObject::connect(&m_dialog, &QProgressDialog::canceled, &m_dialog, [this] { m_cancel = true; });
    }

    const std::atomic<bool>* cancelFlag() const { return &m_cancel; }

    BatchProgress callback()
    {
        return [this](int done, int total) {
            m_dialog.setMaximum(total);
            m_dialog.setLabelText(QStringLiteral("%1\n%2 de %3 %4").arg(m_what).arg(done).arg(total).arg(m_unit));
            m_dialog.setValue(done);
            // A batch may report the same count for a long while (the
            // calculation before the first file); QProgressDialog then
            // neither shows itself nor looks at the cancel button, so both
            // are done here.
            if (!m_dialog.isVisible() && m_clock() - m_startMs >= kShowAfterMs)
                m_dialog.show();
            if (m_dialog.isVisible())
                QCoreApplication::processEvents();
            return !m_dialog.wasCanceled();
        };
    }

private:
    static constexpr qint64 kShowAfterMs = 400;
    QProgressDialog m_dialog;
    QString m_what, m_unit;
    TForm1::SteadyClockMs m_clock;
    qint64 m_startMs = 0;
    std::atomic<bool> m_cancel{false};
};

// The folder for a batch, through the dialog seam; the empty text when the
// user cancels. The dialog opens where the last batch went.
QString askBatchFolder(TForm1& form, const QString& caption)
{
    const QString folder = Dialogs().askDirectory(&form, caption, form.batchFolder);
    if (!folder.isEmpty())
        form.batchFolder = folder;
    return folder;
}

// Runs a batch under a progress dialog, then says in one message what it did.
template <class Run>
void runBatch(TForm1& form, const QString& what, const QString& unit, Run run)
{
    BatchResult result;
    {
        BatchProgressDialog progress(&form, what, unit, form.progressClock());
        BatchRun how = form.batchRun();
        how.cancel = progress.cancelFlag();
        result = run(progress.callback(), how);
    }
    Dialogs().showInformation(&form, BatchSummary(result));
}

// The clock of the pages: the window's. Today's, which reads the date and
// the time zone afresh for every cell, is read once when the batch starts
// instead, so that every page is of the same day and the page threads do
// not queue for the time-zone lock.
SunTimeFunction batchSunTime(const SunTimeFunction& windowClock)
{
    if (windowClock.target_type() != TodaySunTime().target_type())
        return windowClock;
    const QDate today = QDate::currentDate();
    return FixedDateSunTime(today.day(), today.month(), today.year(), calc::TimeZoneBiasMinutes());
}

} // namespace

void SetUpBatchButtons(TForm1& form)
{
    const int top = form.Button3->y() + 32;
    form.Button4 = makeBatchButton(
        form, "Button4", QStringLiteral("Por cidade"), top,
        QStringLiteral("Grava numa pasta, para cada cidade da tabela de cidades, a página HTML que \"Gravar\" "
                       "daria depois de \"Calcular\" nessa cidade, e um índice das páginas (index.htm)"));
    form.Button7 = makeBatchButton(
        form, "Button7", QStringLiteral("Por satélite"), top + 32,
        QStringLiteral("Grava numa pasta uma tabela (.csv) por satélite, com o azimute, a elevação e o skew "
                       "de cada cidade da tabela de cidades"));
    form.Button8 = makeBatchButton(
        form, "Button8", QStringLiteral("Grade"), top + 64,
        QStringLiteral("Grava numa pasta uma tabela (.csv) com o azimute, a elevação e o skew do satélite da "
                       "linha escolhida numa grade de latitudes e longitudes"));
    QWidget::setTabOrder(form.Button3, form.Button4);
    QWidget::setTabOrder(form.Button4, form.Button7);
    QWidget::setTabOrder(form.Button7, form.Button8);
    TForm1* f = &form;
    QObject::connect(form.Button4, &QPushButton::clicked, f, [f] { RunHandler(f, [f] { f->Button4Click(); }); });
    QObject::connect(form.Button7, &QPushButton::clicked, f, [f] { RunHandler(f, [f] { f->Button7Click(); }); });
    QObject::connect(form.Button8, &QPushButton::clicked, f, [f] { RunHandler(f, [f] { f->Button8Click(); }); });
}

void TForm1::Button4Click()
{
    const QString folder = askBatchFolder(*this, QStringLiteral("Pasta para as páginas por cidade"));
    if (folder.isEmpty())
        return;
    const Sheet satellites = Grid1->sheet();
    const Sheet cities = Grid2->sheet();
    // The rule the satellite sheet's alignment handler answers with: a
    // plain function, safe on the page threads.
    const HtmlColours colours = HtmlColours::fromPalette(Grid1->palette());
    const CityPage page =
        CalculatedCityPage(satellites, batchSunTime(sunTimeFunction()),
                           [colours](const Sheet& s) { return SheetToHtml(s, SatelliteCellRightAligned, colours); });
    runBatch(*this, QStringLiteral("Gravando as páginas por cidade..."), QStringLiteral("arquivos"),
             [&](const BatchProgress& progress, const BatchRun& how) {
                 return ExportCityPages(cities, folder, page, progress, CurrentNumberLocale(), how);
             });
}

void TForm1::Button7Click()
{
    const QString folder = askBatchFolder(*this, QStringLiteral("Pasta para as tabelas por satélite"));
    if (folder.isEmpty())
        return;
    // Copies: the batch reads them on its threads while the dialog runs.
    const Sheet satellites = Grid1->sheet();
    const Sheet cities = Grid2->sheet();
    runBatch(*this, QStringLiteral("Gravando as tabelas por satélite..."), QStringLiteral("arquivos"),
             [&](const BatchProgress& progress, const BatchRun& how) {
                 return ExportSatelliteTables(satellites, cities, folder, progress, CurrentNumberLocale(), how);
             });
}

void TForm1::Button8Click()
{
    const Sheet satellites = Grid1->sheet();
    const int row = Grid1->currentRow();
    GridSatellitePosition(satellites, row);  // refuse before any dialog
    GridBoundsText text = GridBoundsAsText(GridBounds{});
    if (!Dialogs().askGridBounds(this, satellites.cell(0, row), text))
        return;
    const GridBounds bounds = ReadGridBounds(text);
    const QString folder = askBatchFolder(*this, QStringLiteral("Pasta para a grade"));
    if (folder.isEmpty())
        return;
    runBatch(*this, QStringLiteral("Calculando a grade..."), QStringLiteral("latitudes"),
             [&](const BatchProgress& progress, const BatchRun& how) {
                 return ExportGrid(satellites, row, bounds, folder, progress, CurrentNumberLocale(), how);
             });
}
