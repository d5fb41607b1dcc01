#include "tape/TapeDrawing.h"

#include "tests/support/CaseName.h"

#include <QFontMetrics>
#include <QLocale>
#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace {

using tape::TapeGeometry;

constexpr int kScreenDpi = 96;

bool IsWhite(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

bool IsBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

// Bounding box of the pixels that are not white inside `area`, leaving out
// one column (a tick running through the area). Null when there are none.
QRect InkBox(const QImage& image, const QRect& area, int skipColumn = -1)
{
    QRect box;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (x != skipColumn && !IsWhite(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage Tape(const TapeGeometry& g, int fontPoints = 25, bool bold = false)
{
    QImage image;
    tape::BeginTape(image, g);
    tape::DrawScale(image, g, fontPoints, bold, kScreenDpi);
    return image;
}

class DefaultTape : public ::testing::Test {
protected:
    const TapeGeometry g = tape::ComputeTapeGeometry(239.389, 300);
};

TEST_F(DefaultTape, BeginsWithFrameAndCentreLinesOnWhite)
{
    QImage image;
    tape::BeginTape(image, g);
    ASSERT_EQ(image.size(), QSize(2827, 591));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_EQ(tape::ImageResolutionDpi(image), 300);
    // The 2-pixel pen covers one pixel on each side of its line: of the
    // frame only its inner half shows; the centre lines at r and W div 2
    // cover rows r - 1, r and columns W div 2 - 1, W div 2.
    const int cx = g.W / 2;
    for (int y = 0; y < g.H; ++y)
        for (int x = 0; x < g.W; ++x) {
            const bool line = x == 0 || x == g.W - 1 || y == 0 || y == g.H - 1 || y == g.r - 1 || y == g.r ||
                              x == cx - 1 || x == cx;
            ASSERT_EQ(IsBlack(image, x, y), line) << x << ", " << y;
            ASSERT_EQ(IsWhite(image, x, y), !line) << x << ", " << y;
        }
}

TEST_F(DefaultTape, BeginningAgainReplacesTheImageAndKeepsAResolutionOfZero)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    tape::SetImageResolutionDpi(image, 96);
    const TapeGeometry tiny = tape::ComputeTapeGeometry(239.389, 0.4); // stores 0 dpi
    tape::BeginTape(image, tiny);
    EXPECT_EQ(image.size(), QSize(tiny.W, tiny.H));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_EQ(tape::ImageResolutionDpi(image), 96);
}

TEST_F(DefaultTape, CentreLineIsOnePixelLeftOfThe180DegreeTick)
{
    const QImage image = Tape(g);
    const int tick = g.majorTickX(36);
    ASSERT_EQ(tick, g.W / 2 + 1);
    // Above the tick's upper end (and below the edge ticks) only the centre line.
    for (int y = g.E; y <= g.r - g.Q; ++y) {
        EXPECT_TRUE(IsWhite(image, tick - 3, y)) << y;
        EXPECT_TRUE(IsBlack(image, tick - 2, y)) << y;
        EXPECT_TRUE(IsBlack(image, tick - 1, y)) << y;
        EXPECT_TRUE(IsWhite(image, tick, y)) << y;
    }
    // Along the tick, down to its label "180": centre line, then the tick.
    for (int y = g.r - g.Q + 1; y < g.r - 1; ++y) {
        EXPECT_TRUE(IsBlack(image, tick - 1, y)) << y;
        EXPECT_TRUE(IsBlack(image, tick, y)) << y;
        EXPECT_TRUE(IsWhite(image, tick + 1, y)) << y;
    }
}

TEST_F(DefaultTape, CentreLineRowsCrossTheWholeTape)
{
    const QImage image = Tape(g);
    for (int x = 0; x < g.W; ++x) {
        EXPECT_TRUE(IsBlack(image, x, g.r - 1)) << x;
        EXPECT_TRUE(IsBlack(image, x, g.r)) << x;
    }
    // Between two ticks nothing else is drawn next to it.
    const int between = (g.majorTickX(10) + g.majorTickX(11)) / 2;
    EXPECT_TRUE(IsWhite(image, between, g.r - 2));
    EXPECT_TRUE(IsWhite(image, between, g.r + 1));
}

TEST_F(DefaultTape, MajorTicksStartOnTheirFirstPixelAndStopBeforeTheLast)
{
    const QImage image = Tape(g);
    // n = 1 (355 degrees) runs down from r - R to r + Q.
    const int odd = g.majorTickX(1);
    ASSERT_EQ(odd, 39);
    EXPECT_TRUE(IsBlack(image, odd, g.r - g.R));
    EXPECT_TRUE(IsBlack(image, odd, g.r + g.Q - 1));
    EXPECT_TRUE(IsWhite(image, odd, g.r + g.Q));
    EXPECT_TRUE(IsWhite(image, odd - 1, g.r + 50));
    EXPECT_TRUE(IsWhite(image, odd + 1, g.r + 50));
    // n = 2 (350 degrees) runs up from r + R to r - Q.
    const int even = g.majorTickX(2);
    ASSERT_EQ(even, 79);
    EXPECT_TRUE(IsWhite(image, even, g.r - g.Q));
    EXPECT_TRUE(IsBlack(image, even, g.r - g.Q + 1));
    EXPECT_TRUE(IsBlack(image, even, g.r + 50));
}

TEST_F(DefaultTape, EdgeTicksEveryFiveAndTwoAndAHalfDegrees)
{
    const QImage image = Tape(g);
    struct Tick {
        int x, length;
    };
    const Tick ticks[] = {{g.majorTickX(1), g.E}, {g.minorTickX(1), g.E2}, {g.minorTickX(3), g.E2}};
    for (const Tick& t : ticks) {
        EXPECT_TRUE(IsBlack(image, t.x, 1)) << t.x;
        EXPECT_TRUE(IsBlack(image, t.x, t.length - 1)) << t.x;
        EXPECT_TRUE(IsWhite(image, t.x, t.length)) << t.x;
        // From the bottom edge (outside the bitmap) up, stopping before H - length.
        EXPECT_TRUE(IsBlack(image, t.x, g.H - t.length + 1)) << t.x;
        EXPECT_TRUE(IsWhite(image, t.x, g.H - t.length)) << t.x;
        EXPECT_TRUE(IsWhite(image, t.x - 1, 5)) << t.x;
        EXPECT_TRUE(IsWhite(image, t.x + 1, 5)) << t.x;
    }
}

TEST_F(DefaultTape, EndLabelsAreCentredOnTheEdges)
{
    const QImage image = Tape(g);
    const QFontMetrics fm(tape::TapeFont(tape::FontPixelSize(25, kScreenDpi), false));
    const int h = fm.height();
    const QRect rows(0, g.r + g.R - h / 2, g.W, h);
    // "360" centred on column 0: only its right half shows.
    const int w360 = fm.horizontalAdvance(QStringLiteral("360"));
    const QRect left = InkBox(image, rows.adjusted(1, 0, 0, 0) & QRect(1, 0, g.majorTickX(1) - 1, g.H));
    ASSERT_FALSE(left.isNull());
    EXPECT_LE(left.right(), w360 - w360 / 2);
    EXPECT_GE(left.right(), w360 / 4);
    // "0" centred on x = W: only its left half shows.
    const int w0 = fm.horizontalAdvance(QStringLiteral("0"));
    const int from = g.majorTickX(71) + 1;
    const QRect right = InkBox(image, rows & QRect(from, 0, g.W - 1 - from, g.H));
    ASSERT_FALSE(right.isNull());
    EXPECT_GE(right.left(), g.W - w0 / 2);
}

TEST_F(DefaultTape, LabelsSitOnOpaqueWhiteBoxes)
{
    // The box of "180" cuts the centre line and hides the lower end of its
    // own tick; its top row is above the digits' ink.
    const QImage image = Tape(g);
    const int h = QFontMetrics(tape::TapeFont(tape::FontPixelSize(25, kScreenDpi), false)).height();
    const int top = g.r + g.R - h / 2;
    for (int x = g.W / 2 - 1; x <= g.majorTickX(36); ++x) {
        EXPECT_TRUE(IsBlack(image, x, top - 1)) << x;
        EXPECT_TRUE(IsWhite(image, x, top)) << x;
        EXPECT_TRUE(IsWhite(image, x, top + 1)) << x;
    }
    // Below the box the centre line goes on; the tick ended inside it.
    EXPECT_TRUE(IsBlack(image, g.W / 2, top + h));
    EXPECT_TRUE(IsWhite(image, g.majorTickX(36), top + h));
}

TEST_F(DefaultTape, BoldChangesTheDegreeLabelsOnly)
{
    QImage regular = Tape(g, 25, false);
    QImage bold = Tape(g, 25, true);
    for (QImage* image : {&regular, &bold})
        for (int row = 1; row <= 8; ++row)
            tape::DrawMarker(*image, g, row, QStringLiteral("Satelite %1").arg(row), 40.0 * row, kScreenDpi);
    const int h = QFontMetrics(tape::TapeFont(tape::FontPixelSize(25, kScreenDpi), false)).height();
    const QRect above(0, g.r - g.R - h, g.W, h);
    const QRect below(0, g.r + g.R - h / 2, g.W, h);
    int changed = 0;
    for (int y = 0; y < g.H; ++y)
        for (int x = 0; x < g.W; ++x)
            if (regular.pixel(x, y) != bold.pixel(x, y)) {
                ++changed;
                ASSERT_TRUE(above.contains(x, y) || below.contains(x, y)) << x << ", " << y;
            }
    EXPECT_GT(changed, 1000);
}

TEST_F(DefaultTape, FontSizeOutOfRangeDrawsNoScale)
{
    QImage image;
    tape::BeginTape(image, g);
    const QImage framed = image.copy();
    for (int points : {0, -5, 1001}) {
        EXPECT_THROW(tape::DrawScale(image, g, points, false, kScreenDpi), tape::TapeSizeError) << points;
        EXPECT_EQ(image, framed) << points;
    }
}

TEST_F(DefaultTape, DrawingTwiceGivesTheSameImage)
{
    auto draw = [this](QImage& image) {
        tape::BeginTape(image, g);
        tape::DrawScale(image, g, 25, false, kScreenDpi);
        for (int row = 1; row <= 60; ++row)
            tape::DrawMarker(image, g, row, QStringLiteral("S%1").arg(row), row * 6.0, kScreenDpi);
    };
    QImage first;
    draw(first);
    // Something else in between: another size, bold, a large font.
    QImage second;
    const TapeGeometry other = tape::ComputeTapeGeometry(300, 200);
    tape::BeginTape(second, other);
    tape::DrawScale(second, other, 100, true, kScreenDpi);
    draw(second);
    EXPECT_EQ(first, second);
}

TEST_F(DefaultTape, DoesNotDependOnTheLocale)
{
    const QLocale saved;
    QImage images[2];
    const QLocale locales[] = {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale(QLocale::English, QLocale::UnitedStates)};
    for (int i = 0; i < 2; ++i) {
        QLocale::setDefault(locales[i]);
        images[i] = Tape(g);
        tape::DrawMarker(images[i], g, 1, QStringLiteral("Amazonas 3"), 61.5, kScreenDpi);
    }
    QLocale::setDefault(saved);
    EXPECT_EQ(images[0], images[1]);
}

TEST(TapeDrawing, NothingHappensOnAnImageNotBegun)
{
    const TapeGeometry g = tape::ComputeTapeGeometry(239.389, 300);
    QImage image;
    tape::DrawScale(image, g, 25, false, kScreenDpi);
    tape::DrawMarker(image, g, 1, QStringLiteral("X"), 10, kScreenDpi);
    EXPECT_TRUE(image.isNull());
}

struct FontCase {
    int points;
    bool bold;
};

void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << c.points << " pt" << (c.bold ? " bold" : "");
}

class LabelAnchors : public ::testing::TestWithParam<FontCase> {};

TEST_P(LabelAnchors, StandOnOrCentreOnTheTickEnds)
{
    // A tape 30000 pixels long leaves room between labels even at 100 points.
    const TapeGeometry g = tape::ComputeTapeGeometry(2540, 300);
    const FontCase& c = GetParam();
    const QImage image = Tape(g, c.points, c.bold);
    const int h = QFontMetrics(tape::TapeFont(tape::FontPixelSize(c.points, kScreenDpi), c.bold)).height();
    const int tolerance = std::max(2, h / 10);
    // The search areas leave out the frame's rows and the tick's column.

    // "195" (n = 33) stands on the upper end of its tick.
    const int xAbove = g.majorTickX(33);
    const QRect above = InkBox(image, QRect(xAbove - 150, 1, 301, g.r - 3), xAbove);
    ASSERT_FALSE(above.isNull());
    EXPECT_LE(above.bottom(), g.r - g.R - 1);
    EXPECT_GE(above.bottom(), g.r - g.R - h / 2);
    EXPECT_NEAR((above.left() + above.right() + 1) / 2.0, xAbove, tolerance);

    // "190" (n = 34) is centred on the lower end of its tick.
    const int xBelow = g.majorTickX(34);
    const QRect below = InkBox(image, QRect(xBelow - 150, g.r + 2, 301, g.H - g.r - 3), xBelow);
    ASSERT_FALSE(below.isNull());
    EXPECT_NEAR((below.top() + below.bottom() + 1) / 2.0, g.r + g.R, tolerance + h / 8);
    EXPECT_NEAR((below.left() + below.right() + 1) / 2.0, xBelow, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LabelAnchors,
                         ::testing::Values(FontCase{2, false}, FontCase{25, false}, FontCase{25, true},
                                           FontCase{100, false}, FontCase{100, true}),
                         [](const ::testing::TestParamInfo<FontCase>& info) {
                             return CaseName(info.index, QStringLiteral("%1 pt%2").arg(info.param.points).arg(
                                                             info.param.bold ? QStringLiteral(" bold") : QString()));
                         });

TEST(FontPixelSize, IsPointsAtTheScreenResolution)
{
    struct Case {
        int points, dpi, pixels;
    };
    const Case cases[] = {{25, 96, 33}, {9, 96, 12}, {2, 96, 3}, {100, 96, 133}, {25, 120, 42}, {9, 144, 18}};
    for (const Case& c : cases)
        EXPECT_EQ(tape::FontPixelSize(c.points, c.dpi), c.pixels) << c.points << " pt at " << c.dpi;
}

// Markers on a tape without its scale, so that nothing else is near them.
class Markers : public DefaultTape {
protected:
    void SetUp() override { tape::BeginTape(image, g); }

    // Checks a 20-pixel disc with its top at y centred on column x (the
    // boundary between columns x - 1 and x).
    void ExpectDisc(int x, int y) const
    {
        const int mid = y + 10;
        // The parts of the disc's middle row inside the bitmap, and one pixel
        // past each of its ends.
        for (int px = std::max(x - 11, 0); px <= std::min(x + 10, g.W - 1); ++px)
            EXPECT_EQ(IsBlack(image, px, mid), px >= x - 10 && px < x + 10) << x << ": " << px;
        // A column of the disc's top row clear of the frame.
        const int column = x >= g.W ? x - 2 : x <= 0 ? x + 1 : x - 1;
        EXPECT_TRUE(IsWhite(image, column, y - 1)) << x;
        EXPECT_TRUE(IsBlack(image, column, y)) << x;
        EXPECT_TRUE(IsBlack(image, column, y + 19)) << x;
    }

    QImage image;
};

TEST_F(Markers, DiscsAtZeroAndAt360SitOnTheRightAndLeftEdges)
{
    tape::DrawMarker(image, g, 1, QString(), 0, kScreenDpi);
    tape::DrawMarker(image, g, 2, QString(), 360, kScreenDpi);
    ExpectDisc(g.W, 135);
    ExpectDisc(0, 170);
    EXPECT_TRUE(IsWhite(image, g.W - 11, 145));
    EXPECT_TRUE(IsWhite(image, 10, 180));
}

TEST_F(Markers, DiscIsRoundAndSymmetric)
{
    tape::DrawMarker(image, g, 3, QString(), 90, kScreenDpi);
    const int x = g.azimuthX(90);
    const int y = TapeGeometry::markerY(3);
    ExpectDisc(x, y);
    int black = 0;
    for (int dy = -2; dy < 22; ++dy)
        for (int dx = 0; dx < 12; ++dx) {
            ASSERT_EQ(IsBlack(image, x + dx, y + dy), IsBlack(image, x - 1 - dx, y + dy)) << dx << ", " << dy;
            ASSERT_EQ(IsBlack(image, x + dx, y + dy), IsBlack(image, x + dx, y + 19 - dy)) << dx << ", " << dy;
            black += IsBlack(image, x + dx, y + dy);
        }
    // Half a disc of radius 10 is about 157 pixels; half its box would be 200.
    EXPECT_NEAR(black, 157, 8);
    // Its corners are not painted.
    EXPECT_TRUE(IsWhite(image, x - 10, y));
    EXPECT_TRUE(IsWhite(image, x + 9, y + 19));
}

TEST_F(Markers, RowHeightsRepeatEveryEightRows)
{
    struct Row {
        int row;
        double azimuth;
        int y;
    };
    const Row rows[] = {{1, 300, 135}, {8, 200, 100}, {9, 100, 135}, {7, 250, 345}};
    for (const Row& r : rows)
        tape::DrawMarker(image, g, r.row, QString(), r.azimuth, kScreenDpi);
    for (const Row& r : rows)
        ExpectDisc(g.azimuthX(r.azimuth), r.y);
}

TEST_F(Markers, NameIsCentredUnderTheDiscInBoldNinePointType)
{
    const QString name = QStringLiteral("Star One C2");
    tape::DrawMarker(image, g, 1, name, 90, kScreenDpi);
    const int x = g.azimuthX(90);
    const int top = TapeGeometry::markerY(1) + 20;
    const QFontMetrics bold(tape::TapeFont(12, true));
    const QRect ink = InkBox(image, QRect(x - 100, top, 200, 40));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.top(), top);
    EXPECT_LT(ink.bottom(), top + bold.height());
    EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, x, 2);
    EXPECT_LE(ink.width(), bold.horizontalAdvance(name));
    EXPECT_GT(ink.width(), bold.horizontalAdvance(name) - 6);
}

TEST_F(Markers, DrawingLeavesACopyOfTheImageAlone)
{
    // The window may hold a copy for display: the disc and the name both go
    // into the drawn image only.
    const QImage before = image.copy();
    const QImage shown = image;
    tape::DrawMarker(image, g, 1, QStringLiteral("Star One C2"), 90, kScreenDpi);
    EXPECT_EQ(shown, before);
    const int x = g.azimuthX(90);
    EXPECT_FALSE(InkBox(image, QRect(x - 100, TapeGeometry::markerY(1) + 20, 200, 40)).isNull());
    EXPECT_TRUE(IsBlack(image, x, TapeGeometry::markerY(1) + 10));
}

TEST_F(Markers, NonFiniteAzimuthDrawsNothing)
{
    const QImage before = image.copy();
    tape::DrawMarker(image, g, 1, QStringLiteral("X"), std::numeric_limits<double>::infinity(), kScreenDpi);
    tape::DrawMarker(image, g, 2, QStringLiteral("X"), std::numeric_limits<double>::quiet_NaN(), kScreenDpi);
    EXPECT_EQ(image, before);
}

// A sheet of (name, azimuth text) rows after the header, read through the
// same callbacks the window uses, numbers in the Brazilian notation.
class SheetMarkers : public Markers {
protected:
    void drawSheet(const QList<QStringList>& rows)
    {
        const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
        auto cell = [&rows](int column, int row) {
            const QStringList& r = rows.at(row - 1);
            return column == 0 ? r.at(0) : column == 2 ? r.at(1) : QString();
        };
        auto parse = [&brazil](const QString& text) {
            bool ok = false;
            const double v = brazil.toDouble(text, &ok);
            if (!ok)
                throw std::runtime_error(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
            return v;
        };
        tape::DrawMarkers(image, g, static_cast<int>(rows.size()) + 1, cell, parse, kScreenDpi);
    }

    QImage expectedWith(const QList<std::pair<int, double>>& markers, const QStringList& names) const
    {
        QImage expected;
        tape::BeginTape(expected, g);
        for (int i = 0; i < markers.size(); ++i)
            tape::DrawMarker(expected, g, markers[i].first, names[i], markers[i].second, kScreenDpi);
        return expected;
    }
};

TEST_F(SheetMarkers, RowsBelowTheHorizonOrEmptyAreSkipped)
{
    drawSheet({{"A", "10,50"}, {"B", "----"}, {"C", ""}, {"D", "200,25"}, {"E", "359,99"}});
    EXPECT_TRUE(tape::IsUnplacedAzimuth(QStringLiteral("----")));
    EXPECT_TRUE(tape::IsUnplacedAzimuth(QString()));
    EXPECT_FALSE(tape::IsUnplacedAzimuth(QStringLiteral(" ")));
    EXPECT_EQ(image, expectedWith({{1, 10.5}, {4, 200.25}, {5, 359.99}}, {"A", "D", "E"}));
}

TEST_F(SheetMarkers, AnotherBadAzimuthStopsAtItsRowKeepingTheRowsAbove)
{
    try {
        drawSheet({{"A", "10,50"}, {"B", "----"}, {"C", "20,00"}, {"D", "abc"}, {"E", "30,00"}});
        FAIL() << "no error for \"abc\"";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
    EXPECT_EQ(image, expectedWith({{1, 10.5}, {3, 20.0}}, {"A", "C"}));
}

TEST_F(SheetMarkers, NoSatelliteRowsLeaveTheTapeAsItWas)
{
    const QImage before = image.copy();
    drawSheet({});
    EXPECT_EQ(image, before);
}

} // namespace
