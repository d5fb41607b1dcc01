// The records file on real SQLite files in temporary folders: what is saved
// comes back whole, newest first, found blind to accents; an old file is
// brought up to the current schema; a damaged one is set aside and said; a
// save killed part-way, or two programs saving at once, lose nothing.
#include "records/RecordColumns.h"
#include "records/RecordStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <set>

namespace {

JobRecord Job(const QString& id, const QString& customer, const QDateTime& when)
{
    JobRecord r;
    r.id = id;
    r.when = when;
    r.customer = {customer, QStringLiteral("(92) 99999-0000"), QStringLiteral("Rua das Flores, 10")};
    r.installer = QStringLiteral("Joaquim");
    r.city = QStringLiteral("Manaus");
    r.state = QStringLiteral("AM");
    r.latitude = -3.119;
    r.longitude = -60.0217;
    r.altitudeM = 92;
    r.satellite = QStringLiteral("Star One D2");
    r.satelliteLongitude = -70;
    r.diameterM = 0.6;
    r.frequencyGHz = 11.7;
    r.trueAzimuth = 283.35;
    r.magneticAzimuth = 298.1;
    r.elevation = 79.7;
    r.skew = -35.93;
    r.readings.levelPct = 78;
    r.readings.qualityPct = 65;
    r.notes = QStringLiteral("Antena no telhado");
    return r;
}

QDateTime At(int day, int hour, int offsetHours = -4)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0), QTimeZone(offsetHours * 3600));
}

class Records : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("servicos.sqlite")); }
    QTemporaryDir dir;
};

std::set<QString> Ids(const std::vector<JobRecord>& jobs)
{
    std::set<QString> ids;
    for (const JobRecord& j : jobs)
        ids.insert(j.id);
    return ids;
}

TEST_F(Records, TheDefaultFileIsInTheUsersDataFolder)
{
    const bool had = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_EQ(RecordStore::DefaultPath(), dir.filePath(QStringLiteral("parvolin/servicos.sqlite")));
    {
        RecordStore store;
        store.save(Job(QStringLiteral("a"), QStringLiteral("Ana"), At(1, 9)));
    }
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("parvolin/servicos.sqlite"))));
    if (had)
        qputenv("XDG_DATA_HOME", old);
    else
        qunsetenv("XDG_DATA_HOME");
}

TEST_F(Records, ASavedJobComesBackWholeAfterTheFileIsClosed)
{
    JobRecord typed = Job(QStringLiteral("b"), QStringLiteral("Zé \"Pipoca\"; O'Brien"), At(2, 15, -3));
    typed.city.clear();
    typed.state.clear();
    typed.readings = {};
    typed.readings.merDb = 9.5;
    typed.offsetDeg = 22.6;
    typed.reflectorTilt = 57.1;
    const JobRecord city = Job(QStringLiteral("a"), QStringLiteral("Ana"), At(1, 9));
    {
        RecordStore store(path());
        store.save(city);
        store.save(typed);
    }
    RecordStore again(path());
    EXPECT_EQ(again.find(QStringLiteral("a")), city);
    ASSERT_TRUE(again.find(QStringLiteral("b")));
    EXPECT_EQ(*again.find(QStringLiteral("b")), typed);
    EXPECT_EQ(again.find(QStringLiteral("b"))->when.offsetFromUtc(), -3 * 3600);
    EXPECT_FALSE(again.find(QStringLiteral("c")));
}

TEST_F(Records, AJobSavedAgainIsReplacedAndARemovedOneTakesItsReadingsWithIt)
{
    RecordStore store(path());
    JobRecord job = Job(QStringLiteral("a"), QStringLiteral("Ana"), At(1, 9));
    store.save(job);
    job.readings = {};
    job.notes = QStringLiteral("Voltei: troquei o LNB");
    store.save(job);
    ASSERT_EQ(store.list().size(), 1u);
    EXPECT_EQ(store.list().front(), job);

    job.readings.levelPct = 90;
    store.save(job);
    EXPECT_TRUE(store.remove(QStringLiteral("a")));
    EXPECT_FALSE(store.remove(QStringLiteral("a")));
    EXPECT_TRUE(store.list().empty());
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-readings"));
    {
        raw.setDatabaseName(path());
        ASSERT_TRUE(raw.open());
        QSqlQuery left(raw);
        ASSERT_TRUE(left.exec(QStringLiteral("SELECT count(*) FROM leituras")) && left.next());
        EXPECT_EQ(left.value(0).toInt(), 0);
        raw.close();
    }
    raw = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("raw-readings"));
}

TEST_F(Records, JobsAreListedNewestFirstByTheirInstantAndFilteredByTheirOwnDate)
{
    RecordStore store(path());
    // 23:00 at UTC-4 on the 3rd is later than 00:00 at UTC-2 on the 4th.
    store.save(Job(QStringLiteral("late-3rd"), QStringLiteral("C"), At(3, 23, -4)));
    store.save(Job(QStringLiteral("early-4th"), QStringLiteral("D"), At(4, 0, -2)));
    store.save(Job(QStringLiteral("1st"), QStringLiteral("A"), At(1, 9)));
    store.save(Job(QStringLiteral("10th"), QStringLiteral("E"), At(10, 9)));
    std::vector<QString> order;
    for (const JobRecord& j : store.list())
        order.push_back(j.id);
    EXPECT_EQ(order, (std::vector<QString>{"10th", "late-3rd", "early-4th", "1st"}));

    RecordQuery range;
    range.from = QDate(2026, 12, 3);
    range.until = QDate(2026, 12, 3);
    EXPECT_EQ(Ids(store.list(range)), (std::set<QString>{"late-3rd"}));
    range.until = QDate(2026, 12, 4);
    EXPECT_EQ(Ids(store.list(range)), (std::set<QString>{"late-3rd", "early-4th"}));
    range.until = QDate();
    EXPECT_EQ(Ids(store.list(range)), (std::set<QString>{"late-3rd", "early-4th", "10th"}));
}

TEST_F(Records, TheSearchIsBlindToAccentsAndCaseOverCustomerCitySatelliteAndNotes)
{
    RecordStore store(path());
    JobRecord joao = Job(QStringLiteral("joao"), QStringLiteral("João Conceição"), At(1, 9));
    joao.city = QStringLiteral("São Gonçalo");
    JobRecord ines = Job(QStringLiteral("ines"), QStringLiteral("INÊS"), At(2, 9));
    ines.satellite = QStringLiteral("Amazonas Nexus");
    ines.notes = QStringLiteral("Cabo 100% novo_");
    ines.customer.phone = QStringLiteral("joao");  // the phone is not searched
    store.save(joao);
    store.save(ines);
    const struct {
        const char* text;
        std::set<QString> found;
    } cases[] = {
        {"joao", {"joao"}},
        {"JOÃO", {"joao"}},
        {"conceicao", {"joao"}},
        {"sao goncalo", {"joao"}},
        {"Gonçalo joão", {"joao"}},
        {"ines", {"ines"}},
        {"nexus", {"ines"}},
        {"star", {"joao"}},
        {"100%", {"ines"}},
        {"0%", {"ines"}},
        {"o_", {"ines"}},
        {"a%o", {}},
        {"'; DROP TABLE servicos; --", {}},
        {"", {"joao", "ines"}},
    };
    for (const auto& c : cases) {
        RecordQuery q;
        q.text = QString::fromUtf8(c.text);
        EXPECT_EQ(Ids(store.list(q)), c.found) << c.text;
    }
    EXPECT_EQ(store.list().size(), 2u);
}

// The first schema, as its files were written: the readings in the job's row.
const char* const kFirstSchema = R"(CREATE TABLE servicos (
    id INTEGER PRIMARY KEY, uid TEXT NOT NULL UNIQUE, data_hora TEXT NOT NULL,
    cliente TEXT NOT NULL DEFAULT '', telefone TEXT NOT NULL DEFAULT '', endereco TEXT NOT NULL DEFAULT '',
    instalador TEXT NOT NULL DEFAULT '', cidade TEXT NOT NULL DEFAULT '', estado TEXT NOT NULL DEFAULT '',
    latitude REAL NOT NULL, longitude REAL NOT NULL, altitude_m REAL NOT NULL,
    satelite TEXT NOT NULL DEFAULT '', longitude_satelite REAL, diametro_m REAL, frequencia_ghz REAL,
    offset_graus REAL, azimute_verdadeiro REAL, azimute_magnetico REAL, elevacao REAL, polarizacao REAL,
    inclinacao_refletor REAL, nivel_pct REAL, qualidade_pct REAL, mer_db REAL, notas TEXT NOT NULL DEFAULT ''))";

TEST_F(Records, AFileOfTheFirstSchemaIsMigratedKeepingItsJobsAndReadings)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("first-schema"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QString::fromUtf8(kFirstSchema)));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO servicos (uid, data_hora, cliente, cidade, estado, latitude, longitude, altitude_m, satelite, "
            "nivel_pct, qualidade_pct, mer_db, notas) VALUES ('old-1', '2025-06-01T10:00:00-03:00', 'Conceição', "
            "'Belém', 'PA', -1.45, -48.5, 10, 'SES-14', 70, 60, 8.5, 'primeira')")));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO servicos (uid, data_hora, cliente, latitude, longitude, altitude_m) VALUES ('old-2', "
            "'2025-06-02T10:00:00-03:00', 'Sem leituras', -2, -50, 0)")));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = 1")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("first-schema"));

    RecordStore store(path());
    const std::vector<JobRecord> jobs = store.list();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].id, QStringLiteral("old-2"));
    EXPECT_EQ(jobs[0].readings, JobReadings());
    const JobRecord& old = jobs[1];
    EXPECT_EQ(old.customer.name, QStringLiteral("Conceição"));
    EXPECT_EQ(old.city, QStringLiteral("Belém"));
    EXPECT_EQ(old.when, QDateTime(QDate(2025, 6, 1), QTime(10, 0), QTimeZone(-3 * 3600)));
    EXPECT_EQ(old.readings.levelPct, 70);
    EXPECT_EQ(old.readings.qualityPct, 60);
    EXPECT_EQ(old.readings.merDb, 8.5);
    EXPECT_EQ(old.notes, QStringLiteral("primeira"));
    // The old rows are found by the new search.
    RecordQuery q;
    q.text = QStringLiteral("belem conceicao");
    EXPECT_EQ(Ids(store.list(q)), (std::set<QString>{"old-1"}));
    // And new jobs go in beside them.
    store.save(Job(QStringLiteral("new"), QStringLiteral("Nova"), At(1, 9)));
    EXPECT_EQ(store.list().size(), 3u);
}

TEST_F(Records, AFileOfANewerSchemaIsRefusedAndLeftAsItIs)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kRecordSchemaVersion + 1)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    try {
        RecordStore store(path());
        FAIL() << "a newer file was opened";
    } catch (const RecordError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("versão mais nova"))) << e.what();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("servicos.sqlite")});
}

TEST_F(Records, ADamagedFileIsSetAsideUnderADatedNameAndANewOneStarted)
{
    {
        RecordStore store(path());
        for (int i = 0; i < 50; ++i)
            store.save(Job(QString::number(i), QStringLiteral("Cliente"), At(1, 9)));
    }
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    ASSERT_GT(whole.size(), 8192);
    // Its pages past the first overwritten: a header that still reads, a
    // body that does not.
    file.seek(4096);
    file.write(QByteArray(whole.size() - 4096, '\x5a'));
    file.close();

    RecordStore store(path());
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("servicos.sqlite.danificado-*")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^servicos\\.sqlite\\.danificado-\\d{4}-\\d\\d-\\d\\d-\\d{6}$"))
                    .match(files.front())
                    .hasMatch())
        << files.front().toStdString();
    const QString aside = dir.filePath(files.front());
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().size(), whole.size());
    EXPECT_TRUE(store.damageMessage().contains(QDir::toNativeSeparators(aside))) << store.damageMessage().toStdString();
    EXPECT_TRUE(store.damageMessage().contains(QStringLiteral("danificado")));
    EXPECT_TRUE(store.list().empty());
    store.save(Job(QStringLiteral("after"), QStringLiteral("Depois"), At(2, 9)));
    EXPECT_EQ(store.list().size(), 1u);
}

TEST_F(Records, AFileThatIsNoDatabaseAtAllIsSetAsideToo)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("id,data_hora\nnot a database\n").repeated(200));
    file.close();
    RecordStore store(path());
    EXPECT_FALSE(store.damageMessage().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("servicos.sqlite.danificado-*")}, QDir::Files).size(), 1);
    store.save(Job(QStringLiteral("a"), QStringLiteral("A"), At(1, 9)));
    EXPECT_EQ(store.list().size(), 1u);
}

TEST_F(Records, AWholeFileOpensWithoutAMessage)
{
    { RecordStore store(path()); }
    RecordStore store(path());
    EXPECT_TRUE(store.damageMessage().isEmpty());
}

// The other program on the same file (tests/records/RecordsChild.cpp).
struct Child {
    QProcess process;
    void start(const QStringList& args)
    {
        process.start(QStringLiteral(PARVOLIN_RECORDS_CHILD), args);
        ASSERT_TRUE(process.waitForStarted());
    }
    // Waits for the child to say word on a line of its own.
    void expect(const char* word)
    {
        while (!process.canReadLine())
            ASSERT_TRUE(process.waitForReadyRead(60000)) << "the child never said " << word;
        EXPECT_EQ(process.readLine().trimmed(), QByteArray(word));
    }
    void release() { process.write("go\n"); }
    int finish()
    {
        EXPECT_TRUE(process.waitForFinished(60000));
        if (process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }
};

TEST_F(Records, ASaveKilledPartWayLeavesTheFileWholeAndTheEarlierJobs)
{
    {
        RecordStore store(path());
        store.save(Job(QStringLiteral("before-1"), QStringLiteral("Antes"), At(1, 9)));
        store.save(Job(QStringLiteral("before-2"), QStringLiteral("Antes"), At(2, 9)));
    }
    Child child;
    child.start({QStringLiteral("kill"), path(), QStringLiteral("killed")});
    EXPECT_EQ(child.finish(), -1);
    EXPECT_EQ(child.process.exitStatus(), QProcess::CrashExit);

    RecordStore store(path());
    EXPECT_TRUE(store.damageMessage().isEmpty()) << store.damageMessage().toStdString();
    EXPECT_EQ(Ids(store.list()), (std::set<QString>{"before-1", "before-2"}));
    EXPECT_EQ(store.find(QStringLiteral("before-1")), Job(QStringLiteral("before-1"), QStringLiteral("Antes"), At(1, 9)));
    store.save(Job(QStringLiteral("after"), QStringLiteral("Depois"), At(3, 9)));
    EXPECT_EQ(store.list().size(), 3u);
}

TEST_F(Records, TwoProgramsSavingAtOnceBothKeepEveryJob)
{
    { RecordStore store(path()); }
    // One holds its save open while the other starts saving: the second
    // waits for the first rather than fail.
    Child holder;
    holder.start({QStringLiteral("hold"), path(), QStringLiteral("held")});
    holder.expect("holding");
    Child first, second;
    first.start({QStringLiteral("save"), path(), QStringLiteral("first"), QStringLiteral("40")});
    second.start({QStringLiteral("save"), path(), QStringLiteral("second"), QStringLiteral("40")});
    first.expect("ready");
    second.expect("ready");
    first.release();
    second.release();
    first.expect("saving");
    second.expect("saving");
    holder.release();
    EXPECT_EQ(holder.finish(), 0) << holder.process.readAllStandardError().toStdString();
    EXPECT_EQ(first.finish(), 0) << first.process.readAllStandardError().toStdString();
    EXPECT_EQ(second.finish(), 0) << second.process.readAllStandardError().toStdString();

    RecordStore store(path());
    const std::vector<JobRecord> jobs = store.list();
    EXPECT_EQ(jobs.size(), 81u);
    std::set<QString> expected{"held"};
    for (int i = 1; i <= 40; ++i) {
        expected.insert(QStringLiteral("first-%1").arg(i));
        expected.insert(QStringLiteral("second-%1").arg(i));
    }
    EXPECT_EQ(Ids(jobs), expected);
}

} // namespace
