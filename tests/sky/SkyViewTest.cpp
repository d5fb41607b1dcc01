// The sky chart drawn on an image: the current satellite's dot where its
// azimuth and elevation put it, at any size, and its PNG file.
#include "sky/SkyView.h"

#include "formats/SaveFile.h"
#include "tests/sky/ColourCentroid.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A full scene around a current satellite: belt, other satellites, Sun.
SkyScene SceneWith(const SkyDirection& current)
{
    const Site manaus{-3.119L, -60.0217L, 92};
    SkyScene scene;
    scene.belt = GeostationaryArc(manaus);
    scene.sunPath = SunPath(QDate(2026, 3, 20), QTimeZone("America/Manaus"), -3.119, -60.0217);
    scene.satellites = {{QStringLiteral("Outro A"), {10, 70}, false},
                        {QStringLiteral("Satélite atual"), current, true},
                        {QStringLiteral("Outro B"), {300, 20}, false}};
    scene.current = current;
    scene.sunAtShadow = SkyDirection{current.azimuth + 180, 40};
    scene.shadowTime = QStringLiteral("14:00:00");
    scene.declinationDeg = -15.5;
    return scene;
}

TEST(SkyView, CurrentSatellitesDotLiesWhereItsAnglesPutIt)
{
    // The dot's centroid within half a pixel of the projected point (the
    // dot is a filled circle; antialiasing only touches its rim, which is
    // not its exact colour), for directions all round the sky, at the
    // window's size, a small and a large one, and at twice the pixels.
    const SkyDirection directions[] = {{0, 80}, {45, 30}, {135, 10}, {200, 55}, {270, 2}, {330, 66}};
    const struct {
        QSize size;
        qreal ratio;
    } sizes[] = {{{440, 470}, 1}, {{220, 200}, 1}, {{900, 700}, 1}, {{440, 470}, 2}};
    for (const auto& s : sizes) {
        for (const SkyDirection& d : directions) {
            const QImage image = SkyImage(SceneWith(d), s.size, s.ratio);
            ASSERT_EQ(image.size(), s.size * s.ratio);
            int count = 0;
            const QPointF found = ColourCentroid(image, kCurrentSatelliteColour, count) / s.ratio;
            const QPointF want = SkyPoint(SkyChartDisc(QRectF(QPointF(0, 0), QSizeF(s.size))), d.azimuth, d.elevation);
            EXPECT_GT(count, 12) << "no dot at " << d.azimuth << "/" << d.elevation;
            EXPECT_NEAR(found.x(), want.x(), 0.5) << d.azimuth << "/" << d.elevation << " " << s.size.width();
            EXPECT_NEAR(found.y(), want.y(), 0.5) << d.azimuth << "/" << d.elevation << " " << s.size.width();
        }
    }
}

TEST(SkyView, WithoutASiteOnlyTheMessageAndTheGrid)
{
    SkyScene scene;
    scene.message = QStringLiteral("A latitude não é um número");
    const QImage image = SkyImage(scene, QSize(300, 300));
    int count = 0;
    ColourCentroid(image, kCurrentSatelliteColour, count);
    EXPECT_EQ(count, 0);
    // The sky's disc is drawn all the same: its centre is not white.
    EXPECT_NE(image.pixelColor(150, 150 + 60), QColor(Qt::white));
}

TEST(SkyView, PngFileAndItsFailure)
{
    QTemporaryDir dir;
    const QImage image = SkyImage(SceneWith({100, 40}), QSize(200, 180), 2);
    const QString path = dir.filePath(QStringLiteral("ceu.png"));
    WritePng(image, path);
    QImage back(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(400, 360));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::white));

    const QString nowhere = dir.filePath(QStringLiteral("sem/pasta/ceu.png"));
    try {
        WritePng(image, nowhere);
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const FileWriteError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(nowhere)) << e.what();
    }
}

} // namespace
