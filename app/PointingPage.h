// The page "Apontamento": for the site of the page "Planilhas" and the
// satellite current in its sheet, on a date, the true and magnetic azimuths,
// the elevation, the skew and the shadow time in read-only fields, a plain
// sentence under them, the Sun's outage windows for a dish ("Interferência
// solar", sky/OutageTable.h), the job sheet ("Ficha de instalação",
// sky/JobSheet.h) and the sky chart (sky/SkyView.h). It follows the site and
// the satellite as they change; "Calcular" need not be pressed.
#ifndef PARVOLIN_POINTINGPAGE_H
#define PARVOLIN_POINTINGPAGE_H

#include "app/JobDate.h"
#include "app/WindowRecords.h"
#include "job/JobModel.h"
#include "sky/JobSheet.h"
#include "sky/OutageTable.h"
#include "sky/Pointing.h"
#include "sky/SkyView.h"

#include <QDate>
#include <QDateTime>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QPrinter;
class QScrollArea;
class QTableWidget;
class QLabel;
class QLineEdit;
class QPushButton;

// The chart on the page: draws the scene at its own size.
class SkyWidget : public QWidget {
    Q_OBJECT
public:
    explicit SkyWidget(QWidget* parent);
    void setScene(SkyScene scene);
    const SkyScene& scene() const { return m_scene; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkyScene m_scene;
};

class PointingPage : public QWidget {
    Q_OBJECT
public:
    // Today's date; by default the site's (its zone's date now), tests give
    // a fixed one.
    using DateClock = JobDate::DateClock;

    // Follows the job; its dish edits write into it, its date edit into
    // date, which keeps the job's date.
    PointingPage(JobModel& job, JobDate& date, QWidget* parent);
    // Waits for the outage calculation under way, whose result it drops.
    ~PointingPage() override;

    // A new clock, and its today in "Data" (date's setClock). Until a date
    // is typed or picked in "Data", it follows the site's today as the site
    // changes.
    void setClock(DateClock clock);
    // The site's today at the instants now gives (the default clock, on the
    // computer's time); tests give a fixed instant.
    void setNowClock(std::function<QDateTime()> now);

    // Reads the job again and shows the result.
    void refresh();
    const PointingFields& fields() const { return m_fields; }
    const FieldAids& fieldAids() const { return m_aids; }

    // "Gravar figura" (and a right-click on the chart): the chart as a PNG
    // file through the save dialog.
    void saveFigure();

    // "Interferência solar": the rows shown, and whether a newer input's are
    // still being calculated on the worker thread (outagesShown() then
    // follows, once per result shown).
    const OutageTable& outages() const { return m_outages; }
    bool outagesPending() const { return m_shownGeneration != m_outageGeneration.load(); }

    // "Ficha de instalação": the sheet for what the page shows, through the
    // print preview, or as an A4 PDF through the save dialog.
    JobSheetContent jobSheetContent() const;
    void printJobSheet();
    void saveJobSheetPdf();

    // "Gravar serviço": the job at hand with the angles shown, the customer,
    // the readings and the notes asked in a form (the installer's name
    // offered as last typed), saved in the records. Without records (none
    // set) the button does nothing.
    void setRecords(WindowRecords* records) { m_records = records; }
    void saveJobRecord();

signals:
    void outagesShown();

private:
    QLineEdit* addField(const char* captionName, const QString& caption, const char* fieldName, int row);
    // The section "Interferência solar" in the column, from that row down.
    void buildOutageSection(QGridLayout* grid, int row);
    // Starts the section's calculation for the page's input on the worker
    // thread; a result of an older input is dropped when it arrives.
    void requestOutages();
    void showOutages(unsigned generation, const OutageTable& table);
    // The hand-set angles' sections (sky/FieldAids.h), from that row down.
    void buildFieldAidsSection(QGridLayout* grid, int row);
    QLabel* addHeading(QGridLayout* grid, const char* name, const QString& text, int row);
    QLineEdit* addEdit(QGridLayout* grid, const char* captionName, const QString& caption, const char* editName,
                       int row);
    // The edits read into the job, and the sections shown from it.
    void fieldAidsTyped();
    void showFieldAids();
    // The second satellite's choice: the sheet's satellites above the horizon.
    void fillSecondSatellites();
    void frequencyTyped(const QString& text);
    void diameterTyped(const QString& text);
    void jobChanged(JobModel::Aspects what);

    JobModel& m_job;
    JobDate& m_date;
    PointingFields m_fields;

    QScrollArea* m_column;  // the captions, fields and the section; scrolls on a small window
    QWidget* m_columnPage;
    QDateEdit* m_dateEdit;
    QLineEdit* m_satelliteField;
    QLineEdit* m_trueAzimuthField;
    QLineEdit* m_declinationField;
    QLineEdit* m_magneticAzimuthField;
    QLineEdit* m_elevationField;
    QLineEdit* m_skewField;
    QLineEdit* m_shadowTimeField;
    QLabel* m_skewInstruction;
    QLineEdit* m_offsetEdit;
    QLineEdit* m_reflectorField;
    QLabel* m_reflectorLine;
    QLineEdit* m_obstacleDistanceEdit;
    QLineEdit* m_obstacleHeightEdit;
    QLineEdit* m_obstacleField;
    QLabel* m_obstacleLine;
    QLineEdit* m_motorAngleField;
    QLineEdit* m_motorDeclinationField;
    QLineEdit* m_polarAxisField;
    QComboBox* m_secondChoice;
    QLineEdit* m_focalEdit;
    QLineEdit* m_separationField;
    QLineEdit* m_secondFeedField;
    QLabel* m_secondLine;
    QLabel* m_sunLines;
    FieldAids m_aids;
    QLabel* m_line;
    QLabel* m_zoneLine;
    QPushButton* m_saveFigureButton;
    QPushButton* m_jobSheetButton;
    QPushButton* m_saveJobButton;
    WindowRecords* m_records = nullptr;
    QLineEdit* m_diameterEdit;   // m
    QLineEdit* m_frequencyEdit;  // GHz
    QComboBox* m_bandChoice;
    bool m_diameterTypedByUser = false;  // then a band's choice keeps it
    QLabel* m_outageLine;
    QTableWidget* m_outageTable;
    SkyWidget* m_sky;
    QString m_figureFile;  // the last one written, where the dialog opens next
    QString m_jobSheetFile;
    std::shared_ptr<QPrinter> m_printer;  // keeps what the print dialog chose

    OutageTable m_outages;
    // One worker, so that a new input waits for no more than the one
    // calculation under way; the generation names the newest input.
    QThreadPool m_outagePool;
    std::atomic<unsigned> m_outageGeneration{0};
    unsigned m_shownGeneration = 0;
};

#endif
