// The job records as the window uses them: the records file, opened when
// first needed (a damaged file set aside is told once), the installer's
// name kept between runs in QSettings, and the form of a job read at its
// edge: the readings typed as text become numbers here, or the reason they
// cannot.
#ifndef PARVOLIN_APP_WINDOWRECORDS_H
#define PARVOLIN_APP_WINDOWRECORDS_H

#include "app/Dialogs.h"
#include "records/RecordStore.h"

#include <QString>

#include <memory>

class QSettings;
class QWidget;

class WindowRecords {
public:
    // path: the records file; settings: where the installer's name is kept
    // (not owned; nullptr for the program's own QSettings).
    explicit WindowRecords(QString path = RecordStore::DefaultPath(), QSettings* settings = nullptr);
    ~WindowRecords();

    // The store, opened on the first call; throws RecordError when the file
    // cannot be opened. A damaged file set aside is told over parent.
    RecordStore& store(QWidget* parent);

    // Another file and settings from now on (tests give their own); the
    // file open until now is closed.
    void useFile(const QString& path, QSettings* settings);

    QString installer() const;
    void setInstaller(const QString& name);

private:
    QString m_path;
    QSettings* m_settings;
    std::unique_ptr<RecordStore> m_store;
};

// The readings' ranges: level and quality in percent, MER in dB.
constexpr EntryRange kPercentRange{0, 100, "%"};
constexpr EntryRange kMerRangeDb{0, 60, "dB"};

// The form showing the record's customer, installer, readings (in the
// locale's notation) and notes.
JobRecordFormText FormOfRecord(const JobRecord& record, const QString& caption, const QString& summary,
                               const NumberLocale& locale = CurrentNumberLocale());
// Reads the form into the record; the first figure that is no reading
// refuses it all, the record untouched, and says why.
QString ReadRecordForm(const JobRecordFormText& form, JobRecord& record,
                       const NumberLocale& locale = CurrentNumberLocale());

// The job a form is for: "Manaus - AM (...) · Star One C2 · 20/03/2026 11:30".
QString RecordSummary(const JobRecord& record, const NumberLocale& locale = CurrentNumberLocale());

// Asks for the record's form through Dialogs() until it is read or the user
// cancels, what was typed kept across a refusal (shown in the error box).
// True when record then holds the form.
bool AskRecord(QWidget* parent, JobRecord& record, const QString& caption, const QString& summary);

#endif
