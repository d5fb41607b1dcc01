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
    // sin d and cos d of d = lon - satLon, as the extended path's sinl and
    // cosl of its own d give them.
    BoundedValue sinD, cosD;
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

// The fast figures of SatelliteSet and GridColumns: each satellite's and
// each column's share worked out once, in the classes' terms, and each
// site's once a call. A row the fast figures leave undecided is the
// extended one, whole.
// The widths of vector the blocks of rows are compiled for, each chosen
// only where the processor has it.
enum BlockVectors { kBlockVectorsBaseline, kBlockVectorsAvx2, kBlockVectorsAvx512 };

struct FastRows {
    // A satellite's share, satelliteTermCount() doubles, and a column's.
    static void satelliteTerms(Real satLon, double* terms);
    static std::size_t satelliteTermCount();
    static void columnTerms(Real satLon, Real lon, double* terms);
    static std::size_t columnTermCount();

    static void lookFigures(const SatelliteSet& set, Real lat, Real lon, Real altKm, std::size_t first,
                            std::size_t end, LookFigures* out);
    static void rowFigures(const SatelliteSet& set, Real lat, Real lon, Real altKm, const SunTimeDate& date,
                           int biasMinutes, std::size_t first, std::size_t end, RowFigures* out);
    static void lookFigures(const GridColumns& grid, Real lat, Real altKm, std::size_t first, std::size_t end,
                            LookFigures* out);

    // The widest BlockVectors the processor runs; and, for the tests, which
    // run every width the machine has, the widest the blocks may take
    // from now on (at first the widest there is).
    static int blockVectors();
    static void allowBlockVectors(int widest);

    // One row of a set (satellite k from the site) or of a grid (column j)
    // as those take it, traced, or unguarded; as TracedRowFigures and
    // UnguardedRowFigures.
    static bool traced(const SatelliteSet& set, std::size_t k, Real lat, Real lon, Real altKm,
                       const SunTimeDate* date, int biasMinutes, RowFigures& out, FastTrace& trace);
    static bool unguarded(const SatelliteSet& set, std::size_t k, Real lat, Real lon, Real altKm,
                          const SunTimeDate* date, int biasMinutes, RowFigures& out);
    static bool traced(const GridColumns& grid, std::size_t j, Real lat, Real altKm, RowFigures& out,
                       FastTrace& trace);
    static bool unguarded(const GridColumns& grid, std::size_t j, Real lat, Real altKm, RowFigures& out);

private:
    template <bool kGuarded>
    static bool setRow(const SatelliteSet& set, std::size_t k, Real lat, Real lon, Real altKm,
                       const SunTimeDate* date, int biasMinutes, RowFigures& out, FastTrace* trace);
    template <bool kGuarded>
    static bool columnRow(const GridColumns& grid, std::size_t j, Real lat, Real altKm, RowFigures& out,
                          FastTrace* trace);
};

} // namespace calc

#endif
