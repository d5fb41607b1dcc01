#include "calc/motor.h"

#include "calc/earth.h"
#include "calc/units.h"

#include <cmath>

namespace calc {

MotorAngles UsalsAngles(double satLon, double lat, double lon)
{
    const double ratio = kWgs84.equatorialRadiusKm / kOutageGeostationaryRadiusKm;
    const double dLon = RadiansFromDegrees(std::remainder(satLon - lon, kDegreesPerTurn));
    const double phi = RadiansFromDegrees(lat);
    MotorAngles m{};
    m.motorDeg = DegreesFromRadians(std::atan2(std::sin(dLon), std::cos(dLon) - ratio * std::cos(phi)));
    m.declinationDeg = DegreesFromRadians(
        std::atan(kWgs84.equatorialRadiusKm * std::sin(std::fabs(phi))
                  / (kOutageGeostationaryRadiusKm - kWgs84.equatorialRadiusKm * std::cos(phi))));
    m.polarAxisDeg = std::fabs(lat);
    return m;
}

} // namespace calc
