// Earth-centred, Earth-fixed vectors shared by the calc sources that look
// from a site along lines of sight (the outages, the second satellite);
// internal, not included by calc/calc.h. Axes: x to longitude 0 on the
// equator, z to the north pole, km. Doubles.
#ifndef PARVOLIN_CALC_VECTORS_H
#define PARVOLIN_CALC_VECTORS_H

#include "calc/earth.h"
#include "calc/units.h"

#include <cmath>

namespace calc {

struct Vec {
    double x, y, z;
};
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Norm(Vec a) { return std::sqrt(Dot(a, a)); }
// Angle between two directions, degrees; atan2 of the cross product's length
// and the dot product stays exact at small angles, where acos does not.
inline double AngleDeg(Vec a, Vec b)
{
    return DegreesFromRadians(std::atan2(Norm(Cross(a, b)), Dot(a, b)));
}

// A geodetic site on WGS 84, km.
inline Vec SiteEcefKm(double latDeg, double lonDeg, double altKm)
{
    const double e2 = kWgs84.EccentricitySquared();
    const double sinPhi = std::sin(RadiansFromDegrees(latDeg)), cosPhi = std::cos(RadiansFromDegrees(latDeg));
    const double n = kWgs84.equatorialRadiusKm / std::sqrt(1 - e2 * sinPhi * sinPhi);
    const double lon = RadiansFromDegrees(lonDeg);
    return {(n + altKm) * cosPhi * std::cos(lon), (n + altKm) * cosPhi * std::sin(lon),
            (n * (1 - e2) + altKm) * sinPhi};
}

// A satellite on the geostationary circle of the outages (42164 km) at
// orbital longitude lonDeg, km.
inline Vec GeostationaryEcefKm(double lonDeg)
{
    const double lon = RadiansFromDegrees(lonDeg);
    return {kOutageGeostationaryRadiusKm * std::cos(lon), kOutageGeostationaryRadiusKm * std::sin(lon), 0};
}

} // namespace calc

#endif
