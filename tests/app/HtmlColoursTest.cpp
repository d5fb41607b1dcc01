// The command line writes its pages in HtmlColours::qtDefault(), having no
// palette: those must be the colours the window's pages take from its
// satellite sheet under Qt's own palette.
#include "app/MainWindow.h"
#include "app/SheetLook.h"
#include "formats/Contrast.h"
#include "formats/SheetHtml.h"
#include "tests/support/Palettes.h"
#include "tests/support/ProgramFolder.h"

#include <QTableView>

#include <gtest/gtest.h>

namespace {

TEST(HtmlColours, TheDefaultsAreTheWindowsUnderQtsOwnPalette)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    ProgramFolder folder;
    MainWindow window(folder.path());
    const auto* sheet = window.findChild<QTableView*>(QStringLiteral("Grid1"));
    ASSERT_NE(sheet, nullptr);
    const HtmlColours shown = HtmlColours::fromPalette(sheet->palette());
    const HtmlColours fixed = HtmlColours::qtDefault();
    EXPECT_EQ(shown.header, fixed.header);
    EXPECT_EQ(shown.headerText, fixed.headerText);
    EXPECT_EQ(shown.band1, fixed.band1);
    EXPECT_EQ(shown.band2, fixed.band2);
    EXPECT_EQ(shown.text, fixed.text);
}

// A page saved under a dark theme reads as the sheet on the screen does;
// under a light one it keeps the palette's own colours, byte for byte.
TEST(HtmlColours, ThePagesBandsReadInALightAndADarkPalette)
{
    const HtmlColours light = SheetHtmlColours(LightPalette());
    const HtmlColours plain = HtmlColours::fromPalette(LightPalette());
    EXPECT_EQ(light.band1, plain.band1);
    EXPECT_EQ(light.band2, plain.band2);
    EXPECT_EQ(light.text, plain.text);
    for (const QPalette& palette : {LightPalette(), DarkerPalette()}) {
        const HtmlColours c = SheetHtmlColours(palette);
        EXPECT_GE(ContrastRatio(c.text, c.band1), kBodyTextContrast) << c.band1.name().toStdString();
        EXPECT_GE(ContrastRatio(c.text, c.band2), kBodyTextContrast) << c.band2.name().toStdString();
    }
    // Without the bands' choice, the dark theme's first band does not read.
    const HtmlColours raw = HtmlColours::fromPalette(DarkerPalette());
    EXPECT_LT(ContrastRatio(raw.text, raw.band1), kBodyTextContrast);
}

} // namespace
