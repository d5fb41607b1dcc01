// Geostationary look angles: the site on the reference ellipsoid, the line
// of sight in the site's east, north and up, then refraction.
#include "calc/look_angles.h"

#include "calc/arithmetic.h"
#include "calc/earth.h"
#include "calc/look_angles_internal.h"

#include <cmath>

namespace calc {

// The last steps of the elevation: refraction of the geometric elevation e0
// and the far-below marker on the up component u (km). Kept apart from the
// geometry, and out of the header, so that the tests can reach the two
// thresholds at their exact values.
Real ApparentElevation(Real e0, Real u);
Real ApparentElevation(Real e0, Real u)
{
    Real e;
    if (e0 > kRefractionThresholdDeg) {
        // Cotangent-style formula for high elevations.
        const SinCos t = SinCosDeg(e0);
        e = e0 + Div(kHighRefractionDeg * t.cos, t.sin);
    } else {
        // Polynomial fit of the refraction near the horizon, in the offset
        // elevation; its absolute value is always added.
        const Real s = std::fabs(e0 + kLowRefractionOffsetDeg);
        const Real s2 = s * s, s3 = s2 * s, s4 = s3 * s;
        const Real p = std::fabs(kLowRefractionFit[0] + kLowRefractionFit[1] * s + kLowRefractionFit[2] * s2
                                 + kLowRefractionFit[3] * s3 + kLowRefractionFit[4] * s4);
        e = e0 + p;
    }
    if (u < kFarBelowUpKm)
        return kFarBelowMarker;
    return Finite(e);
}

Real SatelliteElevation(Real satLon, Real lat, Real lon, Real altKm)
{
    // Site: geodetic latitude and altitude to Earth-centred coordinates, r
    // from the axis and z along it, with n the ellipsoid's radius of
    // curvature in the prime vertical.
    const Real f = kIau1976.Flattening();
    const Real e2 = kIau1976.EccentricitySquared();
    const LatitudeTrig phi = TrigOfLatitude(lat);
    const Real sinPhi = phi.sin;
    const Real cosPhi = phi.cos;
    const Real n = Div(kIau1976.equatorialRadiusKm, Sqrt(1 - e2 * (sinPhi * sinPhi)));
    const Real r = (n + altKm) * cosPhi;
    // The altitude lifts the site away from the axis only.
    const Real z = n * ((1 - f) * (1 - f)) * sinPhi;

    // Line of sight to the satellite on the geostationary circle, in
    // Earth-centred axes turned to the site's meridian (x outward in the
    // equator's plane, y east, z north along the axis), then turned into
    // the site's north and up by the geodetic latitude; y is its east.
    const Real delta = satLon - lon;
    const SinCos turn = SinCosDeg(delta);
    const Real x = kLookAngleGeostationaryRadiusKm * turn.cos - r;
    const Real y = kLookAngleGeostationaryRadiusKm * turn.sin;

    const Real north = -x * sinPhi - z * cosPhi;
    const Real up = x * cosPhi - z * sinPhi;
    const Real e0 = Atan2Deg(up, Sqrt(north * north + y * y));
    return ApparentElevation(e0, up);
}

Real SatelliteAzimuth(Real satLon, Real lat, Real lon, Real /*altKm*/)
{
    // Spherical azimuth of the sub-satellite point; the altitude does not
    // change it.
    const Real d = lon - satLon;
    // The latitude's sine first: of two faulty arguments, the latitude's
    // fault is the one reported.
    const Real sinPhi = TrigOfLatitude(lat).sin;
    const Real t = Atan2Deg(TanDeg(d), sinPhi);
    if (lat > 0)
        return RealMod(t + kDegreesPerHalfTurn, kDegreesPerTurn);
    return ReduceDegrees(RealMod(t, kDegreesPerTurn) + kDegreesPerHalfTurn);
}

Real PolarizationSkew(Real satLon, Real lat, Real lon)
{
    // At latitude 0 the tangent is 0: a division by zero, hence a fault.
    // The latitude's tangent first, as with the azimuth.
    const Real tanPhi = TrigOfLatitude(lat).tan;
    return AtanDeg(Div(SinDeg(lon - satLon), tanPhi));
}

} // namespace calc
