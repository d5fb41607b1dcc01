// What the fast figures (calc/fast_figures.cpp) share with the Sun's azimuth
// time: the Sun of a day number, and a date's Suns at noon and at each whole
// second, as the extended-precision functions have them. Internal, not
// included by calc/calc.h.
#ifndef PARVOLIN_CALC_SUN_TIME_INTERNAL_H
#define PARVOLIN_CALC_SUN_TIME_INTERNAL_H

#include "calc/sun_time.h"

namespace calc {

// The Sun's right ascension and declination, and Greenwich's sidereal angle
// at 0 h, degrees (the last unreduced), at day number d. With them the
// declination's sine, cosine and tangent, which every azimuth asks for.
struct SunEquatorial {
    Real ra, decl, g0;
    Real sinDecl, cosDecl, tanDecl;
};
SunEquatorial SunAt(Real d);

// What the fast figures read of that Sun: each field the double nearest to
// the extended value.
struct SunInDouble {
    double ra, g0, sinDecl, cosDecl, tanDecl;
};

constexpr int kSecondsPerSunDay = 86400;

struct SunTimeDateAccess {
    // The Sun the first pass of the date's clock texts looks at; null when
    // the date's day number faults (every text of the date fails then).
    static const SunEquatorial* NoonSun(const SunTimeDate& date);
    // The day number of that noon, of which the noon Sun is a function.
    static Real NoonDayNumber(const SunTimeDate& date);
    // The Sun the second pass looks at for the whole second secondOfDay of
    // the date, in [0, kSecondsPerSunDay): the same bits, from the same
    // table.
    static SunEquatorial SecondSun(const SunTimeDate& date, int secondOfDay);
    // The same Sun in double, from a table of its own.
    static SunInDouble SecondSunInDouble(const SunTimeDate& date, int secondOfDay);
};

} // namespace calc

#endif
