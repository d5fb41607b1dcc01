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

#include <string>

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

} // namespace calc

#endif
