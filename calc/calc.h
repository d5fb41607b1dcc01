// Pointing mathematics: look angles from a site on the Earth to a
// geostationary satellite, and the time at which the Sun stands in the
// vertical plane of an azimuth. Standard C++ only. The one header the rest of
// the program includes; each topic's header states its units and signs.
//
// Units and signs, everywhere in this unit:
//  - angles in degrees;
//  - latitude positive north, negative south;
//  - longitude (of the site and of a satellite's orbital position alike)
//    positive east, negative west: a satellite at 63 degrees west is -63;
//  - altitudes and distances in kilometres;
//  - azimuths clockwise from true north, in [0, 360);
//  - hours as real hours.
// All reals are 80-bit extended (long double on x86-64).
//
// Arithmetic faults (division by zero, invalid operation, overflow, a NaN
// turned into an integer) are not returned as infinities or NaNs: the
// function throws ArithmeticError and returns no value.
#ifndef PARVOLIN_CALC_H
#define PARVOLIN_CALC_H

#include "calc/angles.h"      // Real, ArithmeticError, angle helpers
#include "calc/look_angles.h" // satellite elevation, azimuth, skew
#include "calc/sun_time.h"    // day number, Sun's azimuth hour and clock text
#include "calc/units.h"       // pi, degrees and radians, metres and kilometres, the beamwidth

#endif
