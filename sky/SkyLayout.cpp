#include "sky/SkyLayout.h"

#include <QFontMetricsF>
#include <QLineF>

#include <algorithm>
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
constexpr double kHalfSqrt2 = 0.70710678118654752;
// Free pixels kept between two texts, so that they read as two.
constexpr double kTextSpacing = 1;
// How far a name may move from its dot, in text heights beyond its gap:
// the first ring touches the dot's side, the others are joined by a line.
constexpr double kRingSteps[] = {0, 1.2, 2.4, 3.6};

const QString kOrientationNote = QStringLiteral("Céu visto de cima,\ncomo num mapa:\nnorte acima,\nleste à direita");

QRectF CentredTextRect(const QFont& font, const QPointF& at, const QString& text)
{
    const QFontMetricsF m(font);
    const double w = m.horizontalAdvance(text);
    return QRectF(at.x() - w / 2, at.y() - m.height() / 2, w, m.height());
}

QRectF Square(const QPointF& centre, double radius)
{
    return QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
}

bool SegmentHits(const QLineF& line, const QRectF& r)
{
    if (r.contains(line.p1()) || r.contains(line.p2()))
        return true;
    const QLineF edges[] = {{r.topLeft(), r.topRight()},
                            {r.topRight(), r.bottomRight()},
                            {r.bottomRight(), r.bottomLeft()},
                            {r.bottomLeft(), r.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges),
                       [&](const QLineF& e) { return line.intersects(e, nullptr) == QLineF::BoundedIntersection; });
}

// The point of r nearest to p.
QPointF NearestPoint(const QRectF& r, const QPointF& p)
{
    return {std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom())};
}

class Placer {
public:
    Placer(const QRectF& bounds, SkyLayout& layout) : m_bounds(bounds), m_layout(layout) {}

    // Keeps texts off a mark that must stay visible.
    void reserve(const QRectF& r) { m_marks.push_back(r); }
    // A text whose place is given.
    void fix(SkyTextKind kind, const QString& text, const QRectF& rect, const QFont& font)
    {
        m_layout.texts.push_back({kind, text, rect, font, std::nullopt, rect.center()});
    }

    // Beside the point (right, left, above, below, then the diagonals), gap
    // away from it; then farther off, joined to the dot's edge (dotRadius
    // from the point) by a leader, when rings allows. A text that needs
    // more may cover other dots than its own; one that is needed always is
    // at worst clamped into the drawing on the first side.
    enum class Need { Room, OverDots, Always };
    bool place(SkyTextKind kind, const QPointF& at, double gap, double dotRadius, const QString& text,
               const QFont& font, int rings, Need need = Need::Room)
    {
        if (seek(kind, at, gap, dotRadius, text, font, rings))
            return true;
        if (need == Need::Room)
            return false;
        m_ownMarkOnly = true;
        const bool found = seek(kind, at, gap, dotRadius, text, font, rings) || anywhere(kind, at, dotRadius, text, font);
        m_ownMarkOnly = false;
        if (found || need == Need::OverDots)
            return found;
        const QFontMetricsF m(font);
        const QSizeF size(m.horizontalAdvance(text) + 2, m.height());
        QRectF r(at.x() + gap, at.y() - size.height() / 2, size.width(), size.height());
        r.moveLeft(std::clamp(r.left(), m_bounds.left(), m_bounds.right() - r.width()));
        r.moveTop(std::clamp(r.top(), m_bounds.top(), m_bounds.bottom() - r.height()));
        add(kind, text, r, font, std::nullopt, at);
        return true;
    }

    // The free place nearest the point on a grid over the whole drawing,
    // joined to the dot by a leader.
    bool anywhere(SkyTextKind kind, const QPointF& at, double dotRadius, const QString& text, const QFont& font)
    {
        const QFontMetricsF m(font);
        const QSizeF size(m.horizontalAdvance(text) + 2, m.height());
        const double step = m_layout.unit / 2;
        std::optional<QRectF> best;
        double bestDistance = 0;
        for (double y = m_bounds.top(); y + size.height() <= m_bounds.bottom(); y += step) {
            for (double x = m_bounds.left(); x + size.width() <= m_bounds.right(); x += step) {
                const QRectF r(QPointF(x, y), size);
                const QPointF end = NearestPoint(r, at);
                const double distance = QLineF(at, end).length();
                if ((best && distance >= bestDistance) || distance <= dotRadius)
                    continue;
                const QPointF start = at + (end - at) * (dotRadius / distance);
                if (fits(r, QLineF(start, end), at)) {
                    best = r;
                    bestDistance = distance;
                }
            }
        }
        if (!best)
            return false;
        const QPointF end = NearestPoint(*best, at);
        add(kind, text, *best, font, at + (end - at) * (dotRadius / bestDistance), at);
        return true;
    }

    bool seek(SkyTextKind kind, const QPointF& at, double gap, double dotRadius, const QString& text,
              const QFont& font, int rings)
    {
        const QFontMetricsF m(font);
        const QSizeF size(m.horizontalAdvance(text) + 2, m.height());
        static const QPointF sides[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (int ring = 0; ring < rings; ++ring) {
            const double d = gap + kRingSteps[ring] * m_layout.unit;
            for (const QPointF& side : sides) {
                const double diag = side.x() != 0 && side.y() != 0 ? kHalfSqrt2 : 1;
                const QPointF edge = at + side * d * diag;
                const QRectF r(edge.x() - size.width() * (1 - side.x()) / 2,
                               edge.y() - size.height() * (1 - side.y()) / 2, size.width(), size.height());
                std::optional<QPointF> leader;
                if (ring > 0) {
                    const QPointF end = NearestPoint(r, at);
                    const QLineF toDot(at, end);
                    leader = toDot.length() > dotRadius ? at + (end - at) * (dotRadius / toDot.length()) : at;
                }
                if (fits(r, leader ? std::optional<QLineF>(QLineF(*leader, NearestPoint(r, at))) : std::nullopt, at)) {
                    add(kind, text, r, font, leader, at);
                    return true;
                }
            }
        }
        return false;
    }

    // Whether r covers no text, leader or mark and lies inside the drawing.
    // A leader may leave the mark of its own point (the one holding anchor).
    bool fits(const QRectF& r, const std::optional<QLineF>& leader = std::nullopt,
              const std::optional<QPointF>& anchor = std::nullopt) const
    {
        if (!m_bounds.contains(r))
            return false;
        const QRectF spaced = r.adjusted(-kTextSpacing, -kTextSpacing, kTextSpacing, kTextSpacing);
        for (const SkyText& t : m_layout.texts)
            if (t.rect.intersects(spaced) || (leader && SegmentHits(*leader, t.rect)))
                return false;
        for (const QRectF& mark : m_marks)
            if (m_ownMarkOnly && !(anchor && mark.contains(*anchor)))
                continue;
            else if (mark.intersects(r) || (leader && !mark.contains(*anchor) && SegmentHits(*leader, mark)))
                return false;
        return std::none_of(m_leaders.begin(), m_leaders.end(), [&](const QLineF& l) { return SegmentHits(l, r); });
    }

    void add(SkyTextKind kind, const QString& text, const QRectF& r, const QFont& font,
             const std::optional<QPointF>& leader, const QPointF& at)
    {
        m_layout.texts.push_back({kind, text, r, font, leader, at});
        if (leader)
            m_leaders.emplace_back(*leader, NearestPoint(r, at));
    }

private:
    QRectF m_bounds;
    SkyLayout& m_layout;
    std::vector<QRectF> m_marks;
    bool m_ownMarkOnly = false;  // a forced text may cover other dots
    std::vector<QLineF> m_leaders;
};

// The lines of the corners outside the disc, top to bottom within each
// corner, that the list may take: top-right, bottom-right, bottom-left (the
// top-left holds the orientation note). Each is as wide as the corner
// leaves beside the rim.
struct ListSlot {
    QRectF room;
    bool right;  // set against the right edge
};

std::vector<ListSlot> ListSlots(const QRectF& area, const SkyDisc& disc, double lineHeight, double pad)
{
    std::vector<ListSlot> rooms;
    const double clear = disc.radius + pad;
    auto roomAt = [&](double top, bool right) {
        // The band's point nearest the centre decides how far the rim reaches.
        const double dy = std::max({0.0, top - disc.centre.y(), disc.centre.y() - (top + lineHeight)});
        const double reach = dy >= clear ? 0 : std::sqrt(clear * clear - dy * dy);
        const double left = right ? disc.centre.x() + reach : area.left() + pad;
        const double rightEdge = right ? area.right() - pad : disc.centre.x() - reach;
        return QRectF(left, top, std::max(0.0, rightEdge - left), lineHeight);
    };
    const double minWidth = lineHeight * 3;
    // Lines one text spacing apart, so that each is a text of its own.
    const double step = lineHeight + 2 * kTextSpacing;
    for (double top = area.top() + pad; top + lineHeight <= area.top() + area.height() / 2; top += step) {
        const QRectF room = roomAt(top, true);
        if (room.width() < minWidth)
            break;
        rooms.push_back({room, true});
    }
    for (bool right : {true, false}) {
        std::vector<ListSlot> corner;
        for (double top = area.bottom() - pad - lineHeight; top >= area.top() + area.height() / 2; top -= step) {
            const QRectF room = roomAt(top, right);
            if (room.width() < minWidth)
                break;
            corner.push_back({room, right});
        }
        rooms.insert(rooms.end(), corner.rbegin(), corner.rend());
    }
    return rooms;
}

// The names without a place on the chart, in a corner's free lines: as many
// as the lines hold, the last line saying how many more there are.
void ListUnplaced(const std::vector<QString>& names, const QRectF& area, const SkyDisc& disc, const QFont& font,
                  Placer& placer, SkyLayout& layout)
{
    if (names.empty())
        return;
    const QFontMetricsF m(font);
    std::vector<std::pair<QRectF, bool>> lines;  // free rooms, right-set or not
    for (const ListSlot& slot : ListSlots(area, disc, m.height(), layout.unit * 0.3))
        lines.emplace_back(slot.room, slot.right);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF bm(bold);
    auto fitted = [&](const std::pair<QRectF, bool>& room, const QString& text,
                      const QFontMetricsF& metrics) -> std::optional<QRectF> {
        const double w = metrics.horizontalAdvance(text) + 2;
        if (w > room.first.width())
            return std::nullopt;
        QRectF r(room.second ? room.first.right() - w : room.first.left(), room.first.top(), w, room.first.height());
        if (!placer.fits(r))
            return std::nullopt;
        return r;
    };
    // The title, and then every line that still has room.
    std::size_t next = 0;
    const QString title = QStringLiteral("Também visíveis:");
    for (; next < lines.size(); ++next) {
        if (const std::optional<QRectF> r = fitted(lines[next], title, bm)) {
            placer.add(SkyTextKind::ListTitle, title, *r, bold, std::nullopt, r->center());
            ++next;
            break;
        }
    }
    if (layout.texts.empty() || layout.texts.back().kind != SkyTextKind::ListTitle) {
        layout.unlisted = names;
        return;
    }
    // Each line takes the first name left that it holds: a long name
    // leaves a narrow line to a shorter one.
    std::vector<QString> left = names;
    std::vector<QString> listed;
    for (; next < lines.size() && !left.empty(); ++next) {
        for (auto n = left.begin(); n != left.end(); ++n) {
            if (const std::optional<QRectF> r = fitted(lines[next], *n, m)) {
                placer.add(SkyTextKind::ListItem, *n, *r, font, std::nullopt, r->center());
                listed.push_back(*n);
                left.erase(n);
                break;
            }
        }
    }
    // No room for all: the last listed names give way to "e mais N", on the
    // place of one of them, so that it covers nothing new.
    bool more = false;
    while (!left.empty() && !listed.empty() && !more) {
        left.insert(left.begin(), listed.back());
        listed.pop_back();
        SkyText& last = layout.texts.back();
        const QString moreText = QStringLiteral("e mais %1").arg(left.size());
        const double w = m.horizontalAdvance(moreText) + 2;
        more = w <= last.rect.width();
        if (more) {
            const bool right = area.right() - last.rect.right() < last.rect.left() - area.left();
            last.text = moreText;
            last.rect = QRectF(right ? last.rect.right() - w : last.rect.left(), last.rect.top(), w, last.rect.height());
        } else {
            layout.texts.pop_back();
        }
    }
    if (listed.empty() && !more)
        layout.texts.pop_back();  // a title over nothing
    layout.unlisted = left;
}

} // namespace

double SatelliteDotRadius(double unit)
{
    return unit * 0.3;
}

double CurrentDotRadius(double unit)
{
    return unit * 0.6;
}

double SunDiscRadius(double unit)
{
    return unit * 0.55;
}

SkyDisc SkyChartDisc(const QRectF& area)
{
    return SkyDiscIn(area, std::max(kMinMargin, kMarginShare * std::min(area.width(), area.height())));
}

SkyLayout LayOutSky(const SkyScene& scene, const QRectF& area, const QFont& baseFont)
{
    SkyLayout layout;
    layout.disc = SkyChartDisc(area);
    const SkyDisc& disc = layout.disc;
    layout.unit = std::max(kMinTextPixels, disc.radius * kTextShare);
    const double unit = layout.unit;
    layout.font = baseFont;
    layout.font.setPixelSize(static_cast<int>(std::lround(unit)));
    const QFont& font = layout.font;
    QFont bold = font;
    bold.setBold(true);
    QFont small = font;
    small.setPixelSize(static_cast<int>(std::lround(unit * 0.85)));

    Placer placer(area, layout);
    // Portuguese letters: Norte, Leste, Sul, Oeste.
    const struct {
        double azimuth;
        const char* letter;
    } cardinals[] = {{0, "N"}, {90, "L"}, {180, "S"}, {270, "O"}};
    const double out = -90 * (unit * 1.1) / disc.radius;  // an elevation below 0: outside the rim
    for (const auto& c : cardinals) {
        const QPointF at = SkyPoint(disc, c.azimuth, out);
        placer.fix(SkyTextKind::Cardinal, QLatin1String(c.letter),
                   CentredTextRect(bold, at, QLatin1String(c.letter)) | Square(at, unit * 0.7), bold);
    }
    // The circles' elevations, along the line to the south-east, clear of
    // the cardinal lines.
    for (double el : {0.0, 30.0, 60.0}) {
        const QString text = QStringLiteral("%1°").arg(el, 0, 'f', 0);
        placer.fix(SkyTextKind::Elevation, text, CentredTextRect(font, SkyPoint(disc, 135, el + 4), text), font);
    }
    const QRectF noteRoom = area.adjusted(unit * 0.3, unit * 0.2, 0, 0);
    placer.fix(SkyTextKind::Orientation, kOrientationNote,
               QFontMetricsF(small).boundingRect(noteRoom, Qt::AlignLeft | Qt::AlignTop, kOrientationNote), small);
    if (!scene.message.isEmpty())
        return layout;

    // The marks that names must leave visible.
    const SkySatellite* current = nullptr;
    for (const SkySatellite& s : scene.satellites) {
        const QPointF at = SkyPoint(disc, s.direction.azimuth, s.direction.elevation);
        placer.reserve(Square(at, (s.current ? CurrentDotRadius(unit) + 1 : SatelliteDotRadius(unit))));
        if (s.current && !current)
            current = &s;
    }
    const bool sunUp = scene.sunAtShadow && scene.sunAtShadow->elevation >= 0;
    const QPointF sunAt = sunUp ? SkyPoint(disc, scene.sunAtShadow->azimuth, scene.sunAtShadow->elevation) : QPointF();
    if (sunUp)
        placer.reserve(Square(sunAt, SunDiscRadius(unit) + 1));
    if (scene.declinationDeg) {
        const QPointF tip = SkyPoint(disc, *scene.declinationDeg, 90 * unit * 0.9 / disc.radius);
        placer.reserve(Square(tip, unit * 0.3));
    }

    const int allRings = static_cast<int>(std::size(kRingSteps));
    if (current) {
        const QPointF at = SkyPoint(disc, current->direction.azimuth, current->direction.elevation);
        placer.place(SkyTextKind::Current, at, CurrentDotRadius(unit) + unit * 0.3, CurrentDotRadius(unit),
                     current->name.trimmed(), bold, allRings, Placer::Need::Always);
    }
    if (sunUp)
        placer.place(SkyTextKind::Sun, sunAt, SunDiscRadius(unit) + unit * 0.25, SunDiscRadius(unit),
                     QStringLiteral("Sol às ") + scene.shadowTime, bold, allRings, Placer::Need::OverDots);
    if (scene.declinationDeg)
        placer.place(SkyTextKind::Magnetic, SkyPoint(disc, *scene.declinationDeg, 90 * unit * 1.4 / disc.radius),
                     unit * 0.3, 0, QStringLiteral("N magn."), font, 1);

    // The other names, nearest the current satellite first: its neighbours
    // are the ones a dish is pointed at by mistake.
    std::vector<const SkySatellite*> others;
    for (const SkySatellite& s : scene.satellites)
        if (&s != current)
            others.push_back(&s);
    const QPointF currentAt =
        current ? SkyPoint(disc, current->direction.azimuth, current->direction.elevation) : QPointF();
    auto priority = [&](const SkySatellite* s) {
        const QPointF at = SkyPoint(disc, s->direction.azimuth, s->direction.elevation);
        return current ? QLineF(at, currentAt).length() : -s->direction.elevation;
    };
    std::stable_sort(others.begin(), others.end(),
                     [&](const SkySatellite* a, const SkySatellite* b) { return priority(a) < priority(b); });
    std::vector<QString> unplaced;
    for (const SkySatellite* s : others) {
        const QPointF at = SkyPoint(disc, s->direction.azimuth, s->direction.elevation);
        if (!placer.place(SkyTextKind::Satellite, at, SatelliteDotRadius(unit) + unit * 0.25, SatelliteDotRadius(unit),
                          s->name.trimmed(), font, allRings))
            unplaced.push_back(s->name.trimmed());
    }
    ListUnplaced(unplaced, area, disc, small, placer, layout);

    // The hours yield to every name.
    for (const SunSample& s : scene.sunPath) {
        if (s.direction.elevation < 0 || s.localTime.minute() != 0)
            continue;
        placer.place(SkyTextKind::Hour, SkyPoint(disc, s.direction.azimuth, s.direction.elevation), unit * 0.35, 0,
                     QStringLiteral("%1h").arg(s.localTime.hour()), small, 1);
    }
    return layout;
}
