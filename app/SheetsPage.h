// The page "Planilhas": the city sheet, the satellite sheet, the site of
// the chosen city, and the commands on the satellite sheet: "Calcular",
// "Imprimir", "Gravar" and the three batch exports.
#ifndef PARVOLIN_SHEETSPAGE_H
#define PARVOLIN_SHEETSPAGE_H

#include "batch/BatchExport.h"
#include "job/JobModel.h"
#include "sheet/CitySite.h"
#include "sheet/SheetCalculation.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class NumEdit;
class QLabel;
class QPrinter;
class QPushButton;
class TableView;

class SheetsPage : public QWidget {
    Q_OBJECT
public:
    // A steady clock in milliseconds.
    using SteadyClockMs = std::function<qint64()>;

    // Builds the page's controls around the job's satellite sheet and the
    // city sheet it starts with; the site edits and the satellite sheet
    // write into the job and follow it. Build it inside the window: the
    // captions take their sizes from the window's font.
    SheetsPage(JobModel& job, const Sheet& cities, QWidget* parent);

    // The sheets as the views hold them, and new contents for them (the
    // satellite sheet is the job's).
    const Sheet& satellites() const;
    const Sheet& cities() const;
    void setSatellites(const Sheet& sheet);
    void setCities(const Sheet& sheet);

    // The clock of the sun-time column: by default the site's, on the
    // site's today (JobModel::siteClock); a test may fix one of its own.
    void setSunTimeFunction(SunTimeFunction sunTime) { m_sunTime = std::move(sunTime); }
    // The instant whose date in the site's zone is the sheet's today; tests
    // give a fixed one.
    using NowClock = std::function<QDateTime()>;
    void setNowClock(NowClock now) { m_now = std::move(now); }
    // How the batches run (threads; tests add a hook that holds a phase
    // open). The dialog's cancel is added to it for each batch.
    void setBatchRun(BatchRun run) { m_batchRun = std::move(run); }
    // Read by a batch's progress dialog to decide when it shows; tests give
    // one they move themselves.
    void setProgressClock(SteadyClockMs clock) { m_progressClock = std::move(clock); }
    // The folder last chosen for a batch.
    QString batchFolder() const { return m_batchFolder; }

    // Handlers.
    // The city of a row of the city sheet becomes the site, and the
    // satellite sheet is calculated for it at once. Throws ConversionError
    // for a coordinate that is no number, before anything changes.
    void chooseCity(int row);
    void calculate();              // "Calcular"
    // "Imprimir" and "Gravar" name the place, the date and the clock of the
    // numbers; a sheet not calculated for the site is refused with a
    // message.
    void print();                  // "Imprimir"
    void saveHtml();               // "Gravar"
    void exportCityPages();        // "Por cidade"
    void exportSatelliteTables();  // "Por satélite"
    void exportGrid();             // "Grade"

    // The sheet row current in the satellite sheet, -1 for none.
    int currentSatelliteRow() const;

private:
    // The tooltip of a satellite cell: which moment "Hora Az." is.
    QString sunTimeTip(int row, int col) const;
    // An edit's text read into the job (the one place the site's texts
    // are parsed), and the job's site shown in the edits that differ.
    void siteEdited(JobModel::SiteField field, const QString& text);
    void showJob(JobModel::Aspects what);
    // Whether the sheet holds numbers for the site; says so when not.
    bool calculatedFor(const QString& action);
    // "Local: ..." and "Hora Az. em ...": what the printed and saved sheet
    // says its numbers are for.
    QStringList aboutLines() const;
    // Look, alignment and sorting of both sheets, given while they are
    // still empty.
    void setUpSheets();
    // The batch buttons under "Gravar", after it in the tab order
    // (BatchButtons.cpp).
    void buildBatchButtons();
    // The folder for a batch; the empty text when the user cancels.
    QString askBatchFolder(const QString& caption);
    // Runs a batch under a progress dialog, then says in one message what
    // it did.
    template <class Run>
    void runBatch(const QString& what, const QString& unit, Run run);

    TableView* m_citySheet;
    TableView* m_satelliteSheet;
    QLabel* m_cityLabel;
    QLabel* m_stateLabel;
    QLabel* m_siteWarning;   // "Este local fica fora do Brasil..."
    QLabel* m_clockCaption;  // under the satellite sheet: "Hora Az. em ..."
    NumEdit* m_latitudeEdit;   // degrees
    NumEdit* m_longitudeEdit;  // degrees
    NumEdit* m_altitudeEdit;   // metres
    QPushButton* m_calculateButton;
    QPushButton* m_printButton;
    QPushButton* m_saveButton;
    QPushButton* m_perCityButton;
    QPushButton* m_perSatelliteButton;
    QPushButton* m_gridButton;

    JobModel& m_job;
    bool m_showingJob = false;  // the edits are being set from the job
    SunTimeFunction m_sunTime;  // empty: the site's clock
    NowClock m_now;
    // The printer of the print dialog, kept with its choices between prints.
    std::shared_ptr<QPrinter> m_printer;
    QString m_batchFolder;
    BatchRun m_batchRun;
    SteadyClockMs m_progressClock;
};

#endif
