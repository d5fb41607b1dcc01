#include "app/PointingPage.h"

#include "app/DateEdit.h"
#include "app/JobSheets.h"
#include "app/Dialogs.h"
#include "app/PageControls.h"
#include "calc/calc.h"
#include "sheet/SiteTimeZone.h"
#include "sky/OutageShade.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The column of captions and fields left of the chart.
constexpr int kCaptionWidth = 128;
constexpr int kFieldWidth = 190;
constexpr int kShortFieldWidth = 70;
constexpr int kRowSpacing = 5;
// The column's own width; its scroll bar, when shown, lies beside it.
constexpr int kColumnWidth = 340;
constexpr int kSkyMargin = 4;
// The outage table: a header and as many rows as a season of both years.
constexpr int kOutageTableHeight = 270;
// The figure is written at twice the screen's pixels, to print well.
constexpr qreal kFigureScale = 2;

// The dish usually put up for a band's frequency.
double UsualDishDiameterM(double bandGHz)
{
    if (bandGHz == kCBandGHz)
        return kCBandDishM;
    if (bandGHz == kKaBandGHz)
        return kKaBandDishM;
    return kKuBandDishM;
}

int ScrollBarWidth(const QWidget* w)
{
    return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
}

} // namespace

SkyWidget::SkyWidget(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Céu"));
    setFocusPolicy(Qt::NoFocus);
}

void SkyWidget::setScene(SkyScene scene)
{
    m_scene = std::move(scene);
    update();
}

void SkyWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    DrawSky(p, QRectF(rect()), m_scene, SkyColours::fromPalette(palette()));
}

PointingPage::PointingPage(JobModel& job, JobDate& date, QWidget* parent)
    : QWidget(parent), m_job(job), m_date(date)
{
    setObjectName(QStringLiteral("TabSheet3"));
    m_column = new QScrollArea(this);
    m_column->setObjectName(QStringLiteral("PointingColumn"));
    m_column->setFrameShape(QFrame::NoFrame);
    m_column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_columnPage = new QWidget;
    m_columnPage->setObjectName(QStringLiteral("PointingColumnPage"));
    QWidget* const page = m_columnPage;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 12, 8, 8);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(kRowSpacing);
    grid->setColumnMinimumWidth(0, kCaptionWidth);
    grid->setColumnMinimumWidth(1, kFieldWidth);
    grid->setColumnStretch(1, 1);

    QLabel* dateCaption = MakeLabel(page, "DateCaption", QStringLiteral("Data"));
    m_dateEdit = NamedControl(new DateEdit(page), "DateEdit");
    const QChar sep = CurrentNumberLocale().dateSeparator;
    m_dateEdit->setDisplayFormat(QStringLiteral("dd%1MM%1yyyy").arg(sep));
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDate(m_job.date());
    m_dateEdit->setAccessibleName(dateCaption->text());
    dateCaption->setBuddy(m_dateEdit);
    grid->addWidget(dateCaption, 0, 0);
    grid->addWidget(m_dateEdit, 0, 1);

    m_satelliteField = addField("SatelliteCaption", QStringLiteral("Satélite"), "SatelliteField", 1);
    m_trueAzimuthField = addField("TrueAzimuthCaption", QStringLiteral("Azimute verdadeiro"), "TrueAzimuthField", 2);
    m_declinationField =
        addField("DeclinationCaption", QStringLiteral("Declinação magnética"), "DeclinationField", 3);
    m_magneticAzimuthField =
        addField("MagneticAzimuthCaption", QStringLiteral("Azimute magnético"), "MagneticAzimuthField", 4);
    m_elevationField = addField("ElevationCaption", QStringLiteral("Elevação"), "ElevationField", 5);
    m_skewField = addField("SkewCaption", QStringLiteral("Polarização"), "SkewField", 6);
    m_skewInstruction = NamedControl(new QLabel(page), "SkewInstruction");
    m_skewInstruction->setWordWrap(true);
    m_skewInstruction->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_skewInstruction, 7, 1);
    m_shadowTimeField = addField("ShadowTimeCaption", QStringLiteral("Hora da sombra"), "ShadowTimeField", 8);

    // Room for the longest sentences, so that the rows under them stay put
    // as the texts change.
    m_line = NamedControl(new QLabel(page), "PointingLine");
    m_line->setMinimumHeight(60);
    m_line->setWordWrap(true);
    m_line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = m_line->font();
    bold.setBold(true);
    m_line->setFont(bold);
    m_zoneLine = NamedControl(new QLabel(page), "ZoneLine");
    m_zoneLine->setMinimumHeight(32);
    m_zoneLine->setWordWrap(true);
    m_zoneLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_line, 9, 0, 1, 2);
    grid->addWidget(m_zoneLine, 10, 0, 1, 2);
    m_saveFigureButton = MakeButton(page, "SaveFigureButton", QStringLiteral("Gravar figura"), 121);
    m_jobSheetButton = MakeButton(page, "JobSheetButton", QStringLiteral("Ficha de instalação"), kFieldWidth);
    grid->addWidget(m_saveFigureButton, 11, 0, Qt::AlignLeft);
    grid->addWidget(m_jobSheetButton, 11, 1);
    auto* jobSheetMenu = new QMenu(m_jobSheetButton);
    jobSheetMenu->setObjectName(QStringLiteral("JobSheetMenu"));
    QAction* printAction = jobSheetMenu->addAction(QStringLiteral("Imprimir..."));
    printAction->setObjectName(QStringLiteral("JobSheetPrintAction"));
    QAction* pdfAction = jobSheetMenu->addAction(QStringLiteral("Gravar PDF..."));
    pdfAction->setObjectName(QStringLiteral("JobSheetPdfAction"));
    m_jobSheetButton->setMenu(jobSheetMenu);
    connect(printAction, &QAction::triggered, this, [this] { RunHandler(this, [this] { printJobSheet(); }); });
    connect(pdfAction, &QAction::triggered, this, [this] { RunHandler(this, [this] { saveJobSheetPdf(); }); });

    m_saveJobButton = MakeButton(page, "SaveJobButton", QStringLiteral("Gravar serviço"), kFieldWidth);
    grid->addWidget(m_saveJobButton, 12, 1);
    ConnectHandler(m_saveJobButton, this, [this] { saveJobRecord(); });
    grid->setRowMinimumHeight(13, 12 - kRowSpacing);
    buildOutageSection(grid, 14);
    buildFieldAidsSection(grid, grid->rowCount());
    grid->setRowStretch(grid->rowCount(), 1);
    m_column->setWidgetResizable(true);
    m_column->setWidget(m_columnPage);
    m_column->setFixedWidth(kColumnWidth + ScrollBarWidth(m_column));

    m_sky = new SkyWidget(this);
    m_sky->setObjectName(QStringLiteral("SkyView"));
    m_sky->setToolTip(QStringLiteral("Clique com o botão direito para gravar a figura"));
    m_sky->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_sky, &QWidget::customContextMenuRequested, this, [this] { RunHandler(this, [this] { saveFigure(); }); });
    ConnectHandler(m_saveFigureButton, this, [this] { saveFigure(); });

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, kSkyMargin, 0);
    columns->setSpacing(0);
    columns->addWidget(m_column);
    auto* sky = new QVBoxLayout;
    sky->setContentsMargins(0, kSkyMargin, 0, kSkyMargin);
    sky->addWidget(m_sky);
    columns->addLayout(sky, 1);

    connect(&m_job, &JobModel::changed, this, &PointingPage::jobChanged);
    connect(m_dateEdit, &QDateEdit::dateChanged, this, [this](const QDate& date) { m_date.choose(date); });
    m_outagePool.setMaxThreadCount(1);
    diameterTyped(m_diameterEdit->text());
    frequencyTyped(m_frequencyEdit->text());
    refresh();
}

PointingPage::~PointingPage()
{
    m_outagePool.clear();
    m_outagePool.waitForDone();
}

void PointingPage::buildOutageSection(QGridLayout* grid, int row)
{
    QWidget* const page = m_columnPage;
    QLabel* heading = MakeLabel(page, "OutageCaption", QStringLiteral("Interferência solar"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, row++, 0, 1, 2);

    QLabel* diameterCaption = MakeLabel(page, "DishDiameterCaption", QStringLiteral("Diâmetro da antena (m)"));
    m_diameterEdit = NamedControl(new QLineEdit(page), "DishDiameterEdit");
    m_diameterEdit->setFixedWidth(kShortFieldWidth);
    m_diameterEdit->setText(FormatFixed2(kDefaultDishDiameterM));
    m_diameterEdit->setAccessibleName(diameterCaption->text());
    diameterCaption->setBuddy(m_diameterEdit);
    grid->addWidget(diameterCaption, row, 0);
    grid->addWidget(m_diameterEdit, row++, 1, Qt::AlignLeft);

    QLabel* frequencyCaption = MakeLabel(page, "FrequencyCaption", QStringLiteral("Frequência (GHz)"));
    m_frequencyEdit = NamedControl(new QLineEdit(page), "FrequencyEdit");
    m_frequencyEdit->setFixedWidth(kShortFieldWidth);
    m_frequencyEdit->setText(FormatFixed2(kKuBandGHz));
    m_frequencyEdit->setAccessibleName(frequencyCaption->text());
    frequencyCaption->setBuddy(m_frequencyEdit);
    m_bandChoice = NamedControl(new QComboBox(page), "BandChoice");
    m_bandChoice->addItem(QStringLiteral("Banda Ku"), kKuBandGHz);
    m_bandChoice->addItem(QStringLiteral("Banda C"), kCBandGHz);
    m_bandChoice->addItem(QStringLiteral("Banda Ka"), kKaBandGHz);
    m_bandChoice->setAccessibleName(QStringLiteral("Banda"));
    auto* frequency = new QHBoxLayout;
    frequency->setSpacing(8);
    frequency->addWidget(m_frequencyEdit);
    frequency->addWidget(m_bandChoice, 1);
    grid->addWidget(frequencyCaption, row, 0);
    grid->addLayout(frequency, row++, 1);

    m_outageLine = NamedControl(new QLabel(page), "OutageLine");
    m_outageLine->setMinimumHeight(32);
    m_outageLine->setWordWrap(true);
    m_outageLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_outageLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_outageLine, row++, 0, 1, 2);

    m_outageTable = NamedControl(new QTableWidget(0, 4, page), "OutageTable");
    m_outageTable->setFixedHeight(kOutageTableHeight);
    m_outageTable->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Início"), QStringLiteral("Máximo"), QStringLiteral("Fim")});
    m_outageTable->setAccessibleName(heading->text());
    m_outageTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outageTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_outageTable->verticalHeader()->hide();
    m_outageTable->verticalHeader()->setDefaultSectionSize(20);
    m_outageTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_outageTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    heading->setBuddy(m_outageTable);
    grid->addWidget(m_outageTable, row++, 0, 1, 2);

    connect(m_diameterEdit, &QLineEdit::textChanged, this, &PointingPage::diameterTyped);
    connect(m_frequencyEdit, &QLineEdit::textChanged, this, &PointingPage::frequencyTyped);
    // A diameter the user typed stays; until then each band brings its
    // usual dish.
    connect(m_diameterEdit, &QLineEdit::textEdited, this, [this] { m_diameterTypedByUser = true; });
    connect(m_bandChoice, &QComboBox::activated, this, [this](int index) {
        const double band = m_bandChoice->itemData(index).toDouble();
        m_frequencyEdit->setText(FormatFixed2(band));
        if (!m_diameterTypedByUser)
            m_diameterEdit->setText(FormatFixed2(UsualDishDiameterM(band)));
    });
}

QLabel* PointingPage::addHeading(QGridLayout* grid, const char* name, const QString& text, int row)
{
    QLabel* heading = MakeLabel(m_columnPage, name, text);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->setRowMinimumHeight(row, 24);
    grid->addWidget(heading, row, 0, 1, 2, Qt::AlignBottom);
    return heading;
}

QLineEdit* PointingPage::addEdit(QGridLayout* grid, const char* captionName, const QString& caption,
                                 const char* editName, int row)
{
    QLabel* label = MakeLabel(m_columnPage, captionName, caption);
    auto* edit = NamedControl(new QLineEdit(m_columnPage), editName);
    edit->setFixedWidth(kShortFieldWidth);
    edit->setAccessibleName(caption);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    connect(edit, &QLineEdit::textChanged, this, &PointingPage::fieldAidsTyped);
    return edit;
}

namespace {

QLabel* SectionLine(QWidget* page, const char* name)
{
    auto* line = NamedControl(new QLabel(page), name);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return line;
}

} // namespace

void PointingPage::buildFieldAidsSection(QGridLayout* grid, int row)
{
    QWidget* const page = m_columnPage;
    addHeading(grid, "ReflectorCaption", QStringLiteral("Refletor offset"), row++);
    m_offsetEdit = addEdit(grid, "OffsetCaption", QStringLiteral("Ângulo de offset (°)"), "OffsetEdit", row++);
    m_offsetEdit->setPlaceholderText(QStringLiteral("0"));
    m_reflectorField = addField("ReflectorInclinationCaption", QStringLiteral("Inclinação do refletor"),
                                "ReflectorInclinationField", row++);
    m_reflectorLine = SectionLine(page, "ReflectorLine");
    grid->addWidget(m_reflectorLine, row++, 0, 1, 2);

    addHeading(grid, "ObstacleCaption", QStringLiteral("Obstáculo"), row++);
    m_obstacleDistanceEdit =
        addEdit(grid, "ObstacleDistanceCaption", QStringLiteral("Distância do obstáculo (m)"), "ObstacleDistanceEdit", row++);
    m_obstacleHeightEdit =
        addEdit(grid, "ObstacleHeightCaption", QStringLiteral("Altura acima da antena (m)"), "ObstacleHeightEdit", row++);
    m_obstacleField = addField("ObstacleVerdictCaption", QStringLiteral("Feixe"), "ObstacleVerdictField", row++);
    m_obstacleLine = SectionLine(page, "ObstacleLine");
    grid->addWidget(m_obstacleLine, row++, 0, 1, 2);

    addHeading(grid, "MotorCaption", QStringLiteral("Motor (USALS)"), row++);
    m_motorAngleField = addField("MotorAngleCaption", QStringLiteral("Ângulo do motor"), "MotorAngleField", row++);
    m_motorDeclinationField =
        addField("MotorDeclinationCaption", QStringLiteral("Declinação"), "MotorDeclinationField", row++);
    m_polarAxisField = addField("PolarAxisCaption", QStringLiteral("Eixo polar"), "PolarAxisField", row++);

    addHeading(grid, "SecondSatelliteHeading", QStringLiteral("Segundo LNB"), row++);
    QLabel* secondCaption = MakeLabel(page, "SecondSatelliteCaption", QStringLiteral("Segundo satélite"));
    m_secondChoice = NamedControl(new QComboBox(page), "SecondSatelliteChoice");
    m_secondChoice->setAccessibleName(secondCaption->text());
    secondCaption->setBuddy(m_secondChoice);
    grid->addWidget(secondCaption, row, 0);
    grid->addWidget(m_secondChoice, row++, 1);
    connect(m_secondChoice, &QComboBox::activated, this, &PointingPage::fieldAidsTyped);
    m_focalEdit = addEdit(grid, "FocalCaption", QStringLiteral("Distância focal (mm)"), "FocalEdit", row++);
    m_separationField = addField("SeparationCaption", QStringLiteral("Separação"), "SeparationField", row++);
    m_secondFeedField = addField("SecondFeedCaption", QStringLiteral("Segundo LNB"), "SecondFeedField", row++);
    m_secondLine = SectionLine(page, "SecondSatelliteLine");
    grid->addWidget(m_secondLine, row++, 0, 1, 2);

    QLabel* sunHeading = addHeading(grid, "SunAlignmentCaption", QStringLiteral("Alinhamento pelo Sol"), row++);
    m_sunLines = SectionLine(page, "SunAlignmentLines");
    m_sunLines->setAccessibleName(sunHeading->text());
    grid->addWidget(m_sunLines, row++, 0, 1, 2);
}

namespace {

// The dish's and the offset's figures as their edits give them.
Entry<double> DiameterEntry(const QString& text)
{
    return FigureEntry(text, QStringLiteral("O diâmetro da antena"), kDishDiameterRangeM);
}

Entry<double> FrequencyEntry(const QString& text)
{
    return FigureEntry(text, QStringLiteral("A frequência"), kFrequencyRangeGHz);
}

Entry<double> OffsetEntry(const QString& text)
{
    return OptionalFigureEntry(text, QStringLiteral("O ângulo de offset"), kOffsetRangeDeg);
}

// An edit shows the job's figure when the job took another from elsewhere
// (a job reopened from the records), so that the next edit typed does not
// write the old one back; a figure the edit gave stays as it was typed.
void FollowFigure(QLineEdit* edit, const Entry<double>& held, const Entry<double>& shown)
{
    if (held.value == shown.value || !held.problem.isEmpty())
        return;
    const QSignalBlocker quiet(edit);
    edit->setText(held.value ? FigureAsTyped(held) : QString());
}

} // namespace

void PointingPage::fieldAidsTyped()
{
    FieldAidsEntries e;
    e.offsetDeg = OffsetEntry(m_offsetEdit->text());
    e.obstacleDistanceM = OptionalFigureEntry(m_obstacleDistanceEdit->text(), QStringLiteral("A distância do obstáculo"),
                                              kObstacleDistanceRangeM);
    e.obstacleHeightM = OptionalFigureEntry(m_obstacleHeightEdit->text(), QStringLiteral("A altura do obstáculo"),
                                            kObstacleHeightRangeM);
    e.focalMm = OptionalFigureEntry(m_focalEdit->text(), QStringLiteral("A distância focal"), kFocalLengthRangeMm);
    e.secondRow = m_secondChoice->currentIndex() >= 0 ? m_secondChoice->currentData().toInt() : -1;
    m_job.setFieldAidsEntries(e);
}

void PointingPage::fillSecondSatellites()
{
    const int chosen = m_job.fieldAidsEntries().secondRow;
    const QSignalBlocker quiet(m_secondChoice);
    m_secondChoice->clear();
    m_secondChoice->addItem(QStringLiteral("(nenhum)"), -1);
    const std::optional<Site> site = m_fields.site;
    const Sheet& sheet = m_job.satellites();
    for (int row = 1; row < sheet.rowCount(); ++row) {
        const SatelliteChoice s = SatelliteChoiceOfRow(sheet, row);
        if (!s.lon || row == m_job.currentSatelliteRow())
            continue;
        bool above = false;
        if (site) {
            try {
                above = calc::SatelliteElevation(*s.lon, site->lat, site->lon,
                                                 calc::KilometresFromMetres(site->altMetres)) >= 0;
            } catch (const calc::ArithmeticError&) {
                above = false;
            }
        }
        // One chosen before the site moved stays listed, so that the page
        // can say it has set.
        if (above || row == chosen)
            m_secondChoice->addItem(s.name.trimmed(), row);
    }
    const int index = m_secondChoice->findData(chosen);
    m_secondChoice->setCurrentIndex(index >= 0 ? index : 0);
}

void PointingPage::showFieldAids()
{
    m_aids = m_job.fieldAids();
    const FieldAids& a = m_aids;
    m_skewInstruction->setText(a.skewInstruction);
    if (a.pointed)
        m_skewField->setText(a.skew);
    m_reflectorField->setText(a.reflectorInclination);
    m_reflectorLine->setText(a.reflectorLine);
    m_obstacleField->setText(a.obstacleVerdict);
    m_obstacleLine->setText(a.obstacleLine);
    m_motorAngleField->setText(a.motor ? a.motorAngle : QString());
    m_motorDeclinationField->setText(a.motor ? a.motorDeclination : QString());
    m_polarAxisField->setText(a.motor ? a.polarAxis : QString());
    m_separationField->setText(a.separationText);
    m_secondFeedField->setText(a.feedText);
    m_secondLine->setText(a.secondLine);
    m_sunLines->setText(a.sunLines.join(QLatin1Char('\n')));
    // As the sheet's "Hora Az.": which of the two moments the time is.
    const QTime shadow = QTime::fromString(m_fields.shadowTime, QStringLiteral("HH:mm:ss"));
    m_shadowTimeField->setToolTip(a.pointed && m_fields.site
                                      ? SunMomentTip(a.azimuthDeg, static_cast<double>(m_fields.site->lat),
                                                     static_cast<double>(m_fields.site->lon), m_job.date(), shadow,
                                                     m_job.zone())
                                      : QString());
    SkyScene scene = m_sky->scene();
    scene.obstacle = a.obstacleDirection;
    m_sky->setScene(std::move(scene));
}

void PointingPage::frequencyTyped(const QString& text)
{
    // The choice names the band of a frequency typed as one of its own.
    for (int i = 0; i < m_bandChoice->count(); ++i) {
        if (text == FormatFixed2(m_bandChoice->itemData(i).toDouble())) {
            const QSignalBlocker quiet(m_bandChoice);
            m_bandChoice->setCurrentIndex(i);
        }
    }
    m_job.setDishFrequency(FrequencyEntry(text));
}

void PointingPage::diameterTyped(const QString& text)
{
    m_job.setDishDiameter(DiameterEntry(text));
}

void PointingPage::jobChanged(JobModel::Aspects what)
{
    if (what.testFlag(JobModel::Aspect::Date) && m_job.date() != m_dateEdit->date()) {
        const QSignalBlocker quiet(m_dateEdit);
        m_dateEdit->setDate(m_job.date());
    }
    if (what.testFlag(JobModel::Aspect::Dish)) {
        FollowFigure(m_diameterEdit, m_job.dish().diameterM, DiameterEntry(m_diameterEdit->text()));
        FollowFigure(m_frequencyEdit, m_job.dish().frequencyGHz, FrequencyEntry(m_frequencyEdit->text()));
    }
    if (what.testFlag(JobModel::Aspect::FieldAids))
        FollowFigure(m_offsetEdit, m_job.fieldAidsEntries().offsetDeg, OffsetEntry(m_offsetEdit->text()));
    // The dish changes only the outages and the obstacle, the hand-set
    // inputs only their sections; everything else the whole page.
    if (what == JobModel::Aspects(JobModel::Aspect::FieldAids)) {
        showFieldAids();
    } else if (what == JobModel::Aspects(JobModel::Aspect::Dish)) {
        showFieldAids();
        requestOutages();
    } else {
        refresh();
    }
}

void PointingPage::requestOutages()
{
    const unsigned generation = ++m_outageGeneration;
    m_outagePool.clear();  // an input not yet started is already stale
    m_outagePool.start([this, generation, in = m_job.outageInput(), locale = CurrentNumberLocale()] {
        if (generation != m_outageGeneration.load())
            return;
        OutageTable table = ComputeOutageTable(in, locale);
        // The page waits for this task in its destructor, so it is alive here.
        QMetaObject::invokeMethod(
            this, [this, generation, table = std::move(table)] { showOutages(generation, table); },
            Qt::QueuedConnection);
    });
}

void PointingPage::showOutages(unsigned generation, const OutageTable& table)
{
    if (generation != m_outageGeneration.load())
        return;
    m_shownGeneration = generation;
    m_outages = table;
    m_outageLine->setText(table.message);
    m_outageTable->setRowCount(static_cast<int>(table.rows.size()));
    int r = 0;
    int firstInSeason = -1;
    for (const OutageRow& row : table.rows) {
        const QString cells[] = {row.date, row.start, row.peak, row.end};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (row.inSeason)
                item->setBackground(OutageSeasonShade(m_outageTable->palette()));
            m_outageTable->setItem(r, c, item);
        }
        if (row.inSeason && firstInSeason < 0)
            firstInSeason = r;
        ++r;
    }
    if (firstInSeason >= 0)
        m_outageTable->scrollToItem(m_outageTable->item(firstInSeason, 0), QAbstractItemView::PositionAtTop);
    emit outagesShown();
}

QLineEdit* PointingPage::addField(const char* captionName, const QString& caption, const char* fieldName, int row)
{
    QLabel* label = MakeLabel(m_columnPage, captionName, caption);
    auto* field = NamedControl(new QLineEdit(m_columnPage), fieldName);
    field->setReadOnly(true);
    field->setAccessibleName(caption);
    label->setBuddy(field);
    auto* grid = static_cast<QGridLayout*>(m_columnPage->layout());
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

void PointingPage::setClock(DateClock clock)
{
    // A changed date refreshes the page through the job's change.
    if (!m_date.setClock(std::move(clock)))
        refresh();
}

void PointingPage::setNowClock(std::function<QDateTime()> now)
{
    if (!m_date.setNowClock(std::move(now)))
        refresh();
}

void PointingPage::refresh()
{
    m_fields = m_job.pointing();

    m_satelliteField->setText(m_fields.satellite);
    m_trueAzimuthField->setText(m_fields.trueAzimuth);
    m_declinationField->setText(m_fields.declination);
    m_magneticAzimuthField->setText(m_fields.magneticAzimuth);
    m_elevationField->setText(m_fields.elevation);
    m_skewField->setText(m_fields.skew);
    m_shadowTimeField->setText(m_fields.shadowTime);
    m_line->setText(m_fields.line);
    QStringList zoneLines{m_fields.zoneLine};
    if (!m_fields.warning.isEmpty())
        zoneLines << m_fields.warning;
    m_zoneLine->setText(zoneLines.join(QLatin1Char('\n')));

    SkyScene scene = JobSkyScene(m_job, m_fields, m_aids);
    m_sky->setScene(std::move(scene));
    fillSecondSatellites();
    showFieldAids();
    requestOutages();
}

void PointingPage::saveFigure()
{
    SaveFileRequest request;
    request.caption = QStringLiteral("Gravar figura");
    request.filters = QStringList{QStringLiteral("Imagem PNG (*.png)")};
    request.defaultSuffix = QStringLiteral("png");
    request.fileName = QStringLiteral("ceu.png");
    StartAtLastFile(request, m_figureFile);
    const std::optional<SaveFileAnswer> answer = Dialogs().askSaveFile(window(), request);
    if (!answer)
        return;
    WritePng(SkyImage(m_sky->scene(), m_sky->size(), kFigureScale), answer->path);
    m_figureFile = answer->path;
}

JobSheetContent PointingPage::jobSheetContent() const
{
    return JobSheetOfJob(m_job);
}

void PointingPage::saveJobRecord()
{
    if (!m_records)
        return;
    JobRecord record = RecordOfJob(m_job, m_date.now());
    record.installer = m_records->installer();
    if (!AskRecord(window(), record, QStringLiteral("Gravar serviço"), RecordSummary(record)))
        return;
    m_records->store(window()).save(record);
    m_records->setInstaller(record.installer);
    Dialogs().showInformation(window(), QStringLiteral("Serviço gravado: %1.")
                                            .arg(record.customer.name.isEmpty() ? RecordSummary(record)
                                                                                : record.customer.name));
}

void PointingPage::printJobSheet()
{
    PreviewJobSheet(window(), m_printer, jobSheetContent());
}

void PointingPage::saveJobSheetPdf()
{
    const JobSheetContent content = jobSheetContent();
    const std::optional<SaveFileAnswer> answer = Dialogs().askSaveFile(
        window(), PdfSaveRequest(QStringLiteral("Gravar ficha de instalação"), QStringLiteral("ficha.pdf"),
                                 m_jobSheetFile));
    if (!answer)
        return;
    WriteJobSheetPdf(answer->path, content);
    m_jobSheetFile = answer->path;
}
