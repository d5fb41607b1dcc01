// The Earth's figure and the geostationary orbit, each defined once for the
// calc sources. Standard C++ only.
//
// Two ellipsoids stand side by side on purpose: the sheet's look angles
// have always been computed on the IAU 1976 one, and every cell of every
// sheet keeps its bits; the magnetic model is defined on WGS 84, and the Sun
// outages take it with the model. Between them the radius differs by 3 m
// and the flattening by a part in a million, far below what either result
// shows.
#ifndef PARVOLIN_CALC_EARTH_H
#define PARVOLIN_CALC_EARTH_H

#include "calc/angles.h"

namespace calc {

// A reference ellipsoid: the equatorial radius (semi-major axis), km, and
// the inverse of the flattening. T is the real type of the formulas that
// use it, so that its values are rounded once, from their decimal digits.
template <typename T>
struct Ellipsoid {
    T equatorialRadiusKm;
    T inverseFlattening;

    // f = 1 / (1/f), and the first eccentricity squared e^2 = f (2 - f),
    // as the formulas have always formed them.
    constexpr T Flattening() const { return 1 / inverseFlattening; }
    constexpr T EccentricitySquared() const
    {
        const T f = Flattening();
        return f * (2 - f);
    }
};

// IAU 1976 (the IAU's System of Astronomical Constants, 1976): the sheet's
// look angles.
constexpr Ellipsoid<Real> kIau1976{6378.14L, 298.257L};
// WGS 84 (NIMA TR8350.2): the World Magnetic Model's geodetic coordinates
// and the Sun outages.
constexpr Ellipsoid<double> kWgs84{6378.137, 298.257223563};

// Radius of the geostationary circle from the Earth's centre, km, for the
// sheet's look angles: the radius they have always been computed with,
// beside the IAU 1976 ellipsoid.
constexpr Real kLookAngleGeostationaryRadiusKm = 42164.57L;
// The same for the Sun outages: Kepler's third law, (GM / w^2)^(1/3) with
// WGS 84's GM = 398600.4418 km^3/s^2 and the Earth's sidereal rate
// w = 7.2921159e-5 rad/s, gives 42164.17 km; kept to the kilometre, as the
// satellite keeps its station no better.
constexpr double kOutageGeostationaryRadiusKm = 42164;

} // namespace calc

#endif
