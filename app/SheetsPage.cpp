#include "app/SheetsPage.h"

#include "app/Dialogs.h"
#include "app/NumEdit.h"
#include "app/PageControls.h"
#include "app/SheetLook.h"
#include "app/SheetPrinting.h"
#include "app/TableView.h"
#include "formats/SheetHtml.h"
#include "sheet/CitySite.h"
#include "sheet/SheetAlignment.h"
#include "sheet/SheetColumns.h"
#include "sheet/SiteLimits.h"

#include <QDate>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

#include <stdexcept>

namespace {

// The view's own alignment query, the one the screen answers from.
std::function<bool(int, int)> rightAlignedIn(const TableView* grid)
{
    return [grid](int row, int col) { return grid->sheetModel()->alignment(row, col).testFlag(Qt::AlignRight); };
}

// A sheet's alignment rule as the view asks for it: the horizontal part
// only.
SheetModel::AlignmentHandler horizontalAlignmentBy(bool (*rightAligned)(int row, int col))
{
    return [rightAligned](int row, int col, Qt::Alignment& horizontal, Qt::Alignment& /*vertical*/) {
        horizontal = rightAligned(row, col) ? Qt::AlignRight : Qt::AlignLeft;
    };
}

SheetSorter::SortFunction sortRowsOf(TableView* grid)
{
    return [grid](const std::vector<SortKey>& keys) {
        grid->modifySheet([&](Sheet& sheet) { SortSheet(sheet, keys); });
    };
}

} // namespace

SheetsPage::SheetsPage(const Sheet& satellites, const Sheet& cities, QWidget* parent)
    : QWidget(parent), m_sunTime(TodaySunTime())
{
    setObjectName(QStringLiteral("TabSheet1"));
    m_citySheet = PlaceControl(new TableView(this), "Grid2", 0, 8, 545, 201);
    m_satelliteSheet = PlaceControl(new TableView(this), "Grid1", 0, 221, 545, 260);
    m_satelliteSheet->setSheet(satellites);
    m_citySheet->setSheet(cities);
    m_satelliteSheet->setColumnWidths({128, 64, 64, 64, 64, 64, 64});
    m_citySheet->setColumnWidths({192, 128, 64, 61, 67});

    auto* siteFrame = PlaceControl(new QFrame(this), "Bevel1", 552, 13, 201, 150);
    siteFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);

    MakeLabel(this, "Label3", QStringLiteral("Local : "), 560, 16, 35, 13);
    m_cityLabel = MakeLabel(this, "Label4", QString(), 608, 16);
    m_stateLabel = MakeLabel(this, "Label21", QString(), 608, 32);

    QLabel* latitudeCaption = MakeLabel(this, "Label1", QStringLiteral("Latitude"), 560, 51, 38, 13);
    m_latitudeEdit = PlaceControl(new NumEdit(this), "PBNumEdit1", 616, 48, 68, 21);
    QLabel* longitudeCaption = MakeLabel(this, "Label2", QStringLiteral("Longitude"), 560, 75, 47, 13);
    m_longitudeEdit = PlaceControl(new NumEdit(this), "PBNumEdit2", 616, 72, 68, 21);
    QLabel* altitudeCaption = MakeLabel(this, "Label7", QStringLiteral("Altitude"), 560, 99, 35, 13);
    m_altitudeEdit = PlaceControl(new NumEdit(this), "PBNumEdit3", 616, 96, 68, 21);
    m_latitudeEdit->setValue(-21);
    m_longitudeEdit->setValue(-45);
    m_altitudeEdit->setValue(0);
    latitudeCaption->setBuddy(m_latitudeEdit);
    longitudeCaption->setBuddy(m_longitudeEdit);
    altitudeCaption->setBuddy(m_altitudeEdit);
    // A pair pasted into "Latitude", as map apps copy it, fills both.
    m_latitudeEdit->setTakesCoordinatePairs(true);
    connect(m_latitudeEdit, &NumEdit::coordinatePairPasted, this, [this](long double lat, long double lon) {
        m_latitudeEdit->setValue(lat);
        m_longitudeEdit->setValue(lon);
    });

    m_calculateButton = MakeButton(this, "Button1", QStringLiteral("Calcular"), 592, 127, 121, 30);
    QFont bold = m_calculateButton->font();
    bold.setBold(true);
    m_calculateButton->setFont(bold);
    m_printButton = MakeButton(this, "Button2", QStringLiteral("Imprimir"), 552, 232, 75, 25);
    m_saveButton = MakeButton(this, "Button3", QStringLiteral("Gravar"), 552, 264, 75, 25);

    QWidget::setTabOrder(m_latitudeEdit, m_longitudeEdit);
    QWidget::setTabOrder(m_longitudeEdit, m_calculateButton);
    QWidget::setTabOrder(m_calculateButton, m_satelliteSheet);
    QWidget::setTabOrder(m_satelliteSheet, m_citySheet);
    QWidget::setTabOrder(m_citySheet, m_altitudeEdit);
    QWidget::setTabOrder(m_altitudeEdit, m_printButton);
    QWidget::setTabOrder(m_printButton, m_saveButton);
    buildBatchButtons();

    // Typing the first letters of a city's name finds it among thousands.
    m_citySheet->setTypeAheadColumn(CityColumn::City);
    m_citySheet->setSelectCellHandler([this](int /*col*/, int row, bool& /*canSelect*/) { chooseCity(row); });
    // The satellite sheet has no selection handler: choosing one of its rows
    // only moves the highlight.
    ConnectHandler(m_calculateButton, this, [this] { calculate(); });
    setUpSheets();

    for (NumEdit* edit : {m_latitudeEdit, m_longitudeEdit, m_altitudeEdit})
        connect(edit, &QLineEdit::textChanged, this, &SheetsPage::siteChanged);
    connect(m_satelliteSheet->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &SheetsPage::currentSatelliteChanged);
    QAbstractItemModel* satelliteModel = m_satelliteSheet->model();
    connect(satelliteModel, &QAbstractItemModel::dataChanged, this, &SheetsPage::currentSatelliteChanged);
    connect(satelliteModel, &QAbstractItemModel::modelReset, this, &SheetsPage::currentSatelliteChanged);
    connect(satelliteModel, &QAbstractItemModel::layoutChanged, this, &SheetsPage::currentSatelliteChanged);
    connect(satelliteModel, &QAbstractItemModel::rowsRemoved, this, &SheetsPage::currentSatelliteChanged);
}

void SheetsPage::setUpSheets()
{
    ApplySheetLook(m_satelliteSheet, SheetKind::Satellite, sortRowsOf(m_satelliteSheet));
    ApplySheetLook(m_citySheet, SheetKind::City, sortRowsOf(m_citySheet));
    m_satelliteSheet->setAlignmentHandler(horizontalAlignmentBy(SatelliteCellRightAligned));
    m_citySheet->setAlignmentHandler(horizontalAlignmentBy(CityCellRightAligned));
    ConnectHandler(m_printButton, this, [this] { print(); });
    ConnectHandler(m_saveButton, this, [this] { saveHtml(); });
}

const Sheet& SheetsPage::satellites() const
{
    return m_satelliteSheet->sheet();
}

const Sheet& SheetsPage::cities() const
{
    return m_citySheet->sheet();
}

void SheetsPage::setSatellites(const Sheet& sheet)
{
    m_satelliteSheet->setSheet(sheet);
}

void SheetsPage::setCities(const Sheet& sheet)
{
    m_citySheet->setSheet(sheet);
}

QString SheetsPage::placeText() const
{
    const QString coordinates = QStringLiteral("latitude %1, longitude %2")
                                    .arg(m_latitudeEdit->text(), m_longitudeEdit->text());
    const QString city = m_cityLabel->text();
    if (city.isEmpty())
        return coordinates;
    const QString state = m_stateLabel->text();
    return (state.isEmpty() ? city : city + QStringLiteral(" - ") + state) + QStringLiteral(" (") + coordinates
           + QLatin1Char(')');
}

Site SheetsPage::site() const
{
    Site s;
    s.lat = m_latitudeEdit->value();
    s.lon = m_longitudeEdit->value();
    s.altMetres = m_altitudeEdit->value();
    return s;
}

QString SheetsPage::latitudeText() const
{
    return m_latitudeEdit->text();
}

QString SheetsPage::longitudeText() const
{
    return m_longitudeEdit->text();
}

QString SheetsPage::altitudeText() const
{
    return m_altitudeEdit->text();
}

std::optional<CitySite> SheetsPage::chosenCity() const
{
    // The edits show a chosen city's numbers as NumEditText writes them.
    if (m_chosenCity && m_latitudeEdit->text() == NumEditText(m_chosenCity->lat)
        && m_longitudeEdit->text() == NumEditText(m_chosenCity->lon))
        return m_chosenCity;
    return std::nullopt;
}

int SheetsPage::currentSatelliteRow() const
{
    return m_satelliteSheet->currentRow();
}

void SheetsPage::chooseCity(int row)
{
    const CitySite city = CitySiteOfRow(m_citySheet->sheet(), row);
    // Before the edits change, so that their signals find the city.
    m_chosenCity = city;
    SetAutoSizedText(m_cityLabel, city.city);
    SetAutoSizedText(m_stateLabel, city.state);
    m_latitudeEdit->setValue(city.lat);
    m_longitudeEdit->setValue(city.lon);
    m_altitudeEdit->setValue(city.altMetres);
}

void SheetsPage::calculate()
{
    const Site s = site();
    // A point off the Earth still gives believable angles: refused before
    // any row is touched.
    const QString problem = SiteProblem(s);
    if (!problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
    m_satelliteSheet->modifySheet([&](Sheet& sheet) { CalculateSheet(sheet, s, m_sunTime); });
}

void SheetsPage::print()
{
    // The printer keeps what the dialog chose for the next print.
    if (!m_printer)
        m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    if (!Dialogs().askPrint(window(), *m_printer))
        return;
    PrintSheet(m_satelliteSheet->sheet(), *m_printer, rightAlignedIn(m_satelliteSheet), QDate::currentDate());
}

void SheetsPage::saveHtml()
{
    SaveFileRequest request;
    request.filters = QStringList{QStringLiteral("Arquivo htm (*.htm)")};
    request.defaultSuffix = QStringLiteral("htm");
    const auto answer = Dialogs().askSaveFile(window(), request);
    if (!answer)
        return;
    SaveSheetAsHtml(m_satelliteSheet->sheet(), answer->path, rightAlignedIn(m_satelliteSheet),
                    HtmlColours::fromPalette(m_satelliteSheet->palette()));
}
