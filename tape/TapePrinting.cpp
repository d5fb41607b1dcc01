#include "tape/TapePrinting.h"

#include "formats/SaveFile.h"
#include "sheet/NumberText.h"
#include "sheet/SheetColumns.h"
#include "tape/ImageExport.h"
#include "tape/TapePrintLayout.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tape {

namespace {

constexpr double kMmPerInch = 25.4;
// Text is set in hundredths of a millimetre: a font's pixel size is whole,
// and a whole millimetre would be far too coarse for a 2.8 mm label.
constexpr double kTextUnitsPerMm = 100;
constexpr int kNamePoints = 9;   // as on the image
constexpr int kDiscPixels = 20;  // as on the image
constexpr double kNotesTextMm = 3.5;
constexpr double kRulerMm = 100;
constexpr double kMarkReachMm = 4;  // an alignment mark's reach past the tape's edges

// The PDF's margins, about 10 mm: whole points, because the PDF engine
// rounds its printable area to whole points.
constexpr double kPdfMarginPoints = 28;

const char* const kPaintFailed = "Não foi possível imprimir a fita";

// A painter whose unit is the millimetre, from the top-left corner of the
// device's printable area.
class MmPainter {
public:
    explicit MmPainter(QPainter& painter) : p(painter) {}

    void line(double x1, double y1, double x2, double y2, double widthMm)
    {
        QPen pen(Qt::black, widthMm, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QLineF(x1, y1, x2, y2));
    }

    void whiteBox(const QRectF& box) { p.fillRect(box, Qt::white); }

    void disc(double cx, double top, double diameter)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(cx - diameter / 2, top, diameter, diameter));
        p.setBrush(Qt::NoBrush);
    }

    // The font of TapeDrawing, heightMm high, with unhinted metrics so
    // that widths scale exactly.
    void setFont(double heightMm, bool bold)
    {
        font_ = TapeFont(static_cast<int>(std::lround(heightMm * kTextUnitsPerMm)), bold);
        font_.setHintingPreference(QFont::PreferNoHinting);
        font_.setStyleStrategy(QFont::PreferDefault);
        metrics_ = QFontMetricsF(font_);
    }
    double textWidth(const QString& s) const { return metrics_.horizontalAdvance(s) / kTextUnitsPerMm; }
    double textHeight() const { return metrics_.height() / kTextUnitsPerMm; }

    // Text with its character cell's top-left corner at (x, y); on a white
    // box of its extent when opaque, as on the image.
    void text(double x, double y, const QString& s, bool opaque = false)
    {
        if (opaque)
            whiteBox(QRectF(x, y, textWidth(s), textHeight()));
        inTextUnits(x, y, [&] { p.drawText(QPointF(0, metrics_.ascent()), s); });
    }

    // Text wrapped at word boundaries within widthMm; returns its height.
    double paragraph(double x, double y, double widthMm, const QString& s)
    {
        const QRectF box(0, 0, widthMm * kTextUnitsPerMm, 1e7);
        const QRectF used = metrics_.boundingRect(box, Qt::TextWordWrap, s);
        inTextUnits(x, y, [&] { p.drawText(box, Qt::TextWordWrap, s); });
        return used.height() / kTextUnitsPerMm;
    }

private:
    template <class F>
    void inTextUnits(double x, double y, F draw)
    {
        p.save();
        p.translate(x, y);
        p.scale(1 / kTextUnitsPerMm, 1 / kTextUnitsPerMm);
        p.setFont(font_);
        p.setPen(Qt::black);
        draw();
        p.restore();
    }

    QPainter& p;
    QFont font_;
    QFontMetricsF metrics_{QFont()};
};

// The tape's vertical rules and pixel sizes of TapeGeometry, in millimetres.
struct TapeMm {
    explicit TapeMm(const TapePrintContent& c)
        : g(ComputeTapeGeometry(c.perimeterMm, c.resolutionDpi)), px(kMmPerInch / c.resolutionDpi)
    {
    }
    double mm(double pixels) const { return pixels / g.M; }
    double x(double azimuth) const { return (360 - azimuth) / 360 * g.P; }

    TapeGeometry g;
    double px;  // one pixel of the image, mm
};

// The part of the tape a strip shows, with the slack a label or a name
// centred on a tick just outside it may need.
bool Shows(const TapePrintStrip& strip, double left, double right)
{
    return right >= strip.tapeFromMm && left <= strip.tapeToMm;
}

void PaintScale(MmPainter& mp, const TapeMm& t, const TapePrintContent& c, const TapePrintStrip& strip)
{
    const TapeGeometry& g = t.g;
    const double P = g.P, H = t.mm(g.H), r = t.mm(g.r);
    const double thick = 2 * t.px, thin = t.px;
    mp.line(0, 0, P, 0, thick);
    mp.line(0, H, P, H, thick);
    mp.line(0, 0, 0, H, thick);
    mp.line(P, 0, P, H, thick);
    mp.line(0, r, P, r, thick);
    mp.line(P / 2, 0, P / 2, H, thick);

    mp.setFont(t.px * FontPixelSize(c.fontPoints, c.screenDpi), c.bold);
    for (int n = 72; n >= 0; --n) {
        const double x = n * P / 72;
        const QString label = QString::number(360 - 5 * n);
        const double w = mp.textWidth(label), h = mp.textHeight();
        if (!Shows(strip, x - w / 2, x + w / 2))
            continue;
        if (n % 2 != 0) {
            mp.line(x, r - t.mm(g.R), x, r + t.mm(g.Q), thin);
            mp.text(x - w / 2, r - t.mm(g.R) - h, label, true);
        } else {
            mp.line(x, r + t.mm(g.R), x, r - t.mm(g.Q), thin);
            mp.text(x - w / 2, r + t.mm(g.R) - h / 2, label, true);
        }
    }
    for (int i = 0; i <= 144; ++i) {
        const double x = i * P / 144;
        const double reach = t.mm(i % 2 == 0 ? g.E : g.E2);
        mp.line(x, 0, x, reach, thin);
        mp.line(x, H, x, H - reach, thin);
    }
}

void PaintMarkers(MmPainter& mp, const TapeMm& t, const TapePrintContent& c, const TapePrintStrip& strip)
{
    mp.setFont(t.px * FontPixelSize(kNamePoints, c.screenDpi), true);
    const double disc = kDiscPixels * t.px;
    for (const TapeMarkerSpec& m : c.markers) {
        if (!std::isfinite(m.azimuthDegrees))
            continue;
        const double x = t.x(m.azimuthDegrees);
        const double w = std::max(mp.textWidth(m.name), disc);
        if (!Shows(strip, x - w / 2, x + w / 2))
            continue;
        const double y = TapeGeometry::markerY(m.row) * t.px;
        mp.disc(x, y, disc);
        mp.text(x - mp.textWidth(m.name) / 2, y + disc, m.name);
    }
}

// A line across the tape and past both edges at each mark, and the
// junction's number above each pair: junction k joins strips k and k + 1.
void PaintMarks(MmPainter& mp, const TapePrintStrip& strip, int index, double tapeHeight)
{
    const std::vector<double>& marks = strip.marksMm;
    for (double mark : marks)
        mp.line(strip.pageX(mark), strip.topMm - kMarkReachMm, strip.pageX(mark),
                strip.topMm + tapeHeight + kMarkReachMm, 0.25);
    mp.setFont(kNotesTextMm, true);
    for (size_t i = 0; i + 1 < marks.size(); i += 2) {
        const int junction = index > 0 && i == 0 ? index : index + 1;
        const QString label = QString::number(junction);
        const double middle = strip.pageX((marks[i] + marks[i + 1]) / 2);
        mp.text(middle - mp.textWidth(label) / 2, 0, label);
    }
}

QString MmText(double mm)
{
    return QString::fromStdString(FixedPointC(mm, 3)).replace(QLatin1Char('.'), CurrentNumberLocale().decimal);
}

void PaintNotes(MmPainter& mp, const TapePrintContent& c, double top, double width, int page, int pages)
{
    // The calibration ruler: a millimetre scale 100 mm long.
    mp.line(0, top, kRulerMm, top, 0.25);
    for (int i = 0; i <= kRulerMm; ++i) {
        const double reach = i % 10 == 0 ? 4 : i % 5 == 0 ? 3 : 1.5;
        mp.line(i, top, i, top + reach, 0.15);
    }
    mp.setFont(2.5, false);
    for (int cm = 0; cm <= kRulerMm / 10; ++cm) {
        const QString label = QString::number(cm);
        mp.text(cm * 10 - mp.textWidth(label) / 2, top + 4.5, label);
    }
    mp.setFont(kNotesTextMm, false);
    mp.text(kRulerMm + 4, top, QStringLiteral("Régua de calibração: 100 mm. Confira com uma régua antes de recortar."));

    QStringList satellites;
    for (const TapeMarkerSpec& m : c.markers)
        satellites << QStringLiteral("%1 (%2°)").arg(m.name, FormatFixed2(m.azimuthDegrees));
    QStringList lines;
    lines << QStringLiteral("Local: %1").arg(c.place ? PlaceText(*c.place) : QString())
          << QStringLiteral("Data: %1").arg(c.date.toString(QStringLiteral("dd/MM/yyyy")))
          << QStringLiteral("Perímetro: %1 mm (tamanho real: 1 mm da fita é 1 mm no papel)").arg(MmText(c.perimeterMm))
          << QStringLiteral("Satélites: %1").arg(satellites.isEmpty() ? QStringLiteral("nenhum") : satellites.join(QStringLiteral(", ")));
    if (pages > 1)
        lines << QStringLiteral("Página %1 de %2. Cole as tiras em ordem, uma marca de junção sobre a outra "
                                "(sobreposição de %3 mm).")
                     .arg(page)
                     .arg(pages)
                     .arg(QString::number(kStripOverlapMm));
    double y = top + 9;
    for (const QString& line : lines)
        y += mp.paragraph(0, y, width, line) + 0.8;
}

} // namespace

std::vector<TapeMarkerSpec> CollectMarkers(int rowCount, const CellText& cell, const ParseReal& parseReal)
{
    std::vector<TapeMarkerSpec> markers;
    for (int row = 1; row < rowCount; ++row) {
        const QString azimuthText = cell(SatelliteColumn::Azimuth, row);
        if (IsUnplacedAzimuth(azimuthText))
            continue;
        const double azimuth = parseReal(azimuthText);
        markers.push_back({row, cell(SatelliteColumn::Name, row), azimuth});
    }
    return markers;
}

void PaintTapePages(QPagedPaintDevice& device, const TapePrintContent& content)
{
    const TapeMm t(content);
    if (content.fontPoints < kMinFontPoints || content.fontPoints > kMaxFontPoints)
        throw TapeSizeError("O tamanho da fonte deve ser um número inteiro de 1 a 1000.");
    const QRectF printable = device.pageLayout().paintRect(QPageLayout::Millimeter);
    const TapePrintLayout layout = LayoutTapePrint(t.g.P, printable.width(), printable.height());
    const double tapeHeight = t.mm(t.g.H);

    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error(kPaintFailed);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(device.logicalDpiX() / kMmPerInch, device.logicalDpiY() / kMmPerInch);
    MmPainter mp(painter);
    const int pages = static_cast<int>(layout.pages.size());
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !device.newPage())
            throw std::runtime_error(kPaintFailed);
        const TapePrintStrip& strip = layout.pages[static_cast<size_t>(i)];
        painter.save();
        painter.translate(strip.leftMm - strip.tapeFromMm, strip.topMm);
        // The 2-pixel frame shows its inner half, as on the image.
        painter.setClipRect(QRectF(strip.tapeFromMm, 0, strip.tapeToMm - strip.tapeFromMm, tapeHeight));
        painter.fillRect(QRectF(strip.tapeFromMm, 0, strip.tapeToMm - strip.tapeFromMm, tapeHeight), Qt::white);
        PaintScale(mp, t, content, strip);
        PaintMarkers(mp, t, content, strip);
        painter.restore();
        PaintMarks(mp, strip, i, tapeHeight);
        PaintNotes(mp, content, layout.notesTopMm, printable.width(), i + 1, pages);
    }
    if (!painter.end())
        throw std::runtime_error(kPaintFailed);
}

void WriteTapePdf(const QString& fileName, const TapePrintContent& content, const QPageSize& pageSize, bool landscape)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Parvolin"));
        writer.setTitle(QStringLiteral("Fita"));
        writer.setPageLayout(QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints,
                                                   kPdfMarginPoints),
                                         QPageLayout::Point));
        PaintTapePages(writer, content);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        const QString path = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
        throw FileCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()).toStdString());
    }
    WriteAndCommit(file, buffer.data());
}

} // namespace tape
