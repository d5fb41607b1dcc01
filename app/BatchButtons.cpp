// The batch export buttons of the page "Planilhas" ("Por cidade", "Por
// satélite", "Grade") and their handlers; the work itself is in batch/.
#include "app/SheetsPage.h"

#include "app/Dialogs.h"
#include "app/SheetLook.h"
#include "app/PageControls.h"
#include "app/TableView.h"
#include "batch/BatchExport.h"
#include "calc/calc.h"
#include "formats/SheetHtml.h"
#include "sheet/SheetAlignment.h"
#include "sheet/SheetColumns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>

#include <atomic>
#include <limits>
#include <memory>

namespace {

// The progress dialog of a batch: the count done and a cancel button,
// shown once the batch has taken longer than a moment.
class BatchProgressDialog {
public:
    BatchProgressDialog(QWidget* parent, const QString& what, const QString& unit,
                        const SheetsPage::SteadyClockMs& clock)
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
    SheetsPage::SteadyClockMs m_clock;
    qint64 m_startMs = 0;
    std::atomic<bool> m_cancel{false};
};

} // namespace

void SheetsPage::buildBatchButtons()
{
    // The size of "Gravar"; the page's layout puts them under it.
    const auto makeBatchButton = [this](const char* name, const QString& text, const QString& tip) {
        QPushButton* button = MakeButton(this, name, text, m_saveButton->minimumWidth());
        button->setToolTip(tip);
        return button;
    };
    m_perCityButton = makeBatchButton(
        "Button4", QStringLiteral("Por cidade"),
        QStringLiteral("Grava numa pasta, para cada cidade da tabela de cidades, a página HTML que \"Gravar\" "
                       "daria depois de \"Calcular\" nessa cidade, e um índice das páginas (index.htm)"));
    m_perSatelliteButton = makeBatchButton(
        "Button7", QStringLiteral("Por satélite"),
        QStringLiteral("Grava numa pasta uma tabela (.csv) por satélite, com o azimute, a elevação e o skew "
                       "de cada cidade da tabela de cidades"));
    m_gridButton = makeBatchButton(
        "Button8", QStringLiteral("Grade"),
        QStringLiteral("Grava numa pasta uma tabela (.csv) com o azimute, a elevação e o skew do satélite da "
                       "linha escolhida numa grade de latitudes e longitudes"));
    QWidget::setTabOrder(m_saveButton, m_perCityButton);
    QWidget::setTabOrder(m_perCityButton, m_perSatelliteButton);
    QWidget::setTabOrder(m_perSatelliteButton, m_gridButton);
    ConnectHandler(m_perCityButton, this, [this] { exportCityPages(); });
    ConnectHandler(m_perSatelliteButton, this, [this] { exportSatelliteTables(); });
    ConnectHandler(m_gridButton, this, [this] { exportGrid(); });
}

// The dialog and the closing message belong to the window.
template <class Run>
void SheetsPage::runBatch(const QString& what, const QString& unit, Run run)
{
    BatchResult result;
    {
        BatchProgressDialog progress(window(), what, unit, m_progressClock);
        BatchRun how = m_batchRun;
        how.cancel = progress.cancelFlag();
        result = run(progress.callback(), how);
    }
    Dialogs().showInformation(window(), BatchSummary(result));
}

// Through the dialog seam; the dialog opens where the last batch went.
QString SheetsPage::askBatchFolder(const QString& caption)
{
    const QString folder = Dialogs().askDirectory(window(), caption, m_batchFolder);
    if (!folder.isEmpty())
        m_batchFolder = folder;
    return folder;
}

void SheetsPage::exportCityPages()
{
    const QString folder = askBatchFolder(QStringLiteral("Pasta para as páginas por cidade"));
    if (folder.isEmpty())
        return;
    const Sheet satellites = m_satelliteSheet->sheet();
    const Sheet cities = m_citySheet->sheet();
    // The rule the satellite sheet's alignment handler answers with: a
    // plain function, safe on the page threads.
    const HtmlColours colours = SheetHtmlColours(m_satelliteSheet->palette());
    const CityPage page =
        CityPagesForClock(satellites, m_sunTime ? m_sunTime : TodaySunTime(),
                          HtmlLook(SatelliteCellRightAligned, colours));
    runBatch(QStringLiteral("Gravando as páginas por cidade..."), QStringLiteral("arquivos"),
             [&](const BatchProgress& progress, const BatchRun& how) {
                 return ExportCityPages(cities, folder, page, progress, CurrentNumberLocale(), how);
             });
}

void SheetsPage::exportSatelliteTables()
{
    const QString folder = askBatchFolder(QStringLiteral("Pasta para as tabelas por satélite"));
    if (folder.isEmpty())
        return;
    // Copies: the batch reads them on its threads while the dialog runs.
    const Sheet satellites = m_satelliteSheet->sheet();
    const Sheet cities = m_citySheet->sheet();
    runBatch(QStringLiteral("Gravando as tabelas por satélite..."), QStringLiteral("arquivos"),
             [&](const BatchProgress& progress, const BatchRun& how) {
                 return ExportSatelliteTables(satellites, cities, folder, progress, CurrentNumberLocale(), how);
             });
}

void SheetsPage::exportGrid()
{
    const Sheet satellites = m_satelliteSheet->sheet();
    const int row = m_satelliteSheet->currentRow();
    GridSatellitePosition(satellites, row);  // refuse before any dialog
    GridBoundsText text = GridBoundsAsText(GridBounds{});
    if (!Dialogs().askGridBounds(window(), satellites.cell(SatelliteColumn::Name, row), text))
        return;
    const GridBounds bounds = ReadGridBounds(text);
    const QString folder = askBatchFolder(QStringLiteral("Pasta para a grade"));
    if (folder.isEmpty())
        return;
    runBatch(QStringLiteral("Calculando a grade..."), QStringLiteral("latitudes"),
             [&](const BatchProgress& progress, const BatchRun& how) {
                 return ExportGrid(satellites, row, bounds, folder, progress, CurrentNumberLocale(), how);
             });
}
