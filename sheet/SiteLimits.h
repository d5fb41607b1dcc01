// The sites the program calculates for: points on the Earth's surface. A
// latitude of 1000 or an altitude deep inside the Earth still gives angles,
// and believable ones; they are refused before any row is touched.
#ifndef PARVOLIN_SHEET_SITELIMITS_H
#define PARVOLIN_SHEET_SITELIMITS_H

#include "sheet/NumberText.h"
#include "sheet/SheetCalculation.h"

#include <QString>

// Latitude, degrees, north positive: the poles.
constexpr long double kMaxAbsLatitudeDeg = 90;
// Longitude, degrees, east positive: one turn either way, so that a west
// longitude typed as 0..360 east is taken too.
constexpr long double kMaxAbsLongitudeDeg = 360;
// Altitude above sea level, metres: below the shore of the Dead Sea
// (about -430 m) to above the summit of Everest (8,849 m).
constexpr long double kMinAltitudeMetres = -500;
constexpr long double kMaxAltitudeMetres = 9000;

// What is wrong with the site, in Portuguese, naming the first field out of
// its range (latitude, longitude, altitude, in that order) and the range;
// the empty text for a site on the Earth. A value that is no number (NaN,
// an infinity) is out of every range.
QString SiteProblem(const Site& site, const NumberLocale& locale = CurrentNumberLocale());

// "Este local fica fora do Brasil. Faltou o sinal de menos?" for a site
// beyond Brazil's extreme points with a margin (a coordinate typed without
// its sign lands there); the empty text inside. A warning only: such a
// site is still calculated.
QString OutsideBrazilWarning(const Site& site);

#endif
