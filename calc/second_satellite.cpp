#include "calc/second_satellite.h"

#include "calc/vectors.h"

#include <cmath>

namespace calc {

SatelliteSeparation SeparationSeen(double firstSatLon, double secondSatLon, double lat, double lon, double altKm)
{
    const Vec site = SiteEcefKm(lat, lon, altKm);
    const Vec first = GeostationaryEcefKm(firstSatLon) - site;
    const Vec second = GeostationaryEcefKm(secondSatLon) - site;
    // The site's up, the ellipsoid's normal.
    const double phi = RadiansFromDegrees(lat), lambda = RadiansFromDegrees(lon);
    const Vec up{std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
    // Looking along first with up above, the right hand is first x up.
    const Vec right = Cross(first, up);
    return {AngleDeg(first, second), Dot(second, right) > 0};
}

double SecondFeedOffsetMm(double focalMm, double separationDeg)
{
    return focalMm * std::tan(RadiansFromDegrees(separationDeg));
}

} // namespace calc
