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
#include <optional>
#include <stdexcept>

namespace tape {

namespace {

constexpr double kMmPerInch = 25.4;
// Text is set in hundredths of a millimetre: a font's pixel size is whole,
// and a whole millimetre would be far too coarse for a 2.8 mm label.
constexpr double kTextUnitsPerMm = 100;
constexpr int kDiscPixels = 20;  // as on the image
constexpr double kNotesTextMm = 3.5;
constexpr double kRulerMm = 100;
constexpr double kMarkReachMm = 4;  // an alignment mark's reach past the tape's edges
constexpr double kMmPerPoint = kMmPerInch / 72;
// The rows of names: room between the scale and the first row, between
// rows, between two names on a row, and between a leader line and its name.
constexpr double kBandTopMm = 1.5;
constexpr double kNameRowGapMm = 0.6;
constexpr double kNameGapMm = 1.2;
constexpr double kNameFlagGapMm = 0.5;
constexpr double kLeaderMm = 0.12;
constexpr double kNorthMarkMm = 0.35;

// The PDF's margins, about 10 mm: whole points, because the PDF engine
// rounds its printable area to whole points.
constexpr double kPdfMarginPoints = 28;

const char* const kPaintFailed = "Não foi possível imprimir a fita";

QString MagneticNorthLabel()
{
    return QStringLiteral("N magn.");
}

// Where magnetic north lies on the tape: the true azimuth D mod 360 (D east
// positive); none without a declination.
std::optional<double> MagneticNorthAzimuth(const TapePrintContent& c)
{
    if (!c.declinationDeg || !std::isfinite(*c.declinationDeg))
        return std::nullopt;
    return std::fmod(std::fmod(*c.declinationDeg, 360.0) + 360.0, 360.0);
}

// The font of TapeDrawing, heightMm high (in hundredths of a millimetre),
// with unhinted metrics so that widths scale exactly.
QFont PrintFont(double heightMm, bool bold)
{
    QFont font = TapeFont(static_cast<int>(std::lround(heightMm * kTextUnitsPerMm)), bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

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

    void setFont(double heightMm, bool bold)
    {
        font_ = PrintFont(heightMm, bold);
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
        // "360" and "0" are moved inside their ends, whole: the other end
        // has its own label of the same line.
        const double left = WholeLabelLefts(x - w / 2, w, P).front();
        if (!Shows(strip, left, left + w))
            continue;
        if (n % 2 != 0) {
            mp.line(x, r - t.mm(g.R), x, r + t.mm(g.Q), thin);
            mp.text(left, r - t.mm(g.R) - h, label, true);
        } else {
            mp.line(x, r + t.mm(g.R), x, r - t.mm(g.Q), thin);
            mp.text(left, r + t.mm(g.R) - h / 2, label, true);
        }
    }
    for (int i = 0; i <= 144; ++i) {
        const double x = i * P / 144;
        const double reach = t.mm(i % 2 == 0 ? g.E : g.E2);
        mp.line(x, 0, x, reach, thin);
        mp.line(x, H, x, H - reach, thin);
    }
}

// The discs at the satellites' azimuths, at the heights the image gives
// them; their names go in the rows under the tape.
void PaintDiscs(MmPainter& mp, const TapeMm& t, const TapePrintContent& c, const TapePrintStrip& strip)
{
    const double disc = kDiscPixels * t.px;
    for (const TapeMarkerSpec& m : c.markers) {
        if (!std::isfinite(m.azimuthDegrees))
            continue;
        const double x = t.x(m.azimuthDegrees);
        if (!Shows(strip, x - disc / 2, x + disc / 2))
            continue;
        mp.disc(x, TapeGeometry::markerY(m.row) * t.px, disc);
    }
}

// The names of the markers in rows at a size on paper.
struct NameRows {
    int points = kMinNamePoints;
    double textHeightMm = 0, pitchMm = 0, bandMm = 0;
    bool fits = true;  // within the page's room
    QStringList labels;
    std::vector<TapeName> names;
    std::vector<PlacedName> placed;
};

double BandHeight(int rows, double pitchMm)
{
    return rows == 0 ? 0 : kBandTopMm + rows * pitchMm;
}

// The names at that size: in rows above their marks where those fit in
// roomMm, else spread along as few rows as fit, else (fits false) stacked.
NameRows LayOutNames(const TapePrintContent& c, const TapeMm& t, int points, double roomMm)
{
    NameRows rows;
    rows.points = points;
    const QFontMetricsF metrics(PrintFont(points * kMmPerPoint, true));
    rows.textHeightMm = metrics.height() / kTextUnitsPerMm;
    rows.pitchMm = rows.textHeightMm + kNameRowGapMm;
    for (const TapeMarkerSpec& m : c.markers) {
        if (!std::isfinite(m.azimuthDegrees))
            continue;
        rows.labels << MarkerLabel(m);
        rows.names.push_back({t.x(m.azimuthDegrees), metrics.horizontalAdvance(rows.labels.back()) / kTextUnitsPerMm});
    }
    rows.placed = LayoutTapeNames(rows.names, t.g.P, kNameGapMm, kNameFlagGapMm);
    rows.bandMm = BandHeight(NameRowCount(rows.placed), rows.pitchMm);
    if (rows.bandMm <= roomMm)
        return rows;
    for (int count = 1; BandHeight(count, rows.pitchMm) <= roomMm; ++count) {
        if (SpreadRowsFit(rows.names, t.g.P, kNameGapMm, count)) {
            rows.placed = SpreadTapeNames(rows.names, t.g.P, kNameGapMm, kNameFlagGapMm, count);
            rows.bandMm = BandHeight(count, rows.pitchMm);
            return rows;
        }
    }
    rows.fits = false;
    return rows;
}

int RequestedNamePoints(const TapePrintContent& c)
{
    return std::max(c.fontPoints, kMinNamePoints);
}

// The largest size from the one asked down to kMinNamePoints whose names
// fit; the smallest when none does (the layout then says they do not fit).
NameRows FittingNames(const TapePrintContent& c, const TapeMm& t, double printableHeightMm)
{
    const double room = NamesBandRoomMm(printableHeightMm);
    NameRows asked = LayOutNames(c, t, RequestedNamePoints(c), room);
    if (asked.fits)
        return asked;
    int low = kMinNamePoints, high = RequestedNamePoints(c) - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (LayOutNames(c, t, middle, room).fits)
            low = middle;
        else
            high = middle - 1;
    }
    return LayOutNames(c, t, low, room);
}

// The rows under the scale, inside the tape's outline, each name with its
// leader line from the tape's bottom edge at its mark.
void PaintNames(MmPainter& mp, const TapeMm& t, const NameRows& rows, const TapePrintStrip& strip)
{
    if (rows.bandMm <= 0)
        return;
    const double P = t.g.P, H = t.mm(t.g.H), bottom = H + rows.bandMm;
    mp.line(0, H, 0, bottom, 2 * t.px);
    mp.line(P, H, P, bottom, 2 * t.px);
    mp.line(0, bottom, P, bottom, 2 * t.px);
    mp.setFont(rows.points * kMmPerPoint, true);
    const auto top = [&](const PlacedName& p) { return H + kBandTopMm + p.row * rows.pitchMm; };
    const auto shown = [&](const PlacedName& p) {
        return Shows(strip, std::min(p.leftMm, p.leaderMm), std::max(p.rightMm(rows.names), p.leaderMm));
    };
    // Leaders first: one that passes behind a name is hidden by its white box.
    for (const PlacedName& p : rows.placed) {
        if (!shown(p))
            continue;
        const double left = p.leftMm, right = p.rightMm(rows.names);
        const double middle = top(p) + rows.textHeightMm / 2;
        // A leader that meets its name from above stops at the row; one
        // beside it turns under the tape towards the name's near end.
        if (p.leaderMm > left && p.leaderMm < right) {
            mp.line(p.leaderMm, H, p.leaderMm, top(p), kLeaderMm);
            continue;
        }
        const double turn = H + kBandTopMm / 2;
        mp.line(p.leaderMm, H, p.leaderMm, turn, kLeaderMm);
        mp.line(p.leaderMm, turn, p.leaderMm < left ? left : right, middle, kLeaderMm);
    }
    for (const PlacedName& p : rows.placed)
        if (shown(p))
            mp.text(p.leftMm, top(p), rows.labels[static_cast<int>(p.name)], true);
}

// "N magn." across the tape at true azimuth D mod 360, whole at the ends.
void PaintMagneticNorth(MmPainter& mp, const TapeMm& t, const TapePrintContent& c, const TapePrintStrip& strip)
{
    const std::optional<double> azimuth = MagneticNorthAzimuth(c);
    if (!azimuth)
        return;
    const double x = t.x(*azimuth);
    const double H = t.mm(t.g.H), r = t.mm(t.g.r);
    mp.line(x, 0, x, H, kNorthMarkMm);
    mp.setFont(kMinNamePoints * kMmPerPoint, true);
    const QString label = MagneticNorthLabel();
    const double w = mp.textWidth(label);
    for (double left : WholeLabelLefts(x - w / 2, w, t.g.P))
        if (Shows(strip, left, left + w))
            mp.text(left, r + 1, label, true);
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

QString DegreesText(double degrees)
{
    return FormatFixed2(degrees) + QChar(0x00B0);
}

// What to line up with what once the tape is round the pole.
QStringList SettingLines(const TapePrintContent& c)
{
    QStringList lines;
    if (const std::optional<double> at = MagneticNorthAzimuth(c)) {
        lines << QStringLiteral("N magn.: o norte magnético, na marca de %1 (declinação magnética de %2 no local e "
                                "na data, positiva para leste).")
                     .arg(DegreesText(*at), DegreesText(*c.declinationDeg));
    } else {
        lines << QStringLiteral("Sem a declinação magnética do local e da data, a fita não traz a marca N magn.: "
                                "acerte-a pela sombra.");
    }
    lines << QStringLiteral("Como colocar: recorte a fita pelo contorno, enrole-a no tubo com o 360 encostado no 0 e "
                            "gire-a até que a marca N magn. fique voltada para onde aponta a agulha de uma bússola "
                            "longe de metais; ou, na hora impressa depois do nome de um satélite, até que a marca "
                            "dele fique no meio da sombra do tubo (no meio do lado iluminado quando a hora vem com "
                            "\"sol\"). Cada marca fica então voltada para o seu satélite.");
    return lines;
}

void PaintNotes(MmPainter& mp, const TapePrintContent& c, const NameRows& names, double top, double width, int page,
                int pages)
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

    QString satellites = QStringLiteral("Satélites: %1 na fita").arg(names.names.size());
    if (!names.names.empty()) {
        satellites += QStringLiteral(", nomes em %1 pt").arg(names.points);
        if (names.points < RequestedNamePoints(c))
            satellites += QStringLiteral(" (em %1 pt não caberiam na página)").arg(RequestedNamePoints(c));
    }
    QStringList lines;
    lines << QStringLiteral("Local: %1").arg(c.place ? PlaceText(*c.place) : QString())
          << QStringLiteral("Data: %1").arg(c.date.toString(QStringLiteral("dd/MM/yyyy")))
          << QStringLiteral("Perímetro: %1 mm (tamanho real: 1 mm da fita é 1 mm no papel)").arg(MmText(c.perimeterMm))
          << satellites + QLatin1Char('.');
    lines << SettingLines(c);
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
        markers.push_back({row, cell(SatelliteColumn::Name, row), azimuth, QTime(), false});
    }
    return markers;
}

QString MarkerLabel(const TapeMarkerSpec& marker)
{
    if (!marker.shadowTime.isValid())
        return marker.name;
    QString label = marker.name + QLatin1Char(' ') + marker.shadowTime.toString(QStringLiteral("HH:mm"));
    return marker.bySun ? label + QStringLiteral(" sol") : label;
}

int PrintedNamePoints(const TapePrintContent& content, double printableHeightMm)
{
    return FittingNames(content, TapeMm(content), printableHeightMm).points;
}

void PaintTapePages(QPagedPaintDevice& device, const TapePrintContent& content)
{
    const TapeMm t(content);
    if (content.fontPoints < kMinFontPoints || content.fontPoints > kMaxFontPoints)
        throw TapeSizeError("O tamanho da fonte deve ser um número inteiro de 1 a 1000.");
    const QRectF printable = device.pageLayout().paintRect(QPageLayout::Millimeter);
    const NameRows names = FittingNames(content, t, printable.height());
    const TapePrintLayout layout =
        LayoutTapePrint(t.g.P, printable.width(), printable.height(), kStripOverlapMm, names.bandMm);
    const double tapeHeight = t.mm(t.g.H);
    const double cutHeight = tapeHeight + names.bandMm;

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
        const QRectF shown(strip.tapeFromMm, 0, strip.tapeToMm - strip.tapeFromMm, cutHeight);
        painter.setClipRect(shown);
        painter.fillRect(shown, Qt::white);
        PaintScale(mp, t, content, strip);
        PaintDiscs(mp, t, content, strip);
        PaintMagneticNorth(mp, t, content, strip);
        PaintNames(mp, t, names, strip);
        painter.restore();
        PaintMarks(mp, strip, i, cutHeight);
        PaintNotes(mp, content, names, layout.notesTopMm, printable.width(), i + 1, pages);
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
