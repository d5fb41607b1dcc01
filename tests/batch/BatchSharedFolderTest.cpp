// A batch writing into a folder others write into too: files planted under
// its names, links pointing out of it, hidden files of a killed run; and a
// bad satellite row, a grid of one latitude.
#include "batch/BatchExport.h"
#include "batch/BatchFolder.h"
#include "batch/BatchStaging.h"
#include "sheet/SheetColumns.h"

#include "tests/support/BatchTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using batchtest::entries;
using batchtest::readAll;
using batchtest::writeFile;

mode_t modeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode;
}

BatchProgress always()
{
    return [](int, int) { return true; };
}

TEST(BatchSharedFolder, AReplacedFileKeepsItsPermissionBitsButNeverTheSpecialOnes)
{
    const struct {
        mode_t planted;
        mode_t expected;
    } cases[] = {
        {06777, 0777},  // the report's case: it came out -rwsrwsrwx
        {04755, 0755},
        {01664, 0664},
        {0600, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planted);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString page = dir.filePath(QStringLiteral("Santos - SP.htm"));
        writeFile(page, "plantado");
        ASSERT_EQ(::chmod(QFile::encodeName(page).constData(), c.planted), 0);
        const BatchFolder folder(dir.path(), QStringLiteral("Santos - SP.htm"));
        {
            StagedFiles staged(folder, 1);
            staged.write(0, QStringLiteral("Santos - SP.htm"), "novo");
            staged.finish();
        }
        EXPECT_EQ(readAll(page), QByteArray("novo"));
        EXPECT_EQ(modeOf(page) & 07777, c.expected);
        // The single-file writer (index, tables, grid) alike.
        ASSERT_EQ(::chmod(QFile::encodeName(page).constData(), c.planted), 0);
        folder.write(QStringLiteral("Santos - SP.htm"), "de novo");
        EXPECT_EQ(modeOf(page) & 07777, c.expected);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Santos - SP.htm")});
    }
}

// A folder to write into and one outside it, where the planted links point.
struct LinkedFolders {
    QTemporaryDir out;
    QTemporaryDir outside;
    QString target() const { return outside.filePath(QStringLiteral("alvo")); }
    QString dangling() const { return outside.filePath(QStringLiteral("nada")); }
};

TEST(BatchSharedFolder, ALinkUnderANameIsReplacedByTheFileAndItsTargetIsLeftAlone)
{
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a file outside");
        LinkedFolders f;
        ASSERT_TRUE(f.out.isValid() && f.outside.isValid());
        writeFile(f.target(), "de outra pessoa");
        const QString pointsAt = dangling ? f.dangling() : f.target();
        const QStringList names = {QStringLiteral("Santos - SP.htm"), QStringLiteral("index.htm")};
        for (const QString& name : names)
            ASSERT_TRUE(QFile::link(pointsAt, f.out.filePath(name)));
        const BatchResult r = ExportCityPages(batchtest::citySheet({{"Santos", "SP", "-23.9", "-46.3", "2"}}),
                                              f.out.path(), [](const CitySite&) { return QByteArray("página"); },
                                              always(), NumberLocale());
        EXPECT_EQ(r.files, names);
        for (const QString& name : names) {
            const QFileInfo written(f.out.filePath(name));
            EXPECT_FALSE(written.isSymLink()) << name.toStdString();
            EXPECT_TRUE(written.isFile()) << name.toStdString();
        }
        EXPECT_EQ(readAll(f.out.filePath(names[0])), QByteArray("página"));
        EXPECT_EQ(readAll(f.target()), QByteArray("de outra pessoa"));
        EXPECT_EQ(entries(f.outside.path()), QStringList{QStringLiteral("alvo")}) << "nothing made outside";
    }
}

TEST(BatchSharedFolder, TheTablesAndTheGridReplaceALinkToo)
{
    LinkedFolders f;
    ASSERT_TRUE(f.out.isValid() && f.outside.isValid());
    writeFile(f.target(), "de outra pessoa");
    const Sheet satellites = batchtest::sheetWith({QStringLiteral("Satelite"), QStringLiteral("Posição")},
                                                  {{QStringLiteral("SES-6"), QStringLiteral("-40.5")}}, 7);
    const Sheet cities = batchtest::citySheet({{"Santos", "SP", "-23.9", "-46.3", "2"}});
    ASSERT_TRUE(QFile::link(f.target(), f.out.filePath(QStringLiteral("SES-6.csv"))));
    ASSERT_TRUE(QFile::link(f.dangling(), f.out.filePath(QStringLiteral("Grade - SES-6.csv"))));
    ExportSatelliteTables(satellites, cities, f.out.path(), always(), NumberLocale());
    ExportGrid(satellites, 1, GridBounds{}, f.out.path(), always(), NumberLocale());
    for (const char* name : {"SES-6.csv", "Grade - SES-6.csv"}) {
        const QFileInfo written(f.out.filePath(QString::fromUtf8(name)));
        EXPECT_FALSE(written.isSymLink()) << name;
        EXPECT_GT(written.size(), 0) << name;
    }
    EXPECT_EQ(readAll(f.target()), QByteArray("de outra pessoa"));
    EXPECT_EQ(entries(f.outside.path()), QStringList{QStringLiteral("alvo")});
}

// The number of a process that has ended: a child, waited for.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(BatchSharedFolder, HiddenFilesOfABatchWhoseProcessIsGoneAreRemovedAndCounted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const pid_t gone = endedProcess();
    ASSERT_GT(gone, 0);
    const auto hidden = [&](qint64 pid, const char* rest) {
        return QStringLiteral(".parvolin-%1-%2").arg(pid).arg(QString::fromLatin1(rest));
    };
    const QStringList removed = {hidden(gone, "0.tmp"), hidden(gone, "17.tmp")};
    const QStringList kept = {
        hidden(::getpid(), "3.tmp"),                // this process's own, under way
        hidden(::getppid(), "4.tmp"),               // a process that still runs
        hidden(gone, "x.tmp"),                      // not a name the batch gives
        QStringLiteral(".parvolin-notes.tmp"),
        QStringLiteral("Santos - SP.htm"),
    };
    for (const QString& name : removed + kept)
        writeFile(dir.filePath(name), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(hidden(gone, "9.tmp")));  // a folder is nobody's leftover

    const BatchResult r = ExportCityPages(batchtest::citySheet({{"Belém", "PA", "-1.4", "-48.5", "10"}}), dir.path(),
                                          [](const CitySite&) { return QByteArray("p"); }, always(), NumberLocale());
    EXPECT_EQ(r.leftoversRemoved, 2);
    QStringList expected = kept + QStringList{hidden(gone, "9.tmp"), QStringLiteral("Belém - PA.htm"),
                                              QStringLiteral("index.htm")};
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
    EXPECT_TRUE(BatchSummary(r).contains(
        QStringLiteral("2 arquivos ocultos deixados por uma exportação interrompida foram apagados.")))
        << BatchSummary(r).toStdString();
    // A second run finds nothing more of them.
    const BatchResult again = ExportCityPages(batchtest::citySheet({{"Belém", "PA", "-1.4", "-48.5", "10"}}),
                                              dir.path(), [](const CitySite&) { return QByteArray("p"); }, always(),
                                              NumberLocale());
    EXPECT_EQ(again.leftoversRemoved, 0);
    EXPECT_FALSE(BatchSummary(again).contains(QStringLiteral("oculto")));
}

TEST(BatchSharedFolder, ACancelledBatchLeavesNoHiddenFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::atomic<bool> cancel{false};
    BatchRun run(4);
    run.cancel = &cancel;
    run.beforeItem = [&](int item) {
        if (item == 5)
            cancel.store(true);
    };
    Sheet cities = batchtest::citySheet({});
    cities.setRowCount(41);
    for (int r = 1; r < 41; ++r) {
        for (int c = 0; c < 5; ++c)
            cities.setCell(c, r, QStringList{QStringLiteral("C%1").arg(r), QStringLiteral("SP"),
                                              QStringLiteral("-20"), QStringLiteral("-45"), QStringLiteral("0")}[c]);
    }
    const BatchResult r = ExportCityPages(cities, dir.path(), [](const CitySite&) { return QByteArray("p"); },
                                          always(), NumberLocale(), run);
    EXPECT_TRUE(r.cancelled);
    for (const QString& name : entries(dir.path()))
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    EXPECT_EQ(entries(dir.path()).size(), r.files.size());
}

TEST(MakeBatchFolder, MakesWhatIsMissingAndSaysWhyItCannot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("um arquivo"));
    writeFile(file, "x");
    const QString nested = dir.filePath(QStringLiteral("a/b/c"));
    MakeBatchFolder(nested);
    EXPECT_TRUE(QFileInfo(nested).isDir());
    MakeBatchFolder(nested);  // there already

    // No Qt warning reaches the terminal on the way.
    static std::vector<QString> warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { warnings.push_back(m); });
    const struct {
        QString folder;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("Falta a pasta da exportação.")},
        {file, QStringLiteral("A pasta %1 não pode ser criada: já existe um arquivo com esse nome.")
                   .arg(QDir::toNativeSeparators(file))},
        {file + QStringLiteral("/sub"),
         QStringLiteral("A pasta %1 não pode ser criada: \"%2\" é um arquivo, não uma pasta.")
             .arg(QDir::toNativeSeparators(file + QStringLiteral("/sub")), QDir::toNativeSeparators(file))},
    };
    for (const auto& c : cases) {
        try {
            MakeBatchFolder(c.folder);
            ADD_FAILURE() << "made " << c.folder.toStdString();
        } catch (const BatchError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
    if (::geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("trancada"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("trancada")));
        ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        try {
            MakeBatchFolder(locked + QStringLiteral("/nova"));
            ADD_FAILURE() << "made inside a read-only folder";
        } catch (const BatchError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QStringLiteral(": permissão negada."))) << e.what();
        }
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST(BatchCityPages, ASatelliteWhosePositionIsNoNumberIsLeftOutOfEveryPageAndListed)
{
    const Sheet satellites =
        batchtest::sheetWith({QStringLiteral("Satelite"), QStringLiteral("Posição")},
                             {{QStringLiteral("SES-6"), QStringLiteral("-40.5")},
                              {QStringLiteral("Quebrado"), QStringLiteral("abc")},
                              {QStringLiteral("Nota sem posição")},
                              {QStringLiteral("Star One C2"), QStringLiteral("-70.0")}},
                             SatelliteColumn::Count);
    std::mutex mutex;
    std::set<QStringList> pageRows;
    const CityPage page = CalculatedCityPage(
        satellites, FixedDateSunTimes(1, 3, 2025)(180),
        [&](const Sheet& s) {
            QStringList names;
            for (int r = 1; r < s.rowCount(); ++r)
                names << s.cell(SatelliteColumn::Name, r) + QLatin1Char('=') + s.cell(SatelliteColumn::Azimuth, r);
            std::lock_guard<std::mutex> lock(mutex);
            pageRows.insert(names);
            return names.join(QLatin1Char('\n')).toUtf8();
        },
        NumberLocale());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchResult r = ExportCityPages(batchtest::citySheet({{"Santos", "SP", "-23.9", "-46.3", "2"},
                                                                {"Belém", "PA", "-1.4", "-48.5", "10"},
                                                                {"Nada", "XX", "abc", "-2", "3"}}),
                                          dir.path(), page, always(), NumberLocale());
    EXPECT_EQ(r.files, (QStringList{QStringLiteral("Santos - SP.htm"), QString::fromUtf8("Belém - PA.htm"),
                                    QStringLiteral("index.htm")}));
    ASSERT_EQ(pageRows.size(), 2u);
    for (const QStringList& rows : pageRows) {
        ASSERT_EQ(rows.size(), 3) << rows.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(rows[0].startsWith(QStringLiteral("SES-6=")) && rows[0].size() > 6);
        EXPECT_EQ(rows[1], QStringLiteral("Nota sem posição="));
        EXPECT_TRUE(rows[2].startsWith(QStringLiteral("Star One C2=")) && rows[2].size() > 12);
    }
    ASSERT_EQ(r.skipped.size(), 2u);
    EXPECT_EQ(r.skipped[0].kind, QString::fromUtf8("satélite"));
    EXPECT_EQ(r.skipped[0].row, 2);
    EXPECT_EQ(r.skipped[1].kind, QStringLiteral("cidade"));
    EXPECT_TRUE(BatchSummary(r).contains(
        QString::fromUtf8("- satélite \"Quebrado\" (linha 2): a posição \"abc\" não é um número")))
        << BatchSummary(r).toStdString();
}

TEST(BatchGrid, ALatitudeOfManyLongitudesIsSharedOutAndAStopComesWithinAFewThousandPoints)
{
    const Sheet satellites = batchtest::sheetWith({QStringLiteral("Satelite"), QStringLiteral("Posição")},
                                                  {{QStringLiteral("SES-6"), QStringLiteral("-40.5")}}, 7);
    GridBounds oneLatitude;
    oneLatitude.latFrom = oneLatitude.latTo = -15;
    oneLatitude.lonFrom = -74;
    oneLatitude.lonTo = -34;
    oneLatitude.step = 0.001L;  // 40,001 points on one line
    ASSERT_EQ(GridPointCount(oneLatitude), 40001);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mutex mutex;
    std::set<int> items;
    BatchRun run(4);
    run.beforeItem = [&](int item) {
        std::lock_guard<std::mutex> lock(mutex);
        items.insert(item);
    };
    int lastDone = -1, lastTotal = -1;
    const BatchResult r = ExportGrid(satellites, 1, oneLatitude, dir.path(), [&](int done, int total) {
        lastDone = done;
        lastTotal = total;
        return true;
    }, NumberLocale(), run);
    EXPECT_GE(items.size(), 10u) << "the line is cut into runs of a few thousand points";
    EXPECT_EQ(lastDone, 1);
    EXPECT_EQ(lastTotal, 1) << "progress still counts latitude lines";
    const QByteArray grid = readAll(dir.filePath(r.files.value(0)));
    EXPECT_EQ(grid.count('\n'), 40002);
    EXPECT_TRUE(grid.contains("\r\n-15,-74,")) << "the first point right after the header";
    EXPECT_TRUE(grid.endsWith("\r\n") && grid.contains("\r\n-15,-34,"));

    // A stop set while the second run is under way: no run after the ones
    // under way starts, and nothing is written.
    QTemporaryDir stopped;
    ASSERT_TRUE(stopped.isValid());
    std::atomic<bool> cancel{false};
    std::atomic<int> started{0};
    BatchRun one(1);
    one.cancel = &cancel;
    one.beforeItem = [&](int item) {
        ++started;
        if (item == 1)
            cancel.store(true);
    };
    const BatchResult c = ExportGrid(satellites, 1, oneLatitude, stopped.path(), always(), NumberLocale(), one);
    EXPECT_TRUE(c.cancelled);
    EXPECT_EQ(started.load(), 2) << "the stop is seen before the third run of 4,096 points";
    EXPECT_TRUE(entries(stopped.path()).isEmpty());
}

} // namespace
