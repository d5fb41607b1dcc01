#include "tape/TapePrintLayout.h"
#include "tape/TapeGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct StripCase {
    double from, to;
    std::vector<double> marks;
};

struct LayoutCase {
    const char* what;
    double length, width;
    std::vector<StripCase> strips;
};

// A4 landscape with 10 mm margins gives 277 mm; strips advance 267 mm.
const LayoutCase kCases[] = {
    {"shorter than a page", 239.389, 277, {{0, 239.389, {}}}},
    {"exactly one page", 277, 277, {{0, 277, {}}}},
    {"just over one page", 277.5, 277, {{0, 277, {267, 277}}, {267, 277.5, {267, 277}}}},
    {"longer than three pages", 900, 277,
     {{0, 277, {267, 277}},
      {267, 544, {267, 277, 534, 544}},
      {534, 811, {534, 544, 801, 811}},
      {801, 900, {801, 811}}}},
    // 10 mm past the second strip's end: a third strip of 20 mm.
    {"three pages ending just past two", 554, 277,
     {{0, 277, {267, 277}}, {267, 544, {267, 277, 534, 544}}, {534, 554, {534, 544}}}},
};

TEST(TapePrintLayout, StripsOverlapByTenMillimetresWithMarksAtBothEndsOfEachOverlap)
{
    for (const LayoutCase& c : kCases) {
        const tape::TapePrintLayout layout = tape::LayoutTapePrint(c.length, c.width, 190);
        ASSERT_EQ(layout.pages.size(), c.strips.size()) << c.what;
        for (size_t i = 0; i < c.strips.size(); ++i) {
            const tape::TapePrintStrip& s = layout.pages[i];
            EXPECT_NEAR(s.tapeFromMm, c.strips[i].from, 1e-9) << c.what << ", page " << i + 1;
            EXPECT_NEAR(s.tapeToMm, c.strips[i].to, 1e-9) << c.what << ", page " << i + 1;
            EXPECT_LE(s.tapeToMm - s.tapeFromMm, c.width + 1e-9) << c.what;
            ASSERT_EQ(s.marksMm.size(), c.strips[i].marks.size()) << c.what << ", page " << i + 1;
            for (size_t m = 0; m < s.marksMm.size(); ++m)
                EXPECT_NEAR(s.marksMm[m], c.strips[i].marks[m], 1e-9) << c.what << ", page " << i + 1;
            // The tape starts at the printable left edge, under room for the
            // junction numbers, and stays at true size along the page.
            EXPECT_EQ(s.leftMm, 0) << c.what;
            EXPECT_EQ(s.topMm, tape::kPrintTapeTopMm) << c.what;
            EXPECT_NEAR(s.pageX(s.tapeToMm) - s.pageX(s.tapeFromMm), s.tapeToMm - s.tapeFromMm, 1e-9) << c.what;
        }
        EXPECT_GE(layout.notesTopMm, tape::kPrintTapeTopMm + tape::kPrintTapeHeightMm) << c.what;
    }
}

TEST(TapePrintLayout, AMarkSitsWhereTheNextStripBeginsAndWhereThisOneEnds)
{
    const tape::TapePrintLayout layout = tape::LayoutTapePrint(600, 200, 150, 10);
    ASSERT_EQ(layout.pages.size(), 4u);
    for (size_t i = 0; i + 1 < layout.pages.size(); ++i) {
        const tape::TapePrintStrip& here = layout.pages[i];
        const tape::TapePrintStrip& next = layout.pages[i + 1];
        EXPECT_NEAR(here.tapeToMm - next.tapeFromMm, 10, 1e-9);
        // On paper: 10 mm before the right end of this strip, 10 mm after
        // the left end of the next.
        EXPECT_NEAR(here.pageX(next.tapeFromMm), 190, 1e-9);
        EXPECT_NEAR(next.pageX(here.tapeToMm), 10, 1e-9);
        EXPECT_NEAR(here.marksMm.back(), next.marksMm[1], 1e-9);
    }
}

TEST(TapePrintLayout, RefusesWhatCannotBeLaidOut)
{
    EXPECT_THROW(tape::LayoutTapePrint(0, 277, 190), tape::TapeSizeError);
    EXPECT_THROW(tape::LayoutTapePrint(100, 20, 190), tape::TapeSizeError);   // no wider than two overlaps
    EXPECT_THROW(tape::LayoutTapePrint(100, 277, 60), tape::TapeSizeError);  // no room for the notes
    EXPECT_NO_THROW(tape::LayoutTapePrint(100, 21, 190));
}

} // namespace
