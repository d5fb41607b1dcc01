#include "tape/TapeDrawing.h"

#include "sheet/SheetColumns.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace tape {

namespace {

constexpr uchar kBlack = 0;
constexpr uchar kWhite = 255;
constexpr double kInchesPerMetre = 1 / 0.0254;

constexpr int kNamePoints = 9;
constexpr int kDiscSize = 20;

// Lines, boxes and discs are set pixel by pixel on the bitmap: the tape's
// geometry fixes which pixels they cover, which a painter's own conventions
// for wide pens and ellipses would blur. Text goes through QPainter.
class Canvas {
public:
    explicit Canvas(QImage& image)
        : image_(image)
    {
        if (image_.isNull())
            return; // nothing to draw on: every stroke is clipped away
        // Beginning unshares the pixels, so direct writes and the painter's
        // text land in the same buffer and a copy held elsewhere stays as it was.
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, false);
        painter_.setPen(Qt::black);
    }

    // Every pixel of [left, right) x [top, bottom), clipped to the bitmap.
    void fillBox(int left, int top, int right, int bottom, uchar value)
    {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, image_.width());
        bottom = std::min(bottom, image_.height());
        if (left >= right)
            return;
        for (int y = top; y < bottom; ++y)
            std::memset(image_.scanLine(y) + 3 * left, value, 3 * static_cast<size_t>(right - left));
    }

    // A horizontal or vertical black segment from its start pixel up to, not
    // including, its end pixel; `width` pixels thick, the pen covering
    // [c - width / 2, c - width / 2 + width) across the line at c.
    void segment(int x1, int y1, int x2, int y2, int width)
    {
        const int below = width / 2;
        if (y1 == y2) {
            const auto [from, to] = along(x1, x2);
            fillBox(from, y1 - below, to, y1 - below + width, kBlack);
        } else {
            const auto [from, to] = along(y1, y2);
            fillBox(x1 - below, from, x1 - below + width, to, kBlack);
        }
    }

    // The outline of the box (left, top) - (right, bottom) with a 2-pixel
    // pen centred on its edges, over a white inside.
    void frame(int left, int top, int right, int bottom)
    {
        fillBox(left, top, right, bottom, kWhite);
        fillBox(left - 1, top - 1, right + 1, top + 1, kBlack);
        fillBox(left - 1, bottom - 1, right + 1, bottom + 1, kBlack);
        fillBox(left - 1, top - 1, left + 1, bottom + 1, kBlack);
        fillBox(right - 1, top - 1, right + 1, bottom + 1, kBlack);
    }

    // A black ellipse filling the box (left, top) - (right, bottom): every
    // pixel whose centre lies inside it. Its 1-pixel outline is black too.
    void disc(int left, int top, int right, int bottom)
    {
        const double cx = (left + right) / 2.0;
        const double cy = (top + bottom) / 2.0;
        const double a = (right - left) / 2.0;
        const double b = (bottom - top) / 2.0;
        for (int y = std::max(top, 0); y < std::min(bottom, image_.height()); ++y) {
            const double dy = (y + 0.5 - cy) / b;
            const double half = a * std::sqrt(std::max(0.0, 1 - dy * dy));
            // Pixel centres x + 0.5 within [cx - half, cx + half].
            const int from = static_cast<int>(std::ceil(cx - half - 0.5));
            const int to = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
            fillBox(from, y, to, y + 1, kBlack);
        }
    }

    void setFont(const QFont& font)
    {
        if (painter_.isActive())
            painter_.setFont(font);
        metrics_ = QFontMetrics(font);
    }
    int textWidth(const QString& text) const { return metrics_.horizontalAdvance(text); }
    int textHeight() const { return metrics_.height(); }

    // Text with its character cell's top-left corner at (x, y); on a white
    // box of its extent when opaque.
    void text(int x, int y, const QString& s, bool opaque)
    {
        if (opaque)
            fillBox(x, y, x + textWidth(s), y + textHeight(), kWhite);
        if (painter_.isActive())
            painter_.drawText(QPoint(x, y + metrics_.ascent()), s);
    }

private:
    // The pixels a segment from a to b covers along its direction.
    static std::pair<int, int> along(int a, int b)
    {
        return a <= b ? std::pair(a, b) : std::pair(b + 1, a + 1);
    }

    QImage& image_;
    QPainter painter_;
    QFontMetrics metrics_{QFont()};
};

void Marker(Canvas& canvas, const TapeGeometry& g, int row, const QString& name, double azimuthDegrees)
{
    if (!std::isfinite(azimuthDegrees))
        return;
    const int x = g.azimuthX(azimuthDegrees);
    const int y = TapeGeometry::markerY(row);
    canvas.disc(x - kDiscSize / 2, y, x + kDiscSize / 2, y + kDiscSize);
    canvas.text(x - canvas.textWidth(name) / 2, y + kDiscSize, name, false);
}

QFont NameFont(int screenDpi)
{
    return TapeFont(FontPixelSize(kNamePoints, screenDpi), true);
}

} // namespace

int FontPixelSize(int points, int screenDpi)
{
    const long long scaled = static_cast<long long>(points) * screenDpi;
    return static_cast<int>((scaled + (scaled >= 0 ? 36 : -36)) / 72);
}

QFont TapeFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(pixelSize, 1));
    font.setBold(bold);
    font.setKerning(false);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

int ImageResolutionDpi(const QImage& image)
{
    return static_cast<int>(std::lround(image.dotsPerMeterX() / kInchesPerMetre));
}

int ImageResolutionDpiY(const QImage& image)
{
    return static_cast<int>(std::lround(image.dotsPerMeterY() / kInchesPerMetre));
}

void SetImageResolutionDpi(QImage& image, int dpi)
{
    const int dotsPerMetre = static_cast<int>(std::lround(dpi * kInchesPerMetre));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
}

void BeginTape(QImage& image, const TapeGeometry& g)
{
    QImage fresh(g.W, g.H, QImage::Format_RGB888);
    if (fresh.isNull())
        throw TapeSizeError("Não há memória para uma fita desse tamanho: diminua o perímetro ou a resolução.");
    SetImageResolutionDpi(fresh, g.dpi != 0 ? g.dpi : ImageResolutionDpi(image));
    image = std::move(fresh);

    Canvas canvas(image);
    canvas.frame(0, 0, g.W, g.H);
    canvas.segment(0, 0, g.W, 0, 2);
    canvas.segment(0, g.r, g.W, g.r, 2);
    canvas.segment(g.W / 2, 0, g.W / 2, g.H, 2);
}

void DrawScale(QImage& image, const TapeGeometry& g, int fontPoints, bool bold, int screenDpi)
{
    if (fontPoints < kMinFontPoints || fontPoints > kMaxFontPoints)
        throw TapeSizeError("O tamanho da fonte deve ser um número inteiro de 1 a 1000.");

    Canvas canvas(image);
    canvas.setFont(TapeFont(FontPixelSize(fontPoints, screenDpi), bold));
    const int r = g.r;
    for (int n = 72; n >= 0; --n) {
        const int x = g.majorTickX(n);
        const QString label = QString::number(360 - 5 * n);
        const int w = canvas.textWidth(label);
        const int h = canvas.textHeight();
        if (n % 2 != 0) {
            canvas.segment(x, r - g.R, x, r + g.Q, 1);
            canvas.text(x - w / 2, r - g.R - h, label, true);
        } else {
            canvas.segment(x, r + g.R, x, r - g.Q, 1);
            canvas.text(x - w / 2, r + g.R - h / 2, label, true);
        }
    }
    for (int i = 0; i <= 72; ++i) {
        const int x = g.majorTickX(i);
        canvas.segment(x, 0, x, g.E, 1);
        canvas.segment(x, g.H, x, g.H - g.E, 1);
    }
    for (int i = 0; i <= 144; ++i) {
        const int x = g.minorTickX(i);
        canvas.segment(x, 0, x, g.E2, 1);
        canvas.segment(x, g.H, x, g.H - g.E2, 1);
    }
}

void DrawMarker(QImage& image, const TapeGeometry& g, int row, const QString& name, double azimuthDegrees,
                int screenDpi)
{
    Canvas canvas(image);
    canvas.setFont(NameFont(screenDpi));
    Marker(canvas, g, row, name, azimuthDegrees);
}

bool IsUnplacedAzimuth(const QString& azimuthText)
{
    return azimuthText.isEmpty() || IsBelowHorizonMark(azimuthText);
}

void DrawMarkers(QImage& image, const TapeGeometry& g, int rowCount, const CellText& cell,
                 const ParseReal& parseReal, int screenDpi)
{
    Canvas canvas(image);
    canvas.setFont(NameFont(screenDpi));
    for (int row = 1; row < rowCount; ++row) {
        const QString azimuthText = cell(SatelliteColumn::Azimuth, row);
        if (IsUnplacedAzimuth(azimuthText))
            continue;
        const double azimuth = parseReal(azimuthText);
        Marker(canvas, g, row, cell(SatelliteColumn::Name, row), azimuth);
    }
}

} // namespace tape
