// The bounds and step of the grid of sites of the export "Grade".
#ifndef PARVOLIN_GRIDBOUNDS_H
#define PARVOLIN_GRIDBOUNDS_H

#include "sheet/NumberText.h"

#include <QString>

// "Grade": latitudes from latFrom down to latTo (north to south, as a map
// is read) and longitudes from lonFrom up to lonTo (west to east), both in
// steps of step degrees, ends included.
struct GridBounds {
    long double latFrom = 6, latTo = -34;
    long double lonFrom = -74, lonTo = -34;
    long double step = 1;

    // Lines of the grid, for bounds that make one (-1 for a count beyond
    // reason); the i-th latitude and the j-th longitude, from the first
    // bound.
    long long latCount() const;
    long long lonCount() const;
    long double latAt(long long i) const;
    long double lonAt(long long j) const;
};
constexpr long long MaxGridPoints = 1000000;

// A grid coordinate as a cell: rounded to six decimals, no trailing zeros,
// the locale's decimal separator.
QString GridCoordinateText(long double value, const NumberLocale& locale = CurrentNumberLocale());

// The bounds as the user typed them, in the locale's notation.
struct GridBoundsText {
    QString latFrom, latTo, lonFrom, lonTo, step;
};
GridBoundsText GridBoundsAsText(const GridBounds& bounds,
                                const NumberLocale& locale = CurrentNumberLocale());
// Throws BatchError with a message in Portuguese when a text is not a
// number or the bounds make no grid (wrong order, a step that is not
// positive, too many points, a latitude or longitude out of range).
GridBounds ReadGridBounds(const GridBoundsText& text,
                          const NumberLocale& locale = CurrentNumberLocale());
// The empty text when the bounds make a grid, otherwise why not.
QString GridBoundsProblem(const GridBounds& bounds);
long long GridPointCount(const GridBounds& bounds);

#endif
