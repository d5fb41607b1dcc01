// The page "Serviços": the saved jobs, newest first, searched as one types
// (accent-blind, over customer, city, satellite and notes) and filtered by a
// date range; a job opened puts its site, satellite, date and dish back
// into the job model, "Imprimir ficha" reprints its sheet with the
// customer, the readings and a signature line, and a job is edited or
// deleted (after a confirmation). The jobs go out and come in as CSV.
#ifndef PARVOLIN_APP_SERVICESPAGE_H
#define PARVOLIN_APP_SERVICESPAGE_H

#include "app/WindowRecords.h"
#include "job/JobModel.h"
#include "records/JobRecord.h"

#include <QWidget>

#include <memory>
#include <vector>

class DateEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTableWidget;

class ServicesPage : public QWidget {
    Q_OBJECT
public:
    ServicesPage(JobModel& job, WindowRecords& records, QWidget* parent);

    // Reads the jobs again for the search and the dates; the selection
    // stays on the same job when it is still listed.
    void refresh();
    const std::vector<JobRecord>& shown() const { return m_shown; }
    // The job of the selected row; none without a selection.
    const JobRecord* selected() const;
    void select(int row);

    // The buttons, on the selected job.
    void openSelected();
    void printSelected();
    void editSelected();
    void deleteSelected();
    void exportCsv();
    void importCsv();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The job opened last, told under the list while the job at hand is
    // still on its site.
    void jobChanged(JobModel::Aspects what);
    // Restores the record into the job; what could not be is told.
    void restore(const JobRecord& record);
    RecordStore& store();

    JobModel& m_job;
    WindowRecords& m_records;
    QLineEdit* m_search;
    QCheckBox* m_range;
    DateEdit* m_from;
    DateEdit* m_until;
    QTableWidget* m_table;
    QLabel* m_opened;
    std::vector<JobRecord> m_shown;
    bool m_restoring = false;
    QString m_csvFile;
    std::shared_ptr<QPrinter> m_printer;
};

#endif
