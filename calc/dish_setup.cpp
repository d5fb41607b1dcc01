#include "calc/dish_setup.h"

#include "calc/look_angles.h"
#include "calc/units.h"

#include <cmath>

namespace calc {

LnbTurn LnbTurnFromSkew(double skewDeg)
{
    const double size = std::fabs(skewDeg);
    if (size < kNoTurnDeg)
        return {0, LnbTurnSense::None};
    // Clockwise positive, seen from behind the dish toward the satellite.
    return {size, skewDeg > 0 ? LnbTurnSense::Clockwise : LnbTurnSense::Counterclockwise};
}

std::optional<LnbTurn> LnbTurnForSkew(double satLon, double lat, double lon)
{
    if (lat == 0) {
        // atan(sin(dLon) / tan(lat)) tends to +-90 as lat tends to 0 from
        // either side: the same line, a quarter turn from the vertical.
        if (std::remainder(lon - satLon, kDegreesPerTurn) == 0)
            return std::nullopt;
        return LnbTurn{90, LnbTurnSense::Either};
    }
    return LnbTurnFromSkew(static_cast<double>(PolarizationSkew(satLon, lat, lon)));
}

double ReflectorInclinationDeg(double elevationDeg, double offsetDeg)
{
    return elevationDeg - offsetDeg;
}

double HalfBeamDeg(double wavelengthM, double dishDiameterM)
{
    return HalfPowerBeamwidthDeg(wavelengthM, dishDiameterM) / 2;
}

ObstacleClearance ObstacleClearanceOf(double elevationDeg, double halfBeamDeg, double distanceM, double heightM)
{
    ObstacleClearance c{};
    c.obstacleElevationDeg = DegreesFromRadians(std::atan2(heightM, distanceM));
    const double edgeDeg = elevationDeg - halfBeamDeg;  // the beam's lower edge
    c.anyClear = edgeDeg > 0;
    if (!c.anyClear)
        return c;
    const double t = std::tan(RadiansFromDegrees(edgeDeg));
    c.maxHeightM = distanceM * t;
    c.minDistanceM = heightM > 0 ? heightM / t : 0;
    c.clear = heightM <= c.maxHeightM;
    return c;
}

} // namespace calc
