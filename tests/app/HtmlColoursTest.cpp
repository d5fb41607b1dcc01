// The command line writes its pages in HtmlColours::qtDefault(), having no
// palette: those must be the colours the window's pages take from its
// satellite sheet under Qt's own palette.
#include "app/MainWindow.h"
#include "formats/SheetHtml.h"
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

} // namespace
