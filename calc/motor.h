// A motorised polar mount (USALS, DiSEqC 1.2): the motor's angle for a
// satellite, the dish's declination offset and the polar axis's elevation.
// Standard C++ only.
//
// Geometry: a spherical Earth of radius Re (WGS 84's equatorial radius,
// 6378.137 km) and the geostationary circle of radius Rg (42164 km, the
// outages' radius), both in the equator's plane seen along the Earth's axis.
// The motor turns about an axis parallel to the Earth's, so its angle is
// the satellite's direction from the site projected onto the equator's
// plane, measured from the site's meridian: in that plane the site stands
// Re cos(lat) from the axis and the satellite Rg from it, dLon apart, so
//   angle = atan2(sin dLon, cos dLon - (Re/Rg) cos lat).
// The declination offset is the tilt of the dish below the equator's plane
// toward the satellite on the meridian, atan(Re sin|lat| / (Rg - Re cos lat)),
// and the polar axis stands |lat| above the horizon.
//
// Units and signs: degrees; latitude positive north, longitude (site and
// satellite) positive east; the motor's angle positive when the dish turns
// east (the satellite lies east of the site's meridian), in (-180, 180].
#ifndef PARVOLIN_CALC_MOTOR_H
#define PARVOLIN_CALC_MOTOR_H

namespace calc {

struct MotorAngles {
    double motorDeg;        // east positive
    double declinationDeg;  // the dish's tilt down from the polar axis's plane, >= 0
    double polarAxisDeg;    // elevation of the polar axis above the horizon, |lat|
};

MotorAngles UsalsAngles(double satLon, double lat, double lon);

} // namespace calc

#endif
