// Where the tape goes on printed pages at true size: 1 mm of the tape is
// 1 mm of paper. A tape longer than the printable width is cut into strips,
// one a page, each overlapping the next so that they can be glued end to
// end with their alignment marks over each other. Standard C++ only; every
// length in millimetres.
#ifndef PARVOLIN_TAPE_PRINTLAYOUT_H
#define PARVOLIN_TAPE_PRINTLAYOUT_H

#include <vector>

namespace tape {

// The overlap of two strips glued together.
constexpr double kStripOverlapMm = 10;
// The tape's height on paper (the bitmap's 50 mm).
constexpr double kPrintTapeHeightMm = 50;
// Above the tape: room for the junction numbers over the marks.
constexpr double kPrintTapeTopMm = 6;
// Below the tape, the notes (ruler, place, date, perimeter, satellites)
// need this much height at least.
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

// Strips of at most printableWidthMm each, starting overlapMm before the
// previous one ends: strip k shows [k (w - o), min(k (w - o) + w, L)], as
// many as it takes to reach L. A tape no longer than w is one page.
// Throws TapeSizeError (Portuguese) when the length is not positive, the
// page is not wider than twice the overlap, or not high enough for the
// tape and its notes.
TapePrintLayout LayoutTapePrint(double tapeLengthMm, double printableWidthMm, double printableHeightMm,
                                double overlapMm = kStripOverlapMm);

} // namespace tape

#endif
