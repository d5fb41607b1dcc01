#include "app/MainWindow.h"

#include "app/Dialogs.h"
#include "app/WindowPlace.h"
#include "formats/SansFont.h"
#include "formats/TableFile.h"
#include "formats/TableFolder.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// An explicit folder is used as it is; the empty text means the search.
// When the search finds nothing, the folder of the program stands in and
// loadTables() says where it looked.
QString tableFolder(const QString& given, QStringList& triedInVain)
{
    if (!given.isEmpty())
        return given.endsWith(QLatin1Char('/')) ? given : given + QLatin1Char('/');
    const QStringList candidates = TableFolderCandidates();
    try {
        return FindTableFolder(candidates);
    } catch (const TableFolderError&) {
        triedInVain = candidates;
        return QCoreApplication::applicationDirPath() + QLatin1Char('/');
    }
}

const char* const kPageTitles[] = {"Planilhas", "Fita", "Apontamento", "Serviços"};

} // namespace

Sheet MainWindow::BuiltInSatelliteSheet()
{
    return ::BuiltInSatelliteSheet();
}

Sheet MainWindow::BuiltInCitySheet()
{
    return ::BuiltInCitySheet();
}

MainWindow::MainWindow(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), m_programFolder(tableFolder(programFolder, m_triedInVain))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Parvolin v. 0.5 beta"));
    setFont(SansFont(QStringLiteral("MS Sans Serif"), 8));

    // The pages scroll as a whole only when the window is smaller than
    // they can be laid out in (a small screen at a large scale).
    auto* room = new QScrollArea(this);
    room->setObjectName(QStringLiteral("PageRoom"));
    room->setFrameShape(QFrame::NoFrame);
    room->setWidgetResizable(true);
    m_pages = new QTabWidget(room);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    room->setWidget(m_pages);
    setCentralWidget(room);
    // Each page is built inside the window, so that its captions are
    // measured in the window's font.
    // The magnetic model (WMM*.COF): the tables' folder first, then the
    // tables' own search; read when first needed.
    m_job.setMagneticModelLoader([folder = m_programFolder] { return LoadMagneticModel(MagneticModelCandidates(folder)); });
    m_job.setSatellites(BuiltInSatelliteSheet());
    m_sheetsPage = new SheetsPage(m_job, BuiltInCitySheet(), m_pages);
    m_pages->addTab(m_sheetsPage, QString::fromUtf8(kPageTitles[SheetsTab]));
    m_jobDate = new JobDate(m_job, this);
    // The other pages are stand-ins until first shown.
    for (int i = TapeTab; i <= ServicesTab; ++i)
        m_pages->addTab(new QWidget(m_pages), QString::fromUtf8(kPageTitles[i]));
    m_pages->setCurrentIndex(SheetsTab);
    connect(m_pages, &QTabWidget::currentChanged, this, &MainWindow::buildPage);

    resize(790, 504);
    move(190, 126);
    FitWindowIntoScreen(*this);

    RunHandler(this, [this] { loadTables(); });
}

TapePage& MainWindow::tapePage() const
{
    const_cast<MainWindow*>(this)->buildPage(TapeTab);
    return *m_tapePage;
}

PointingPage& MainWindow::pointingPage() const
{
    const_cast<MainWindow*>(this)->buildPage(PointingTab);
    return *m_pointingPage;
}

ServicesPage& MainWindow::servicesPage() const
{
    const_cast<MainWindow*>(this)->buildPage(ServicesTab);
    return *m_servicesPage;
}

void MainWindow::buildPage(int index)
{
    QWidget* page = nullptr;
    if (index == TapeTab && !m_tapePage) {
        page = m_tapePage = new TapePage(m_job, m_pages);
    } else if (index == PointingTab && !m_pointingPage) {
        page = m_pointingPage = new PointingPage(m_job, *m_jobDate, m_pages);
        m_pointingPage->setRecords(&m_records);
    } else if (index == ServicesTab && !m_servicesPage) {
        page = m_servicesPage = new ServicesPage(m_job, m_records, m_pages);
    }
    if (!page)
        return;
    QWidget* standIn = m_pages->widget(index);
    const int current = m_pages->currentIndex();
    {
        // The swap is no change of page for those who follow the tabs.
        const QSignalBlocker quiet(m_pages);
        m_pages->removeTab(index);
        m_pages->insertTab(index, page, QString::fromUtf8(kPageTitles[index]));
        m_pages->setCurrentIndex(current);
    }
    // It may be the one being shown: gone once this event is over.
    standIn->deleteLater();
}

void MainWindow::loadTables()
{
    if (!m_triedInVain.isEmpty())
        throw TableFolderError(TableFolderNotFoundMessage(m_triedInVain).toStdString());
    SheetsPage& page = *m_sheetsPage;
    Sheet satellites = m_job.satellites();
    Sheet cities = page.cities();
    // The page takes whatever the reading left, an error's half included.
    QString refused;
    try {
        refused = ReadTablePair(m_programFolder, satellites, cities);
    } catch (...) {
        page.setSatellites(satellites);
        page.setCities(cities);
        throw;
    }
    page.setSatellites(satellites);
    page.setCities(cities);
    // Lines left out are told once, as an error would be.
    if (!refused.isEmpty())
        throw TableFileError(refused.toStdString());
}
