// The calculate command on a satellite sheet, without a window: the window's
// "Calcular" and the batch export both run it.
#ifndef PARVOLIN_SHEETCALCULATION_H
#define PARVOLIN_SHEETCALCULATION_H

#include "sheet/NumberText.h"
#include "sheet/Sheet.h"
#include "sheet/SheetColumns.h"

#include "calc/sun_time.h"

#include <functional>
#include <string>

struct Site {
    long double lat = 0, lon = 0, altMetres = 0;
};

// Local clock time at which the Sun stands in the vertical plane of the
// azimuth, seen from (lat, lon); the empty text outside the display window.
// May throw; the calculation then leaves the cell empty.
using SunTimeFunction = std::function<std::string(long double azimuth, long double lon, long double lat)>;

// The computer's clock: today's local date and the offset of the local time
// zone in force now, daylight saving included, in whole minutes with
// UTC = local time + bias (180 in Brasilia), both from one reading. The TZ
// variable is read afresh on every call.
struct LocalToday {
    int day, month, year, biasMinutes;
};
LocalToday ReadLocalToday();

// The clock of a fixed date and bias, as FixedDateSunTime and
// FixedDateSunTimes make it. A caller that finds it in a SunTimeFunction
// (target<DateSunClock>()) may take calc's figures for that date, which
// give the clock's own texts.
struct DateSunClock {
    calc::SunTimeDate date;
    int biasMinutes;

    std::string operator()(long double azimuth, long double lon, long double lat) const;
};

// Today's date and the system's time-zone bias, read afresh on every call.
SunTimeFunction TodaySunTime();
// A fixed date (taken as the UT date) and bias in minutes (UTC = local + bias).
SunTimeFunction FixedDateSunTime(int day, int month, int year, int biasMinutes);
// The same for sites in many time zones: the functions made for any bias
// share the date's Sun, computed once.
std::function<SunTimeFunction(int biasMinutes)> FixedDateSunTimes(int day, int month, int year);

// Fills the result cells of every satellite row for the site, exactly as
// "Calcular" does. Throws ConversionError on a position cell that is not a
// number (rows above keep their new texts).
void CalculateSheet(Sheet& satellites, const Site& site, const SunTimeFunction& sunTime,
                    const NumberLocale& locale = CurrentNumberLocale());

// Empties the result cells (Azimuth to Mark) of every row CalculateSheet
// would fill, a row with a position: what a sheet shows once its site
// changed, until it is calculated again.
void ClearSheetResults(Sheet& satellites);

// The look-angle functions the calculation calls; the calc unit's by
// default. Tests put their own in to reach the borders of the horizon.
struct LookAngles {
    std::function<long double(long double satLon, long double lat, long double lon, long double altKm)> azimuth;
    std::function<long double(long double satLon, long double lat, long double lon, long double altKm)> elevation;
    std::function<long double(long double satLon, long double lat, long double lon)> skew;

    static LookAngles Calc();
};
// Whether the three are the calc unit's own, as Calc() gives them: their
// cells are then calc's figures (calc/figures.h), which give the same texts
// without the extended arithmetic of every value.
bool IsCalcLookAngles(const LookAngles& angles);
void CalculateSheet(Sheet& satellites, const Site& site, const SunTimeFunction& sunTime,
                    const LookAngles& angles, const NumberLocale& locale = CurrentNumberLocale());

// The azimuth, elevation and skew cells CalculateSheet writes for a
// satellite at satLon (degrees east), its position already read: for a
// caller that calculates many sites and needs no sheet and no sun time.
struct LookAngleCells {
    QString azimuth, elevation, skew;
};
LookAngleCells CalculatedLookAngleCells(long double satLon, const Site& site, const LookAngles& angles,
                                        const NumberLocale& locale = CurrentNumberLocale());

#endif
