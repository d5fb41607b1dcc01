// The two ways to the sheet's figures behind calc/figures.h: the reference,
// from the extended-precision functions, and the fast one, in double
// precision with a bound on its error. Internal, not included by
// calc/calc.h; the tests and the benchmarks reach both through it.
#ifndef PARVOLIN_CALC_FIGURES_INTERNAL_H
#define PARVOLIN_CALC_FIGURES_INTERNAL_H

#include "calc/figures.h"

namespace calc {

// The figures as SatelliteAzimuth, SatelliteElevation, PolarizationSkew and
// TrySunAzimuthTimeText give them: what the fast figures must equal.
LookFigures ExtendedLookFigures(Real satLon, Real lat, Real lon, Real altKm);
RowFigures ExtendedRowFigures(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate& date,
                              int biasMinutes);

// The figures in double precision, each decided only where its value, with
// its error bound, lies clear of every boundary that could change it; false
// (out undefined) where one does not, or where an input lies outside the
// ordinary range the bounds are written for. Without a date, the look
// figures only (out.hasSunTime false).
bool FastRowFigures(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate* date, int biasMinutes,
                    RowFigures& out);

// The double values FastRowFigures decides on, with their bounds (before
// the decisions' margin), as far as it got; for the tests of the bounds
// themselves. A value it did not reach has bound -1.
struct BoundedValue {
    double value = 0, bound = -1;
};
struct FastTrace {
    BoundedValue azimuth, elevation, skew;
    // The Sun's hour of UT in the first pass (at noon's Sun), the whole
    // second it falls in (-1 when not reached), and the second pass's hour.
    BoundedValue firstHour, secondHour;
    long long firstSecond = -1;
};
bool TracedRowFigures(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate* date, int biasMinutes,
                      RowFigures& out, FastTrace& trace);

// The same double values with no guard: each figure decided on the double
// value as it stands, wherever it lies. Wrong next to a boundary; for the
// tests that show the guard is needed. False only for inputs outside the
// ordinary range.
bool UnguardedRowFigures(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate* date,
                         int biasMinutes, RowFigures& out);

} // namespace calc

#endif
