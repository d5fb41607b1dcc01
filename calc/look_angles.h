// Look angles from a site on the Earth to a geostationary satellite:
// elevation with atmospheric refraction, azimuth, and the LNB's polarization
// skew. Standard C++ only.
//
// Units and signs:
//  - angles in degrees;
//  - latitude (geodetic) positive north, negative south;
//  - longitude (of the site and of a satellite's orbital position alike)
//    positive east, negative west: a satellite at 63 degrees west is -63;
//  - altitude of the site in kilometres;
//  - azimuths clockwise from true north, in [0, 360).
// All reals are 80-bit extended (long double on x86-64). Arithmetic faults
// throw ArithmeticError (see calc/angles.h) instead of returning a value.
#ifndef PARVOLIN_CALC_LOOK_ANGLES_H
#define PARVOLIN_CALC_LOOK_ANGLES_H

#include "calc/angles.h"

namespace calc {

// Apparent elevation (with atmospheric refraction) of the satellite at
// orbital longitude satLon seen from (lat, lon, altKm). The satellite is
// above the horizon when the result is 0 or more; -99 marks a satellite far
// below it (the up component of the line of sight below -3000 km).
Real SatelliteElevation(Real satLon, Real lat, Real lon, Real altKm);
// Azimuth of the satellite, clockwise from true north, in [0, 360). The
// altitude does not change it.
Real SatelliteAzimuth(Real satLon, Real lat, Real lon, Real altKm);
// LNB polarization skew in (-90, 90) degrees. Throws ArithmeticError at
// latitude 0, where the quotient has a zero divisor.
Real PolarizationSkew(Real satLon, Real lat, Real lon);

} // namespace calc

#endif
