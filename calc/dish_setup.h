// The angles set by hand on the dish itself: which way to turn the LNB for
// the skew, what an inclinometer on an offset reflector's face reads, and
// whether an obstacle in front of the dish stands in its beam. Standard C++
// only.
//
// Units and signs:
//  - angles in degrees; latitude positive north, longitude positive east
//    (a satellite at 70 degrees west is -70);
//  - the skew is the rotation of the received polarization from the local
//    vertical, clockwise positive as seen from behind the dish looking
//    toward the satellite (the sign PolarizationSkew gives, held to a
//    vector computation of the polarization plane in the tests);
//  - distances and heights in metres, heights above the dish's centre.
#ifndef PARVOLIN_CALC_DISH_SETUP_H
#define PARVOLIN_CALC_DISH_SETUP_H

#include <optional>

namespace calc {

// Which way the LNB is turned, seen from behind the dish looking toward the
// satellite. Either: a quarter turn, where both ways reach the same
// orientation (a polarization is a line, not an arrow).
enum class LnbTurnSense { None, Clockwise, Counterclockwise, Either };

struct LnbTurn {
    double degrees;  // the size of the turn, in [0, 90]
    LnbTurnSense sense;
};

// The turn for the site's skew. At latitude 0 the skew's quotient has a zero
// divisor and its limit is a quarter turn: {90, Either}. None at the
// sub-satellite point itself (latitude 0 under the satellite), where the
// line of sight is the vertical and there is no vertical to turn from.
std::optional<LnbTurn> LnbTurnForSkew(double satLon, double lat, double lon);
// The same from a skew already computed, in (-90, 90): None within
// kNoTurnDeg of 0.
constexpr double kNoTurnDeg = 0.005;
LnbTurn LnbTurnFromSkew(double skewDeg);

// The reflector's face from the vertical, leaning back when positive, for
// a dish aimed at elevationDeg whose beam leaves offsetDeg above the face's
// normal (0 for a prime-focus dish): elevation - offset. What an
// inclinometer laid on the face reads from the vertical.
double ReflectorInclinationDeg(double elevationDeg, double offsetDeg);

// Half of the half-power beamwidth, degrees: 35 lambda / D, half the
// 70 lambda / D rule of calc/units.h. Wavelength and diameter in metres.
double HalfBeamDeg(double wavelengthM, double dishDiameterM);

// An obstacle at distanceM (> 0) in front of the dish, heightM above it,
// on the satellite's azimuth. The beam's lower edge leaves at
// elevation - halfBeam; the obstacle clears it when its top lies at or
// below that line.
struct ObstacleClearance {
    bool anyClear;          // false when elevation <= halfBeam: no height clears at any distance
    double maxHeightM;      // d tan(elevation - halfBeam); 0 when !anyClear
    double minDistanceM;    // h / tan(elevation - halfBeam), 0 for h <= 0; 0 when !anyClear
    double obstacleElevationDeg;  // where its top stands in the sky, atan(h / d)
    bool clear;
};
ObstacleClearance ObstacleClearanceOf(double elevationDeg, double halfBeamDeg, double distanceM, double heightM);

} // namespace calc

#endif
