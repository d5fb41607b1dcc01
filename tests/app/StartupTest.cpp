#include "tests/support/FakeDialogs.h"
#include "app/NumEdit.h"
#include "tests/support/ProgramFolder.h"
#include "formats/TableFile.h"
#include "app/TableView.h"
#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class Startup : public ::testing::Test {
protected:
    FakeDialogs dialogs;
};

TEST_F(Startup, CommaLocaleLoadsTheCommaPairEvenWhenThePointPairIsThere)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    ProgramFolder folder;
    TForm1 form(folder.path());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const Sheet& sat = form.Grid1->sheet();
    EXPECT_EQ(sat.rowCount(), 6);
    EXPECT_EQ(sat.colCount(), 7);
    EXPECT_EQ(sat.cell(0, 1), QStringLiteral("Star One C2; C3"));
    EXPECT_EQ(sat.cell(1, 1), QStringLiteral("-70,0"));
    EXPECT_EQ(sat.row(3), QStringList(7, QString()));  // the blank line
    EXPECT_EQ(sat.cell(0, 4), QStringLiteral("Intelsat \"11\""));
    // The file's header gives two titles; the others are the built-in ones.
    EXPECT_EQ(sat.row(0), TForm1::BuiltInSatelliteSheet().row(0));
    EXPECT_EQ(form.Grid2->rowCount(), 4);
    EXPECT_EQ(form.Grid2->cell(0, 2), QStringLiteral("Belém"));
    EXPECT_EQ(form.Grid2->cell(2, 1), QStringLiteral("-23,5505"));
}

TEST_F(Startup, PointLocaleLoadsThePointPair)
{
    SetCurrentNumberLocale(QStringLiteral("en_US"));
    ProgramFolder folder;
    TForm1 form(folder.path());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(form.Grid1->rowCount(), 8);
    EXPECT_EQ(form.Grid1->colCount(), 8);  // one line is wider than the sheet
    EXPECT_EQ(form.Grid1->cell(7, 5), QStringLiteral("wide"));
    EXPECT_EQ(form.Grid2->cell(2, 1), QStringLiteral("-23.5505"));
}

TEST_F(Startup, PointLocaleFallsBackToTheCommaPairFromTheBuiltInSheets)
{
    SetCurrentNumberLocale(QStringLiteral("en_US"));
    ProgramFolder folder({QStringLiteral("satelite.csv"), QStringLiteral("satelite_vg.csv"),
                          QStringLiteral("municipios_vg.csv")});
    TForm1 form(folder.path());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // Exactly the comma file over the built-in sheet: nothing of the point
    // file (its eighth column, its longer rows) is left under it.
    Sheet expected = TForm1::BuiltInSatelliteSheet();
    LoadTableFile(expected, TestTablePath(QStringLiteral("satelite_vg.csv")));
    EXPECT_EQ(form.Grid1->sheet(), expected);
    EXPECT_EQ(form.Grid1->colCount(), 7);
    EXPECT_EQ(form.Grid2->cell(3, 1), QStringLiteral("-46,6333"));
}

TEST_F(Startup, NoFilesGiveOneErrorAndTheBuiltInSheets)
{
    SetCurrentNumberLocale(QStringLiteral("en_US"));
    ProgramFolder folder{QStringList()};
    TForm1 form(folder.path());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("Cannot open file ") + folder.file(QStringLiteral("satelite_vg.csv"))
                                     + QLatin1Char('.'));
    EXPECT_EQ(form.Grid1->sheet(), TForm1::BuiltInSatelliteSheet());
    EXPECT_EQ(form.Grid2->sheet(), TForm1::BuiltInCitySheet());
    EXPECT_EQ(form.Grid1->rowCount(), 100);
    EXPECT_EQ(form.Grid2->rowCount(), 10);
    // The window opens all the same, with the built-in site.
    EXPECT_EQ(form.PBNumEdit1->text(), QStringLiteral("-21"));
}

TEST_F(Startup, AMissingCityFileLeavesTheSatellitesLoaded)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    ProgramFolder folder({QStringLiteral("satelite_vg.csv")});
    TForm1 form(folder.path());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].endsWith(QStringLiteral("/municipios_vg.csv.")));
    EXPECT_EQ(form.Grid1->rowCount(), 6);
    EXPECT_EQ(form.Grid2->sheet(), TForm1::BuiltInCitySheet());
}

TEST_F(Startup, TheProgramFolderIsTheProgramFilesFolder)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    TForm1 form;
    EXPECT_EQ(form.programFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

TEST_F(Startup, TheFirstDataRowIsCurrentWithoutAnEvent)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    ProgramFolder folder;
    TForm1 form(folder.path());
    EXPECT_EQ(form.Grid1->currentRow(), 1);
    EXPECT_EQ(form.Grid2->currentRow(), 1);
    EXPECT_EQ(form.Label4->text(), QString());
    EXPECT_EQ(form.PBNumEdit1->text(), QStringLiteral("-21"));
    EXPECT_EQ(form.PBNumEdit2->text(), QStringLiteral("-45"));
    EXPECT_EQ(form.PBNumEdit3->text(), QStringLiteral("0"));
}

} // namespace
