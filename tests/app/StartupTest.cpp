#include "tests/support/FakeDialogs.h"
#include "app/NumEdit.h"
#include "tests/support/ProgramFolder.h"
#include "formats/TableFile.h"
#include "app/TableView.h"
#include "app/MainWindow.h"
#include "tests/app/WindowControls.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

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
    MainWindow form(folder.path());
    WindowControls ui(form);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const Sheet& sat = ui.satelliteSheet->sheet();
    EXPECT_EQ(sat.rowCount(), 6);
    EXPECT_EQ(sat.colCount(), 7);
    EXPECT_EQ(sat.cell(0, 1), QStringLiteral("Star One C2; C3"));
    EXPECT_EQ(sat.cell(1, 1), QStringLiteral("-70,0"));
    EXPECT_EQ(sat.row(3), QStringList(7, QString()));  // the blank line
    EXPECT_EQ(sat.cell(0, 4), QStringLiteral("Intelsat \"11\""));
    // The file's header gives two titles; the others are the built-in ones.
    EXPECT_EQ(sat.row(0), MainWindow::BuiltInSatelliteSheet().row(0));
    EXPECT_EQ(ui.citySheet->rowCount(), 4);
    EXPECT_EQ(ui.citySheet->cell(0, 2), QStringLiteral("Belém"));
    EXPECT_EQ(ui.citySheet->cell(2, 1), QStringLiteral("-23,5505"));
}

TEST_F(Startup, PointLocaleLoadsThePointPair)
{
    SetCurrentNumberLocale(QStringLiteral("en_US"));
    ProgramFolder folder;
    MainWindow form(folder.path());
    WindowControls ui(form);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(ui.satelliteSheet->rowCount(), 8);
    EXPECT_EQ(ui.satelliteSheet->colCount(), 8);  // one line is wider than the sheet
    EXPECT_EQ(ui.satelliteSheet->cell(7, 5), QStringLiteral("wide"));
    EXPECT_EQ(ui.citySheet->cell(2, 1), QStringLiteral("-23.5505"));
}

TEST_F(Startup, PointLocaleFallsBackToTheCommaPairFromTheBuiltInSheets)
{
    SetCurrentNumberLocale(QStringLiteral("en_US"));
    ProgramFolder folder({QStringLiteral("satelite.csv"), QStringLiteral("satelite_vg.csv"),
                          QStringLiteral("municipios_vg.csv")});
    MainWindow form(folder.path());
    WindowControls ui(form);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // Exactly the comma file over the built-in sheet: nothing of the point
    // file (its eighth column, its longer rows) is left under it.
    Sheet expected = MainWindow::BuiltInSatelliteSheet();
    LoadTableFile(expected, TestTablePath(QStringLiteral("satelite_vg.csv")));
    EXPECT_EQ(ui.satelliteSheet->sheet(), expected);
    EXPECT_EQ(ui.satelliteSheet->colCount(), 7);
    EXPECT_EQ(ui.citySheet->cell(3, 1), QStringLiteral("-46,6333"));
}

TEST_F(Startup, NoFilesGiveOneErrorAndTheBuiltInSheets)
{
    SetCurrentNumberLocale(QStringLiteral("en_US"));
    ProgramFolder folder{QStringList()};
    MainWindow form(folder.path());
    WindowControls ui(form);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("Cannot open file ") + folder.file(QStringLiteral("satelite_vg.csv"))
                                     + QLatin1Char('.'));
    EXPECT_EQ(ui.satelliteSheet->sheet(), MainWindow::BuiltInSatelliteSheet());
    EXPECT_EQ(ui.citySheet->sheet(), MainWindow::BuiltInCitySheet());
    EXPECT_EQ(ui.satelliteSheet->rowCount(), 100);
    EXPECT_EQ(ui.citySheet->rowCount(), 10);
    // The window opens all the same, with the built-in site.
    EXPECT_EQ(ui.latitudeEdit->text(), QStringLiteral("-21"));
}

TEST_F(Startup, AMissingCityFileLeavesTheSatellitesLoaded)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    ProgramFolder folder({QStringLiteral("satelite_vg.csv")});
    MainWindow form(folder.path());
    WindowControls ui(form);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].endsWith(QStringLiteral("/municipios_vg.csv.")));
    EXPECT_EQ(ui.satelliteSheet->rowCount(), 6);
    EXPECT_EQ(ui.citySheet->sheet(), MainWindow::BuiltInCitySheet());
}

// Loading again: the comma pair starts again from the built-in sheets, and
// a table that cannot be read fails with its path and leaves its sheet as
// it was when its reading began.
TEST_F(Startup, ATableThatCannotBeReadFailsWithThePathAndKeepsTheSheet)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    ProgramFolder folder;
    MainWindow form(folder.path());
    WindowControls ui(form);
    ASSERT_TRUE(dialogs.errors.isEmpty());
    ASSERT_NE(ui.citySheet->sheet(), MainWindow::BuiltInCitySheet());
    const Sheet satellites = ui.satelliteSheet->sheet();
    const QString path = folder.file(QStringLiteral("municipios_vg.csv"));
    ASSERT_TRUE(QFile::remove(path));
    try {
        form.loadTables();
        FAIL() << "no error";
    } catch (const TableFileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Cannot open file ") + path);
    }
    EXPECT_EQ(ui.satelliteSheet->sheet(), satellites);
    EXPECT_EQ(ui.citySheet->sheet(), MainWindow::BuiltInCitySheet());
}

TEST_F(Startup, TheProgramFolderIsTheProgramFilesFolder)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    MainWindow form;
    EXPECT_EQ(form.programFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

TEST_F(Startup, TheFirstDataRowIsCurrentWithoutAnEvent)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    ProgramFolder folder;
    MainWindow form(folder.path());
    WindowControls ui(form);
    EXPECT_EQ(ui.satelliteSheet->currentRow(), 1);
    EXPECT_EQ(ui.citySheet->currentRow(), 1);
    EXPECT_EQ(ui.cityLabel->text(), QStringLiteral("Local digitado"));
    EXPECT_EQ(ui.latitudeEdit->text(), QStringLiteral("-21"));
    EXPECT_EQ(ui.longitudeEdit->text(), QStringLiteral("-45"));
    EXPECT_EQ(ui.altitudeEdit->text(), QStringLiteral("0"));
}

TEST_F(Startup, ACityLineWithAHugeNameIsLeftOutAndSaidOnceAndALongNameDoesNotWidenTheWindow)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    ProgramFolder folder({QStringLiteral("satelite_vg.csv"), QStringLiteral("municipios_vg.csv")});
    const QString cities = folder.file(QStringLiteral("municipios_vg.csv"));
    {
        QFile f(cities);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Cidade;Estado;Latitude;Longitude;Altitude\r\n" + QByteArray(static_cast<int>(kMaxCellLength), 'L') +
                ";SP;-23,9;-46,3;2\r\n" + QByteArray(10 * 1024 * 1024, 'x') + ";SP;-23;-46;0\r\n");
    }
    MainWindow form(folder.path());
    WindowControls ui(form);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].endsWith(QStringLiteral(
        "\n- linha 3: um campo tem mais de 1000 caracteres (10485760)")))
        << dialogs.errors[0].toStdString();
    ASSERT_EQ(ui.citySheet->sheet().rowCount(), 2);

    form.show();
    QCoreApplication::processEvents();
    const int width = form.width();
    TableView* grid = ui.citySheet;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(grid->sheetModel()->index(0, 1)).center());
    ASSERT_EQ(grid->currentRow(), 1);
    const QLabel* label = ui.cityLabel;
    EXPECT_EQ(label->text(), QString(static_cast<int>(kMaxCellLength), QLatin1Char('L')));
    QCoreApplication::processEvents();
    // The label stays inside the window, which the name does not widen.
    EXPECT_EQ(form.width(), width);
    EXPECT_LE(label->mapTo(&form, QPoint(label->width(), 0)).x(), form.width());
    EXPECT_LT(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(label->text()) / 10);
    EXPECT_EQ(dialogs.errors.size(), 1) << "said once";
}

} // namespace
