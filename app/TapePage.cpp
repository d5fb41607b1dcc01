#include "app/TapePage.h"

#include "app/CheckList.h"
#include "app/Dialogs.h"
#include "app/ImageView.h"
#include "app/JpegSupport.h"
#include "app/PageControls.h"
#include "app/PrintSupport.h"
#include "app/UpDown.h"
#include "calc/calc.h"
#include "calc/units.h"
#include "sheet/NumberText.h"
#include "sheet/SatelliteRow.h"
#include "sheet/SheetColumns.h"
#include "sky/FieldAids.h"
#include "sky/Pointing.h"
#include "tape/ImageExport.h"
#include "tape/TapeDrawing.h"
#include "tape/TapeGeometry.h"

#include "tape/TapePrinting.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// "Só os visíveis acima de N°": N until the user types another.
constexpr int kDefaultVisibleAboveDeg = 5;

// The view leaves this many pixels around the tape, half on each side.
constexpr int kViewMargin = 10;
// The page's command buttons: one width.
constexpr int kButtonWidth = 113;

// Point sizes turn into pixels at the screen's resolution, not the tape's.
int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

double ParseDouble(const QString& text)
{
    return static_cast<double>(StrToFloat(text));
}

// A length as the perimeter edit shows it: 3 decimals, the locale's separator.
QString MillimetreText(long double mm)
{
    return QString::fromStdString(FixedPointC(mm, 3)).replace(QLatin1Char('.'), CurrentNumberLocale().decimal);
}

} // namespace

TapePage::TapePage(const JobModel& job, QWidget* parent) : QWidget(parent), m_job(job)
{
    setObjectName(QStringLiteral("TabSheet2"));
    m_tapeScrollArea = NamedControl(new QScrollArea(this), "ScrollBox1");
    m_tapeScrollArea->setFocusPolicy(Qt::NoFocus);
    m_tapeScrollArea->setWidgetResizable(false);
    m_tapeView = new ImageView;
    m_tapeView->setObjectName(QStringLiteral("Image1"));
    m_tapeScrollArea->setWidget(m_tapeView);

    const QString decimal = QString(CurrentNumberLocale().decimal);
    QLabel* perimeterCaption = MakeLabel(this, "Label5", QStringLiteral("Perimetro"));
    m_perimeterEdit =
        NamedControl(new QLineEdit(QStringLiteral("239") + decimal + QStringLiteral("389"), this), "Edit1");
    QLabel* perimeterUnit = MakeLabel(this, "Label10", QStringLiteral("Milimetros"));
    perimeterCaption->setBuddy(m_perimeterEdit);

    QLabel* fontSizeCaption = MakeLabel(this, "Label9", QStringLiteral("Tamanho Fonte"));
    m_fontSizeEdit = NamedControl(new QLineEdit(this), "Edit3");
    m_fontSizeSpinner = NamedControl(new UpDown(this), "UpDown1");
    m_fontSizeSpinner->setRange(2, 100);
    m_fontSizeSpinner->setPosition(25);
    m_fontSizeSpinner->setAssociate(m_fontSizeEdit);
    fontSizeCaption->setBuddy(m_fontSizeEdit);

    m_boldCheck = NamedControl(new QCheckBox(QStringLiteral("Negrito"), this), "CheckBox1");

    m_drawButton = MakeButton(this, "Button5", QStringLiteral("Executar"), kButtonWidth);
    m_saveImageButton = MakeButton(this, "Button6", QStringLiteral("Gravar Imagem"), kButtonWidth);

    // Every tape is drawn at 300 dpi: the resolution can be neither seen
    // nor changed.
    QLabel* resolutionCaption = MakeLabel(this, "Label6", QStringLiteral("Resolução :"));
    m_resolutionEdit = NamedControl(new QLineEdit(QStringLiteral("300"), this), "Edit2");
    QLabel* resolutionUnit = MakeLabel(this, "Label8", QStringLiteral("dpi"));
    resolutionCaption->setBuddy(m_resolutionEdit);
    for (QWidget* w : {static_cast<QWidget*>(resolutionCaption), static_cast<QWidget*>(m_resolutionEdit),
                       static_cast<QWidget*>(resolutionUnit)}) {
        w->setEnabled(false);
        w->hide();
    }

    QLabel* diameterCaption = MakeLabel(this, "Label11", QStringLiteral("Diâmetro do tubo (mm)"));
    m_diameterEdit = NamedControl(new QLineEdit(this), "Edit4");
    diameterCaption->setBuddy(m_diameterEdit);
    m_printButton = MakeButton(this, "Button11", QStringLiteral("Imprimir"), kButtonWidth);
    m_savePdfButton = MakeButton(this, "Button12", QStringLiteral("Gravar PDF"), kButtonWidth);
    QLabel* listCaption = MakeLabel(this, "Label12", QStringLiteral("Satélites na fita"));
    m_satelliteList = NamedControl(new CheckList(this), "ListBox1");
    listCaption->setBuddy(m_satelliteList);
    m_checkAllButton = MakeButton(this, "Button9", QStringLiteral("Marcar todos"), 92);
    m_uncheckAllButton = MakeButton(this, "Button10", QStringLiteral("Desmarcar todos"), 92);
    m_visibleButton = NamedControl(new QPushButton(QStringLiteral("Só os visíveis acima de"), this), "Button13");
    m_visibleEdit = NamedControl(new QLineEdit(QString::number(kDefaultVisibleAboveDeg), this), "Edit5");
    QLabel* visibleUnit = MakeLabel(this, "Label13", QStringLiteral("°"));

    // The tape takes the room; its controls lie in rows under it: the
    // measures, the commands, and the satellites the tape marks.
    m_perimeterEdit->setFixedWidth(73);
    m_diameterEdit->setFixedWidth(73);
    m_fontSizeEdit->setFixedWidth(41);
    m_fontSizeSpinner->setFixedWidth(16);
    auto* fontSize = new QHBoxLayout;
    fontSize->setSpacing(0);
    fontSize->addWidget(m_fontSizeEdit);
    fontSize->addWidget(m_fontSizeSpinner);
    fontSize->addStretch(1);
    auto* resolution = new QHBoxLayout;
    resolution->addWidget(resolutionCaption);
    resolution->addWidget(m_resolutionEdit);
    resolution->addWidget(resolutionUnit);
    m_resolutionEdit->setFixedWidth(41);

    m_visibleEdit->setFixedWidth(41);
    auto* visible = new QHBoxLayout;
    visible->setSpacing(4);
    visible->addWidget(m_visibleEdit);
    visible->addWidget(visibleUnit);
    visible->addStretch(1);
    auto* measures = new QGridLayout;
    measures->setHorizontalSpacing(8);
    measures->setVerticalSpacing(4);
    measures->addWidget(perimeterCaption, 0, 0);
    measures->addWidget(m_perimeterEdit, 0, 1);
    measures->addWidget(perimeterUnit, 0, 2);
    measures->addWidget(fontSizeCaption, 1, 0);
    measures->addLayout(fontSize, 1, 1);
    measures->addWidget(m_boldCheck, 1, 2);
    measures->addWidget(diameterCaption, 2, 0);
    measures->addWidget(m_diameterEdit, 2, 1);
    measures->setColumnMinimumWidth(2, 60);
    measures->addItem(new QSpacerItem(12, 0), 0, 3);
    measures->addWidget(m_drawButton, 0, 4);
    measures->addWidget(m_saveImageButton, 1, 4);
    measures->addWidget(m_printButton, 2, 4);
    measures->addLayout(resolution, 0, 5);
    measures->addWidget(m_savePdfButton, 2, 5);

    // The list takes the width a wider window gives, and the height of the
    // buttons beside it; what a taller window adds goes to the tape.
    m_satelliteList->setMinimumSize(64, 70);
    m_satelliteList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto* listButtons = new QVBoxLayout;
    listButtons->setSpacing(2);
    listButtons->addWidget(m_checkAllButton);
    listButtons->addWidget(m_uncheckAllButton);
    listButtons->addWidget(m_visibleButton);
    listButtons->addLayout(visible);
    listButtons->addStretch(1);
    // The buttons stand beside the caption and the list both.
    auto* satellitesOnTape = new QGridLayout;
    satellitesOnTape->setVerticalSpacing(2);
    satellitesOnTape->addWidget(listCaption, 0, 0);
    satellitesOnTape->addWidget(m_satelliteList, 1, 0);
    satellitesOnTape->addLayout(listButtons, 0, 1, 2, 1);
    satellitesOnTape->setColumnStretch(0, 1);
    satellitesOnTape->setRowStretch(1, 1);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(8, 4, 8, 4);
    controls->setSpacing(24);
    controls->addLayout(measures);
    controls->setAlignment(measures, Qt::AlignTop);  // only the list grows taller
    controls->addLayout(satellitesOnTape, 1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_tapeScrollArea, 1);
    page->addLayout(controls);
    fitTapeRoom();

    QWidget::setTabOrder(m_perimeterEdit, m_diameterEdit);
    QWidget::setTabOrder(m_diameterEdit, m_fontSizeEdit);
    QWidget::setTabOrder(m_fontSizeEdit, m_boldCheck);
    QWidget::setTabOrder(m_boldCheck, m_drawButton);
    QWidget::setTabOrder(m_drawButton, m_saveImageButton);
    QWidget::setTabOrder(m_saveImageButton, m_printButton);
    QWidget::setTabOrder(m_printButton, m_savePdfButton);
    QWidget::setTabOrder(m_savePdfButton, m_satelliteList);
    QWidget::setTabOrder(m_satelliteList, m_checkAllButton);
    QWidget::setTabOrder(m_checkAllButton, m_uncheckAllButton);
    QWidget::setTabOrder(m_uncheckAllButton, m_visibleButton);
    QWidget::setTabOrder(m_visibleButton, m_visibleEdit);

    ConnectHandler(m_drawButton, this, [this] { drawTape(); });
    ConnectHandler(m_saveImageButton, this, [this] { saveImage(); });
    ConnectHandler(m_printButton, this, [this] { print(); });
    ConnectHandler(m_savePdfButton, this, [this] { savePdf(); });
    ConnectHandler(m_checkAllButton, this, [this] { setAllSatellitesChecked(true); });
    ConnectHandler(m_uncheckAllButton, this, [this] { setAllSatellitesChecked(false); });
    ConnectHandler(m_visibleButton, this, [this] { checkVisibleAbove(); });
    connect(m_satelliteList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (item->checkState() == Qt::Checked)
            m_uncheckedNames.remove(item->text());
        else
            m_uncheckedNames.insert(item->text());
    });
    connect(m_diameterEdit, &QLineEdit::textEdited, this, [this](const QString& text) { diameterTyped(text); });
    connect(m_diameterEdit, &QLineEdit::editingFinished, this,
            [this] { RunHandler(window(), [this] { checkDiameter(); }); });
    // A perimeter typed by hand is no longer the diameter's.
    connect(m_perimeterEdit, &QLineEdit::textEdited, m_diameterEdit, &QLineEdit::clear);
}

void TapePage::showEvent(QShowEvent* event)
{
    refreshSatelliteList();
    QWidget::showEvent(event);
}

void TapePage::refreshSatelliteList()
{
    const Sheet& sheet = m_job.satellites();
    QStringList names;
    for (int row = 1; row < sheet.rowCount(); ++row)
        if (!tape::IsUnplacedAzimuth(sheet.cell(SatelliteColumn::Azimuth, row)))
            names << sheet.cell(SatelliteColumn::Name, row);
    // An uncheck lasts while its name stays on the sheet.
    for (auto it = m_uncheckedNames.begin(); it != m_uncheckedNames.end();)
        it = names.contains(*it) ? std::next(it) : m_uncheckedNames.erase(it);

    const QSignalBlocker block(m_satelliteList);
    m_satelliteList->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, m_satelliteList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_uncheckedNames.contains(name) ? Qt::Unchecked : Qt::Checked);
    }
}

void TapePage::setAllSatellitesChecked(bool checked)
{
    refreshSatelliteList();
    for (int i = 0; i < m_satelliteList->count(); ++i)
        m_satelliteList->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::optional<double> TapePage::rowElevation(int row) const
{
    const Sheet& sheet = m_job.satellites();
    long double elevation = 0;
    if (TryStrToFloat(sheet.cell(SatelliteColumn::Elevation, row), elevation) && std::isfinite(elevation))
        return static_cast<double>(elevation);
    const SatelliteChoice satellite = SatelliteChoiceOfRow(sheet, row);
    const std::optional<Site> site = m_job.site();
    if (!satellite.lon || !site)
        return std::nullopt;
    try {
        return static_cast<double>(calc::SatelliteElevation(*satellite.lon, site->lat, site->lon,
                                                            calc::KilometresFromMetres(site->altMetres)));
    } catch (const calc::ArithmeticError&) {
        return std::nullopt;
    }
}

void TapePage::checkVisibleAbove()
{
    long double above = 0;
    if (!TryStrToFloat(m_visibleEdit->text(), above) || !(above >= -90 && above <= 90))
        throw std::runtime_error("A elevação de \"Só os visíveis acima de\" deve ser um número de -90 a 90 graus.");
    refreshSatelliteList();
    const Sheet& sheet = m_job.satellites();
    for (int row = 1; row < sheet.rowCount(); ++row) {
        if (tape::IsUnplacedAzimuth(sheet.cell(SatelliteColumn::Azimuth, row)))
            continue;
        const std::optional<double> elevation = rowElevation(row);
        const bool visible = elevation && *elevation > static_cast<double>(above);
        for (QListWidgetItem* item : m_satelliteList->findItems(sheet.cell(SatelliteColumn::Name, row), Qt::MatchExactly))
            item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    }
}

tape::CellText TapePage::checkedCells() const
{
    const Sheet& sheet = m_job.satellites();
    return [&sheet, unchecked = m_uncheckedNames](int col, int row) {
        if (col == SatelliteColumn::Azimuth && unchecked.contains(sheet.cell(SatelliteColumn::Name, row)))
            return QString();
        return sheet.cell(col, row);
    };
}

void TapePage::diameterTyped(const QString& text)
{
    m_refusedDiameter.clear();
    long double diameter = 0;
    if (TryStrToFloat(text, diameter) && diameter > 0 && std::isfinite(diameter))
        m_perimeterEdit->setText(MillimetreText(calc::kPiExtended * diameter));
}

void TapePage::checkDiameter()
{
    const QString text = m_diameterEdit->text();
    if (text.isEmpty() || text == m_refusedDiameter)
        return;
    m_refusedDiameter = text;
    const long double diameter = StrToFloat(text);
    if (!(diameter > 0) || !std::isfinite(diameter))
        throw std::runtime_error("O diâmetro do tubo deve ser um número maior que zero.");
    m_refusedDiameter.clear();
}

void TapePage::fitTapeRoom()
{
    // A 50 mm tape at the default 300 dpi, with the view's margin.
    static const int defaultTapeHeight = tape::ComputeTapeGeometry(1, 300).H + kViewMargin;
    const int tape = std::max(m_tapeView->height(), defaultTapeHeight);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tapeScrollArea);
    m_tapeScrollArea->setMaximumHeight(tape + 2 * m_tapeScrollArea->frameWidth() + scrollBar);
}

void TapePage::drawTape()
{
    checkDiameter();
    // Nothing changes until both edits are numbers and give a tape that can
    // be made.
    const double perimeter = ParseDouble(m_perimeterEdit->text());
    const double resolution = ParseDouble(m_resolutionEdit->text());
    const tape::TapeGeometry g = tape::ComputeTapeGeometry(perimeter, resolution);

    // What was drawn shows also when a text further on stops the drawing.
    struct RefreshAtEnd {
        ImageView* view;
        ~RefreshAtEnd() { view->refresh(); }
    } refreshAtEnd{m_tapeView};

    QImage& bitmap = m_tapeView->bitmap();
    tape::BeginTape(bitmap, g);
    m_tapeView->setResolution(g.dpi, g.dpi);
    // A resolution that rounds to 0 keeps the view's; the image carries the
    // same one, which is what an export writes.
    tape::SetImageResolutionDpi(bitmap, m_tapeView->resolutionX());
    m_tapeView->resize(g.W + kViewMargin, g.H + kViewMargin);
    m_tapeView->setBackgroundColor(Qt::white);
    fitTapeRoom();

    const int screenDpi = ScreenDpi();
    const int fontPoints = StrToInt(m_fontSizeEdit->text());
    tape::DrawScale(bitmap, g, fontPoints, m_boldCheck->isChecked(), screenDpi);
    refreshSatelliteList();
    tape::DrawMarkers(bitmap, g, m_job.satellites().rowCount(), checkedCells(), ParseDouble, screenDpi);
}

void TapePage::saveImage()
{
    // Before any tape there is nothing to save: say so before asking for a name.
    tape::RequireTape(m_tapeView->bitmap());
    const QList<tape::ImageFileType>& types = tape::SaveImageFileTypes();
    SaveFileRequest request;
    request.caption = QStringLiteral("Gravar Imagem");
    for (const tape::ImageFileType& type : types)
        request.filters << type.nameFilter();
    request.selectedFilter = m_imageFileType;
    // No suffix from the dialog: the extension follows the type selected when
    // the user confirms, not the one selected when the dialog opened.
    request.defaultSuffix = QString();
    StartAtLastFile(request, m_imageFileName);

    const std::optional<SaveFileAnswer> answer = Dialogs().askSaveFile(window(), request);
    if (!answer)
        return;
    const bool known = answer->selectedFilter >= 0 && answer->selectedFilter < types.size();
    m_imageFileType = known ? answer->selectedFilter : tape::kDefaultImageFileType;
    const tape::ImageFileType& type = types[m_imageFileType];
    m_imageFileName = tape::WithDefaultExtension(answer->path, type);

    tape::WriteTapeImage(m_tapeView->bitmap(), m_imageFileName, tape::FormatForFileName(m_imageFileName, type.format),
                         EncodeJpegInModule);
}

tape::TapePrintContent TapePage::printContent()
{
    checkDiameter();
    tape::TapePrintContent c;
    c.perimeterMm = ParseDouble(m_perimeterEdit->text());
    c.resolutionDpi = ParseDouble(m_resolutionEdit->text());
    tape::ComputeTapeGeometry(c.perimeterMm, c.resolutionDpi);
    c.fontPoints = StrToInt(m_fontSizeEdit->text());
    c.bold = m_boldCheck->isChecked();
    c.screenDpi = ScreenDpi();
    refreshSatelliteList();
    c.markers = tape::CollectMarkers(m_job.satellites().rowCount(), checkedCells(), ParseDouble);
    c.place = m_job.place();
    c.date = m_job.date().isValid() ? m_job.date() : QDate::currentDate();

    // The marks to set the tape by, for the job's site on the date.
    const std::optional<Site> site = m_job.site();
    if (!site || c.markers.empty())
        return c;
    PointingInput pointing = m_job.pointingInput();
    pointing.date = c.date;
    // Any satellite above the horizon gives the site's declination.
    pointing.satellite = SatelliteChoiceOfRow(m_job.satellites(), c.markers.front().row);
    c.declinationDeg = ComputePointing(pointing).declinationDeg;
    const double lat = static_cast<double>(site->lat), lon = static_cast<double>(site->lon);
    for (tape::TapeMarkerSpec& m : c.markers) {
        if (const std::optional<SunMoment> moment = TapeShadowMoment(c.date, m_job.zone(), m.azimuthDegrees, lat, lon)) {
            m.shadowTime = moment->time;
            m.bySun = moment->kind == calc::SunAlignmentKind::Sun;
        }
    }
    return c;
}

void TapePage::print()
{
    const tape::TapePrintContent content = printContent();
    if (!m_printer)
        m_printer = Printing().newPrinter(PrinterUse::Tape);
    Printing().prepare(*m_printer, PrinterUse::Tape);
    Dialogs().askPrintPreview(window(), *m_printer,
                              [content](QPrinter& printer) { tape::PaintTapePages(printer, content); });
}

void TapePage::savePdf()
{
    const tape::TapePrintContent content = printContent();
    const std::optional<SaveFileAnswer> answer = Dialogs().askSaveFile(
        window(), PdfSaveRequest(QStringLiteral("Gravar PDF"), QStringLiteral("fita.pdf"), m_pdfFileName));
    if (!answer)
        return;
    m_pdfFileName = answer->path;
    tape::WriteTapePdf(m_pdfFileName, content);
}
