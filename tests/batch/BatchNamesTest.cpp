#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"

#include "tests/support/BatchTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(BatchFileNames, AwkwardNamesStayInsideTheFolder)
{
    struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"São Paulo - SP", "São Paulo - SP.htm"},
        {"Sa\xcc\x83o Paulo - SP", "São Paulo - SP (2).htm"},  // decomposed accent: same name
        {"a/b - RJ", "a_b - RJ.htm"},
        {"C:\\Windows\\x", "C__Windows_x.htm"},
        {"diz \"oi\" * ? < > |", "diz _oi_ _ _ _ _ _.htm"},
        {"tab\there\r\n", "tab_here__.htm"},
        {"..", "_.htm"},
        {"...", "_ (2).htm"},
        {".", "_ (3).htm"},
        {"", "_ (4).htm"},
        {"   ", "_ (5).htm"},
        {"/etc/passwd", "_etc_passwd.htm"},
        {"../../fora", ".._.._fora.htm"},
        {"  Bom Jesus - PI ", "Bom Jesus - PI.htm"},
        {"Bom Jesus - RS", "Bom Jesus - RS.htm"},
        {"BOM JESUS - pi", "BOM JESUS - pi (2).htm"},  // one file on Windows and macOS
        {"CON", "CON_.htm"},
        {"lpt1", "lpt1_.htm"},
        {"Console", "Console.htm"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchFolder folder(dir.path(), QStringLiteral("x.htm"));
    BatchFileNames names(QStringLiteral(".htm"));
    QStringList written;
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString name = names.take(text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(name, QString::fromUtf8(c.name).normalized(QString::NormalizationForm_C));
        // Whatever the text, the file lands directly in the chosen folder.
        folder.write(name, text.toUtf8());
        EXPECT_EQ(QFileInfo(folder.filePath(name)).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        written << name;
    }
    EXPECT_EQ(batchtest::entries(dir.path()).size(), written.size());
}

TEST(BatchFileNames, AnOverlongNameIsCutWithoutBreakingALetter)
{
    const QString base = FileNameBase(QString(300, QChar(0x00E3)) + QStringLiteral(" - SP"));
    EXPECT_LE(base.toUtf8().size(), 200);
    EXPECT_EQ(base, QString(100, QChar(0x00E3)));
    const QString emoji = FileNameBase(QString::fromUtf8("a") + QString::fromUtf8("\xf0\x9f\x93\xa1").repeated(80));
    EXPECT_FALSE(emoji.back().isHighSurrogate());
}

TEST(BatchFolder, AFolderThatCannotBeWrittenGivesTheSystemsReasonAndWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("um arquivo"));
    batchtest::writeFile(file, QByteArray());
    const struct {
        QString folder;
        const char* reason;
    } cases[] = {
        {file, "o caminho não é uma pasta"},
        {dir.filePath(QStringLiteral("não existe")), "a pasta não existe"},
    };
    for (const auto& c : cases) {
        try {
            BatchFolder folder(c.folder, QStringLiteral("index.htm"));
            ADD_FAILURE() << "no error for " << c.folder.toStdString();
        } catch (const BatchError& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível gravar na pasta"))) << e.what();
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << e.what();
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(c.folder))) << e.what();
        }
    }
    EXPECT_EQ(batchtest::entries(dir.path()), QStringList{QStringLiteral("um arquivo")});
}

TEST(BatchFolder, AReadOnlyFolderIsRefused)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_THROW(BatchFolder(dir.path(), QStringLiteral("a.csv")), BatchError);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(batchtest::entries(dir.path()).isEmpty());
}

TEST(BatchFolder, AnExistingFileIsReplacedWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchFolder folder(dir.path(), QStringLiteral("a.csv"));
    folder.write(QStringLiteral("a.csv"), QByteArray(5000, 'x'));
    folder.write(QStringLiteral("a.csv"), "novo\r\n");
    EXPECT_EQ(batchtest::readAll(dir.filePath(QStringLiteral("a.csv"))), QByteArray("novo\r\n"));
    EXPECT_EQ(batchtest::entries(dir.path()), QStringList{QStringLiteral("a.csv")});
}

} // namespace
