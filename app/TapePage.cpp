#include "app/TapePage.h"

#include "app/Dialogs.h"
#include "app/ImageView.h"
#include "app/PageControls.h"
#include "app/UpDown.h"
#include "sheet/NumberText.h"
#include "tape/ImageExport.h"
#include "tape/TapeDrawing.h"
#include "tape/TapeGeometry.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>

#include <optional>

namespace {

// The view leaves this many pixels around the tape, half on each side.
constexpr int kViewMargin = 10;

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

} // namespace

TapePage::TapePage(SheetSource satellites, QWidget* parent) : QWidget(parent), m_satellites(std::move(satellites))
{
    setObjectName(QStringLiteral("TabSheet2"));
    m_tapeScrollArea = PlaceControl(new QScrollArea(this), "ScrollBox1", 0, 0, 782, 385);
    m_tapeScrollArea->setFocusPolicy(Qt::NoFocus);
    m_tapeScrollArea->setWidgetResizable(false);
    m_tapeView = new ImageView;
    m_tapeView->setObjectName(QStringLiteral("Image1"));
    m_tapeView->resize(m_tapeScrollArea->viewport()->size());
    m_tapeScrollArea->setWidget(m_tapeView);

    const QString decimal = QString(CurrentNumberLocale().decimal);
    QLabel* perimeterCaption = MakeLabel(this, "Label5", QStringLiteral("Perimetro"), 8, 400);
    m_perimeterEdit = PlaceControl(new QLineEdit(QStringLiteral("239") + decimal + QStringLiteral("389"), this),
                                   "Edit1", 96, 396, 73, 21);
    MakeLabel(this, "Label10", QStringLiteral("Milimetros"), 176, 400);
    perimeterCaption->setBuddy(m_perimeterEdit);

    QLabel* fontSizeCaption = MakeLabel(this, "Label9", QStringLiteral("Tamanho Fonte"), 8, 428);
    m_fontSizeEdit = PlaceControl(new QLineEdit(this), "Edit3", 96, 424, 41, 21);
    m_fontSizeSpinner = PlaceControl(new UpDown(this), "UpDown1", 137, 424, 16, 21);
    m_fontSizeSpinner->setRange(2, 100);
    m_fontSizeSpinner->setPosition(25);
    m_fontSizeSpinner->setAssociate(m_fontSizeEdit);
    fontSizeCaption->setBuddy(m_fontSizeEdit);

    m_boldCheck = PlaceControl(new QCheckBox(QStringLiteral("Negrito"), this), "CheckBox1", 176, 426, 97, 17);

    m_drawButton = MakeButton(this, "Button5", QStringLiteral("Executar"), 296, 394, 113, 25);
    m_saveImageButton = MakeButton(this, "Button6", QStringLiteral("Gravar Imagem"), 296, 422, 113, 25);

    // Every tape is drawn at 300 dpi: the resolution can be neither seen
    // nor changed.
    QLabel* resolutionCaption = MakeLabel(this, "Label6", QStringLiteral("Resolução :"), 424, 400);
    m_resolutionEdit = PlaceControl(new QLineEdit(QStringLiteral("300"), this), "Edit2", 488, 396, 41, 21);
    QLabel* resolutionUnit = MakeLabel(this, "Label8", QStringLiteral("dpi"), 536, 400);
    resolutionCaption->setBuddy(m_resolutionEdit);
    for (QWidget* w : {static_cast<QWidget*>(resolutionCaption), static_cast<QWidget*>(m_resolutionEdit),
                       static_cast<QWidget*>(resolutionUnit)}) {
        w->setEnabled(false);
        w->hide();
    }

    QWidget::setTabOrder(m_perimeterEdit, m_fontSizeEdit);
    QWidget::setTabOrder(m_fontSizeEdit, m_boldCheck);
    QWidget::setTabOrder(m_boldCheck, m_drawButton);
    QWidget::setTabOrder(m_drawButton, m_saveImageButton);

    ConnectHandler(m_drawButton, this, [this] { drawTape(); });
    ConnectHandler(m_saveImageButton, this, [this] { saveImage(); });
}

void TapePage::resizeEvent(QResizeEvent* event)
{
    m_tapeScrollArea->resize(width(), m_tapeScrollArea->height());
    QWidget::resizeEvent(event);
}

void TapePage::drawTape()
{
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

    const int screenDpi = ScreenDpi();
    const int fontPoints = StrToInt(m_fontSizeEdit->text());
    tape::DrawScale(bitmap, g, fontPoints, m_boldCheck->isChecked(), screenDpi);
    const Sheet& satellites = m_satellites();
    tape::DrawMarkers(
        bitmap, g, satellites.rowCount(), [&satellites](int col, int row) { return satellites.cell(col, row); },
        ParseDouble, screenDpi);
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
    if (!m_imageFileName.isEmpty()) {
        const QFileInfo last(m_imageFileName);
        request.directory = last.absolutePath();
        request.fileName = last.fileName();
    }

    const std::optional<SaveFileAnswer> answer = Dialogs().askSaveFile(window(), request);
    if (!answer)
        return;
    const bool known = answer->selectedFilter >= 0 && answer->selectedFilter < types.size();
    m_imageFileType = known ? answer->selectedFilter : tape::kDefaultImageFileType;
    const tape::ImageFileType& type = types[m_imageFileType];
    m_imageFileName = tape::WithDefaultExtension(answer->path, type);

    tape::WriteTapeImage(m_tapeView->bitmap(), m_imageFileName, tape::FormatForFileName(m_imageFileName, type.format));
}
