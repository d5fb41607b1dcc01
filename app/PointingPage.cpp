#include "app/PointingPage.h"

#include "app/Dialogs.h"
#include "app/PageControls.h"
#include "sheet/SiteTimeZone.h"
#include "sky/OutageShade.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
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

namespace {

// The page's columns: captions, fields, and the chart to the right of them.
constexpr int kCaptionX = 8;
constexpr int kCaptionWidth = 128;
constexpr int kFieldX = 140;
constexpr int kFieldWidth = 190;
constexpr int kRowHeight = 21;
constexpr int kRowStep = 26;
constexpr int kTop = 12;
// The column's own width; its scroll bar, when shown, lies beside it.
constexpr int kColumnWidth = 340;
constexpr int kSkyMargin = 4;
constexpr int kButtonHeight = 25;
// The outage table: a header and as many rows as a season of both years.
constexpr int kOutageTableHeight = 270;
// The figure is written at twice the screen's pixels, to print well.
constexpr qreal kFigureScale = 2;

int RowY(int row)
{
    return kTop + row * kRowStep;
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

PointingPage::PointingPage(JobModel& job, QWidget* parent)
    : QWidget(parent), m_job(job), m_clock([] { return QDate::currentDate(); })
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

    QLabel* dateCaption = MakeLabel(page, "DateCaption", QStringLiteral("Data"), kCaptionX, RowY(0) + 4,
                                    kCaptionWidth);
    m_dateEdit = PlaceControl(new QDateEdit(page), "DateEdit", kFieldX, RowY(0), kFieldWidth, kRowHeight);
    const QChar sep = CurrentNumberLocale().dateSeparator;
    m_dateEdit->setDisplayFormat(QStringLiteral("dd%1MM%1yyyy").arg(sep));
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setAccessibleName(dateCaption->text());
    dateCaption->setBuddy(m_dateEdit);

    m_satelliteField = addField("SatelliteCaption", QStringLiteral("Satélite"), "SatelliteField", 1);
    m_trueAzimuthField = addField("TrueAzimuthCaption", QStringLiteral("Azimute verdadeiro"), "TrueAzimuthField", 2);
    m_declinationField =
        addField("DeclinationCaption", QStringLiteral("Declinação magnética"), "DeclinationField", 3);
    m_magneticAzimuthField =
        addField("MagneticAzimuthCaption", QStringLiteral("Azimute magnético"), "MagneticAzimuthField", 4);
    m_elevationField = addField("ElevationCaption", QStringLiteral("Elevação"), "ElevationField", 5);
    m_skewField = addField("SkewCaption", QStringLiteral("Polarização"), "SkewField", 6);
    m_shadowTimeField = addField("ShadowTimeCaption", QStringLiteral("Hora da sombra"), "ShadowTimeField", 7);

    constexpr int lineWidth = kColumnWidth - kCaptionX - 8;
    m_line = PlaceControl(new QLabel(page), "PointingLine", kCaptionX, RowY(8), lineWidth, 60);
    m_line->setWordWrap(true);
    m_line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = m_line->font();
    bold.setBold(true);
    m_line->setFont(bold);
    m_zoneLine = PlaceControl(new QLabel(page), "ZoneLine", kCaptionX, RowY(8) + 64, lineWidth, 32);
    m_zoneLine->setWordWrap(true);
    const int buttonsY = RowY(8) + 100;
    m_saveFigureButton = MakeButton(page, "SaveFigureButton", QStringLiteral("Gravar figura"), kCaptionX, buttonsY,
                                    121, kButtonHeight);
    m_jobSheetButton = MakeButton(page, "JobSheetButton", QStringLiteral("Ficha de instalação"), kFieldX, buttonsY,
                                  kFieldWidth, kButtonHeight);
    auto* jobSheetMenu = new QMenu(m_jobSheetButton);
    jobSheetMenu->setObjectName(QStringLiteral("JobSheetMenu"));
    QAction* printAction = jobSheetMenu->addAction(QStringLiteral("Imprimir..."));
    printAction->setObjectName(QStringLiteral("JobSheetPrintAction"));
    QAction* pdfAction = jobSheetMenu->addAction(QStringLiteral("Gravar PDF..."));
    pdfAction->setObjectName(QStringLiteral("JobSheetPdfAction"));
    m_jobSheetButton->setMenu(jobSheetMenu);
    connect(printAction, &QAction::triggered, this, [this] { RunHandler(this, [this] { printJobSheet(); }); });
    connect(pdfAction, &QAction::triggered, this, [this] { RunHandler(this, [this] { saveJobSheetPdf(); }); });

    buildOutageSection(buttonsY + kButtonHeight + 12);
    m_column->setWidget(m_columnPage);

    m_sky = new SkyWidget(this);
    m_sky->setObjectName(QStringLiteral("SkyView"));
    m_sky->setToolTip(QStringLiteral("Clique com o botão direito para gravar a figura"));
    m_sky->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_sky, &QWidget::customContextMenuRequested, this, [this] { RunHandler(this, [this] { saveFigure(); }); });
    ConnectHandler(m_saveFigureButton, this, [this] { saveFigure(); });

    connect(&m_job, &JobModel::changed, this, &PointingPage::jobChanged);
    connect(m_dateEdit, &QDateEdit::dateChanged, this, [this](const QDate& date) { m_job.setDate(date); });
    m_outagePool.setMaxThreadCount(1);
    diameterTyped(m_diameterEdit->text());
    frequencyTyped(m_frequencyEdit->text());
    setClock(m_clock);
}

PointingPage::~PointingPage()
{
    m_outagePool.clear();
    m_outagePool.waitForDone();
}

void PointingPage::buildOutageSection(int top)
{
    QWidget* const page = m_columnPage;
    QLabel* heading = MakeLabel(page, "OutageCaption", QStringLiteral("Interferência solar"), kCaptionX, top);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    SetAutoSizedText(heading, heading->text());

    const int diameterY = top + 20;
    QLabel* diameterCaption = MakeLabel(page, "DishDiameterCaption", QStringLiteral("Diâmetro da antena (m)"),
                                        kCaptionX, diameterY + 4, kCaptionWidth);
    m_diameterEdit = PlaceControl(new QLineEdit(page), "DishDiameterEdit", kFieldX, diameterY, 70, kRowHeight);
    m_diameterEdit->setText(FormatFixed2(kDefaultDishDiameterM));
    m_diameterEdit->setAccessibleName(diameterCaption->text());
    diameterCaption->setBuddy(m_diameterEdit);

    const int frequencyY = diameterY + kRowStep;
    QLabel* frequencyCaption = MakeLabel(page, "FrequencyCaption", QStringLiteral("Frequência (GHz)"), kCaptionX,
                                         frequencyY + 4, kCaptionWidth);
    m_frequencyEdit = PlaceControl(new QLineEdit(page), "FrequencyEdit", kFieldX, frequencyY, 70, kRowHeight);
    m_frequencyEdit->setText(FormatFixed2(kKuBandGHz));
    m_frequencyEdit->setAccessibleName(frequencyCaption->text());
    frequencyCaption->setBuddy(m_frequencyEdit);
    m_bandChoice = PlaceControl(new QComboBox(page), "BandChoice", kFieldX + 78, frequencyY, kFieldWidth - 78,
                                kRowHeight);
    m_bandChoice->addItem(QStringLiteral("Banda Ku"), kKuBandGHz);
    m_bandChoice->addItem(QStringLiteral("Banda C"), kCBandGHz);
    m_bandChoice->setAccessibleName(QStringLiteral("Banda"));

    m_outageLine = PlaceControl(new QLabel(page), "OutageLine", kCaptionX, frequencyY + kRowStep,
                                kColumnWidth - kCaptionX - 8, 32);
    m_outageLine->setWordWrap(true);
    m_outageLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_outageLine->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_outageTable = PlaceControl(new QTableWidget(0, 4, page), "OutageTable", kCaptionX,
                                 frequencyY + kRowStep + 36, kColumnWidth - kCaptionX - 8, kOutageTableHeight);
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
    m_columnPage->resize(kColumnWidth, m_outageTable->geometry().bottom() + 8);

    connect(m_diameterEdit, &QLineEdit::textChanged, this, &PointingPage::diameterTyped);
    connect(m_frequencyEdit, &QLineEdit::textChanged, this, &PointingPage::frequencyTyped);
    connect(m_bandChoice, &QComboBox::activated, this, [this](int index) {
        m_frequencyEdit->setText(FormatFixed2(m_bandChoice->itemData(index).toDouble()));
    });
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
    m_job.setDishFrequency(PositiveEntry(text, QStringLiteral("A frequência")));
}

void PointingPage::diameterTyped(const QString& text)
{
    m_job.setDishDiameter(PositiveEntry(text, QStringLiteral("O diâmetro da antena")));
}

void PointingPage::jobChanged(JobModel::Aspects what)
{
    if (what.testFlag(JobModel::Aspect::Date) && m_job.date() != m_dateEdit->date()) {
        const QSignalBlocker quiet(m_dateEdit);
        m_dateEdit->setDate(m_job.date());
    }
    // The dish changes only the outages; everything else the whole page.
    if (what == JobModel::Aspects(JobModel::Aspect::Dish))
        requestOutages();
    else
        refresh();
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
    QLabel* label = MakeLabel(m_columnPage, captionName, caption, kCaptionX, RowY(row) + 4, kCaptionWidth);
    auto* field = PlaceControl(new QLineEdit(m_columnPage), fieldName, kFieldX, RowY(row), kFieldWidth, kRowHeight);
    field->setReadOnly(true);
    field->setAccessibleName(caption);
    label->setBuddy(field);
    return field;
}

void PointingPage::setClock(DateClock clock)
{
    m_clock = std::move(clock);
    const QDate today = m_clock();
    if (m_job.date() == today)
        refresh();
    else
        m_job.setDate(today);  // refreshes through the job's change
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
    m_zoneLine->setText(m_fields.zoneLine);

    SkyScene scene;
    if (m_fields.site) {
        const Site& site = *m_fields.site;
        const double lat = static_cast<double>(site.lat), lon = static_cast<double>(site.lon);
        scene.belt = GeostationaryArc(site);
        scene.satellites = VisibleSatellites(m_job.satellites(), site, m_job.currentSatelliteRow());
        scene.sunPath = SunPath(m_job.date(), m_job.zone(), lat, lon);
        scene.current = m_fields.satelliteDirection;
        scene.sunAtShadow = m_fields.sunAtShadow;
        scene.shadowTime = m_fields.sunAtShadow ? m_fields.shadowTime : QString();
        scene.declinationDeg = m_fields.declinationDeg;
    } else {
        scene.message = m_fields.line;
    }
    m_sky->setScene(std::move(scene));
    requestOutages();
}

void PointingPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columnWidth = kColumnWidth + ScrollBarWidth(m_column);
    m_column->setGeometry(0, 0, columnWidth, height());
    m_sky->setGeometry(columnWidth, kSkyMargin, std::max(1, width() - columnWidth - kSkyMargin),
                       std::max(1, height() - 2 * kSkyMargin));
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
    JobSheetContent c;
    c.satellite = m_fields.satellite;
    c.place = m_job.place();
    const QDate date = m_job.date();
    const OutageInput in = m_job.outageInput();
    c.date = date;
    c.zone = in.zone;
    c.trueAzimuth = m_fields.trueAzimuth;
    c.magneticAzimuth = m_fields.magneticAzimuth;
    c.declination = m_fields.declination;
    c.elevation = m_fields.elevation;
    c.skew = m_fields.skew;
    c.shadowTime = m_fields.shadowTime;
    c.line = m_fields.line;
    c.sky = m_sky->scene();
    // Calculated here rather than taken from the table: the worker's result
    // for the newest input may not have arrived yet.
    const OutageTable table = ComputeOutageTable(in);
    c.outages = NextOutages(table.rows, QDateTime(date, QTime(0, 0), in.zone).toSecsSinceEpoch(), kJobSheetOutageRows);
    c.outageNote = table.message;
    return c;
}

void PointingPage::printJobSheet()
{
    const JobSheetContent content = jobSheetContent();
    if (!m_printer) {
        m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageOrientation(QPageLayout::Portrait);
    }
    m_printer->setDocName(QStringLiteral("Ficha de instalação"));
    Dialogs().askPrintPreview(window(), *m_printer,
                              [content](QPrinter& printer) { PaintJobSheet(printer, content); });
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
