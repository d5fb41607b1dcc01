// The constants of the apparent elevation, shared by the extended
// look angles (calc/look_angles.cpp) and the fast figures
// (calc/fast_figures.cpp), which must decide the same branches. Internal,
// not included by calc/calc.h.
#ifndef PARVOLIN_CALC_LOOK_ANGLES_INTERNAL_H
#define PARVOLIN_CALC_LOOK_ANGLES_INTERNAL_H

#include "calc/angles.h"

namespace calc {

// Below this up component of the line of sight, km, the satellite is far
// below the horizon and the elevation is the marker instead, degrees.
constexpr int kFarBelowUpKm = -3000;
constexpr int kFarBelowMarker = -99;

// Geometric elevation, degrees, above which the cotangent formula of the
// refraction applies instead of the low-elevation fit.
constexpr Real kRefractionThresholdDeg = 10.2L;
// Refraction above the threshold: kHighRefractionDeg * cot(e0), degrees.
constexpr Real kHighRefractionDeg = 0.01617L;
// Refraction at and below the threshold: a quartic fit, degrees, in
// s = |e0 + kLowRefractionOffsetDeg|; coefficients from s^0 up to s^4.
constexpr Real kLowRefractionOffsetDeg = 0.589L;
constexpr Real kLowRefractionFit[] = {0.58804392L, -0.17941557L, 0.029906946L, -0.00251874L,
                                      0.000082622101L};

} // namespace calc

#endif
