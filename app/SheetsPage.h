// The page "Planilhas": the city sheet, the satellite sheet, the site of
// the chosen city, and the commands on the satellite sheet: "Calcular",
// "Imprimir", "Gravar" and the three batch exports.
#ifndef PARVOLIN_SHEETSPAGE_H
#define PARVOLIN_SHEETSPAGE_H

#include "batch/BatchExport.h"
#include "sheet/CitySite.h"
#include "sheet/SheetCalculation.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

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

    // Builds the page's controls around the sheets it starts with. Build it
    // inside the window: the captions take their sizes from the window's
    // font.
    SheetsPage(const Sheet& satellites, const Sheet& cities, QWidget* parent);

    // The sheets as the views hold them, and new contents for them.
    const Sheet& satellites() const;
    const Sheet& cities() const;
    void setSatellites(const Sheet& sheet);
    void setCities(const Sheet& sheet);

    // The clock of the sun-time column (today's date and the system's bias
    // unless a test fixes them).
    void setSunTimeFunction(SunTimeFunction sunTime) { m_sunTime = std::move(sunTime); }
    // How the batches run (threads; tests add a hook that holds a phase
    // open). The dialog's cancel is added to it for each batch.
    void setBatchRun(BatchRun run) { m_batchRun = std::move(run); }
    // Read by a batch's progress dialog to decide when it shows; tests give
    // one they move themselves.
    void setProgressClock(SteadyClockMs clock) { m_progressClock = std::move(clock); }
    // The folder last chosen for a batch.
    QString batchFolder() const { return m_batchFolder; }

    // The site as the page shows it, for a printout: "São Paulo - SP
    // (latitude -23,5505, longitude -46,6333)", the coordinates alone when
    // no city was chosen.
    QString placeText() const;

    // Handlers.
    // The city of a row of the city sheet becomes the site. Throws
    // ConversionError for a coordinate that is no number, before anything
    // changes.
    void chooseCity(int row);
    void calculate();              // "Calcular"
    void print();                  // "Imprimir"
    void saveHtml();               // "Gravar"
    void exportCityPages();        // "Por cidade"
    void exportSatelliteTables();  // "Por satélite"
    void exportGrid();             // "Grade"

    // What the page "Apontamento" follows. The site edits' texts as typed.
    QString latitudeText() const;
    QString longitudeText() const;
    QString altitudeText() const;
    // The city last chosen, while the latitude and longitude edits still
    // hold its site (a corrected altitude keeps it: the zone stays); none
    // once the site was typed.
    std::optional<CitySite> chosenCity() const;
    // The sheet row current in the satellite sheet, -1 for none.
    int currentSatelliteRow() const;

signals:
    // A site edit's text changed (a chosen city changes them too).
    void siteChanged();
    // The current row of the satellite sheet moved, or the sheet's contents
    // changed (loaded, calculated, sorted).
    void currentSatelliteChanged();

private:
    // The site the edits hold now, read latitude, longitude, altitude in
    // that order. Throws ConversionError.
    Site site() const;
    // Look, alignment and sorting of both sheets, "Imprimir" and "Gravar".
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
    NumEdit* m_latitudeEdit;   // degrees
    NumEdit* m_longitudeEdit;  // degrees
    NumEdit* m_altitudeEdit;   // metres
    QPushButton* m_calculateButton;
    QPushButton* m_printButton;
    QPushButton* m_saveButton;
    QPushButton* m_perCityButton;
    QPushButton* m_perSatelliteButton;
    QPushButton* m_gridButton;

    SunTimeFunction m_sunTime;
    std::optional<CitySite> m_chosenCity;
    // The printer of the print dialog, kept with its choices between prints.
    std::shared_ptr<QPrinter> m_printer;
    QString m_batchFolder;
    BatchRun m_batchRun;
    SteadyClockMs m_progressClock;
};

#endif
