#include "tape/TapePrintLayout.h"
#include "tape/TapeGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

struct WholeCase {
    const char* what;
    double left, width;
    std::vector<double> lefts;
};

TEST(TapePrintLayout, ALabelCutAtAnEndIsMovedInsideItAndRepeatedAtTheOther)
{
    const WholeCase cases[] = {
        {"inside", 50, 20, {50}},
        {"touching both ends", 0, 100, {0}},
        {"past the start", -5, 20, {0, 80}},
        {"past the end", 90, 20, {80, 0}},
        {"wider than the tape", -5, 150, {0, 0}},
    };
    for (const WholeCase& c : cases) {
        const std::vector<double> lefts = tape::WholeLabelLefts(c.left, c.width, 100);
        ASSERT_EQ(lefts.size(), c.lefts.size()) << c.what;
        for (size_t i = 0; i < lefts.size(); ++i)
            EXPECT_DOUBLE_EQ(lefts[i], c.lefts[i]) << c.what;
    }
}

// What every layout of names must hold: each name whole on the tape, at
// least once, and no two boxes of a row closer than the gap.
void ExpectApartAndWhole(const std::vector<tape::TapeName>& names, const std::vector<tape::PlacedName>& placed,
                         double length, double gap, const char* what)
{
    std::vector<int> seen(names.size());
    for (const tape::PlacedName& p : placed) {
        ++seen[p.name];
        EXPECT_GE(p.leftMm, -1e-9) << what;
        EXPECT_LE(p.rightMm(names), length + 1e-9) << what;
        for (const tape::PlacedName& q : placed) {
            if (&p != &q && p.row == q.row) {
                EXPECT_TRUE(p.rightMm(names) + gap <= q.leftMm + 1e-9 || q.rightMm(names) + gap <= p.leftMm + 1e-9)
                    << what << ": names " << p.name << " and " << q.name << " on row " << p.row;
            }
        }
    }
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_GE(seen[i], 1) << what << ": name " << i;
}

std::vector<tape::TapeName> RandomNames(int count, double length, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> anchor(0, length), width(5, 40);
    std::vector<tape::TapeName> names;
    for (int i = 0; i < count; ++i)
        names.push_back({anchor(random), width(random)});
    return names;
}

TEST(TapeNames, InRowsNoneOverlapsAndEachLeaderStartsAtItsMark)
{
    // Ten names on one mark: ten rows, each a flag right of the mark.
    const std::vector<tape::TapeName> stacked(10, tape::TapeName{50, 20});
    const std::vector<tape::PlacedName> rows = tape::LayoutTapeNames(stacked, 200, 1, 0.5);
    ExpectApartAndWhole(stacked, rows, 200, 1, "one mark");
    EXPECT_EQ(tape::NameRowCount(rows), 10);
    for (const tape::PlacedName& p : rows) {
        EXPECT_DOUBLE_EQ(p.leaderMm, 50);
        EXPECT_DOUBLE_EQ(p.leftMm, 50.5);
    }

    for (unsigned seed : {1u, 2u, 3u}) {
        const std::vector<tape::TapeName> names = RandomNames(150, 240, seed);
        const std::vector<tape::PlacedName> placed = tape::LayoutTapeNames(names, 240, 1.2, 0.5);
        ExpectApartAndWhole(names, placed, 240, 1.2, "random");
        // A name that fits is placed once, its leader at its mark.
        for (const tape::PlacedName& p : placed) {
            if (names[p.name].anchorMm + 0.5 + names[p.name].widthMm <= 240) {
                EXPECT_DOUBLE_EQ(p.leaderMm, names[p.name].anchorMm);
            }
        }
    }
}

TEST(TapeNames, ANameAtTheRightEndIsWholeThereAndAtTheStartWhereItsMarkContinues)
{
    const std::vector<tape::TapeName> names = {{195, 20}};
    std::vector<tape::PlacedName> placed = tape::LayoutTapeNames(names, 200, 1, 0.5);
    ASSERT_EQ(placed.size(), 2u);
    std::sort(placed.begin(), placed.end(),
              [](const tape::PlacedName& a, const tape::PlacedName& b) { return a.leftMm > b.leftMm; });
    ExpectApartAndWhole(names, placed, 200, 1, "seam");
    EXPECT_DOUBLE_EQ(placed[0].leftMm, 180);
    EXPECT_DOUBLE_EQ(placed[0].leaderMm, 195);
    EXPECT_DOUBLE_EQ(placed[1].leftMm, 0.5);
    EXPECT_DOUBLE_EQ(placed[1].leaderMm, 0);
}

TEST(TapeNames, SpreadAlongRowsTheyKeepTheirMarksOrderAndNoneOverlaps)
{
    const std::vector<tape::TapeName> names = RandomNames(150, 240, 7);
    int rows = 1;
    while (!tape::SpreadRowsFit(names, 240, 1.2, rows))
        ++rows;
    EXPECT_FALSE(tape::SpreadRowsFit(names, 240, 1.2, rows - 1));
    const std::vector<tape::PlacedName> placed = tape::SpreadTapeNames(names, 240, 1.2, 0.5, rows);
    ASSERT_EQ(placed.size(), names.size());
    EXPECT_EQ(tape::NameRowCount(placed), rows);
    ExpectApartAndWhole(names, placed, 240, 1.2, "spread");
    for (const tape::PlacedName& p : placed) {
        for (const tape::PlacedName& q : placed) {
            if (p.row == q.row && names[p.name].anchorMm < names[q.name].anchorMm) {
                EXPECT_LT(p.leftMm, q.leftMm);
            }
        }
    }
}

} // namespace
