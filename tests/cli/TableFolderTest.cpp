// Where the tables are looked up: the first candidate holding the pair the
// locale reads, the user's copy before the installed one, and a message
// naming every folder when none does.
#include "formats/TableFolder.h"
#include "tests/support/BatchTestSupport.h"
#include "tests/support/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using batchtest::LocaleScope;

const QStringList kPointPair = {QStringLiteral("satelite.csv"), QStringLiteral("municipios.csv")};
const QStringList kCommaPair = {QStringLiteral("satelite_vg.csv"), QStringLiteral("municipios_vg.csv")};
const QStringList kHalfPair = {QStringLiteral("satelite_vg.csv")};

struct FolderCase {
    const char* what;
    const char* locale;
    std::vector<QStringList> folders;  // the files of each candidate, in order
    int found;                         // index of the folder found
};

TEST(TableFolder, TheFirstCandidateWithThePairTheLocaleReadsIsTaken)
{
    const FolderCase cases[] = {
        {"beside the program first", "pt_BR", {kCommaPair, kCommaPair, kCommaPair}, 0},
        {"user's copy before the installed one", "pt_BR", {{}, kCommaPair, kCommaPair}, 1},
        {"installed one when no other", "pt_BR", {{}, {}, kCommaPair}, 2},
        {"half a pair does not count", "pt_BR", {kHalfPair, kCommaPair}, 1},
        {"point pair unread where the comma is decimal", "pt_BR", {kPointPair, kCommaPair}, 1},
        {"point pair read where the point is decimal", "en_US", {kPointPair, kCommaPair}, 0},
        {"comma pair read where the point is decimal", "en_US", {{}, kCommaPair}, 1},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        LocaleScope locale(c.locale);
        std::vector<std::unique_ptr<ProgramFolder>> folders;
        QStringList candidates;
        for (const QStringList& files : c.folders) {
            folders.push_back(std::make_unique<ProgramFolder>(files));
            candidates << folders.back()->path();
        }
        EXPECT_EQ(FindTableFolder(candidates), candidates[c.found] + QLatin1Char('/'));
    }
}

TEST(TableFolder, NoFolderWithTheTablesIsAnErrorNamingEveryFolderTried)
{
    LocaleScope locale("pt_BR");
    ProgramFolder empty{QStringList()}, pointOnly(kPointPair);
    const QStringList candidates = {empty.path(), pointOnly.path(), empty.path() + QStringLiteral("/nenhuma")};
    try {
        FindTableFolder(candidates);
        FAIL() << "no error";
    } catch (const TableFolderError& e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_EQ(message, TableFolderNotFoundMessage(candidates));
        for (const QString& folder : candidates)
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(folder))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("satelite_vg.csv"))) << message.toStdString();
    }
}

// The real candidates: beside the program, then $XDG_DATA_HOME/parvolin,
// then the installed folders, which are no folder tried before.
TEST(TableFolder, CandidatesAreTheProgramsThenTheUsersThenTheInstalledOnes)
{
    QTemporaryDir userData;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
    const QStringList candidates = TableFolderCandidates();
    qputenv("XDG_DATA_HOME", saved);
    ASSERT_GE(candidates.size(), 3);
    EXPECT_EQ(candidates[0], QDir::cleanPath(QCoreApplication::applicationDirPath()));
    EXPECT_EQ(candidates[1], QDir::cleanPath(userData.path() + QStringLiteral("/parvolin")));
    for (int i = 2; i < candidates.size(); ++i)
        EXPECT_TRUE(candidates[i].endsWith(QStringLiteral("/parvolin"))) << candidates[i].toStdString();
    QStringList unique = candidates;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

// The user's own tables are read in place of the shipped ones.
TEST(TableFolder, TheUsersTablesAreTheOnesRead)
{
    LocaleScope locale("pt_BR");
    ProgramFolder shipped(kCommaPair), users(kCommaPair);
    QFile own(users.file(QStringLiteral("satelite_vg.csv")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
    own.write("Satelite;Posi\xe7\xe3o\r\nMeu Sat\xe9lite;-50,0\r\n");
    own.close();
    const QString folder = FindTableFolder({QDir::tempPath() + QStringLiteral("/parvolin-nada"), users.path(),
                                            shipped.path()});
    Sheet satellites = BuiltInSatelliteSheet(), cities = BuiltInCitySheet();
    ReadTablePair(folder, satellites, cities);
    EXPECT_EQ(satellites.rowCount(), 2);
    EXPECT_EQ(satellites.cell(0, 1), QStringLiteral("Meu Satélite"));
    EXPECT_EQ(satellites.colCount(), BuiltInSatelliteSheet().colCount());
}

} // namespace
