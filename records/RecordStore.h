// The job records on the disk: one SQLite file, by default
// $XDG_DATA_HOME/parvolin/servicos.sqlite, that two instances of the program
// can use at once (WAL journal, a busy timeout). Every save is one
// transaction, so a failed or killed save leaves the jobs saved before it.
// At open the file is checked; a damaged one is moved aside under a dated
// name and a new one started. Values go to SQLite bound, never written into
// the SQL. Qt Core in its header; Qt Sql behind it.
#ifndef PARVOLIN_RECORDS_RECORDSTORE_H
#define PARVOLIN_RECORDS_RECORDSTORE_H

#include "records/JobRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// A record that could not be read, saved or found, in Portuguese.
struct RecordError : std::runtime_error {
    explicit RecordError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The schema the program writes; an older file is brought up to it at open.
constexpr int kRecordSchemaVersion = 2;
// How long a save waits for another instance's save to end.
constexpr int kRecordBusyTimeoutMs = 15000;

struct RecordQuery {
    QString text;       // words each found, accent- and case-blind, in the customer, city, satellite or notes
    QDate from, until;  // the job's date in its own clock, both ends included; invalid for no bound
};

struct ImportResult {
    int added = 0, alreadyHeld = 0;
};
// "2 serviço(s) importado(s); 1 já estava(m) gravado(s)."
QString ImportSummary(const ImportResult& result);

class RecordStore {
public:
    // The file in the user's data folder ($XDG_DATA_HOME/parvolin).
    static QString DefaultPath();

    // Opens the file, making it and its folder when there is none. A damaged
    // file is set aside (damageMessage() then says so); a file of a newer
    // schema, or one that cannot be opened, throws RecordError.
    explicit RecordStore(const QString& path = DefaultPath());
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    const QString& path() const { return m_path; }
    // "O arquivo de serviços ... estava danificado ..." naming where the old
    // file went; empty when the file opened whole.
    const QString& damageMessage() const { return m_damage; }

    // Saves the job: a new one, or the one of that id replaced. One
    // transaction; throws RecordError, leaving the file as it was.
    void save(const JobRecord& record);
    // Adds the jobs whose id is not held yet, all in one transaction.
    ImportResult importRecords(const std::vector<JobRecord>& records);
    // Removes the job of that id; false when there was none.
    bool remove(const QString& id);
    std::optional<JobRecord> find(const QString& id) const;
    // The jobs the query finds, newest first.
    std::vector<JobRecord> list(const RecordQuery& query = RecordQuery()) const;

    // Called within a save's transaction once its rows are written and before
    // they are committed: a test holds or ends the save there.
    void setSaveHook(std::function<void()> hook) { m_saveHook = std::move(hook); }

private:
    struct Database;
    void open();
    void setDamagedAside(const QString& reason);
    void migrate();
    void write(const JobRecord& record);
    // The jobs whose row meets every condition (s the job's row, l its
    // readings'), each with its values bound in order; newest first.
    std::vector<JobRecord> select(const QStringList& where, const QVariantList& values) const;

    QString m_path;
    QString m_damage;
    std::unique_ptr<Database> m_db;
    std::function<void()> m_saveHook;
};

#endif
