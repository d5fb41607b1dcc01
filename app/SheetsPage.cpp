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

SheetSorter::SortFunction sortRowsOf(JobModel& job)
{
    return [&job](const std::vector<SortKey>& keys) {
        job.modifySatellites([&](Sheet& sheet) { SortSheet(sheet, keys); });
    };
}

// Whether an edit's text already reads as the value.
bool ShowsValue(const QString& text, long double value)
{
    try {
        return NumEditValue(text) == value;
    } catch (const ConversionError&) {
        return false;
    }
}

} // namespace

SheetsPage::SheetsPage(JobModel& job, const Sheet& cities, QWidget* parent)
    : QWidget(parent), m_job(job), m_sunTime(TodaySunTime())
{
    setObjectName(QStringLiteral("TabSheet1"));
    m_citySheet = PlaceControl(new TableView(this), "Grid2", 0, 8, 545, 201);
    m_satelliteSheet = PlaceControl(new TableView(this), "Grid1", 0, 221, 545, 260);
    m_satelliteSheet->setSheet(job.satellites());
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
    showJob(JobModel::Aspect::Site);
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

    const std::pair<NumEdit*, JobModel::SiteField> fields[] = {
        {m_latitudeEdit, JobModel::SiteField::Latitude},
        {m_longitudeEdit, JobModel::SiteField::Longitude},
        {m_altitudeEdit, JobModel::SiteField::Altitude},
    };
    for (const auto& [edit, field] : fields)
        connect(edit, &QLineEdit::textChanged, this, [this, field = field](const QString& text) {
            siteEdited(field, text);
        });
    connect(m_satelliteSheet->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { m_job.setCurrentSatelliteRow(m_satelliteSheet->currentRow()); });
    connect(&m_job, &JobModel::changed, this, &SheetsPage::showJob);
    m_job.setCurrentSatelliteRow(m_satelliteSheet->currentRow());
}

void SheetsPage::siteEdited(JobModel::SiteField field, const QString& text)
{
    if (m_showingJob)
        return;
    long double value = 0;
    try {
        value = NumEditValue(text);
    } catch (const ConversionError&) {
        m_job.refuseSiteField(field, text);
        return;
    }
    m_job.typeSiteField(field, value);
}

void SheetsPage::showJob(JobModel::Aspects what)
{
    if (what.testFlag(JobModel::Aspect::Site)) {
        const std::pair<NumEdit*, JobModel::SiteField> fields[] = {
            {m_latitudeEdit, JobModel::SiteField::Latitude},
            {m_longitudeEdit, JobModel::SiteField::Longitude},
            {m_altitudeEdit, JobModel::SiteField::Altitude},
        };
        // An edit is set only where the job holds another value than its
        // text, so that what the user is typing is never rewritten.
        const bool wasShowing = m_showingJob;
        m_showingJob = true;
        for (const auto& [edit, field] : fields) {
            const std::optional<long double> value = m_job.siteField(field);
            if (!value || ShowsValue(edit->text(), *value))
                continue;
            edit->setValue(*value);
        }
        m_showingJob = wasShowing;
    }
    if (what.testFlag(JobModel::Aspect::Satellites) && !(m_satelliteSheet->sheet() == m_job.satellites()))
        m_satelliteSheet->setSheet(m_job.satellites());
}

void SheetsPage::setUpSheets()
{
    ApplySheetLook(m_satelliteSheet, SheetKind::Satellite, sortRowsOf(m_job));
    ApplySheetLook(m_citySheet, SheetKind::City, sortRowsOf(m_citySheet));
    m_satelliteSheet->setAlignmentHandler(horizontalAlignmentBy(SatelliteCellRightAligned));
    m_citySheet->setAlignmentHandler(horizontalAlignmentBy(CityCellRightAligned));
    ConnectHandler(m_printButton, this, [this] { print(); });
    ConnectHandler(m_saveButton, this, [this] { saveHtml(); });
}

const Sheet& SheetsPage::satellites() const
{
    return m_job.satellites();
}

const Sheet& SheetsPage::cities() const
{
    return m_citySheet->sheet();
}

void SheetsPage::setSatellites(const Sheet& sheet)
{
    m_job.setSatellites(sheet);
}

void SheetsPage::setCities(const Sheet& sheet)
{
    m_citySheet->setSheet(sheet);
}

int SheetsPage::currentSatelliteRow() const
{
    return m_satelliteSheet->currentRow();
}

void SheetsPage::chooseCity(int row)
{
    const CitySite city = CitySiteOfRow(m_citySheet->sheet(), row);
    SetAutoSizedText(m_cityLabel, city.city);
    SetAutoSizedText(m_stateLabel, city.state);
    m_job.chooseCity(city);
}

void SheetsPage::calculate()
{
    const std::optional<Site> typed = m_job.site();
    if (!typed)
        throw ConversionError(FloatConversionMessage(m_job.refusedSiteText()).toStdString());
    const Site s = *typed;
    // A point off the Earth still gives believable angles: refused before
    // any row is touched.
    const QString problem = SiteProblem(s);
    if (!problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
    m_job.modifySatellites([&](Sheet& sheet) { CalculateSheet(sheet, s, m_sunTime); });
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
                    SheetHtmlColours(m_satelliteSheet->palette()));
}
