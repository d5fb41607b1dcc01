// The window opens on the page "Planilhas" alone: the other pages are built
// when first shown (or asked for), the records file is opened when
// "Serviços" first needs it, and until then the job keeps going as if every
// page were there: its date follows the site's today, and a job saved from
// "Apontamento" is listed when "Serviços" is first shown.
#include "app/MainWindow.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/ProgramFolder.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FirstSight : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(QStringLiteral("pt_BR"));
        m_savedTz = qgetenv("TZ");
        // The computer's clock far from Brazil: a day ahead of Manaus at
        // 01:30 UTC.
        qputenv("TZ", "Asia/Tokyo");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PARVOLIN_SOURCE_DIR "/data/WMM2025.COF"),
                                folder.file(QStringLiteral("WMM2025.COF"))));
        form = std::make_unique<MainWindow>(folder.path());
        form->records().useFile(recordsFile(), &settings);
        form->setNowClock([] { return QDateTime(QDate(2026, 3, 21), QTime(1, 30), QTimeZone::utc()); });
        Sheet cities = MainWindow::BuiltInCitySheet();
        const char* manaus[] = {"Manaus", "AM", "-3,119", "-60,0217", "92"};
        for (int c = 0; c < 5; ++c)
            cities.setCell(c, 1, QString::fromUtf8(manaus[c]));
        form->sheetsPage().setCities(cities);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        ASSERT_TRUE(pages);
    }
    void TearDown() override
    {
        form.reset();
        qputenv("TZ", m_savedTz);
    }

    QString recordsFile() const { return data.filePath(QStringLiteral("servicos.sqlite")); }
    // A tab clicked as the user clicks it.
    void showTab(int index)
    {
        pages->setCurrentIndex(index);
        QApplication::processEvents();
    }

    FakeDialogs dialogs;
    ProgramFolder folder;
    QTemporaryDir data;
    QSettings settings{data.filePath(QStringLiteral("parvolin.ini")), QSettings::IniFormat};
    std::unique_ptr<MainWindow> form;
    QTabWidget* pages = nullptr;

private:
    QByteArray m_savedTz;
};

TEST_F(FirstSight, OnlyPlanilhasIsBuiltAndEachOtherPageWhenItsTabIsFirstShown)
{
    ASSERT_EQ(pages->count(), 4);
    const QStringList titles{QStringLiteral("Planilhas"), QStringLiteral("Fita"), QStringLiteral("Apontamento"),
                             QStringLiteral("Serviços")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pages->tabText(i), titles[i]);
    EXPECT_FALSE(form->findChild<TapePage*>());
    EXPECT_FALSE(form->findChild<PointingPage*>());
    EXPECT_FALSE(form->findChild<ServicesPage*>());

    // Each page takes its own tab's place, shown, the others left as they are.
    int changes = 0;
    QObject::connect(pages, &QTabWidget::currentChanged, [&changes] { ++changes; });
    showTab(2);
    PointingPage* pointing = form->findChild<PointingPage*>();
    ASSERT_TRUE(pointing);
    EXPECT_EQ(pages->indexOf(pointing), 2);
    EXPECT_EQ(pages->currentWidget(), pointing);
    EXPECT_TRUE(pointing->isVisible());
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Apontamento"));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(form->findChild<TapePage*>());
    EXPECT_FALSE(form->findChild<ServicesPage*>());

    // Asked for while another page is shown: built in its place, the page
    // shown stays.
    ServicesPage& services = form->servicesPage();
    EXPECT_EQ(pages->indexOf(&services), 3);
    EXPECT_EQ(pages->currentWidget(), pointing);
    EXPECT_EQ(changes, 1);
    showTab(1);
    EXPECT_EQ(pages->indexOf(form->findChild<TapePage*>()), 1);
    EXPECT_EQ(&form->pointingPage(), pointing);  // built once
    EXPECT_EQ(pages->count(), 4);
}

TEST_F(FirstSight, TheJobsDateIsTheSitesTodayBeforeApontamentoIsBuilt)
{
    // Tokyo's computer is on the 21st; typed, the site takes its zone.
    EXPECT_EQ(form->job().date(), QDate(2026, 3, 21));
    form->sheetsPage().chooseCity(1);  // Manaus: still the 20th there
    EXPECT_EQ(form->job().date(), QDate(2026, 3, 20));
    ASSERT_FALSE(form->findChild<PointingPage*>());
    showTab(2);
    auto* dateEdit = form->findChild<QDateEdit*>(QStringLiteral("DateEdit"));
    ASSERT_TRUE(dateEdit);
    EXPECT_EQ(dateEdit->date(), QDate(2026, 3, 20));
    EXPECT_EQ(form->job().date(), QDate(2026, 3, 20));
    EXPECT_FALSE(form->pointingPage().fields().shadowTime.isEmpty());

    // A date given on the page is kept as the site moves back to the
    // computer's zone.
    dateEdit->setDate(QDate(2026, 6, 1));
    form->sheetsPage().setCities(MainWindow::BuiltInCitySheet());
    form->job().typeSiteField(JobModel::SiteField::Latitude, -3.5L);
    EXPECT_EQ(form->job().date(), QDate(2026, 6, 1));
}

TEST_F(FirstSight, TheRecordsFileIsOpenedWhenServicosIsFirstShownAndAJobSavedBeforeIsListed)
{
    EXPECT_FALSE(QFile::exists(recordsFile()));
    form->sheetsPage().chooseCity(1);
    showTab(2);
    EXPECT_FALSE(QFile::exists(recordsFile()));  // the page shown opens no file

    JobRecordFormText typed;
    typed.customer = QStringLiteral("Maria das Dores");
    dialogs.jobRecordAnswers = {typed};
    auto* save = form->findChild<QPushButton*>(QStringLiteral("SaveJobButton"));
    ASSERT_TRUE(save);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(recordsFile()));
    ASSERT_FALSE(form->findChild<ServicesPage*>());

    showTab(3);
    auto* table = form->findChild<QTableWidget*>(QStringLiteral("ServicesTable"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Maria das Dores"));
}

TEST_F(FirstSight, AFirstLookAtServicosOpensTheFileAndARecordsFileThatCannotBeOpenedIsSaidThere)
{
    showTab(3);
    EXPECT_TRUE(QFile::exists(recordsFile()));
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // A folder that is a file: said when the page is first shown.
    form = std::make_unique<MainWindow>(folder.path());
    QFile blocker(data.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    form->records().useFile(data.filePath(QStringLiteral("ocupado/servicos.sqlite")), &settings);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    showTab(3);
    ASSERT_EQ(dialogs.errors.size(), 1);
}

} // namespace
