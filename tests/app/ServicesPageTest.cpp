// The job records in the real window: "Gravar serviço" on the page
// "Apontamento" keeps the job with the customer and the readings typed in
// its form (the installer's name remembered between runs); after the
// program is closed, the page "Serviços" finds it by the customer's name
// without accents, reopens it on its site, satellite and date, reprints its
// sheet with the readings and a signature line, edits it and deletes it
// after a confirmation. The window opens with "Planilhas" alone: the other
// pages are built when first shown, the records file opened when "Serviços"
// first needs it, and until then the job goes on as if every page were
// there.
#include "app/MainWindow.h"
#include "records/RecordStore.h"
#include "sheet/SheetColumns.h"
#include "tests/app/WindowControls.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/ProgramFolder.h"
#include "tests/tape/PdfMeasure.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class ServicesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(QStringLiteral("pt_BR"));
        m_savedTz = qgetenv("TZ");
        qputenv("TZ", "Asia/Tokyo");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PARVOLIN_SOURCE_DIR "/data/WMM2025.COF"),
                                folder.file(QStringLiteral("WMM2025.COF"))));
        open();
    }
    void TearDown() override
    {
        form.reset();
        qputenv("TZ", m_savedTz);
    }

    // The program started again on the same records and settings; with
    // allPages, every page built, as WindowControls finds their controls;
    // without, as the window opens (only "Planilhas" built).
    void open(bool allPages = true)
    {
        ui.reset();
        form.reset();
        form = std::make_unique<MainWindow>(folder.path());
        form->records().useFile(recordsFile(), &settings);
        form->setNowClock([this] { return now; });
        Sheet cities = MainWindow::BuiltInCitySheet();
        const char* rows[][5] = {{"Manaus", "AM", "-3,119", "-60,0217", "92"},
                                 {"São Paulo", "SP", "-23,5505", "-46,6333", "760"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c)
                cities.setCell(c, r + 1, QString::fromUtf8(rows[r][c]));
        form->sheetsPage().setCities(cities);
        if (allPages)
            ui.emplace(*form);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    QString recordsFile() const { return data.filePath(QStringLiteral("servicos.sqlite")); }
    QTabWidget* tabs() const { return control<QTabWidget>("PageControl1"); }
    // A tab clicked as the user clicks it.
    void showTab(int index)
    {
        tabs()->setCurrentIndex(index);
        QApplication::processEvents();
    }

    void chooseCity(int row)
    {
        showTab(0);
        auto* cities = control<TableView>("Grid2");
        const QModelIndex i = cities->model()->index(row - 1, 0);
        cities->scrollTo(i);
        QTest::mouseClick(cities->viewport(), Qt::LeftButton, Qt::NoModifier, cities->visualRect(i).center());
        control<TableView>("Grid1")->setCurrentRowSilently(1);
    }

    template <class W>
    W* control(const char* name) const
    {
        W* w = form->findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    void showServices()
    {
        ui->pages->setCurrentWidget(&form->servicesPage());
        QApplication::processEvents();
    }

    static JobRecordFormText Typed(const char* customer, const char* level, const char* installer = "Joaquim")
    {
        JobRecordFormText f;
        f.customer = QString::fromUtf8(customer);
        f.phone = QStringLiteral("(92) 99999-0000");
        f.address = QStringLiteral("Rua das Flores, 10\nCentro");
        f.installer = QString::fromUtf8(installer);
        f.level = QString::fromUtf8(level);
        f.quality = QStringLiteral("65");
        f.mer = QStringLiteral("11,2");
        f.notes = QStringLiteral("Antena no telhado.");
        return f;
    }

    QDateTime now{QDate(2026, 3, 20), QTime(15, 30), QTimeZone::utc()};
    FakeDialogs dialogs;
    ProgramFolder folder;
    QTemporaryDir data;
    QSettings settings{data.filePath(QStringLiteral("parvolin.ini")), QSettings::IniFormat};
    std::unique_ptr<MainWindow> form;
    std::optional<WindowControls> ui;

private:
    QByteArray m_savedTz;
};

TEST_F(ServicesWindow, ASavedJobIsFoundNextWeekReopenedOnItsSiteAndReprintedWithItsReadings)
{
    chooseCity(1);  // Manaus, Star One C2
    ui->pages->setCurrentWidget(ui->pointingPage);
    control<QLineEdit>("DishDiameterEdit")->setText(QStringLiteral("0,9"));
    control<QLineEdit>("OffsetEdit")->setText(QStringLiteral("22,6"));
    const QString tilt = ui->pointingPage->fieldAids().reflectorInclination;
    ASSERT_FALSE(tilt.isEmpty());
    const QString azimuth = ui->pointingPage->fields().trueAzimuth;
    ASSERT_FALSE(azimuth.isEmpty());
    // A reading that is no number is refused, the form offered again as typed.
    dialogs.jobRecordAnswers = {Typed("João da Conceição", "setenta"), Typed("João da Conceição", "78,5")};
    click("SaveJobButton");
    ASSERT_EQ(dialogs.jobRecordOffers.size(), 2u);
    EXPECT_EQ(dialogs.jobRecordOffers[0].caption, QStringLiteral("Gravar serviço"));
    EXPECT_TRUE(dialogs.jobRecordOffers[0].summary.contains(QStringLiteral("Manaus - AM")))
        << dialogs.jobRecordOffers[0].summary.toStdString();
    EXPECT_TRUE(dialogs.jobRecordOffers[0].installer.isEmpty());
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("O nível do sinal \u201csetenta\u201d não é um número.")});
    EXPECT_EQ(dialogs.jobRecordOffers[1].customer, QStringLiteral("João da Conceição"));
    EXPECT_EQ(dialogs.jobRecordOffers[1].level, QStringLiteral("setenta"));
    EXPECT_EQ(dialogs.informations, QStringList{QStringLiteral("Serviço gravado: João da Conceição.")});

    // The program closed and opened again next week, on another site and
    // another dish.
    now = QDateTime(QDate(2026, 3, 27), QTime(15, 30), QTimeZone::utc());
    open();
    chooseCity(2);
    ui->pages->setCurrentWidget(ui->pointingPage);
    click("SaveJobButton");  // cancelled: the installer's name is offered
    EXPECT_EQ(dialogs.jobRecordOffers.back().installer, QStringLiteral("Joaquim"));
    ASSERT_EQ(form->job().city()->name, QStringLiteral("São Paulo"));
    ASSERT_EQ(form->job().date(), QDate(2026, 3, 27));
    ASSERT_EQ(form->job().dish().diameterM.value, 0.6);

    showServices();
    auto* table = control<QTableWidget>("ServicesTable");
    EXPECT_EQ(table->rowCount(), 1);
    control<QLineEdit>("ServicesSearch")->setText(QStringLiteral("joao conceicao"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("João da Conceição"));
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("nível 78,5 %, qualidade 65 %, MER 11,2 dB"));
    control<QLineEdit>("ServicesSearch")->setText(QStringLiteral("maria"));
    EXPECT_EQ(table->rowCount(), 0);
    control<QLineEdit>("ServicesSearch")->setText(QStringLiteral("MANAUS"));
    ASSERT_EQ(table->rowCount(), 1);

    form->servicesPage().select(0);
    click("ServicesOpen");
    ASSERT_TRUE(form->job().city());
    EXPECT_EQ(form->job().city()->name, QStringLiteral("Manaus"));
    EXPECT_EQ(form->job().currentSatelliteRow(), 1);
    EXPECT_EQ(form->job().date(), QDate(2026, 3, 20));
    ui->pages->setCurrentWidget(ui->pointingPage);
    EXPECT_EQ(ui->pointingPage->fields().trueAzimuth, azimuth);
    EXPECT_EQ(ui->pointingPage->fieldAids().reflectorInclination, tilt);
    EXPECT_EQ(ui->dateEdit->date(), QDate(2026, 3, 20));
    // The page's edits show the dish reopened, and keep it when another
    // figure is typed.
    EXPECT_EQ(control<QLineEdit>("DishDiameterEdit")->text(), QStringLiteral("0,90"));
    EXPECT_EQ(control<QLineEdit>("OffsetEdit")->text(), QStringLiteral("22,60"));
    control<QLineEdit>("FocalEdit")->setText(QStringLiteral("450"));
    EXPECT_EQ(form->job().fieldAidsEntries().offsetDeg.value, 22.6);
    EXPECT_TRUE(control<QLabel>("ServicesOpened")->text().contains(QStringLiteral("João da Conceição")));
    chooseCity(2);
    EXPECT_TRUE(control<QLabel>("ServicesOpened")->text().isEmpty()) << "another site is no longer the job opened";

    showServices();
    form->servicesPage().select(0);
    const QString pdf = data.filePath(QStringLiteral("ficha.pdf"));
    dialogs.previewPdfFile = pdf;
    dialogs.previewAnswers = {true};
    click("ServicesPrint");
    EXPECT_EQ(form->job().city()->name, QStringLiteral("Manaus"));
    const QString text = PopplerOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString& s : {QStringLiteral("Ficha de instalação"), QStringLiteral("João da Conceição"),
                             QStringLiteral("Manaus - AM"), QStringLiteral("Nível 78,5 %, qualidade 65 %, MER 11,2 dB"),
                             QStringLiteral("Joaquim"), QStringLiteral("20/03/2026 11:30"), azimuth,
                             QStringLiteral("Assinatura do cliente")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(dialogs.errors.size() == 1) << dialogs.errors.join('\n').toStdString();
}

TEST_F(ServicesWindow, AJobIsEditedAndDeletedOnlyAfterTheConfirmation)
{
    chooseCity(1);
    ui->pages->setCurrentWidget(ui->pointingPage);
    dialogs.jobRecordAnswers = {Typed("Ana", "80")};
    click("SaveJobButton");
    showServices();
    auto* table = control<QTableWidget>("ServicesTable");
    ASSERT_EQ(table->rowCount(), 1);

    form->servicesPage().select(0);
    JobRecordFormText edited = Typed("Ana Lúcia", "91");
    edited.mer.clear();
    dialogs.jobRecordAnswers = {edited};
    click("ServicesEdit");
    EXPECT_EQ(dialogs.jobRecordOffers.back().customer, QStringLiteral("Ana"));
    EXPECT_EQ(dialogs.jobRecordOffers.back().mer, QStringLiteral("11,2"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Ana Lúcia"));
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("nível 91 %, qualidade 65 %"));

    // A range that leaves the job out, then one that holds it.
    control<QCheckBox>("ServicesRange")->setChecked(true);
    form->findChild<QDateEdit*>(QStringLiteral("ServicesFrom"))->setDate(QDate(2026, 3, 21));
    form->findChild<QDateEdit*>(QStringLiteral("ServicesUntil"))->setDate(QDate(2026, 4, 1));
    EXPECT_EQ(table->rowCount(), 0);
    form->findChild<QDateEdit*>(QStringLiteral("ServicesFrom"))->setDate(QDate(2026, 3, 20));
    ASSERT_EQ(table->rowCount(), 1);

    form->servicesPage().select(0);
    dialogs.confirmationAnswers = {false};
    click("ServicesDelete");
    ASSERT_EQ(dialogs.confirmations.size(), 1);
    EXPECT_TRUE(dialogs.confirmations.front().contains(QStringLiteral("Ana Lúcia")));
    EXPECT_EQ(table->rowCount(), 1);
    form->servicesPage().select(0);
    dialogs.confirmationAnswers = {true};
    click("ServicesDelete");
    EXPECT_EQ(table->rowCount(), 0);
    form.reset();
    EXPECT_TRUE(RecordStore(recordsFile()).list().empty());
}

TEST_F(ServicesWindow, ADamagedRecordsFileIsToldWithWhereTheOldOneWent)
{
    form.reset();
    QFile file(recordsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    open();
    showServices();
    ASSERT_EQ(dialogs.informations.size(), 1);
    EXPECT_TRUE(dialogs.informations.front().contains(QStringLiteral("danificado")));
    EXPECT_TRUE(dialogs.informations.front().contains(QDir::toNativeSeparators(recordsFile()) + QStringLiteral(".danificado-")))
        << dialogs.informations.front().toStdString();
    EXPECT_EQ(control<QTableWidget>("ServicesTable")->rowCount(), 0);
}

TEST_F(ServicesWindow, OnlyPlanilhasIsBuiltAndEachOtherPageWhenItsTabIsFirstShown)
{
    open(false);
    QTabWidget* pages = tabs();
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

TEST_F(ServicesWindow, TheJobsDateIsTheSitesTodayBeforeApontamentoIsBuilt)
{
    open(false);
    // Tokyo's computer is on the 21st (00:30); typed, the site takes its zone.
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

TEST_F(ServicesWindow, TheRecordsFileIsOpenedWhenServicosIsFirstShownAndAJobSavedBeforeIsListed)
{
    open(false);
    EXPECT_FALSE(QFile::exists(recordsFile()));
    chooseCity(1);
    showTab(2);
    EXPECT_FALSE(QFile::exists(recordsFile()));  // the page shown opens no file

    dialogs.jobRecordAnswers = {Typed("Maria das Dores", "70")};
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

TEST_F(ServicesWindow, AFirstLookAtServicosOpensTheFileAndARecordsFileThatCannotBeOpenedIsSaidThere)
{
    open(false);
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
    showTab(3);
    ASSERT_EQ(dialogs.errors.size(), 1);
}

} // namespace
