#include "app/SheetsPage.h"

#include "app/Dialogs.h"
#include "app/NumEdit.h"
#include "app/PageControls.h"
#include "app/SheetLook.h"
#include "app/PrintSupport.h"
#include "app/TableView.h"
#include "formats/SheetHtml.h"
#include "sheet/CitySite.h"
#include "sheet/SheetAlignment.h"
#include "sheet/SheetColumns.h"
#include "sheet/SiteLimits.h"
#include "sheet/SiteTimeZone.h"
#include "sky/FieldAids.h"

#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include <stdexcept>

namespace {

// "Imprimir", "Gravar" and the batch buttons: one width.
constexpr int kCommandWidth = 75;

// Columns that fill their sheet's width, each in proportion to the width it
// was given and never narrower. A column the user drags keeps the width
// dragged to until the sheet is resized.
class ColumnsFillWidth : public QObject {
public:
    explicit ColumnsFillWidth(TableView* sheet) : QObject(sheet), m_sheet(sheet)
    {
        for (int c = 0; c < sheet->horizontalHeader()->count(); ++c)
            m_widths << sheet->columnWidth(c);
        sheet->viewport()->installEventFilter(this);
        connect(sheet->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int width) {
            if (!m_fitting && c < m_widths.size())
                m_widths[c] = std::max(1, int(width / m_factor));
        });
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        int total = 0;
        for (int w : m_widths)
            total += w;
        m_factor = std::max(1.0, double(m_sheet->viewport()->width()) / std::max(total, 1));
        m_fitting = true;
        // Rounded down: a pixel too many would bring a scroll bar.
        for (int c = 0; c < m_widths.size(); ++c)
            m_sheet->setColumnWidth(c, int(m_widths[c] * m_factor));
        m_fitting = false;
    }

    TableView* m_sheet;
    QList<int> m_widths;  // at a factor of 1
    double m_factor = 1;
    bool m_fitting = false;
};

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
    : QWidget(parent), m_job(job), m_now([] { return QDateTime::currentDateTimeUtc(); })
{
    setObjectName(QStringLiteral("TabSheet1"));
    // The city sheet keeps its height; a taller window goes to the
    // satellites, and the handle between them gives the cities more.
    auto* sheets = NamedControl(new QSplitter(Qt::Vertical, this), "SheetSplitter");
    sheets->setChildrenCollapsible(false);
    sheets->setHandleWidth(12);
    m_citySheet = NamedControl(new TableView(sheets), "Grid2");
    m_satelliteSheet = NamedControl(new TableView(sheets), "Grid1");
    m_citySheet->setAccessibleName(QStringLiteral("Cidades"));
    m_satelliteSheet->setAccessibleName(QStringLiteral("Satélites"));
    sheets->setStretchFactor(0, 0);
    sheets->setStretchFactor(1, 1);
    sheets->setSizes({201, 260});
    // The look first: the views get their own font, style and header
    // while they are empty, so that nothing is measured and laid out in
    // the window's look and then again in the sheets'.
    setUpSheets();
    m_satelliteSheet->setSheet(job.satellites());
    m_citySheet->setSheet(cities);
    m_satelliteSheet->setColumnWidths({128, 64, 64, 64, 64, 64, 64});
    m_citySheet->setColumnWidths({192, 128, 64, 61, 67});

    auto* siteFrame = NamedControl(new QFrame(this), "Bevel1");
    siteFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    siteFrame->setMinimumWidth(201);

    QLabel* placeCaption = MakeLabel(siteFrame, "Label3", QStringLiteral("Local : "));
    m_cityLabel = MakeElidedLabel(siteFrame, "Label4", QString());
    // The state, or for a typed site the city nearest to it, wrapped.
    m_stateLabel = MakeLabel(siteFrame, "Label21", QString());
    m_stateLabel->setWordWrap(true);
    m_siteWarning = MakeLabel(siteFrame, "SiteWarning", QString());
    m_siteWarning->setWordWrap(true);
    m_clockCaption = MakeLabel(this, "SheetClockCaption", QString());

    QLabel* latitudeCaption = MakeLabel(siteFrame, "Label1", QStringLiteral("Latitude"));
    m_latitudeEdit = NamedControl(new NumEdit(siteFrame), "PBNumEdit1");
    QLabel* longitudeCaption = MakeLabel(siteFrame, "Label2", QStringLiteral("Longitude"));
    m_longitudeEdit = NamedControl(new NumEdit(siteFrame), "PBNumEdit2");
    QLabel* altitudeCaption = MakeLabel(siteFrame, "Label7", QStringLiteral("Altitude"));
    m_altitudeEdit = NamedControl(new NumEdit(siteFrame), "PBNumEdit3");
    showJob(JobModel::Aspect::Site);
    latitudeCaption->setBuddy(m_latitudeEdit);
    longitudeCaption->setBuddy(m_longitudeEdit);
    altitudeCaption->setBuddy(m_altitudeEdit);
    // Coordinates pasted as phones and map sites copy them: a pair fills
    // both edits, whichever it was pasted into.
    m_latitudeEdit->setCoordinateAxis(CoordinateAxis::Latitude);
    m_longitudeEdit->setCoordinateAxis(CoordinateAxis::Longitude);
    for (NumEdit* edit : {m_latitudeEdit, m_longitudeEdit}) {
        connect(edit, &NumEdit::coordinatePairPasted, this, [this](long double lat, long double lon) {
            m_latitudeEdit->setValue(lat);
            m_longitudeEdit->setValue(lon);
        });
    }

    m_calculateButton = MakeButton(siteFrame, "Button1", QStringLiteral("Calcular"), 121);
    m_calculateButton->setMinimumHeight(30);
    QFont bold = m_calculateButton->font();
    bold.setBold(true);
    m_calculateButton->setFont(bold);
    m_printButton = MakeButton(this, "Button2", QStringLiteral("Imprimir"), kCommandWidth);
    m_saveButton = MakeButton(this, "Button3", QStringLiteral("Gravar"), kCommandWidth);
    ConnectHandler(m_printButton, this, [this] { print(); });
    ConnectHandler(m_saveButton, this, [this] { saveHtml(); });

    auto* site = new QGridLayout(siteFrame);
    site->setContentsMargins(8, 3, 8, 6);
    site->setHorizontalSpacing(8);
    site->setVerticalSpacing(3);
    site->setColumnStretch(1, 1);
    site->addWidget(placeCaption, 0, 0);
    site->addWidget(m_cityLabel, 0, 1);
    site->addWidget(m_stateLabel, 1, 1);
    site->addWidget(m_siteWarning, 2, 0, 1, 2);
    const std::pair<QLabel*, NumEdit*> rows[] = {
        {latitudeCaption, m_latitudeEdit}, {longitudeCaption, m_longitudeEdit}, {altitudeCaption, m_altitudeEdit}};
    int row = 3;
    for (const auto& [caption, edit] : rows) {
        edit->setFixedWidth(68);
        site->addWidget(caption, row, 0);
        site->addWidget(edit, row++, 1, Qt::AlignLeft);
    }
    site->setRowMinimumHeight(row++, 4);
    site->addWidget(m_calculateButton, row, 0, 1, 2, Qt::AlignHCenter);

    QWidget::setTabOrder(m_latitudeEdit, m_longitudeEdit);
    QWidget::setTabOrder(m_longitudeEdit, m_calculateButton);
    QWidget::setTabOrder(m_calculateButton, m_satelliteSheet);
    QWidget::setTabOrder(m_satelliteSheet, m_citySheet);
    QWidget::setTabOrder(m_citySheet, m_altitudeEdit);
    QWidget::setTabOrder(m_altitudeEdit, m_printButton);
    QWidget::setTabOrder(m_printButton, m_saveButton);
    buildBatchButtons();

    // The site box, and under it the commands on the satellite sheet.
    auto* commands = new QVBoxLayout;
    commands->setContentsMargins(0, 5, 0, 0);
    commands->setSpacing(7);
    commands->addWidget(siteFrame);
    commands->addSpacing(62);
    // One column of buttons as wide as the widest text needs.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(7);
    for (QPushButton* b : {m_printButton, m_saveButton, m_perCityButton, m_perSatelliteButton, m_gridButton})
        buttons->addWidget(b);
    auto* buttonColumn = new QHBoxLayout;
    buttonColumn->addLayout(buttons);
    buttonColumn->addStretch(1);
    commands->addLayout(buttonColumn);
    commands->addStretch(1);
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(0, 8, 8, 4);
    page->setSpacing(7);
    auto* sheetColumn = new QVBoxLayout;
    sheetColumn->setSpacing(0);
    sheetColumn->addWidget(sheets, 1);
    sheetColumn->addWidget(m_clockCaption);
    page->addLayout(sheetColumn, 1);
    page->addLayout(commands);

    // Typing the first letters of a city's name finds it among thousands.
    m_citySheet->setTypeAheadColumn(CityColumn::City);
    m_citySheet->setSelectCellHandler([this](int /*col*/, int row, bool& /*canSelect*/) { chooseCity(row); });
    // The satellite sheet has no selection handler: choosing one of its rows
    // only moves the highlight.
    ConnectHandler(m_calculateButton, this, [this] { calculate(); });
    // The columns widen with the sheets (after their widths are given), so
    // that a larger window shows the coordinates whole.
    new ColumnsFillWidth(m_citySheet);
    new ColumnsFillWidth(m_satelliteSheet);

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
    m_job.setCities(cities);
    m_job.setCurrentSatelliteRow(m_satelliteSheet->currentRow());
    showJob(JobModel::Aspects(JobModel::Aspect::Site) | JobModel::Aspect::Satellites);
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

        // "Local": the city and its state, or the typed site and the city
        // nearest to it.
        const std::optional<Place> place = m_job.place();
        const bool chosen = place && place->city;
        m_cityLabel->setText(chosen ? place->city->name : TypedPlaceName());
        m_stateLabel->setText(chosen ? place->city->state
                                     : place && place->nearby ? NearbyText(*place->nearby) : QString());
        m_siteWarning->setText(m_job.siteWarning());
    }
    if (what.testFlag(JobModel::Aspect::Satellites)) {
        if (!(m_satelliteSheet->sheet() == m_job.satellites()))
            m_satelliteSheet->setSheet(m_job.satellites());
        const std::optional<SiteClock>& clock = m_job.satellitesClock();
        m_clockCaption->setText(clock ? SunTimeCaption(*clock)
                                      : QStringLiteral("Clique em \"Calcular\" para calcular a planilha para este local."));
    }
}

bool SheetsPage::calculatedFor(const QString& action)
{
    if (m_job.satellitesClock())
        return true;
    Dialogs().showInformation(window(), QStringLiteral("A planilha de satélites ainda não foi calculada para este "
                                                       "local: clique em \"Calcular\" antes de %1.")
                                            .arg(action));
    return false;
}

QStringList SheetsPage::aboutLines() const
{
    const std::optional<Place> place = m_job.place();
    QStringList lines{QStringLiteral("Local: ") + (place ? PlaceText(*place) : QString())};
    if (const std::optional<SiteClock>& clock = m_job.satellitesClock())
        lines << SunTimeCaption(*clock);
    return lines;
}

void SheetsPage::setUpSheets()
{
    ApplySheetLook(m_satelliteSheet, SheetKind::Satellite, sortRowsOf(m_job));
    ApplySheetLook(m_citySheet, SheetKind::City, sortRowsOf(m_citySheet));
    m_satelliteSheet->setAlignmentHandler(horizontalAlignmentBy(SatelliteCellRightAligned));
    m_satelliteSheet->sheetModel()->setToolTipHandler([this](int row, int col) { return sunTimeTip(row, col); });
    m_citySheet->setAlignmentHandler(horizontalAlignmentBy(CityCellRightAligned));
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
    m_job.setCities(sheet);
}

int SheetsPage::currentSatelliteRow() const
{
    return m_satelliteSheet->currentRow();
}

void SheetsPage::chooseCity(int row)
{
    const CitySite city = CitySiteOfRow(m_citySheet->sheet(), row);
    m_job.chooseCity(city);
    // The sheet never shows another site's numbers. A sheet that cannot be
    // calculated says why, and the city stays chosen.
    RunHandler(window(), [this] { calculate(); });
}

void SheetsPage::calculate()
{
    const std::optional<Site> typed = m_job.site();
    if (!typed && m_job.refusedSiteFieldEmpty())
        throw std::runtime_error(m_job.siteProblem().toStdString());
    if (!typed)
        throw ConversionError(FloatConversionMessage(m_job.refusedSiteText()).toStdString());
    const Site s = *typed;
    // A point off the Earth still gives believable angles: refused before
    // any row is touched.
    const QString problem = SiteProblem(s);
    if (!problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
    const SiteClock clock = m_job.siteClock(m_now());
    const SunTimeFunction sunTime = m_sunTime ? m_sunTime : SiteSunTime(clock);
    m_job.calculateSatellites(clock, [&](Sheet& sheet) { CalculateSheet(sheet, s, sunTime); });
}

void SheetsPage::print()
{
    // The printer keeps what the dialog chose for the next print.
    if (!m_printer)
        m_printer = Printing().newPrinter(PrinterUse::Sheet);
    if (!calculatedFor(QStringLiteral("imprimir")) || !Dialogs().askPrint(window(), *m_printer))
        return;
    Printing().printSheet(m_satelliteSheet->sheet(), *m_printer, rightAlignedIn(m_satelliteSheet),
                          m_job.satellitesClock()->date, aboutLines());
}

void SheetsPage::saveHtml()
{
    if (!calculatedFor(QStringLiteral("gravar")))
        return;
    SaveFileRequest request;
    request.filters = QStringList{QStringLiteral("Arquivo htm (*.htm)")};
    request.defaultSuffix = QStringLiteral("htm");
    const auto answer = Dialogs().askSaveFile(window(), request);
    if (!answer)
        return;
    SaveSheetAsHtml(m_satelliteSheet->sheet(), answer->path, rightAlignedIn(m_satelliteSheet),
                    SheetHtmlColours(m_satelliteSheet->palette()), aboutLines().join(QLatin1Char('\n')));
}

QString SheetsPage::sunTimeTip(int row, int col) const
{
    // "Hora Az." keeps its text; the tip says which of the two moments it
    // is, on the job's date (today unless the page "Apontamento" moved it).
    if (col != SatelliteColumn::SunTime)
        return QString();
    const Sheet& sheet = m_satelliteSheet->sheet();
    const QTime time = QTime::fromString(sheet.cell(SatelliteColumn::SunTime, row), QStringLiteral("HH:mm:ss"));
    long double azimuth = 0;
    const std::optional<Site> site = m_job.site();
    if (!time.isValid() || !site || !TryStrToFloat(sheet.cell(SatelliteColumn::Azimuth, row), azimuth))
        return QString();
    const QDate date = m_job.date().isValid() ? m_job.date() : QDate::currentDate();
    return SunMomentTip(static_cast<double>(azimuth), static_cast<double>(site->lat), static_cast<double>(site->lon),
                        date, time, m_job.zone());
}
