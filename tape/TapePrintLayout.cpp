#include "tape/TapePrintLayout.h"

#include "tape/TapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace tape {

namespace {

// Lengths within a micrometre are one: a tape of exactly one page width
// stays on one page whatever the last bits of its arithmetic.
constexpr double kSameMm = 1e-3;
// How many rows further down a name may go to keep its leader clear.
constexpr int kLeaderDetourRows = 2;

// Between the tape (and its names) and the notes.
constexpr double kNotesGapMm = 8;

bool Apart(double left1, double right1, double left2, double right2, double gap)
{
    return right1 + gap <= left2 || right2 + gap <= left1;
}

bool Covers(double left, double right, double x, double gap)
{
    return x > left - gap && x < right + gap;
}

} // namespace

double NamesBandRoomMm(double printableHeightMm)
{
    return printableHeightMm - (kPrintTapeTopMm + kPrintTapeHeightMm + kPrintNotesMinHeightMm + kNotesGapMm);
}

TapePrintLayout LayoutTapePrint(double tapeLengthMm, double printableWidthMm, double printableHeightMm,
                                double overlapMm, double namesBandMm)
{
    if (!std::isfinite(tapeLengthMm) || tapeLengthMm <= 0)
        throw TapeSizeError("O perímetro da fita deve ser um número maior que zero.");
    if (!(overlapMm >= 0) || !(printableWidthMm > 2 * overlapMm))
        throw TapeSizeError("A área de impressão da página é estreita demais para a fita.");
    if (!(NamesBandRoomMm(printableHeightMm) >= namesBandMm - kSameMm))
        throw TapeSizeError(namesBandMm > 0 ? "Os nomes dos satélites marcados não cabem na página: "
                                              "desmarque alguns satélites ou diminua o tamanho da fonte."
                                            : "A área de impressão da página é baixa demais para a fita.");

    const double step = printableWidthMm - overlapMm;
    const int count = tapeLengthMm <= printableWidthMm + kSameMm
                          ? 1
                          : static_cast<int>(std::ceil((tapeLengthMm - overlapMm) / step - kSameMm / step));

    TapePrintLayout layout;
    layout.notesTopMm = kPrintTapeTopMm + kPrintTapeHeightMm + namesBandMm + kNotesGapMm;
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

std::vector<double> WholeLabelLefts(double leftMm, double widthMm, double tapeLengthMm)
{
    const double atRight = std::max(tapeLengthMm - widthMm, 0.0);
    if (leftMm < 0)
        return {0, atRight};
    if (leftMm + widthMm > tapeLengthMm)
        return {atRight, 0};
    return {leftMm};
}

std::vector<PlacedName> LayoutTapeNames(const std::vector<TapeName>& names, double tapeLengthMm, double gapMm,
                                        double flagGapMm)
{
    // The boxes to place: a name that fits once, or its two whole copies.
    std::vector<PlacedName> boxes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const double anchor = std::clamp(names[i].anchorMm, 0.0, tapeLengthMm);
        const std::vector<double> lefts = WholeLabelLefts(anchor + flagGapMm, names[i].widthMm, tapeLengthMm);
        boxes.push_back({i, 0, lefts[0], anchor});
        // The copy across the seam leads from the tape's end, a flag's gap away.
        if (lefts.size() > 1 && lefts[1] == 0)
            boxes.push_back({i, 0, std::min(flagGapMm, lefts[0]), 0});
        else if (lefts.size() > 1)
            boxes.push_back({i, 0, lefts[1], tapeLengthMm});
    }
    // From the right end leftwards, a flag finds the boxes already placed
    // right of its mark, so its leader crosses none of them; a moved box,
    // which covers marks left of its own, goes last.
    const auto moved = [&](const PlacedName& b) { return b.leftMm < b.leaderMm; };
    std::stable_sort(boxes.begin(), boxes.end(), [&](const PlacedName& a, const PlacedName& b) {
        if (moved(a) != moved(b))
            return !moved(a);
        return a.leaderMm > b.leaderMm;
    });

    std::vector<PlacedName> placed;
    int rows = 0;
    for (PlacedName box : boxes) {
        const double left = box.leftMm, right = box.rightMm(names);
        int firstFit = -1;
        int clean = -1;
        for (int r = 0; r <= rows && clean < 0; ++r) {
            bool fits = true, leadersClear = true;
            for (const PlacedName& q : placed) {
                const double qLeft = q.leftMm, qRight = q.rightMm(names);
                if (q.row == r && !Apart(left, right, qLeft, qRight, gapMm)) {
                    fits = false;
                    break;
                }
                if ((q.row > r && Covers(left, right, q.leaderMm, gapMm))
                    || (q.row < r && Covers(qLeft, qRight, box.leaderMm, gapMm)))
                    leadersClear = false;
            }
            if (fits && firstFit < 0)
                firstFit = r;
            if (fits && leadersClear)
                clean = r;
        }
        // A crowded stretch would run down row after row to keep every
        // leader clear: past a few rows, a name takes the first row where it
        // fits, and a leader runs behind the names it passes.
        if (clean > firstFit + kLeaderDetourRows)
            clean = -1;
        // A new row always fits: nothing lies under it.
        box.row = clean >= 0 ? clean : firstFit;
        rows = std::max(rows, box.row + 1);
        placed.push_back(box);
    }
    return placed;
}

namespace {

// The names in the order of their marks, each with its row.
std::vector<std::vector<std::size_t>> DealRows(const std::vector<TapeName>& names, int rows)
{
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return names[a].anchorMm < names[b].anchorMm; });
    std::vector<std::vector<std::size_t>> dealt(static_cast<std::size_t>(std::max(rows, 1)));
    for (std::size_t k = 0; k < order.size(); ++k)
        dealt[k % dealt.size()].push_back(order[k]);
    return dealt;
}

} // namespace

bool SpreadRowsFit(const std::vector<TapeName>& names, double tapeLengthMm, double gapMm, int rows)
{
    for (const std::vector<std::size_t>& row : DealRows(names, rows)) {
        double length = 0;
        for (std::size_t i : row)
            length += names[i].widthMm + gapMm;
        if (length - gapMm > tapeLengthMm)
            return false;
    }
    return true;
}

std::vector<PlacedName> SpreadTapeNames(const std::vector<TapeName>& names, double tapeLengthMm, double gapMm,
                                        double flagGapMm, int rows)
{
    std::vector<PlacedName> placed;
    const std::vector<std::vector<std::size_t>> dealt = DealRows(names, rows);
    for (std::size_t r = 0; r < dealt.size(); ++r) {
        const std::vector<std::size_t>& row = dealt[r];
        std::vector<double> lefts(row.size());
        // Rightwards off the previous name, then leftwards off the tape's
        // end and the next name, then off the tape's start.
        for (std::size_t k = 0; k < row.size(); ++k) {
            lefts[k] = std::clamp(names[row[k]].anchorMm, 0.0, tapeLengthMm) + flagGapMm;
            if (k > 0)
                lefts[k] = std::max(lefts[k], lefts[k - 1] + names[row[k - 1]].widthMm + gapMm);
        }
        double limit = tapeLengthMm;
        for (std::size_t k = row.size(); k-- > 0;) {
            lefts[k] = std::min(lefts[k], limit - names[row[k]].widthMm);
            limit = lefts[k] - gapMm;
        }
        double start = 0;
        for (std::size_t k = 0; k < row.size(); ++k) {
            lefts[k] = std::max(lefts[k], start);
            start = lefts[k] + names[row[k]].widthMm + gapMm;
            placed.push_back({row[k], static_cast<int>(r), lefts[k], std::clamp(names[row[k]].anchorMm, 0.0, tapeLengthMm)});
        }
    }
    return placed;
}

int NameRowCount(const std::vector<PlacedName>& placed)
{
    int rows = 0;
    for (const PlacedName& p : placed)
        rows = std::max(rows, p.row + 1);
    return rows;
}

} // namespace tape
