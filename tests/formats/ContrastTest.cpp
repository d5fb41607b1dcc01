// WCAG 2's contrast ratio and the colour moved until it reads.
#include "formats/Contrast.h"

#include <gtest/gtest.h>

namespace {

TEST(Contrast, RatiosOfKnownPairs)
{
    // Values as WCAG's own examples and common checkers give them.
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},  // the classic grey just short of 4.5
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        {QColor(0x30, 0x8C, 0xC6), Qt::white, 3.69},  // Qt's light selection under white text
        {QColor(0xFF, 0xFF, 0xDC), Qt::white, 1.02},  // a pale tooltip under a dark theme's white text
        {QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56), 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString() << " " << c.b.name().toStdString();
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::white), 1.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::black), 0.0);
    // The sRGB curve's linear foot: 10/255 lies below 0.04045.
    EXPECT_NEAR(RelativeLuminance(QColor(10, 10, 10)), 10.0 / 255 / 12.92, 1e-9);
}

TEST(Contrast, ReadableMovesOnlyAsFarAsItMust)
{
    const QColor ok(30, 50, 110);
    EXPECT_EQ(Readable(ok, {Qt::white}), ok);

    const struct {
        QColor colour;
        QColor ground;
        double ratio;
    } cases[] = {
        {QColor(0xFF, 0xFF, 0xDC), Qt::white, kBodyTextContrast},      // pale on white: darkened
        {QColor(30, 50, 110), QColor(0x24, 0x24, 0x24), kBodyTextContrast},  // navy on dark: lightened
        {QColor(0x30, 0x8C, 0xC6), Qt::white, kBodyTextContrast},
        {QColor(128, 128, 128), QColor(118, 118, 118), kGraphicContrast},
    };
    for (const auto& c : cases) {
        const QColor got = Readable(c.colour, {c.ground}, c.ratio);
        EXPECT_GE(ContrastRatio(got, c.ground), c.ratio) << c.colour.name().toStdString();
        // No farther than it must: just past the ratio, not at black or white.
        EXPECT_LT(ContrastRatio(got, c.ground), c.ratio * 1.1) << c.colour.name().toStdString();
    }
    // Against two grounds at once, and the alpha kept.
    const QColor halo(255, 255, 255, 200);
    const QColor both = Readable(QColor(150, 160, 175, 200), {Qt::white, QColor(236, 243, 251)});
    EXPECT_GE(ContrastRatio(both, Qt::white), kBodyTextContrast);
    EXPECT_GE(ContrastRatio(both, QColor(236, 243, 251)), kBodyTextContrast);
    EXPECT_EQ(both.alpha(), 200);
    // A ratio no colour reaches: the better end.
    EXPECT_EQ(Readable(QColor(200, 200, 200), {Qt::white}, 25), QColor(Qt::black));
    EXPECT_EQ(Over(halo, Qt::black), QColor(200, 200, 200));
}

} // namespace
