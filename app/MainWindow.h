// The one window of the program, Form1: the page "Planilhas" (SheetsPage)
// the page "Fita" (TapePage), the page "Apontamento" (PointingPage) and the
// page "Serviços" (ServicesPage) on a tab widget. Only "Planilhas" is
// built with the window; each other page when it is first shown or first
// asked for, so that the window opens as soon as the first sight is ready.
#ifndef PARVOLIN_MAINWINDOW_H
#define PARVOLIN_MAINWINDOW_H

#include "app/JobDate.h"
#include "app/PointingPage.h"
#include "app/ServicesPage.h"
#include "app/SheetsPage.h"
#include "app/TapePage.h"
#include "app/WindowRecords.h"
#include "job/JobModel.h"

#include <QMainWindow>

class QTabWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the page "Planilhas", then loads the tables (loadTables); an error
    // leaving it is shown in the standard error box and the window opens
    // all the same. programFolder is where the table files are read; the
    // empty text means the first folder of TableFolderCandidates() that
    // holds them (formats/TableFolder.h).
    explicit MainWindow(const QString& programFolder = QString(), QWidget* parent = nullptr);

    // The sheets before any file is loaded: their titles and empty rows.
    static Sheet BuiltInSatelliteSheet();  // 7 columns, 100 rows
    static Sheet BuiltInCitySheet();       // 5 columns, 10 rows

    // The folder of the table files, with its trailing separator.
    QString programFolder() const { return m_programFolder; }

    // The seams of the page "Planilhas" (see SheetsPage).
    void setSunTimeFunction(SunTimeFunction sunTime) { m_sheetsPage->setSunTimeFunction(std::move(sunTime)); }
    void setBatchRun(BatchRun run) { m_sheetsPage->setBatchRun(std::move(run)); }
    // The instant whose date in the site's zone is today, for the sheet and
    // the page "Apontamento" alike.
    void setNowClock(const std::function<QDateTime()>& now)
    {
        m_sheetsPage->setNowClock(now);
        if (m_pointingPage)
            m_pointingPage->setNowClock(now);
        else
            m_jobDate->setNowClock(now);
    }
    void setProgressClock(SheetsPage::SteadyClockMs clock) { m_sheetsPage->setProgressClock(std::move(clock)); }

    // The job at hand, which the pages observe.
    JobModel& job() { return m_job; }
    const JobModel& job() const { return m_job; }
    SheetsPage& sheetsPage() const { return *m_sheetsPage; }
    // The other pages, built on the first call if they were not yet shown.
    TapePage& tapePage() const;
    PointingPage& pointingPage() const;
    ServicesPage& servicesPage() const;
    // The job records of "Gravar serviço" and the page "Serviços": the
    // user's file, opened when first needed.
    WindowRecords& records() { return m_records; }

    // Start-up: reads the satellite table, then the city table, from the
    // program folder over the sheets the page holds (ReadTablePair). When
    // the search found no folder, throws TableFolderError naming every
    // folder it tried. Where the locale writes
    // numbers with a decimal point the decimal-point pair (satelite.csv,
    // municipios.csv) is tried first; when anything goes wrong with it, both
    // sheets start again from the built-in ones and the decimal-comma pair
    // (satelite_vg.csv, municipios_vg.csv) is read. Throws TableFileError
    // for a file of that pair that cannot be read; its sheet, and the city
    // sheet after a satellite file, then stay as they were.
    void loadTables();

private:
    enum PageIndex { SheetsTab, TapeTab, PointingTab, ServicesTab };
    // The page of that tab in place of its stand-in, unless it is built.
    void buildPage(int index);

    QStringList m_triedInVain;  // before m_programFolder: filled by its search
    QString m_programFolder;
    JobModel m_job;  // before the pages, which hold it
    WindowRecords m_records;
    QTabWidget* m_pages;
    SheetsPage* m_sheetsPage;
    JobDate* m_jobDate;  // after the sheets page: it sees a change of the site first
    TapePage* m_tapePage = nullptr;
    PointingPage* m_pointingPage = nullptr;
    ServicesPage* m_servicesPage = nullptr;
};

#endif
