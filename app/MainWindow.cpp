#include "app/MainWindow.h"

#include "app/Dialogs.h"
#include "formats/SansFont.h"
#include "formats/TableFile.h"

#include <QCoreApplication>
#include <QTabWidget>

namespace {

QString folderWithSeparator(QString folder)
{
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The sheet with a table file read over it; TableFileError, and the sheet
// not handed on, when the file cannot be read.
Sheet readOver(Sheet sheet, const QString& path)
{
    LoadTableFile(sheet, path);
    return sheet;
}

} // namespace

Sheet MainWindow::BuiltInSatelliteSheet()
{
    return Sheet::withTitles({QStringLiteral("Satelite"), QStringLiteral("Posição"), QStringLiteral("Azimute"),
                              QStringLiteral("Elevação"), QStringLiteral("Hora Az."),
                              QStringLiteral("Polarização"), QString()},
                             100);
}

Sheet MainWindow::BuiltInCitySheet()
{
    return Sheet::withTitles({QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Latitude"),
                              QStringLiteral("Longitude"), QStringLiteral("Altitude")},
                             10);
}

MainWindow::MainWindow(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), m_programFolder(folderWithSeparator(programFolder))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Parvolin v. 0.5 beta"));
    setFont(SansFont(QStringLiteral("MS Sans Serif"), 8));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(m_pages);
    // Each page is built inside the window, so that its captions are
    // measured in the window's font.
    m_sheetsPage = new SheetsPage(BuiltInSatelliteSheet(), BuiltInCitySheet(), m_pages);
    m_pages->addTab(m_sheetsPage, QStringLiteral("Planilhas"));
    m_tapePage = new TapePage([page = m_sheetsPage]() -> const Sheet& { return page->satellites(); }, m_pages);
    m_tapePage->setPlaceSource([page = m_sheetsPage] { return page->placeText(); });
    m_pages->addTab(m_tapePage, QStringLiteral("Fita"));
    m_pages->setCurrentIndex(0);

    resize(790, 504);
    move(190, 126);

    RunHandler(this, [this] { loadTables(); });
}

void MainWindow::loadTables()
{
    // The probe succeeds only where the decimal separator is the point; the
    // decimal-point pair is then tried, and anything going wrong there falls
    // back silently to the decimal-comma pair.
    SheetsPage& page = *m_sheetsPage;
    try {
        StrToFloat(QStringLiteral("1.99"));
        page.setSatellites(readOver(page.satellites(), m_programFolder + QStringLiteral("satelite.csv")));
        page.setCities(readOver(page.cities(), m_programFolder + QStringLiteral("municipios.csv")));
        return;
    } catch (...) {
    }
    // Start again from the built-in sheets, so that the comma pair is not laid
    // over cells left by the point pair.
    page.setSatellites(BuiltInSatelliteSheet());
    page.setCities(BuiltInCitySheet());
    page.setSatellites(readOver(page.satellites(), m_programFolder + QStringLiteral("satelite_vg.csv")));
    page.setCities(readOver(page.cities(), m_programFolder + QStringLiteral("municipios_vg.csv")));
}
