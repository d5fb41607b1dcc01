#include "sky/SkyView.h"

#include "formats/Contrast.h"
#include "formats/SaveFile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

void DrawGrid(QPainter& p, const SkyDisc& disc, double unit, const SkyColours& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.sky);
    p.drawEllipse(disc.centre, disc.radius, disc.radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.grid, std::max(1.0, unit / 12), Qt::DashLine));
    for (double el : {30.0, 60.0}) {
        const double r = disc.radius * (90 - el) / 90;
        p.drawEllipse(disc.centre, r, r);
    }
    p.setPen(QPen(c.grid, std::max(1.0, unit / 14)));
    p.drawLine(SkyPoint(disc, 0, 0), SkyPoint(disc, 180, 0));
    p.drawLine(SkyPoint(disc, 90, 0), SkyPoint(disc, 270, 0));
    p.setPen(QPen(c.ink, std::max(1.5, unit / 8)));
    p.drawEllipse(disc.centre, disc.radius, disc.radius);
}

void DrawMagneticNorth(QPainter& p, const SkyDisc& disc, double declination, double unit, const SkyColours& c)
{
    // A wedge on the rim pointing inward, where the compass's north lies.
    const QPointF tip = SkyPoint(disc, declination, 90 * unit * 0.9 / disc.radius);
    const QPointF left = SkyPoint(disc, declination - 3, -90 * unit * 0.2 / disc.radius);
    const QPointF right = SkyPoint(disc, declination + 3, -90 * unit * 0.2 / disc.radius);
    p.setPen(Qt::NoPen);
    p.setBrush(c.magnetic);
    p.drawPolygon(QPolygonF{tip, left, right});
}

void DrawBelt(QPainter& p, const SkyDisc& disc, const std::vector<BeltPoint>& belt, double unit, const SkyColours& c)
{
    if (belt.size() < 2)
        return;
    QPainterPath path(SkyPoint(disc, belt.front().direction.azimuth, belt.front().direction.elevation));
    for (const BeltPoint& b : belt)
        path.lineTo(SkyPoint(disc, b.direction.azimuth, b.direction.elevation));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.belt, std::max(1.5, unit / 5), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
}

void DrawSunPath(QPainter& p, const SkyDisc& disc, const std::vector<SunSample>& sun, double unit,
                 const SkyColours& c)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.sunPath, std::max(1.5, unit / 6), Qt::SolidLine, Qt::RoundCap));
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

    p.setBrush(c.sunPath);
    p.setPen(Qt::NoPen);
    for (const SunSample& s : sun) {
        if (s.direction.elevation < 0 || s.localTime.minute() != 0)
            continue;
        p.drawEllipse(SkyPoint(disc, s.direction.azimuth, s.direction.elevation), unit * 0.22, unit * 0.22);
    }
}

void DrawSatellites(QPainter& p, const SkyDisc& disc, const std::vector<SkySatellite>& satellites, double unit,
                    const SkyColours& c)
{
    const double dot = SatelliteDotRadius(unit);
    const double currentDot = CurrentDotRadius(unit);
    p.setPen(Qt::NoPen);
    p.setBrush(c.satellite);
    for (const SkySatellite& s : satellites)
        if (!s.current)
            p.drawEllipse(SkyPoint(disc, s.direction.azimuth, s.direction.elevation), dot, dot);
    for (const SkySatellite& s : satellites) {
        if (!s.current)
            continue;
        p.setPen(QPen(c.currentRim, std::max(1.0, unit / 8)));
        p.setBrush(kCurrentSatelliteColour);
        p.drawEllipse(SkyPoint(disc, s.direction.azimuth, s.direction.elevation), currentDot, currentDot);
    }
}

QColor TextColour(SkyTextKind kind, const SkyColours& c)
{
    switch (kind) {
    case SkyTextKind::Cardinal:
    case SkyTextKind::Orientation:
        return c.ink;
    case SkyTextKind::Elevation:
        return c.gridText;
    case SkyTextKind::Current:
        return c.currentText;
    case SkyTextKind::Sun:
        return c.sunText;
    case SkyTextKind::Magnetic:
        return c.magneticText;
    case SkyTextKind::Satellite:
        return c.satelliteText;
    case SkyTextKind::Hour:
        return c.hourText;
    case SkyTextKind::ListTitle:
    case SkyTextKind::ListItem:
        return c.listText;
    }
    return c.ink;
}

// The labels lie over a halo, so that lines beneath do not cross them out;
// the fixed texts sit where nothing is drawn.
bool HasHalo(SkyTextKind kind)
{
    return kind != SkyTextKind::Cardinal && kind != SkyTextKind::Elevation && kind != SkyTextKind::Orientation;
}

// The fixed texts go under the marks, the labels over everything.
void DrawTexts(QPainter& p, const SkyLayout& layout, const SkyColours& c, bool labels)
{
    p.save();
    for (const SkyText& t : layout.texts) {
        if (!t.leader || !labels)
            continue;
        p.setPen(QPen(TextColour(t.kind, c), std::max(1.0, layout.unit / 14)));
        p.drawLine(*t.leader, QPointF(std::clamp(t.anchor.x(), t.rect.left(), t.rect.right()),
                                      std::clamp(t.anchor.y(), t.rect.top(), t.rect.bottom())));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c.halo);
    for (const SkyText& t : layout.texts)
        if (HasHalo(t.kind) && labels)
            p.drawRoundedRect(t.rect, 2, 2);
    for (const SkyText& t : layout.texts) {
        if (HasHalo(t.kind) != labels)
            continue;
        p.setFont(t.font);
        p.setPen(TextColour(t.kind, c));
        const Qt::Alignment align = t.kind == SkyTextKind::Orientation ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter;
        p.drawText(t.rect, static_cast<int>(align), t.text);
    }
    p.restore();
}

// An obstacle's top: a bar across the azimuth line where it stands in the
// sky, the dish's beam passing above it or not.
void DrawObstacle(QPainter& p, const SkyDisc& disc, const SkyDirection& top, double unit, const SkyColours& c)
{
    const QPointF at = SkyPoint(disc, top.azimuth, top.elevation);
    const QPointF radial = at - disc.centre;
    const double length = std::hypot(radial.x(), radial.y());
    const QPointF across = length > 0 ? QPointF(-radial.y(), radial.x()) / length : QPointF(1, 0);
    p.setPen(QPen(c.ink, std::max(2.0, unit / 3), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(at - across * unit * 1.2, at + across * unit * 1.2);
}

} // namespace

SkyColours SkyColours::light()
{
    SkyColours c;
    c.paper = Qt::white;
    c.sky = QColor(236, 243, 251);
    c.halo = QColor(255, 255, 255, 200);
    c.grid = QColor(150, 160, 175);
    // The elevation marks stand on the sky without a halo.
    c.gridText = Readable(c.grid.darker(140), {c.sky, c.paper});
    c.ink = QColor(60, 70, 90);
    c.belt = QColor(70, 110, 190);
    c.satellite = QColor(30, 50, 110);
    c.satelliteText = c.satellite;
    c.currentRim = Qt::white;
    c.currentText = kCurrentSatelliteColour.darker(130);
    c.azimuthLine = QColor(200, 0, 40, 140);
    c.sunPath = QColor(230, 140, 0);
    c.sunFill = QColor(255, 210, 40);
    c.sunRim = c.sunPath.darker(130);
    c.sunText = c.sunPath.darker(170);
    c.hourText = c.sunPath.darker(160);
    c.magnetic = QColor(140, 40, 160);
    c.magneticText = c.magnetic;
    c.listText = c.satellite;
    return c;
}

SkyColours SkyColours::fromPalette(const QPalette& palette)
{
    // The paper's hues, moved towards the palette's ink only as far as they
    // must to read on its ground.
    const SkyColours hues = light();
    SkyColours c;
    c.paper = palette.color(QPalette::Active, QPalette::Window);
    c.sky = Blend(palette.color(QPalette::Active, QPalette::Base), palette.color(QPalette::Active, QPalette::Highlight),
                  0.08);
    c.halo = c.sky;
    c.halo.setAlpha(200);
    c.ink = Readable(palette.color(QPalette::Active, QPalette::WindowText), {c.paper, c.sky});
    c.grid = Readable(Blend(c.ink, c.sky, 0.5), {c.sky}, kGraphicContrast);
    c.gridText = Readable(c.grid, {c.sky, c.paper});
    // A label's ground: its halo over the sky or over the paper.
    const QColor onSky = Over(c.halo, c.sky), onPaper = Over(c.halo, c.paper);
    auto text = [&](const QColor& hue) { return Readable(hue, {onSky, onPaper, c.sky, c.paper}); };
    auto mark = [&](const QColor& hue) { return Readable(hue, {c.sky}, kGraphicContrast); };
    c.belt = mark(hues.belt);
    c.satellite = mark(hues.satellite);
    c.satelliteText = text(hues.satelliteText);
    c.currentRim = c.sky.lightness() > 128 ? QColor(Qt::white) : c.ink;
    c.currentText = text(hues.currentText);
    c.azimuthLine = hues.azimuthLine;
    c.sunPath = mark(hues.sunPath);
    c.sunFill = hues.sunFill;
    c.sunRim = hues.sunRim;
    c.sunText = text(hues.sunText);
    c.hourText = text(hues.hourText);
    c.magnetic = mark(hues.magnetic);
    c.magneticText = text(hues.magneticText);
    c.listText = text(hues.listText);
    return c;
}

void DrawSky(QPainter& p, const QRectF& area, const SkyScene& scene, const SkyColours& c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(area, c.paper);
    const SkyLayout layout = LayOutSky(scene, area, p.font());
    const SkyDisc& disc = layout.disc;
    const double unit = layout.unit;
    p.setFont(layout.font);
    DrawGrid(p, disc, unit, c);
    DrawTexts(p, layout, c, false);

    if (!scene.message.isEmpty()) {
        p.setPen(c.ink);
        p.setFont(layout.font);
        p.drawText(QRectF(disc.centre.x() - disc.radius * 0.8, disc.centre.y() - disc.radius * 0.4,
                          disc.radius * 1.6, disc.radius * 0.8),
                   Qt::AlignCenter | Qt::TextWordWrap, scene.message);
        p.restore();
        return;
    }
    if (scene.declinationDeg)
        DrawMagneticNorth(p, disc, *scene.declinationDeg, unit, c);
    DrawBelt(p, disc, scene.belt, unit, c);
    if (scene.current) {
        // The azimuth line from the zenith to the horizon, the dish's bearing.
        p.setPen(QPen(c.azimuthLine, std::max(1.0, unit / 8), Qt::DashLine));
        p.drawLine(disc.centre, SkyPoint(disc, scene.current->azimuth, 0));
    }
    if (scene.obstacle && scene.obstacle->elevation >= 0)
        DrawObstacle(p, disc, *scene.obstacle, unit, c);
    DrawSunPath(p, disc, scene.sunPath, unit, c);
    if (scene.sunAtShadow && scene.sunAtShadow->elevation >= 0) {
        p.setPen(QPen(c.sunRim, std::max(1.0, unit / 8)));
        p.setBrush(c.sunFill);
        const double r = SunDiscRadius(unit);
        p.drawEllipse(SkyPoint(disc, scene.sunAtShadow->azimuth, scene.sunAtShadow->elevation), r, r);
    }
    DrawSatellites(p, disc, scene.satellites, unit, c);
    DrawTexts(p, layout, c, true);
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
