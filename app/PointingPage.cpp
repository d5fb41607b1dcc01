#include "app/PointingPage.h"

#include "app/Dialogs.h"
#include "app/PageControls.h"
#include "app/SheetsPage.h"
#include "sheet/SheetColumns.h"
#include "sheet/SiteTimeZone.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// The page's columns: captions, fields, and the chart to the right of them.
constexpr int kCaptionX = 8;
constexpr int kCaptionWidth = 128;
constexpr int kFieldX = 140;
constexpr int kFieldWidth = 190;
constexpr int kRowHeight = 21;
constexpr int kRowStep = 28;
constexpr int kTop = 12;
constexpr int kSkyX = 340;
constexpr int kSkyMargin = 4;
// The figure is written at twice the screen's pixels, to print well.
constexpr qreal kFigureScale = 2;

int RowY(int row)
{
    return kTop + row * kRowStep;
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
    DrawSky(p, QRectF(rect()), m_scene);
}

PointingPage::PointingPage(const SheetsPage& sheets, const QString& programFolder, QWidget* parent)
    : QWidget(parent), m_sheets(sheets), m_magnetic(LoadMagneticModel(programFolder)),
      m_clock([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("TabSheet3"));

    QLabel* dateCaption = MakeLabel(this, "DateCaption", QStringLiteral("Data"), kCaptionX, RowY(0) + 4,
                                    kCaptionWidth);
    m_dateEdit = PlaceControl(new QDateEdit(this), "DateEdit", kFieldX, RowY(0), kFieldWidth, kRowHeight);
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

    m_line = PlaceControl(new QLabel(this), "PointingLine", kCaptionX, RowY(8), kSkyX - kCaptionX - 8, 60);
    m_line->setWordWrap(true);
    m_line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = m_line->font();
    bold.setBold(true);
    m_line->setFont(bold);
    m_zoneLine = PlaceControl(new QLabel(this), "ZoneLine", kCaptionX, RowY(8) + 64, kSkyX - kCaptionX - 8, 32);
    m_zoneLine->setWordWrap(true);
    m_saveFigureButton = MakeButton(this, "SaveFigureButton", QStringLiteral("Gravar figura"), kCaptionX,
                                    RowY(8) + 104, 121, 25);

    m_sky = new SkyWidget(this);
    m_sky->setObjectName(QStringLiteral("SkyView"));
    m_sky->setToolTip(QStringLiteral("Clique com o botão direito para gravar a figura"));
    m_sky->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_sky, &QWidget::customContextMenuRequested, this, [this] { RunHandler(this, [this] { saveFigure(); }); });
    ConnectHandler(m_saveFigureButton, this, [this] { saveFigure(); });

    connect(&sheets, &SheetsPage::siteChanged, this, &PointingPage::refresh);
    connect(&sheets, &SheetsPage::currentSatelliteChanged, this, &PointingPage::refresh);
    connect(m_dateEdit, &QDateEdit::dateChanged, this, &PointingPage::refresh);
    setClock(m_clock);
}

QLineEdit* PointingPage::addField(const char* captionName, const QString& caption, const char* fieldName, int row)
{
    QLabel* label = MakeLabel(this, captionName, caption, kCaptionX, RowY(row) + 4, kCaptionWidth);
    auto* field = PlaceControl(new QLineEdit(this), fieldName, kFieldX, RowY(row), kFieldWidth, kRowHeight);
    field->setReadOnly(true);
    field->setAccessibleName(caption);
    label->setBuddy(field);
    return field;
}

void PointingPage::setClock(DateClock clock)
{
    m_clock = std::move(clock);
    const QDate today = m_clock();
    if (m_dateEdit->date() == today)
        refresh();
    else
        m_dateEdit->setDate(today);  // refreshes through dateChanged
}

void PointingPage::refresh()
{
    const Sheet& satellites = m_sheets.satellites();
    const int row = m_sheets.currentSatelliteRow();
    PointingInput in;
    in.latitudeText = m_sheets.latitudeText();
    in.longitudeText = m_sheets.longitudeText();
    in.altitudeText = m_sheets.altitudeText();
    if (row > 0 && row < satellites.rowCount()) {
        in.satelliteName = satellites.cell(SatelliteColumn::Name, row);
        in.satellitePosition = satellites.cell(SatelliteColumn::Position, row);
    }
    in.date = m_dateEdit->date();
    in.zone = SiteTimeZone(m_sheets.chosenCity());
    in.magnetic = &m_magnetic;
    m_fields = ComputePointing(in);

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
        scene.satellites = VisibleSatellites(satellites, site, row);
        scene.sunPath = SunPath(in.date, in.zone, lat, lon);
        scene.current = m_fields.satelliteDirection;
        scene.sunAtShadow = m_fields.sunAtShadow;
        scene.shadowTime = m_fields.sunAtShadow ? m_fields.shadowTime : QString();
        scene.declinationDeg = m_fields.declinationDeg;
    } else {
        scene.message = m_fields.line;
    }
    m_sky->setScene(std::move(scene));
}

void PointingPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sky->setGeometry(kSkyX, kSkyMargin, std::max(1, width() - kSkyX - kSkyMargin),
                       std::max(1, height() - 2 * kSkyMargin));
}

void PointingPage::saveFigure()
{
    SaveFileRequest request;
    request.caption = QStringLiteral("Gravar figura");
    request.filters = QStringList{QStringLiteral("Imagem PNG (*.png)")};
    request.defaultSuffix = QStringLiteral("png");
    if (m_figureFile.isEmpty()) {
        request.fileName = QStringLiteral("ceu.png");
    } else {
        request.directory = QFileInfo(m_figureFile).absolutePath();
        request.fileName = QFileInfo(m_figureFile).fileName();
    }
    const std::optional<SaveFileAnswer> answer = Dialogs().askSaveFile(window(), request);
    if (!answer)
        return;
    WritePng(SkyImage(m_sky->scene(), m_sky->size(), kFigureScale), answer->path);
    m_figureFile = answer->path;
}
