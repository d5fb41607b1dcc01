// Where the tape goes on printed pages at true size: 1 mm of the tape is
// 1 mm of paper. A tape longer than the printable width is cut into strips,
// one a page, each overlapping the next so that they can be glued end to
// end with their alignment marks over each other. Standard C++ only; every
// length in millimetres.
#ifndef PARVOLIN_TAPE_PRINTLAYOUT_H
#define PARVOLIN_TAPE_PRINTLAYOUT_H

#include <cstddef>
#include <vector>

namespace tape {

// The overlap of two strips glued together.
constexpr double kStripOverlapMm = 10;
// The tape's height on paper (the bitmap's 50 mm).
constexpr double kPrintTapeHeightMm = 50;
// Above the tape: room for the junction numbers over the marks.
constexpr double kPrintTapeTopMm = 6;
// Below the tape, the notes (ruler, place, date, perimeter, declination,
// how to set the tape) need this much height at least.
constexpr double kPrintNotesMinHeightMm = 45;

struct TapePrintStrip {
    double tapeFromMm = 0;  // the part of the tape the page shows, from its 360-degree end
    double tapeToMm = 0;
    double leftMm = 0;      // where tapeFromMm lies, from the printable area's top-left corner
    double topMm = 0;       // the tape's top edge, likewise
    // Alignment marks, as positions along the tape: the two ends of each
    // overlap this strip shares with a neighbour. The same positions appear
    // on both strips of a junction.
    std::vector<double> marksMm;
    // Where a position along the tape falls on the page, from the printable left.
    double pageX(double tapeMm) const { return leftMm + (tapeMm - tapeFromMm); }
};

struct TapePrintLayout {
    std::vector<TapePrintStrip> pages;
    double notesTopMm = 0;  // top of the notes under the tape
};

// Room on a page for the rows of names under the tape: what is left of
// printableHeightMm once the tape and its notes have theirs.
double NamesBandRoomMm(double printableHeightMm);

// Strips of at most printableWidthMm each, starting overlapMm before the
// previous one ends: strip k shows [k (w - o), min(k (w - o) + w, L)], as
// many as it takes to reach L. A tape no longer than w is one page.
// namesBandMm, the rows of names under the tape, moves the notes down.
// Throws TapeSizeError (Portuguese) when the length is not positive, the
// page is not wider than twice the overlap, or not high enough for the
// tape, its names and its notes.
TapePrintLayout LayoutTapePrint(double tapeLengthMm, double printableWidthMm, double printableHeightMm,
                                double overlapMm = kStripOverlapMm, double namesBandMm = 0);

// Where a label of widthMm that would begin at leftMm goes so that it is
// whole on a tape of tapeLengthMm: its left edge, unmoved where it fits;
// one that would be cut at an end is moved inside that end, and printed
// again inside the other end, where its mark continues once the tape is
// wrapped (two left edges, the moved one first). A label wider than the
// tape starts at 0.
std::vector<double> WholeLabelLefts(double leftMm, double widthMm, double tapeLengthMm);

// A name to set under the tape: the position of its mark along the tape and
// the width of its text.
struct TapeName {
    double anchorMm = 0;
    double widthMm = 0;
};

// A name set on a row: row 0 is the first under the tape. Its leader line
// runs down from the tape at leaderMm (its mark, or the end of the tape for
// the copy of a name whose mark is across the seam) to its row.
struct PlacedName {
    std::size_t name = 0;  // index into the names given
    int row = 0;
    double leftMm = 0;
    double leaderMm = 0;
    double rightMm(const std::vector<TapeName>& names) const { return leftMm + names[name].widthMm; }
};

// Every name as a flag: its box begins flagGapMm right of its mark, whole
// on the tape (WholeLabelLefts); each on the first row where its box keeps
// gapMm from every other box on the row and no leader line crosses a box,
// unless that row lies more than two rows below the first where the box
// fits: then on that one, its leader passing behind the names above it. No
// two boxes overlap, however many names.
std::vector<PlacedName> LayoutTapeNames(const std::vector<TapeName>& names, double tapeLengthMm, double gapMm,
                                        double flagGapMm);
// Where names are too many for rows above their marks: the names in the
// order of their marks, dealt to `rows` rows in turn, and on each row moved
// apart as little as keeps gapMm between them and every box whole on the
// tape, their leaders slanting to them. No two boxes overlap when every
// row's names and gaps fit in the tape's length (SpreadRowsFit).
std::vector<PlacedName> SpreadTapeNames(const std::vector<TapeName>& names, double tapeLengthMm, double gapMm,
                                        double flagGapMm, int rows);
bool SpreadRowsFit(const std::vector<TapeName>& names, double tapeLengthMm, double gapMm, int rows);

// The rows those names take.
int NameRowCount(const std::vector<PlacedName>& placed);

} // namespace tape

#endif
