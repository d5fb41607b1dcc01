// A second LNB beside the first, for a second satellite: the two
// satellites' separation seen from the site and where the second LNB goes.
// Standard C++ only.
//
// Geometry: the site on WGS 84, both satellites on the outages' 42164 km
// circle; the separation is the angle between the two lines of sight. The
// dish images the sky mirrored at its focus, so a satellite to one side of
// the first is received by an LNB on the other side of the first LNB, at
// f tan(separation) from it (a paraboloid's focal plane, near the axis).
//
// Units and signs: degrees; latitude positive north, longitude positive
// east; altitude in km; the focal length and the offset in millimetres;
// "right" as seen from behind the dish, looking toward the first satellite,
// with the site's up as up.
#ifndef PARVOLIN_CALC_SECOND_SATELLITE_H
#define PARVOLIN_CALC_SECOND_SATELLITE_H

namespace calc {

struct SatelliteSeparation {
    double separationDeg;
    bool secondOnRight;  // the second satellite lies right of the first in the sky
};

SatelliteSeparation SeparationSeen(double firstSatLon, double secondSatLon, double lat, double lon, double altKm);

// The second LNB's distance from the first, mm: f tan(separation).
double SecondFeedOffsetMm(double focalMm, double separationDeg);

} // namespace calc

#endif
