// The distance and the direction between two sites on a sphere, for naming
// the municipality nearest to a typed site ("a 3 km a sudoeste de
// Salvador"). Standard C++ only.
//
// Units and signs: latitudes and longitudes in degrees, north and east
// positive; distances in kilometres; bearings clockwise from true north,
// in [0, 360).
#ifndef PARVOLIN_CALC_GREAT_CIRCLE_H
#define PARVOLIN_CALC_GREAT_CIRCLE_H

namespace calc {

// The Earth's mean radius, km: IUGG's R1 = (2a + b) / 3 of WGS 84
// (Moritz, Geodetic Reference System 1980, Bulletin Géodésique 54, 1980).
constexpr double kMeanEarthRadiusKm = 6371.0088;

// The great-circle distance from (lat1, lon1) to (lat2, lon2) on the sphere
// of the mean radius, by the haversine formula (R. W. Sinnott, "Virtues of
// the Haversine", Sky and Telescope 68, 1984), which keeps its precision
// for sites a few metres apart.
double GreatCircleKm(double lat1, double lon1, double lat2, double lon2);

// The initial bearing of the great circle from (lat1, lon1) towards (lat2,
// lon2): atan2(sin dλ cos φ2, cos φ1 sin φ2 − sin φ1 cos φ2 cos dλ)
// (Snyder, Map Projections: A Working Manual, USGS PP 1395, 1987, eq. 5-4b).
// 0 for the same point.
double InitialBearingDeg(double lat1, double lon1, double lat2, double lon2);

// The compass point of eight a bearing is nearest to: 0 north, 1 northeast,
// 2 east ... 7 northwest; each point takes the 45 degrees centred on it.
int CompassPoint8(double bearingDeg);

} // namespace calc

#endif
