// Pointing mathematics: look angles from a site on the Earth to a
// geostationary satellite, and the time at which the Sun stands in the
// vertical plane of an azimuth. Standard C++ only.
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

#include <stdexcept>
#include <string>

namespace calc {

using Real = long double;

struct ArithmeticError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// x * pi / 180, multiplied first, then divided.
Real ToRadians(Real x);
// x * 180 / pi, multiplied first, then divided.
Real ToDegrees(Real x);
// Largest integer not greater than x, as a 32-bit integer. Throws
// ArithmeticError for a NaN or a value outside the 32-bit range.
int Floor(Real x);
// x - 360 * Floor(x / 360): in [0, 360) for angles of ordinary size.
Real NormalizeDegrees(Real x);
// value - divisor * trunc(value / divisor): keeps the sign of value
// (RealMod(-90, 360) = -90, RealMod(450, 360) = 90).
Real RealMod(Real value, Real divisor);
// (value - RealMod(value, divisor)) / divisor: the quotient truncated
// toward zero, as a real.
Real RealDiv(Real value, Real divisor);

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

// Real count of days from 0 h UT on 31 December 1999 (1.5 is noon UT of
// 1 January 2000). The fields are read as UT; hour, minute and second may
// lie outside their usual ranges, below zero included. Valid from
// 1 March 1900 through 28 February 2100 (no century correction).
double DayNumber(int day, int month, int year, int hour, int minute, int second);

// Hour of Universal Time on day number dayNumber at which the Sun stands in
// the vertical plane of the given azimuth, seen from (lat, lon): the Sun's
// azimuth is then azimuth or azimuth + 180. In [0, 24) except at the
// meridian. A solution with the Sun below the horizon is replaced by the
// day's other solution. Throws ArithmeticError when the Sun never stands in
// that plane in daylight that day ("no daylight crossing", or no solution at
// all), and for an azimuth that falls in no quadrant: after the turn of a
// southern azimuth by 180 degrees, exactly 0, or outside [0, 360).
Real SunAzimuthHour(Real dayNumber, Real azimuth, Real lon, Real lat);

// Offset of the local time zone in force now, daylight saving included,
// in whole minutes, with UTC = local time + bias (180 in Brasilia).
int TimeZoneBiasMinutes();

// Local clock time "HH:MM:SS" of today at which the Sun stands in the
// vertical plane of azimuth az at (lat, lon), or the empty text when that
// time is before 06:00:00 or after 18:59:59. Reads the local date and
// TimeZoneBiasMinutes(), then calls the overload below.
std::string SunAzimuthTimeText(Real az, Real lon, Real lat);
// The pure core: the same for the given date (taken as the UT date) and
// bias in minutes (UTC = local time + bias). Throws ArithmeticError when
// SunAzimuthHour fails in either of its two passes.
std::string SunAzimuthTimeText(Real az, Real lon, Real lat, int day, int month, int year,
                               int biasMinutes);

} // namespace calc

#endif
