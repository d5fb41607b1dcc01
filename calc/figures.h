// What the satellite sheet shows of a satellite seen from a site, as exact
// figures rather than reals: the look angles in hundredths of a degree as the
// two-decimal cells round them, whether the satellite is below, on or above
// the horizon, and the Sun's clock text. Standard C++ only.
//
// Every figure is the one the extended-precision functions of look_angles.h
// and sun_time.h lead to, rounded as the cells round: the same bytes, faults
// included (a fault of those functions is thrown here as there).
//
// Units and signs as in calc/look_angles.h: degrees, latitude positive
// north, longitudes positive east, altitude in kilometres.
#ifndef PARVOLIN_CALC_FIGURES_H
#define PARVOLIN_CALC_FIGURES_H

#include "calc/angles.h"
#include "calc/sun_time.h"

#include <cstddef>
#include <string>
#include <vector>

namespace calc {

// RoundedHundredths (calc/angles.h): the rounding of every figure below.

// Where the apparent elevation lies: below the horizon (< 0, the sheet's
// "----" row), exactly on it (angles shown, no skew and no sun time), or
// above it.
enum class SkyPlace { Below, Horizon, Above };

struct LookFigures {
    SkyPlace sky = SkyPlace::Below;
    // RoundedHundredths of SatelliteAzimuth and SatelliteElevation; 0 when
    // Below.
    long long azimuth = 0, elevation = 0;
    // Above only: whether PolarizationSkew has a value (it faults at
    // latitude 0), and RoundedHundredths of it.
    bool hasSkew = false;
    long long skew = 0;
};

// The figures of SatelliteAzimuth, SatelliteElevation and PolarizationSkew
// for one satellite and site. Throws ArithmeticError where the azimuth or the
// elevation would (the azimuth's fault first); a fault of the skew is
// hasSkew = false.
LookFigures SatelliteLookFigures(Real satLon, Real lat, Real lon, Real altKm);

struct RowFigures {
    LookFigures look;
    // Above only: whether TrySunAzimuthTimeText succeeds for the azimuth
    // SatelliteAzimuth gives, and its text ("HH:MM:SS", or empty outside the
    // display window).
    bool hasSunTime = false;
    std::string sunTime;
};

// The look figures and the Sun's clock text on the date, for a clock with
// the given bias (see SunAzimuthTimeText).
RowFigures SatelliteRowFigures(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate& date,
                               int biasMinutes);

// ---- Many rows at once ------------------------------------------------------
// The batches ask for every satellite from every site, or for one satellite
// over a grid: what a satellite, a site or a grid's column shares across
// rows is worked out once. Every figure is the one SatelliteLookFigures (or
// SatelliteRowFigures) gives for the same inputs, faults included: the
// first row that would throw throws, and the rows before it are written.

struct FastRows; // the fast figures' way into the shares below

// Satellites, by their longitudes (degrees east), seen from many sites.
class SatelliteSet {
public:
    explicit SatelliteSet(std::vector<Real> longitudes);
    std::size_t size() const { return m_longitudes.size(); }
    Real longitude(std::size_t k) const { return m_longitudes[k]; }

    // out[k - first] for the satellites k in [first, end), seen from the
    // site (as SatelliteLookFigures and SatelliteRowFigures).
    void lookFigures(Real lat, Real lon, Real altKm, std::size_t first, std::size_t end,
                     LookFigures* out) const;
    void rowFigures(Real lat, Real lon, Real altKm, const SunTimeDate& date, int biasMinutes,
                    std::size_t first, std::size_t end, RowFigures* out) const;

private:
    friend struct FastRows;
    std::vector<Real> m_longitudes;
    std::vector<double> m_terms; // each satellite's share, as the fast figures lay it out
};

// One satellite over the columns of a grid: the sites of a row share their
// latitude and altitude, those of a column their longitude.
class GridColumns {
public:
    GridColumns(Real satLon, std::vector<Real> longitudes);
    std::size_t size() const { return m_longitudes.size(); }

    // out[j - first] = SatelliteLookFigures(satLon, lat, longitude j,
    // altKm) for the columns j in [first, end).
    void lookFigures(Real lat, Real altKm, std::size_t first, std::size_t end, LookFigures* out) const;

private:
    friend struct FastRows;
    Real m_satLon;
    std::vector<Real> m_longitudes;
    std::vector<double> m_terms; // each column's share, as the fast figures lay it out
};

} // namespace calc

#endif
