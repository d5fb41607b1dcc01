// The page "Fita": drawing the azimuth tape ("Executar") and writing it to
// an image file ("Gravar Imagem").
#include "app/MainWindow.h"

#include "app/Dialogs.h"
#include "tape/ImageExport.h"
#include "app/ImageView.h"
#include "sheet/NumberText.h"
#include "app/TableView.h"
#include "tape/TapeDrawing.h"
#include "tape/TapeGeometry.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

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

void TForm1::Button5Click()
{
    // Nothing changes until both edits are numbers and give a tape that can
    // be made.
    const double perimeter = ParseDouble(Edit1->text());
    const double resolution = ParseDouble(Edit2->text());
    const tape::TapeGeometry g = tape::ComputeTapeGeometry(perimeter, resolution);

    // What was drawn shows also when a text further on stops the drawing.
    struct RefreshAtEnd {
        ImageView* view;
        ~RefreshAtEnd() { view->refresh(); }
    } refreshAtEnd{Image1};

    QImage& bitmap = Image1->bitmap();
    tape::BeginTape(bitmap, g);
    Image1->setResolution(g.dpi, g.dpi);
    // A resolution that rounds to 0 keeps the view's; the image carries the
    // same one, which is what an export writes.
    tape::SetImageResolutionDpi(bitmap, Image1->resolutionX());
    Image1->resize(g.W + kViewMargin, g.H + kViewMargin);
    Image1->setBackgroundColor(Qt::white);

    const int screenDpi = ScreenDpi();
    const int fontPoints = StrToInt(Edit3->text());
    tape::DrawScale(bitmap, g, fontPoints, CheckBox1->isChecked(), screenDpi);
    tape::DrawMarkers(
        bitmap, g, Grid1->rowCount(), [this](int col, int row) { return Grid1->cell(col, row); }, ParseDouble,
        screenDpi);
}

void TForm1::Button6Click()
{
    // Before any tape there is nothing to save: say so before asking for a name.
    tape::RequireTape(Image1->bitmap());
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

    const std::optional<SaveFileAnswer> answer = Dialogs().askSaveFile(this, request);
    if (!answer)
        return;
    const bool known = answer->selectedFilter >= 0 && answer->selectedFilter < types.size();
    m_imageFileType = known ? answer->selectedFilter : tape::kDefaultImageFileType;
    const tape::ImageFileType& type = types[m_imageFileType];
    m_imageFileName = tape::WithDefaultExtension(answer->path, type);

    tape::WriteTapeImage(Image1->bitmap(), m_imageFileName, tape::FormatForFileName(m_imageFileName, type.format));
}
