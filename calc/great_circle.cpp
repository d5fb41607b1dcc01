#include "calc/great_circle.h"

#include "calc/units.h"

#include <cmath>

namespace calc {

double GreatCircleKm(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = RadiansFromDegrees(lat1), p2 = RadiansFromDegrees(lat2);
    const double dp = p2 - p1, dl = RadiansFromDegrees(lon2 - lon1);
    const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // h may pass 1 by a rounding for antipodal points.
    return 2 * kMeanEarthRadiusKm * std::asin(std::sqrt(std::fmin(1.0, h)));
}

double InitialBearingDeg(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = RadiansFromDegrees(lat1), p2 = RadiansFromDegrees(lat2);
    const double dl = RadiansFromDegrees(lon2 - lon1);
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    const double deg = DegreesFromRadians(std::atan2(y, x));
    return deg < 0 ? deg + kDegreesPerTurn : deg;
}

int CompassPoint8(double bearingDeg)
{
    const double turn = std::fmod(std::fmod(bearingDeg, kDegreesPerTurn) + kDegreesPerTurn, kDegreesPerTurn);
    return static_cast<int>(std::floor((turn + 22.5) / 45)) % 8;
}

} // namespace calc
