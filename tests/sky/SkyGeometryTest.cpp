// The sky's projection, the geostationary belt, the Sun's path and the
// sheet's satellites as the chart takes them.
#include "sky/SkyGeometry.h"

#include "calc/calc.h"
#include "sheet/SheetColumns.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SkyPoint, NorthUpEastRightZenithAtTheCentre)
{
    const SkyDisc disc{{200, 150}, 90};
    const struct {
        double azimuth, elevation, x, y;
    } cases[] = {
        {0, 90, 200, 150},    {123, 90, 200, 150},  // the zenith, whatever the azimuth
        {0, 0, 200, 60},      {90, 0, 290, 150},   {180, 0, 200, 240}, {270, 0, 110, 150},
        {0, 30, 200, 90},     {90, 60, 230, 150},  // 30 and 60 degrees: 2/3 and 1/3 of the radius
        {45, 0, 200 + 90 / std::sqrt(2.0), 150 - 90 / std::sqrt(2.0)},
        {180, -10, 200, 250},  // below the horizon: outside the rim
    };
    for (const auto& c : cases) {
        const QPointF p = SkyPoint(disc, c.azimuth, c.elevation);
        EXPECT_NEAR(p.x(), c.x, 1e-9) << c.azimuth << " " << c.elevation;
        EXPECT_NEAR(p.y(), c.y, 1e-9) << c.azimuth << " " << c.elevation;
    }
}

TEST(SkyDiscIn, FitsTheSmallerSideLessTheMargin)
{
    const SkyDisc wide = SkyDiscIn(QRectF(10, 20, 400, 300), 20);
    EXPECT_EQ(wide.centre, QPointF(210, 170));
    EXPECT_DOUBLE_EQ(wide.radius, 130);
    EXPECT_DOUBLE_EQ(SkyDiscIn(QRectF(0, 0, 10, 10), 20).radius, 1);
}

TEST(GeostationaryArc, IsTheBeltAboveTheHorizonInOrder)
{
    const struct {
        Site site;
        double highestAzimuth;  // where the belt culminates: the site's own meridian
    } cases[] = {
        {{-3.119L, -60.0217L, 92}, 0},   // south of the equator: the belt is to the north
        {{-23.5505L, -46.6333L, 760}, 0},
        {{38.72L, -9.14L, 0}, 180},      // north of it: to the south
    };
    for (const auto& c : cases) {
        const std::vector<BeltPoint> arc = GeostationaryArc(c.site);
        ASSERT_GT(arc.size(), 120u);
        const BeltPoint* highest = &arc.front();
        for (size_t i = 0; i < arc.size(); ++i) {
            EXPECT_GE(arc[i].direction.elevation, 0);
            const auto lat = c.site.lat, lon = c.site.lon;
            EXPECT_NEAR(arc[i].direction.azimuth,
                        static_cast<double>(calc::SatelliteAzimuth(arc[i].satLon, lat, lon, c.site.altMetres / 1000)),
                        1e-9);
            if (i > 0) {
                EXPECT_DOUBLE_EQ(arc[i].satLon - arc[i - 1].satLon, 1);  // one unbroken span
            }
            if (arc[i].direction.elevation > highest->direction.elevation)
                highest = &arc[i];
        }
        // Both ends lie on the horizon (within a step's rise), the top over
        // the site's meridian.
        EXPECT_LT(arc.front().direction.elevation, 1.5);
        EXPECT_LT(arc.back().direction.elevation, 1.5);
        EXPECT_NEAR(highest->satLon, static_cast<double>(c.site.lon), 1);
        EXPECT_NEAR(std::remainder(highest->direction.azimuth - c.highestAzimuth, 360.0), 0, 2);
    }
}

TEST(SunPath, SamplesTheLocalDayInTheSitesClock)
{
    const QTimeZone manaus("America/Manaus");
    const QDate equinox(2026, 3, 20);
    const std::vector<SunSample> path = SunPath(equinox, manaus, -3.119, -60.0217);
    ASSERT_EQ(path.size(), 144u);
    EXPECT_EQ(path.front().localTime, QTime(0, 0));
    EXPECT_EQ(path.back().localTime, QTime(23, 50));

    // Local 10:00 in Manaus (UTC-4) is 14:00 UT.
    const calc::SunPlace at14 = calc::SunPosition(calc::DayNumber(20, 3, 2026, 14, 0, 0), -3.119L, -60.0217L);
    const SunSample& ten = path[60];
    ASSERT_EQ(ten.localTime, QTime(10, 0));
    EXPECT_NEAR(ten.direction.azimuth, static_cast<double>(at14.azimuth), 1e-9);
    EXPECT_NEAR(ten.direction.elevation, static_cast<double>(at14.elevation), 1e-9);

    // Near the equator at the equinox: up from about 06:10 to 18:10, nearly
    // overhead at its noon, in the east in the morning, the west after.
    for (const SunSample& s : path) {
        const double hour = s.localTime.hour() + s.localTime.minute() / 60.0;
        if (hour < 6 || hour > 18.5) {
            EXPECT_LT(s.direction.elevation, 0) << hour;
        }
        if (hour > 6.5 && hour < 17.8) {
            EXPECT_GT(s.direction.elevation, 0) << hour;
        }
    }
    EXPECT_GT(path[72 + 1].direction.elevation, 80);  // 12:10
    EXPECT_NEAR(path[48].direction.azimuth, 90, 5);   // 08:00
    EXPECT_NEAR(path[96].direction.azimuth, 270, 5);  // 16:00
}

TEST(SunPath, SkipsTheHourThatDaylightSavingJumps)
{
    // New York springs forward at 02:00 on 8 March 2026: 02:00-02:50 never
    // shows on its clock.
    const std::vector<SunSample> path = SunPath(QDate(2026, 3, 8), QTimeZone("America/New_York"), 40.7, -74);
    EXPECT_EQ(path.size(), 138u);
    for (const SunSample& s : path)
        EXPECT_NE(s.localTime.hour(), 2);
}

TEST(VisibleSatellites, ThoseAboveTheHorizonWithTheirAnglesAndTheCurrentOne)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    Sheet sheet = Sheet::withTitles({"Satelite", "Posição"}, 6);
    const char* rows[][2] = {{"Star One C2", "-70,0"}, {"AsiaSat 7", "105,5"}, {"Sem posição", ""},
                             {"Ilegível", "x"},        {"Amazonas 3", "-61,0"}};
    for (int r = 0; r < 5; ++r) {
        sheet.setCell(SatelliteColumn::Name, r + 1, QString::fromUtf8(rows[r][0]));
        sheet.setCell(SatelliteColumn::Position, r + 1, QString::fromUtf8(rows[r][1]));
    }
    const Site manaus{-3.119L, -60.0217L, 92};
    const std::vector<SkySatellite> seen = VisibleSatellites(sheet, manaus, 5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, QStringLiteral("Star One C2"));
    EXPECT_FALSE(seen[0].current);
    EXPECT_EQ(seen[1].name, QStringLiteral("Amazonas 3"));
    EXPECT_TRUE(seen[1].current);
    EXPECT_DOUBLE_EQ(seen[0].direction.elevation,
                     static_cast<double>(calc::SatelliteElevation(-70, manaus.lat, manaus.lon, 0.092L)));
    EXPECT_DOUBLE_EQ(seen[1].direction.azimuth,
                     static_cast<double>(calc::SatelliteAzimuth(-61, manaus.lat, manaus.lon, 0.092L)));
}

} // namespace
