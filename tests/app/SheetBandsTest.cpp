// The sheets' row grounds from a palette: Qt's light one keeps its tooltip
// and window backgrounds; a dark one whose tooltips stay pale takes grounds
// its white text reads on. Every text, the selection's included, at 4.5:1.
#include "app/SheetLook.h"

#include "formats/Contrast.h"
#include "tests/support/Palettes.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

void ExpectReadableBands(const QPalette& p, const char* which)
{
    SCOPED_TRACE(which);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const SheetBands b = SheetBandsOf(p, group);
        const QColor text = p.color(group, QPalette::Text);
        EXPECT_GE(ContrastRatio(b.first, text), kBodyTextContrast) << b.first.name().toStdString();
        EXPECT_GE(ContrastRatio(b.second, text), kBodyTextContrast) << b.second.name().toStdString();
        EXPECT_GE(ContrastRatio(b.highlight, b.highlightedText), kBodyTextContrast) << b.highlight.name().toStdString();
        EXPECT_NE(b.first, b.second);  // the bands stay apart
        EXPECT_NE(b.highlight, b.first);
        EXPECT_NE(b.highlight, b.second);
    }
}

TEST(SheetBands, ReadInLightAndDarkPalettes)
{
    ExpectReadableBands(LightPalette(), "light");
    ExpectReadableBands(DarkerPalette(), "darker");
    ExpectReadableBands(QApplication::palette(), "the application's");
    // A dark palette whose alternate base is its base: still two bands.
    QPalette flat = DarkerPalette();
    flat.setColor(QPalette::AlternateBase, flat.color(QPalette::Base));
    ExpectReadableBands(flat, "flat");
}

TEST(SheetBands, TheLightPaletteKeepsItsRolesAndTheDarkOneLeavesThePaleTooltip)
{
    const QPalette light = LightPalette();
    const SheetBands l = SheetBandsOf(light);
    EXPECT_EQ(l.first, light.color(QPalette::ToolTipBase));
    EXPECT_EQ(l.second, light.color(QPalette::Base));
    EXPECT_EQ(l.highlightedText, light.color(QPalette::HighlightedText));

    const QPalette dark = DarkerPalette();
    const SheetBands d = SheetBandsOf(dark);
    EXPECT_EQ(d.first, dark.color(QPalette::AlternateBase));
    EXPECT_EQ(d.second, dark.color(QPalette::Base));
    EXPECT_EQ(d.highlight, dark.color(QPalette::Highlight));  // white on it reads already
}

} // namespace
