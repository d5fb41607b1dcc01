// The sky chart's texts over many skies: sites over Brazil and a few far
// ones, dates over the year, the real satellite table and random parts of
// it, charts small and large. No label covers another, the Sun's or the
// fixed texts; every one lies inside the drawing; the current satellite is
// always named; every other satellite is named, listed, or counted in
// "e mais N". And the chart's colours read on the page's palette.
#include "sky/OutageShade.h"
#include "sky/SkyView.h"

#include "formats/Contrast.h"
#include "formats/TableFile.h"
#include "sheet/SheetColumns.h"
#include "tests/support/Palettes.h"

#include <QGuiApplication>
#include <QLineF>
#include <QLocale>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

bool IsLabel(SkyTextKind k)
{
    return k != SkyTextKind::Cardinal && k != SkyTextKind::Elevation && k != SkyTextKind::Orientation;
}

bool SegmentCrosses(const QLineF& line, const QRectF& r)
{
    // Sampled finely: a leader is a few text heights long.
    for (int i = 0; i <= 64; ++i)
        if (r.adjusted(0.5, 0.5, -0.5, -0.5).contains(line.pointAt(i / 64.0)))
            return true;
    return false;
}

// From the dot's edge to the label's side nearest the dot.
QLineF LeaderOf(const SkyText& t)
{
    return QLineF(*t.leader, QPointF(std::clamp(t.anchor.x(), t.rect.left(), t.rect.right()),
                                     std::clamp(t.anchor.y(), t.rect.top(), t.rect.bottom())));
}

const Sheet& RealSatellites()
{
    static const Sheet sheet = [] {
        Sheet s = Sheet::withTitles({"Satelite", "Posição"}, 1);
        LoadTableFile(s, QStringLiteral(PARVOLIN_BINARY_DIR "/satelite.csv"));
        return s;
    }();
    return sheet;
}

struct Sky {
    QString where;
    SkyScene scene;
    QString currentName;
};

// Checks every property of one layout; the trace says which sky broke it.
void CheckLayout(const Sky& sky, const QSizeF& size)
{
    SCOPED_TRACE(QStringLiteral("%1 %2x%3").arg(sky.where).arg(size.width()).arg(size.height()).toStdString());
    const QRectF area(QPointF(0, 0), size);
    const SkyLayout layout = LayOutSky(sky.scene, area, QGuiApplication::font());
    std::vector<const SkyText*> labels, fixed;
    for (const SkyText& t : layout.texts)
        (IsLabel(t.kind) ? labels : fixed).push_back(&t);

    int currentLabels = 0, sunLabels = 0;
    std::vector<QString> accounted = layout.unlisted;
    for (const SkyText* l : labels) {
        ASSERT_TRUE(area.contains(l->rect)) << l->text.toStdString();
        for (const SkyText* f : fixed)
            ASSERT_FALSE(l->rect.intersects(f->rect)) << l->text.toStdString() << " on " << f->text.toStdString();
        for (const SkyText* o : labels) {
            if (o == l)
                continue;
            ASSERT_FALSE(l->rect.intersects(o->rect)) << l->text.toStdString() << " on " << o->text.toStdString();
            if (l->leader) {
                ASSERT_FALSE(SegmentCrosses(LeaderOf(*l), o->rect))
                    << l->text.toStdString() << "'s leader through " << o->text.toStdString();
            }
        }
        if (l->kind == SkyTextKind::Current) {
            ++currentLabels;
            EXPECT_EQ(l->text, sky.currentName);
        }
        sunLabels += l->kind == SkyTextKind::Sun;
        if (l->kind == SkyTextKind::Satellite || l->kind == SkyTextKind::ListItem)
            if (!l->text.startsWith(QStringLiteral("e mais ")))
                accounted.push_back(l->text);
    }
    EXPECT_EQ(currentLabels, sky.currentName.isEmpty() ? 0 : 1);
    const bool sunUp = sky.scene.sunAtShadow && sky.scene.sunAtShadow->elevation >= 0;
    EXPECT_EQ(sunLabels, sunUp ? 1 : 0);
    std::vector<QString> others;
    for (const SkySatellite& s : sky.scene.satellites)
        if (!s.current)
            others.push_back(s.name.trimmed());
    std::sort(others.begin(), others.end());
    std::sort(accounted.begin(), accounted.end());
    EXPECT_EQ(accounted, others);
}

TEST(SkyLayout, NoLabelCoversAnotherOverSitesDatesTablesAndSizes)
{
    const Sheet& table = RealSatellites();
    ASSERT_GT(table.rowCount(), 100);
    const NumberLocale dot = NumberLocale::fromQLocale(QLocale(QStringLiteral("en_US")));
    struct Place {
        double lat, lon;
        const char* zone;
    };
    std::vector<Place> places;
    for (double lat = -33; lat <= 5; lat += 4.75)
        for (double lon = -73; lon <= -34; lon += 6.5)
            places.push_back({lat, lon, "America/Sao_Paulo"});
    places.insert(places.end(), {{38.72, -9.14, "Europe/Lisbon"},
                                 {35.68, 139.69, "Asia/Tokyo"},
                                 {64.2, -51.7, "America/Nuuk"},
                                 {-54.8, -68.3, "America/Argentina/Ushuaia"},
                                 {0.0, 32.6, "Africa/Kampala"}});
    const QSizeF sizes[] = {{220, 200}, {440, 470}, {900, 700}, {300, 620}, {640, 300}};
    std::mt19937 random(20260915);
    int index = 0;
    for (const Place& place : places) {
        const Site site{place.lat, place.lon, 50};
        const QTimeZone zone(place.zone);
        for (int k = 0; k < 3; ++k, ++index) {
            // Every month comes round, and each sky takes its turn at each size.
            const QDate date(2026, 1 + (index * 5) % 12, 1 + (index * 7) % 28);
            // The whole table, then random parts of it.
            Sheet sheet = table;
            if (k > 0) {
                Sheet part = Sheet::withTitles({"Satelite", "Posição"}, 1);
                int rows = 0;
                for (int r = 1; r < table.rowCount(); ++r)
                    if (std::uniform_int_distribution<int>(0, 2)(random) == 0 || k == 2) {
                        part.setRowCount(++rows + 1);
                        part.setCell(SatelliteColumn::Name, rows, table.cell(SatelliteColumn::Name, r));
                        part.setCell(SatelliteColumn::Position, rows, table.cell(SatelliteColumn::Position, r));
                        if (k == 2 && rows >= 1 + index % 8)
                            break;  // a handful: the chart nearly empty
                    }
                sheet = part;
            }
            Sky sky;
            sky.where = QStringLiteral("%1/%2 %3").arg(place.lat).arg(place.lon).arg(date.toString(Qt::ISODate));
            std::vector<SkySatellite> seen = VisibleSatellites(sheet, site, -1, dot);
            SkyScene& scene = sky.scene;
            if (!seen.empty()) {
                const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, seen.size() - 1)(random);
                seen[pick].current = true;
                scene.current = seen[pick].direction;
                sky.currentName = seen[pick].name.trimmed();
            }
            scene.satellites = seen;
            scene.belt = GeostationaryArc(site);
            scene.sunPath = SunPath(date, zone, place.lat, place.lon);
            // The Sun at a time of the day, or right beside the satellite
            // (an outage: its label and the name compete for one place).
            if (scene.current && index % 3 == 0)
                scene.sunAtShadow = SkyDirection{scene.current->azimuth + 1.5, scene.current->elevation + 0.5};
            else
                scene.sunAtShadow = SunAt(date, QTime(8 + index % 9, 30), zone, place.lat, place.lon);
            scene.shadowTime = QStringLiteral("14:23:05");
            scene.declinationDeg = -25 + index % 40;
            CheckLayout(sky, sizes[index % std::size(sizes)]);
            CheckLayout(sky, sizes[(index + 2) % std::size(sizes)]);
            if (HasFatalFailure())
                return;
        }
    }
}

// A label's colour against every ground it may lie on: its halo over the
// sky or the paper.
void ExpectReadable(const SkyColours& c, const char* which, bool marksToo)
{
    SCOPED_TRACE(which);
    const QColor grounds[] = {Over(c.halo, c.sky), Over(c.halo, c.paper)};
    const struct {
        const char* name;
        QColor colour;
    } texts[] = {{"satellite", c.satelliteText}, {"current", c.currentText}, {"sun", c.sunText},
                 {"hour", c.hourText},           {"magnetic", c.magneticText}, {"list", c.listText}};
    for (const auto& t : texts)
        for (const QColor& g : grounds)
            EXPECT_GE(ContrastRatio(t.colour, g), kBodyTextContrast) << t.name;
    // The texts without a halo: the cardinal letters and the note on the
    // paper, the elevation marks on the sky.
    EXPECT_GE(ContrastRatio(c.ink, c.paper), kBodyTextContrast);
    EXPECT_GE(ContrastRatio(c.ink, c.sky), kBodyTextContrast);
    EXPECT_GE(ContrastRatio(c.gridText, c.sky), kBodyTextContrast);
    // The lines and dots on the sky, for a palette's chart (the paper's keep
    // their own hues: an orange Sun path on the pale sky).
    if (marksToo) {
        for (const QColor& mark : {c.belt, c.satellite, c.sunPath, c.magnetic})
            EXPECT_GE(ContrastRatio(mark, c.sky), kGraphicContrast) << mark.name().toStdString();
    }
}

TEST(SkyColours, EveryTextReadsOnPaperLightAndDarkPalettes)
{
    ExpectReadable(SkyColours::light(), "paper", false);
    ExpectReadable(SkyColours::fromPalette(LightPalette()), "light palette", true);
    ExpectReadable(SkyColours::fromPalette(DarkerPalette()), "dark palette", true);
    ExpectReadable(SkyColours::fromPalette(QGuiApplication::palette()), "the application's", true);
}

TEST(SkyColours, TheDarkChartIsDrawnOnThePalettesGroundAndThePaperStaysWhite)
{
    const SkyScene scene;  // the grid alone
    const QPalette dark = DarkerPalette();
    QImage image(QSize(300, 300), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        DrawSky(p, QRectF(0, 0, 300, 300), scene, SkyColours::fromPalette(dark));
    }
    EXPECT_EQ(image.pixelColor(299, 150), dark.color(QPalette::Window));
    // Inside the disc, between the circles: the sky, dark as the palette's base.
    EXPECT_LT(RelativeLuminance(image.pixelColor(150 + 40, 150 + 40)), 0.05);
    const QImage paper = SkyImage(scene, QSize(300, 300));
    EXPECT_EQ(paper.pixelColor(299, 150), QColor(Qt::white));
    EXPECT_GT(RelativeLuminance(paper.pixelColor(150 + 40, 150 + 40)), 0.8);
}

TEST(OutageShade, TheSeasonsRowsReadInBothPalettesAndStandApart)
{
    for (const QPalette& p : {LightPalette(), DarkerPalette(), QGuiApplication::palette()}) {
        const QColor shade = OutageSeasonShade(p);
        EXPECT_GE(ContrastRatio(shade, p.color(QPalette::Text)), kBodyTextContrast) << shade.name().toStdString();
        EXPECT_NE(shade, p.color(QPalette::Base));
    }
    // The job sheet's paper keeps black text on its pale shade.
    EXPECT_GE(ContrastRatio(kPaperSeasonShade, Qt::black), kBodyTextContrast);
}

} // namespace
