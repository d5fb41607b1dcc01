#include "tape/TapePrintLayout.h"

#include "tape/TapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace tape {

namespace {

// Lengths within a micrometre are one: a tape of exactly one page width
// stays on one page whatever the last bits of its arithmetic.
constexpr double kSameMm = 1e-3;

} // namespace

TapePrintLayout LayoutTapePrint(double tapeLengthMm, double printableWidthMm, double printableHeightMm,
                                double overlapMm)
{
    if (!std::isfinite(tapeLengthMm) || tapeLengthMm <= 0)
        throw TapeSizeError("O perímetro da fita deve ser um número maior que zero.");
    if (!(overlapMm >= 0) || !(printableWidthMm > 2 * overlapMm))
        throw TapeSizeError("A área de impressão da página é estreita demais para a fita.");
    if (!(printableHeightMm >= kPrintTapeTopMm + kPrintTapeHeightMm + kPrintNotesMinHeightMm))
        throw TapeSizeError("A área de impressão da página é baixa demais para a fita.");

    const double step = printableWidthMm - overlapMm;
    const int count = tapeLengthMm <= printableWidthMm + kSameMm
                          ? 1
                          : static_cast<int>(std::ceil((tapeLengthMm - overlapMm) / step - kSameMm / step));

    TapePrintLayout layout;
    layout.notesTopMm = kPrintTapeTopMm + kPrintTapeHeightMm + 8;
    for (int k = 0; k < count; ++k) {
        TapePrintStrip strip;
        strip.tapeFromMm = k * step;
        strip.tapeToMm = k + 1 == count ? tapeLengthMm : std::min(strip.tapeFromMm + printableWidthMm, tapeLengthMm);
        strip.leftMm = 0;
        strip.topMm = kPrintTapeTopMm;
        if (k > 0)
            strip.marksMm = {strip.tapeFromMm, strip.tapeFromMm + overlapMm};
        if (k + 1 < count) {
            strip.marksMm.push_back(strip.tapeToMm - overlapMm);
            strip.marksMm.push_back(strip.tapeToMm);
        }
        layout.pages.push_back(strip);
    }
    return layout;
}

} // namespace tape
