// The time at which the Sun stands in the vertical plane of an azimuth, as
// a day number, an hour of Universal Time, and a local clock text. Standard
// C++ only.
//
// Units and signs:
//  - angles in degrees;
//  - latitude positive north, negative south;
//  - longitude positive east, negative west;
//  - azimuths clockwise from true north, in [0, 360);
//  - hours as real hours; a time zone's bias in whole minutes, with
//    UTC = local time + bias (180 in Brasilia).
// All reals are 80-bit extended (long double on x86-64). Arithmetic faults
// throw ArithmeticError (see calc/angles.h) instead of returning a value.
#ifndef PARVOLIN_CALC_SUN_TIME_H
#define PARVOLIN_CALC_SUN_TIME_H

#include "calc/angles.h"

#include <memory>
#include <string>

namespace calc {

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

// Where the Sun stands seen from (lat, lon) at day number dayNumber (read
// as UT, see DayNumber): azimuth clockwise from true north in [0, 360), and
// geometric elevation (no refraction), from the same low-precision elements
// as SunAzimuthHour; good to about 0.05 degrees against Meeus' series.
struct SunPlace {
    Real azimuth, elevation;
};
SunPlace SunPosition(Real dayNumber, Real lat, Real lon);

// Local clock time "HH:MM:SS" at which the Sun stands in the vertical plane
// of azimuth az at (lat, lon) on the given date (taken as the UT date), for
// a clock with the given bias in minutes (UTC = local time + bias, 180 in
// Brasilia); the empty text when that time is before 06:00:00 or after
// 18:59:59. The caller reads its own clock: nothing here does. Throws
// ArithmeticError when SunAzimuthHour fails in either of its two passes.
std::string SunAzimuthTimeText(Real az, Real lon, Real lat, int day, int month, int year,
                               int biasMinutes);

// A date's Sun at noon UT, where the first of those two passes looks, and
// at each whole second of the day, where the second pass looks: the same
// for every azimuth and site, so a caller with many of them computes each
// once. Copies share them; a copy may be used from several threads at once.
// The text below is the date's overload's to the last bit, its errors
// included.
class SunTimeDate {
public:
    SunTimeDate(int day, int month, int year);

    // What the copies of a date share: its Sun at noon, and the Sun of
    // each second the second passes have asked for (filled as they ask,
    // safely from several threads).
    struct Shared;

private:
    friend std::string SunAzimuthTimeText(Real az, Real lon, Real lat, const SunTimeDate& date, int biasMinutes);
    friend bool TrySunAzimuthTimeText(Real az, Real lon, Real lat, const SunTimeDate& date, int biasMinutes,
                                      std::string& text);
    // The fast figures' way to the date's Suns (calc/sun_time_internal.h).
    friend struct SunTimeDateAccess;
    std::shared_ptr<Shared> m_shared;
};
std::string SunAzimuthTimeText(Real az, Real lon, Real lat, const SunTimeDate& date, int biasMinutes);
// The same without throwing: false, text untouched, where the overload
// above throws ArithmeticError; true and the text (empty outside the
// display window) otherwise. Most sites and dates have azimuths the Sun
// never crosses in daylight, and a batch meets them by the thousand.
bool TrySunAzimuthTimeText(Real az, Real lon, Real lat, const SunTimeDate& date, int biasMinutes,
                           std::string& text);

} // namespace calc

#endif
