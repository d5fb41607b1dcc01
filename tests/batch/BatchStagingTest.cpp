// The city pages' writer: files take their names a group at a time, only
// whole, and nothing hidden stays behind.
#include "batch/BatchStaging.h"

#include "tests/support/BatchTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using batchtest::entries;
using batchtest::readAll;
using batchtest::writeFile;

QString name(int item)
{
    return QStringLiteral("página %1.htm").arg(item);
}

QByteArray content(int item)
{
    return QByteArray("conteúdo ") + QByteArray::number(item) + QByteArray(item * 37 % 500, 'x');
}

TEST(StagedFiles, AFileTakesItsNameWhenItsGroupIsFullOrAtTheEndAndNotBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchFolder folder(dir.path(), name(0));
    StagedFiles staged(folder, 7, 3);
    QStringList expected;
    for (int i = 0; i < 7; ++i) {
        staged.write(i, name(i), content(i));
        // Items 0-2 are named with the third write, 3-5 with the sixth.
        const int named = (i + 1) / 3 * 3;
        for (int k = 0; k <= i; ++k)
            EXPECT_EQ(staged.named(k), k < named) << "item " << k << " after write " << i;
        EXPECT_EQ(staged.namedCount(), named);
        QStringList visible = entries(dir.path()).filter(QStringLiteral("página"));
        EXPECT_EQ(visible.size(), named) << visible.join(QLatin1Char(',')).toStdString();
    }
    staged.finish();
    EXPECT_EQ(staged.namedCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(staged.named(i));
        expected << name(i);
        EXPECT_EQ(readAll(dir.filePath(name(i))), content(i));
    }
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected) << "no hidden file stays";
}

TEST(StagedFiles, AFileThatHadTheNameIsReplacedOnlyWhenTheNewOneIsNamedAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(name(1));
    writeFile(path, "antigo");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const BatchFolder folder(dir.path(), name(1));
    StagedFiles staged(folder, 2, 10);
    staged.write(1, name(1), content(1));
    EXPECT_EQ(readAll(path), QByteArray("antigo")) << "the old file stands until the new one is on the disk";
    staged.finish();
    EXPECT_EQ(readAll(path), content(1));
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                            QFileDevice::WriteUser);
    EXPECT_EQ(entries(dir.path()), QStringList{name(1)});
}

TEST(StagedFiles, AFailedWriteSaysWhichFileAndWhyAndTheWholeOnesStillGetTheirNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchFolder folder(dir.path(), name(0));
    StagedFiles staged(folder, 3, 10);
    QString message;
    {
        FileSizeLimit limit(16 * 1024);
        staged.write(0, name(0), content(0));
        try {
            staged.write(1, name(1), QByteArray(64 * 1024, 'x'));
            ADD_FAILURE() << "no error";
        } catch (const BatchError& e) {
            message = QString::fromUtf8(e.what());
        }
    }
    EXPECT_EQ(message, QStringLiteral("Não foi possível gravar o arquivo \"%1\": arquivo grande demais.")
                           .arg(QDir::toNativeSeparators(dir.filePath(name(1)))));
    staged.finishAfterFailure();
    EXPECT_TRUE(staged.named(0));
    EXPECT_FALSE(staged.named(1));
    EXPECT_EQ(entries(dir.path()), QStringList{name(0)}) << "nothing of the failed file, nothing hidden";
    EXPECT_EQ(readAll(dir.filePath(name(0))), content(0));
}

TEST(StagedFiles, AFolderUnderTheNameIsRefusedAtOnceNotWhenItsGroupIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(name(1)));
    const BatchFolder folder(dir.path(), name(0));
    StagedFiles staged(folder, 3, 10);
    staged.write(0, name(0), content(0));
    try {
        staged.write(1, name(1), content(1));
        ADD_FAILURE() << "no error";
    } catch (const BatchError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Não foi possível gravar o arquivo \"%1\": o nome é de uma pasta.")
                      .arg(QDir::toNativeSeparators(dir.filePath(name(1)))));
    }
    staged.finishAfterFailure();
    EXPECT_EQ(entries(dir.path()), (QStringList{name(0), name(1)}));
    EXPECT_TRUE(QFileInfo(dir.filePath(name(1))).isDir());
    EXPECT_EQ(readAll(dir.filePath(name(0))), content(0));
}

TEST(StagedFiles, FilesNeverNamedAreRemovedWhenTheWriterGoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchFolder folder(dir.path(), name(0));
    {
        StagedFiles staged(folder, 2, 10);
        staged.write(0, name(0), content(0));
        EXPECT_EQ(entries(dir.path()).size(), 1) << "written under a hidden name";
        EXPECT_FALSE(entries(dir.path()).contains(name(0)));
    }
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST(StagedFiles, ManyThreadsWritingAtOnceGetEveryFileWholeUnderItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int Items = 600, Threads = 8;
    const BatchFolder folder(dir.path(), name(0));
    StagedFiles staged(folder, Items, 7);
    std::vector<std::thread> pool;
    for (int t = 0; t < Threads; ++t) {
        pool.emplace_back([&, t] {
            for (int i = t; i < Items; i += Threads)
                staged.write(i, name(i), content(i));
        });
    }
    for (std::thread& t : pool)
        t.join();
    staged.finish();
    EXPECT_EQ(staged.namedCount(), Items);
    const QStringList listed = entries(dir.path());
    EXPECT_EQ(listed.size(), Items);
    for (int i = 0; i < Items; ++i) {
        EXPECT_TRUE(staged.named(i)) << i;
        EXPECT_EQ(readAll(dir.filePath(name(i))), content(i)) << i;
    }
}

TEST(StagedFiles, AFileOfSlicesIsTheirBytesEndToEndHoweverManyTheyAre)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchFolder folder(dir.path(), name(0));
    StagedFiles staged(folder, 2, 10);
    // More slices than one system call takes, empty ones among them.
    std::vector<QByteArray> parts;
    QByteArray expected;
    for (int i = 0; i < 2500; ++i) {
        parts.push_back(i % 7 == 3 ? QByteArray() : QByteArray::number(i) + QByteArray(i % 5, '.'));
        expected += parts.back();
    }
    std::vector<QByteArrayView> slices(parts.begin(), parts.end());
    staged.write(0, name(0), slices.data(), slices.size());
    staged.write(1, name(1), slices.data(), 0);
    staged.finish();
    EXPECT_EQ(readAll(dir.filePath(name(0))), expected);
    EXPECT_EQ(readAll(dir.filePath(name(1))), QByteArray());
    EXPECT_EQ(entries(dir.path()).size(), 2);
}

TEST(StagedFiles, AFileWrittenAsideIsNamedOnlyOnceStagedAndIsRemovedIfNever)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchFolder folder(dir.path(), name(0));
    const auto aside = [](StagedFiles& staged, int i) {
        const QByteArray bytes = content(i);
        const QByteArrayView whole(bytes);
        staged.writeAside(i, name(i), &whole, 1);
    };
    {
        // Groups of one: a staged file is named at once, one aside never.
        StagedFiles staged(folder, 3, 1);
        aside(staged, 0);
        aside(staged, 1);
        EXPECT_EQ(entries(dir.path()).size(), 2) << "both under hidden names";
        EXPECT_EQ(staged.namedCount(), 0);
        staged.stage(1);
        staged.stage(2); // nothing aside for it
        EXPECT_TRUE(staged.named(1));
        EXPECT_FALSE(staged.named(0));
        EXPECT_FALSE(staged.named(2));
        staged.finish();
        EXPECT_FALSE(staged.named(0)) << "finish names what was staged, not what is aside";
        EXPECT_EQ(entries(dir.path()).filter(QStringLiteral("página")), QStringList{name(1)});
    }
    EXPECT_EQ(entries(dir.path()), QStringList{name(1)}) << "the file aside went with the writer";
    EXPECT_EQ(readAll(dir.filePath(name(1))), content(1));

    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const BatchFolder second(other.path(), name(0));
    StagedFiles staged(second, 3, 10);
    aside(staged, 0);
    aside(staged, 2);
    staged.stageAll();
    EXPECT_EQ(staged.namedCount(), 0) << "staged, to be named by finish";
    staged.finish();
    EXPECT_EQ(entries(other.path()), (QStringList{name(0), name(2)}));
    EXPECT_EQ(readAll(other.filePath(name(2))), content(2));
}

} // namespace
