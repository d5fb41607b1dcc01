#include "sky/SkyView.h"

#include "formats/SaveFile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

// Room outside the horizon for the cardinal letters, as a share of the
// smaller side of the area.
constexpr double kMarginShare = 0.07;
constexpr double kMinMargin = 18;
// Text height as a share of the disc's radius, and its floor in pixels so
// that a small chart stays legible.
constexpr double kTextShare = 0.06;
constexpr double kMinTextPixels = 11;

const QColor kSkyFill{236, 243, 251};
const QColor kGridColour{150, 160, 175};
const QColor kHorizonColour{60, 70, 90};
const QColor kBeltColour{70, 110, 190};
const QColor kSatelliteColour{30, 50, 110};
const QColor kSunPathColour{230, 140, 0};
const QColor kSunFill{255, 210, 40};
const QColor kMagneticColour{140, 40, 160};
const QColor kAzimuthLineColour{200, 0, 40, 140};

// The chart's names and hours: placed in order of importance beside their
// points, each where it covers no label placed before it, then drawn last
// over a pale halo so that lines beneath do not cross them out.
class Labels {
public:
    explicit Labels(const QRectF& bounds) : m_bounds(bounds) {}

    // Tries right, left, above and below the point, gap away; force takes
    // the right side even when it is taken (the current satellite's name).
    bool place(const QPainter& p, const QPointF& at, double gap, const QString& text, const QColor& colour,
               bool bold = false, bool force = false)
    {
        QFont font = p.font();
        font.setBold(bold);
        const QFontMetricsF m(font);
        const QSizeF size(m.horizontalAdvance(text) + 2, m.height());
        const QPointF corners[] = {
            {at.x() + gap, at.y() - size.height() / 2},
            {at.x() - gap - size.width(), at.y() - size.height() / 2},
            {at.x() - size.width() / 2, at.y() - gap - size.height()},
            {at.x() - size.width() / 2, at.y() + gap},
        };
        for (const QPointF& corner : corners) {
            const QRectF r(corner, size);
            const bool free = std::none_of(m_labels.begin(), m_labels.end(),
                                           [&](const Label& l) { return l.rect.intersects(r); })
                              && std::none_of(m_obstacles.begin(), m_obstacles.end(),
                                              [&](const QRectF& o) { return o.intersects(r); });
            if (force || (free && m_bounds.contains(r))) {
                m_labels.push_back({r, text, colour, font});
                return true;
            }
        }
        return false;
    }

    // Keeps labels off a mark (a dot that must stay visible).
    void reserve(const QPointF& centre, double radius)
    {
        m_obstacles.emplace_back(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    }

    void draw(QPainter& p) const
    {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        for (const Label& l : m_labels)
            p.drawRoundedRect(l.rect, 2, 2);
        for (const Label& l : m_labels) {
            p.setFont(l.font);
            p.setPen(l.colour);
            p.drawText(l.rect, Qt::AlignCenter, l.text);
        }
        p.restore();
    }

private:
    struct Label {
        QRectF rect;
        QString text;
        QColor colour;
        QFont font;
    };
    std::vector<Label> m_labels;
    std::vector<QRectF> m_obstacles;
    QRectF m_bounds;  // labels stay inside the drawing
};

void DrawCentredText(QPainter& p, const QPointF& at, const QString& text)
{
    const QFontMetricsF m(p.font());
    const QRectF r(at.x() - m.horizontalAdvance(text) / 2, at.y() - m.height() / 2, m.horizontalAdvance(text),
                   m.height());
    p.drawText(r, Qt::AlignCenter, text);
}

void DrawGrid(QPainter& p, const SkyDisc& disc, double unit)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kSkyFill);
    p.drawEllipse(disc.centre, disc.radius, disc.radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGridColour, std::max(1.0, unit / 12), Qt::DashLine));
    for (double el : {30.0, 60.0}) {
        const double r = disc.radius * (90 - el) / 90;
        p.drawEllipse(disc.centre, r, r);
    }
    p.setPen(QPen(kGridColour, std::max(1.0, unit / 14)));
    p.drawLine(SkyPoint(disc, 0, 0), SkyPoint(disc, 180, 0));
    p.drawLine(SkyPoint(disc, 90, 0), SkyPoint(disc, 270, 0));
    p.setPen(QPen(kHorizonColour, std::max(1.5, unit / 8)));
    p.drawEllipse(disc.centre, disc.radius, disc.radius);

    // The circles' elevations, along the line to the south-east, clear of
    // the cardinal lines.
    p.setPen(kGridColour.darker(140));
    for (double el : {0.0, 30.0, 60.0})
        DrawCentredText(p, SkyPoint(disc, 135, el + 4), QStringLiteral("%1°").arg(el, 0, 'f', 0));
}

void DrawCardinals(QPainter& p, const SkyDisc& disc, double unit, Labels& labels)
{
    // Portuguese letters: Norte, Leste, Sul, Oeste.
    const struct {
        double azimuth;
        const char* letter;
    } cardinals[] = {{0, "N"}, {90, "L"}, {180, "S"}, {270, "O"}};
    QFont bold = p.font();
    bold.setBold(true);
    p.save();
    p.setFont(bold);
    p.setPen(kHorizonColour);
    const double out = -90 * (unit * 1.1) / disc.radius;  // an elevation below 0: outside the rim
    for (const auto& c : cardinals) {
        DrawCentredText(p, SkyPoint(disc, c.azimuth, out), QLatin1String(c.letter));
        labels.reserve(SkyPoint(disc, c.azimuth, out), unit * 0.7);
    }
    p.restore();
}

void DrawMagneticNorth(QPainter& p, const SkyDisc& disc, double declination, double unit, Labels& labels)
{
    // A wedge on the rim pointing inward, where the compass's north lies.
    const QPointF tip = SkyPoint(disc, declination, 90 * unit * 0.9 / disc.radius);
    const QPointF left = SkyPoint(disc, declination - 3, -90 * unit * 0.2 / disc.radius);
    const QPointF right = SkyPoint(disc, declination + 3, -90 * unit * 0.2 / disc.radius);
    p.setPen(Qt::NoPen);
    p.setBrush(kMagneticColour);
    p.drawPolygon(QPolygonF{tip, left, right});
    labels.place(p, SkyPoint(disc, declination, 90 * unit * 1.4 / disc.radius), unit * 0.3,
                 QStringLiteral("N magn."), kMagneticColour);
}

void DrawBelt(QPainter& p, const SkyDisc& disc, const std::vector<BeltPoint>& belt, double unit)
{
    if (belt.size() < 2)
        return;
    QPainterPath path(SkyPoint(disc, belt.front().direction.azimuth, belt.front().direction.elevation));
    for (const BeltPoint& b : belt)
        path.lineTo(SkyPoint(disc, b.direction.azimuth, b.direction.elevation));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBeltColour, std::max(1.5, unit / 5), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
}

void DrawSunPath(QPainter& p, const SkyDisc& disc, const std::vector<SunSample>& sun, double unit)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSunPathColour, std::max(1.5, unit / 6), Qt::SolidLine, Qt::RoundCap));
    // One stroke per stretch above the horizon.
    QPainterPath path;
    bool drawing = false;
    for (const SunSample& s : sun) {
        if (s.direction.elevation < 0) {
            drawing = false;
            continue;
        }
        const QPointF at = SkyPoint(disc, s.direction.azimuth, s.direction.elevation);
        if (drawing)
            path.lineTo(at);
        else
            path.moveTo(at);
        drawing = true;
    }
    p.drawPath(path);

    p.setBrush(kSunPathColour);
    p.setPen(Qt::NoPen);
    for (const SunSample& s : sun) {
        if (s.direction.elevation < 0 || s.localTime.minute() != 0)
            continue;
        p.drawEllipse(SkyPoint(disc, s.direction.azimuth, s.direction.elevation), unit * 0.22, unit * 0.22);
    }
}

// The hours' labels come after the satellites' names: they yield to them.
void PlaceSunHours(const QPainter& p, const SkyDisc& disc, const std::vector<SunSample>& sun, double unit,
                   Labels& labels)
{
    for (const SunSample& s : sun) {
        if (s.direction.elevation < 0 || s.localTime.minute() != 0)
            continue;
        labels.place(p, SkyPoint(disc, s.direction.azimuth, s.direction.elevation), unit * 0.35,
                     QStringLiteral("%1h").arg(s.localTime.hour()), kSunPathColour.darker(160));
    }
}

void DrawSatellites(QPainter& p, const SkyDisc& disc, const std::vector<SkySatellite>& satellites, double unit,
                    Labels& labels)
{
    const double dot = unit * 0.3;
    const double currentDot = unit * 0.6;
    p.setPen(Qt::NoPen);
    p.setBrush(kSatelliteColour);
    for (const SkySatellite& s : satellites)
        if (!s.current)
            p.drawEllipse(SkyPoint(disc, s.direction.azimuth, s.direction.elevation), dot, dot);

    for (const SkySatellite& s : satellites) {
        if (!s.current)
            continue;
        p.setPen(QPen(Qt::white, std::max(1.0, unit / 8)));
        p.setBrush(kCurrentSatelliteColour);
        p.drawEllipse(SkyPoint(disc, s.direction.azimuth, s.direction.elevation), currentDot, currentDot);
        labels.reserve(SkyPoint(disc, s.direction.azimuth, s.direction.elevation), currentDot + 1);
        // Its name first and always.
        labels.place(p, SkyPoint(disc, s.direction.azimuth, s.direction.elevation), currentDot + unit * 0.3,
                     s.name.trimmed(), kCurrentSatelliteColour.darker(130), true, true);
    }
}

// The other satellites' names, where they fit.
void PlaceSatelliteNames(const QPainter& p, const SkyDisc& disc, const std::vector<SkySatellite>& satellites,
                         double unit, Labels& labels)
{
    for (const SkySatellite& s : satellites)
        if (!s.current)
            labels.place(p, SkyPoint(disc, s.direction.azimuth, s.direction.elevation), unit * 0.55,
                         s.name.trimmed(), kSatelliteColour);
}

} // namespace

SkyDisc SkyChartDisc(const QRectF& area)
{
    return SkyDiscIn(area, std::max(kMinMargin, kMarginShare * std::min(area.width(), area.height())));
}

void DrawSky(QPainter& p, const QRectF& area, const SkyScene& scene)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(area, Qt::white);
    const SkyDisc disc = SkyChartDisc(area);
    // The unit of every size: the height of the chart's text.
    const double unit = std::max(kMinTextPixels, disc.radius * kTextShare);
    QFont font = p.font();
    font.setPixelSize(static_cast<int>(std::lround(unit)));
    p.setFont(font);

    Labels labels(area);
    DrawGrid(p, disc, unit);
    DrawCardinals(p, disc, unit, labels);
    // The orientation in words, in the top-left corner, outside the disc.
    p.setPen(kHorizonColour);
    QFont small = font;
    small.setPixelSize(static_cast<int>(std::lround(unit * 0.85)));
    p.setFont(small);
    p.drawText(area.adjusted(unit * 0.3, unit * 0.2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Céu visto de cima,\ncomo num mapa:\nnorte acima,\nleste à direita"));
    p.setFont(font);

    if (!scene.message.isEmpty()) {
        p.setPen(kHorizonColour);
        p.drawText(QRectF(disc.centre.x() - disc.radius * 0.8, disc.centre.y() - disc.radius * 0.4,
                          disc.radius * 1.6, disc.radius * 0.8),
                   Qt::AlignCenter | Qt::TextWordWrap, scene.message);
        p.restore();
        return;
    }
    if (scene.declinationDeg)
        DrawMagneticNorth(p, disc, *scene.declinationDeg, unit, labels);
    DrawBelt(p, disc, scene.belt, unit);
    if (scene.current) {
        // The azimuth line from the zenith to the horizon, the dish's bearing.
        p.setPen(QPen(kAzimuthLineColour, std::max(1.0, unit / 8), Qt::DashLine));
        p.drawLine(disc.centre, SkyPoint(disc, scene.current->azimuth, 0));
    }
    DrawSunPath(p, disc, scene.sunPath, unit);
    if (scene.sunAtShadow && scene.sunAtShadow->elevation >= 0) {
        p.setPen(QPen(kSunPathColour.darker(130), std::max(1.0, unit / 8)));
        p.setBrush(kSunFill);
        p.drawEllipse(SkyPoint(disc, scene.sunAtShadow->azimuth, scene.sunAtShadow->elevation), unit * 0.55,
                      unit * 0.55);
    }
    DrawSatellites(p, disc, scene.satellites, unit, labels);
    if (scene.sunAtShadow && scene.sunAtShadow->elevation >= 0)
        labels.place(p, SkyPoint(disc, scene.sunAtShadow->azimuth, scene.sunAtShadow->elevation), unit * 0.8,
                     QStringLiteral("Sol às ") + scene.shadowTime, kSunPathColour.darker(170), true);
    PlaceSatelliteNames(p, disc, scene.satellites, unit, labels);
    PlaceSunHours(p, disc, scene.sunPath, unit, labels);
    labels.draw(p);
    p.restore();
}

QImage SkyImage(const SkyScene& scene, const QSize& size, qreal devicePixelRatio)
{
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter p(&image);
    DrawSky(p, QRectF(QPointF(0, 0), QSizeF(size)), scene);
    return image;
}

void WritePng(const QImage& image, const QString& path)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw FileWriteError("Não foi possível codificar a figura como PNG.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                                 .arg(path, SystemErrorReason(errno))
                                 .toStdString());
    WriteAndCommit(file, data);
}
