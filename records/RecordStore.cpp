#include "records/RecordStore.h"

#include "records/RecordColumns.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>

namespace {

// The first schema: one table, the readings in it. Brought up to the
// current one by MigrateToVersion2, also for a new file, so that every file
// takes the same road.
const char* const kSchemaVersion1 = R"(CREATE TABLE servicos (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL UNIQUE,
    data_hora TEXT NOT NULL,
    cliente TEXT NOT NULL DEFAULT '',
    telefone TEXT NOT NULL DEFAULT '',
    endereco TEXT NOT NULL DEFAULT '',
    instalador TEXT NOT NULL DEFAULT '',
    cidade TEXT NOT NULL DEFAULT '',
    estado TEXT NOT NULL DEFAULT '',
    latitude REAL NOT NULL,
    longitude REAL NOT NULL,
    altitude_m REAL NOT NULL,
    satelite TEXT NOT NULL DEFAULT '',
    longitude_satelite REAL,
    diametro_m REAL,
    frequencia_ghz REAL,
    offset_graus REAL,
    azimute_verdadeiro REAL,
    azimute_magnetico REAL,
    elevacao REAL,
    polarizacao REAL,
    inclinacao_refletor REAL,
    nivel_pct REAL,
    qualidade_pct REAL,
    mer_db REAL,
    notas TEXT NOT NULL DEFAULT ''))";

// SQLite's codes for a file that is damaged or no database at all.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

QString FileProblem(const QString& path, const QSqlError& error)
{
    return QStringLiteral("O arquivo de serviços \u201c%1\u201d não pôde ser lido ou gravado: %2")
        .arg(QDir::toNativeSeparators(path), error.text());
}

bool IsDamage(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

struct SqlFailure {
    QSqlError error;
};

// Runs one statement with its values bound in order.
QSqlQuery Exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw SqlFailure{q.lastError()};
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw SqlFailure{q.lastError()};
    return q;
}

// The readings are a table of their own, one row a job, from the second
// schema on.
bool InReadings(RecordColumn c)
{
    return c == RecordColumn::LevelPct || c == RecordColumn::QualityPct || c == RecordColumn::MerDb;
}

// The column of servicos that holds c: the CSV's name, "uid" for the id
// (the row's own id is SQLite's).
QString JobsColumn(RecordColumn c)
{
    return c == RecordColumn::Id ? QStringLiteral("uid") : RecordColumnName(c);
}

QVariant Bound(const JobRecord& r, RecordColumn c)
{
    if (IsNumberColumn(c)) {
        const std::optional<double> v = ColumnNumber(r, c);
        return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
    }
    // An empty text is kept as one, never as NULL.
    const QString text = ColumnText(r, c);
    return text.isNull() ? QStringLiteral("") : text;
}

QList<RecordColumn> Columns(bool readings)
{
    QList<RecordColumn> out;
    for (int i = 0; i < kRecordColumnCount; ++i)
        if (InReadings(RecordColumn(i)) == readings)
            out << RecordColumn(i);
    return out;
}

qint64 Instant(const JobRecord& r)
{
    return r.when.toSecsSinceEpoch();
}

// The text of a LIKE pattern that finds word anywhere, its own % and _
// taken as themselves.
QString Containing(const QString& word)
{
    QString escaped = word;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// One transaction, taking the write lock at once so that two instances
// wait for each other (the busy timeout) rather than fail halfway; rolled
// back unless committed.
class Transaction {
public:
    explicit Transaction(QSqlDatabase& db) : m_db(db) { Exec(m_db, QStringLiteral("BEGIN IMMEDIATE")); }
    ~Transaction()
    {
        if (!m_done)
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    }
    void commit()
    {
        Exec(m_db, QStringLiteral("COMMIT"));
        m_done = true;
    }

private:
    QSqlDatabase& m_db;
    bool m_done = false;
};

void MigrateToVersion2(QSqlDatabase& db)
{
    Exec(db, QStringLiteral("CREATE TABLE leituras (servico INTEGER PRIMARY KEY REFERENCES servicos(id) ON DELETE "
                            "CASCADE, nivel_pct REAL, qualidade_pct REAL, mer_db REAL)"));
    Exec(db, QStringLiteral("INSERT INTO leituras (servico, nivel_pct, qualidade_pct, mer_db) SELECT id, nivel_pct, "
                            "qualidade_pct, mer_db FROM servicos WHERE nivel_pct IS NOT NULL OR qualidade_pct IS NOT "
                            "NULL OR mer_db IS NOT NULL"));
    for (const char* column : {"nivel_pct", "qualidade_pct", "mer_db"})
        Exec(db, QStringLiteral("ALTER TABLE servicos DROP COLUMN %1").arg(QLatin1String(column)));
    // The accent-blind search and the order by instant, across offsets.
    Exec(db, QStringLiteral("ALTER TABLE servicos ADD COLUMN busca TEXT NOT NULL DEFAULT ''"));
    Exec(db, QStringLiteral("ALTER TABLE servicos ADD COLUMN instante INTEGER NOT NULL DEFAULT 0"));
    QSqlQuery rows = Exec(db, QStringLiteral("SELECT id, data_hora, cliente, cidade, satelite, notas FROM servicos"));
    while (rows.next()) {
        JobRecord r;
        r.when = QDateTime::fromString(rows.value(1).toString(), Qt::ISODate);
        r.customer.name = rows.value(2).toString();
        r.city = rows.value(3).toString();
        r.satellite = rows.value(4).toString();
        r.notes = rows.value(5).toString();
        Exec(db, QStringLiteral("UPDATE servicos SET busca = ?, instante = ? WHERE id = ?"),
             {SearchTextOf(r), Instant(r), rows.value(0)});
    }
    rows.finish();
    Exec(db, QStringLiteral("CREATE INDEX servicos_instante ON servicos (instante)"));
}

} // namespace

struct RecordStore::Database {
    QString name = QUuid::createUuid().toString();
    QSqlDatabase db;
    explicit Database(const QString& path)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kRecordBusyTimeoutMs));
    }
    ~Database()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

QString ImportSummary(const ImportResult& result)
{
    return QStringLiteral("%1 serviço(s) importado(s); %2 já estava(m) gravado(s).")
        .arg(result.added)
        .arg(result.alreadyHeld);
}

QString RecordStore::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/parvolin/servicos.sqlite");
}

RecordStore::RecordStore(const QString& path) : m_path(path)
{
    try {
        open();
    } catch (const SqlFailure& f) {
        throw RecordError(FileProblem(m_path, f.error));
    }
}

RecordStore::~RecordStore() = default;

void RecordStore::open()
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        throw RecordError(QStringLiteral("A pasta \u201c%1\u201d não pôde ser criada.")
                              .arg(QDir::toNativeSeparators(info.absolutePath())));
    m_db = std::make_unique<Database>(m_path);
    if (!m_db->db.open())
        throw SqlFailure{m_db->db.lastError()};
    // The whole file is read once: a damage found now costs no job saved
    // later.
    QString damage;
    try {
        QSqlQuery check = Exec(m_db->db, QStringLiteral("PRAGMA integrity_check"));
        const QString verdict = check.next() ? check.value(0).toString() : QString();
        check.finish();
        if (verdict != QLatin1String("ok"))
            damage = verdict;
    } catch (const SqlFailure& f) {
        if (!IsDamage(f.error))
            throw;
        damage = f.error.text();
    }
    if (!damage.isEmpty())
        setDamagedAside(damage);
    Exec(m_db->db, QStringLiteral("PRAGMA journal_mode = WAL")).finish();
    Exec(m_db->db, QStringLiteral("PRAGMA foreign_keys = ON"));
    migrate();
}

void RecordStore::setDamagedAside(const QString& reason)
{
    m_db.reset();
    // Never deleted: moved aside with its journal, under the moment it was
    // found damaged.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString aside = QStringLiteral("%1.danificado-%2").arg(m_path, stamp);
    for (int n = 2; QFile::exists(aside); ++n)
        aside = QStringLiteral("%1.danificado-%2-%3").arg(m_path, stamp).arg(n);
    if (!QFile::rename(m_path, aside))
        throw RecordError(QStringLiteral("O arquivo de serviços \u201c%1\u201d está danificado e não pôde ser "
                                         "posto de lado: %2")
                              .arg(QDir::toNativeSeparators(m_path), reason));
    for (const char* companion : {"-wal", "-shm"})
        if (QFile::exists(m_path + QLatin1String(companion)))
            QFile::rename(m_path + QLatin1String(companion), aside + QLatin1String(companion));
    m_damage = QStringLiteral("O arquivo de serviços estava danificado (%1). Ele foi guardado como \u201c%2\u201d, e um "
                              "arquivo novo foi começado.")
                   .arg(reason, QDir::toNativeSeparators(aside));
    m_db = std::make_unique<Database>(m_path);
    if (!m_db->db.open())
        throw SqlFailure{m_db->db.lastError()};
}

void RecordStore::migrate()
{
    QSqlDatabase& db = m_db->db;
    const auto version = [&db] {
        QSqlQuery q = Exec(db, QStringLiteral("PRAGMA user_version"));
        const int v = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        return v;
    };
    // A current file takes no lock: another instance may be saving.
    if (version() == kRecordSchemaVersion)
        return;
    Transaction t(db);
    // Read again within the lock: another instance may have migrated meanwhile.
    const int from = version();
    if (from == kRecordSchemaVersion)
        return;
    if (from > kRecordSchemaVersion)
        throw RecordError(QStringLiteral("O arquivo de serviços \u201c%1\u201d foi feito por uma versão mais nova do "
                                         "Parvolin: atualize o programa.")
                              .arg(QDir::toNativeSeparators(m_path)));
    if (from < 1)
        Exec(db, QString::fromUtf8(kSchemaVersion1));
    if (from < 2)
        MigrateToVersion2(db);
    // A number of the program's own, not a value from outside.
    Exec(db, QStringLiteral("PRAGMA user_version = %1").arg(kRecordSchemaVersion));
    t.commit();
}

void RecordStore::write(const JobRecord& r)
{
    QSqlDatabase& db = m_db->db;
    const QList<RecordColumn> columns = Columns(false);
    QStringList names;
    QVariantList values;
    for (RecordColumn c : columns) {
        names << JobsColumn(c);
        values << Bound(r, c);
    }
    names << QStringLiteral("busca") << QStringLiteral("instante");
    values << SearchTextOf(r) << Instant(r);

    QSqlQuery held = Exec(db, QStringLiteral("SELECT id FROM servicos WHERE uid = ?"), {r.id});
    QVariant rowId = held.next() ? held.value(0) : QVariant();
    held.finish();
    if (rowId.isValid()) {
        Exec(db, QStringLiteral("UPDATE servicos SET %1 = ? WHERE id = ?").arg(names.join(QLatin1String(" = ?, "))),
             values + QVariantList{rowId});
        Exec(db, QStringLiteral("DELETE FROM leituras WHERE servico = ?"), {rowId});
    } else {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        const QSqlQuery inserted =
            Exec(db, QStringLiteral("INSERT INTO servicos (%1) VALUES (%2)").arg(names.join(QLatin1String(", ")),
                                                                                marks.join(QLatin1String(", "))),
                 values);
        rowId = inserted.lastInsertId();
    }
    const JobReadings& readings = r.readings;
    if (readings.levelPct || readings.qualityPct || readings.merDb) {
        QVariantList bound{rowId};
        for (RecordColumn c : Columns(true))
            bound << Bound(r, c);
        Exec(db, QStringLiteral("INSERT INTO leituras (servico, nivel_pct, qualidade_pct, mer_db) VALUES (?, ?, ?, ?)"),
             bound);
    }
}

void RecordStore::save(const JobRecord& record)
{
    if (record.id.isEmpty() || !record.when.isValid())
        throw RecordError(QStringLiteral("Um serviço sem identificador ou sem data não pode ser gravado."));
    try {
        Transaction t(m_db->db);
        write(record);
        if (m_saveHook)
            m_saveHook();
        t.commit();
    } catch (const SqlFailure& f) {
        throw RecordError(FileProblem(m_path, f.error));
    }
}

ImportResult RecordStore::importRecords(const std::vector<JobRecord>& records)
{
    ImportResult result;
    try {
        Transaction t(m_db->db);
        for (const JobRecord& r : records) {
            QSqlQuery held = Exec(m_db->db, QStringLiteral("SELECT 1 FROM servicos WHERE uid = ?"), {r.id});
            if (held.next()) {
                ++result.alreadyHeld;
                continue;
            }
            held.finish();
            write(r);
            ++result.added;
        }
        if (m_saveHook)
            m_saveHook();
        t.commit();
    } catch (const SqlFailure& f) {
        throw RecordError(FileProblem(m_path, f.error));
    }
    return result;
}

bool RecordStore::remove(const QString& id)
{
    try {
        Transaction t(m_db->db);
        const QSqlQuery q = Exec(m_db->db, QStringLiteral("DELETE FROM servicos WHERE uid = ?"), {id});
        const bool removed = q.numRowsAffected() > 0;
        t.commit();
        return removed;
    } catch (const SqlFailure& f) {
        throw RecordError(FileProblem(m_path, f.error));
    }
}

std::vector<JobRecord> RecordStore::list(const RecordQuery& query) const
{
    QStringList where{QStringLiteral("1")};
    QVariantList values;
    const QStringList words =
        FoldForSearch(query.text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        where << QStringLiteral("s.busca LIKE ? ESCAPE '\\'");
        values << Containing(word);
    }
    // The job's date as its own clock wrote it.
    if (query.from.isValid()) {
        where << QStringLiteral("substr(s.data_hora, 1, 10) >= ?");
        values << query.from.toString(Qt::ISODate);
    }
    if (query.until.isValid()) {
        where << QStringLiteral("substr(s.data_hora, 1, 10) <= ?");
        values << query.until.toString(Qt::ISODate);
    }
    return select(where, values);
}

std::optional<JobRecord> RecordStore::find(const QString& id) const
{
    std::vector<JobRecord> found = select({QStringLiteral("s.uid = ?")}, {id});
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

std::vector<JobRecord> RecordStore::select(const QStringList& where, const QVariantList& values) const
{
    QStringList selected;
    for (int i = 0; i < kRecordColumnCount; ++i) {
        const RecordColumn c = RecordColumn(i);
        selected << (InReadings(c) ? QStringLiteral("l.") : QStringLiteral("s.")) + JobsColumn(c);
    }
    std::vector<JobRecord> out;
    try {
        QSqlQuery q = Exec(m_db->db,
                           QStringLiteral("SELECT %1 FROM servicos s LEFT JOIN leituras l ON l.servico = s.id WHERE %2 "
                                          "ORDER BY s.instante DESC, s.id DESC")
                               .arg(selected.join(QLatin1String(", ")), where.join(QLatin1String(" AND "))),
                           values);
        while (q.next()) {
            JobRecord r;
            for (int i = 0; i < kRecordColumnCount; ++i) {
                const RecordColumn c = RecordColumn(i);
                const QVariant v = q.value(i);
                if (IsNumberColumn(c))
                    SetColumnNumber(r, c, v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
                else
                    SetColumnText(r, c, v.toString());
            }
            out.push_back(std::move(r));
        }
    } catch (const SqlFailure& f) {
        throw RecordError(FileProblem(m_path, f.error));
    }
    return out;
}
