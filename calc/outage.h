// Sun outages of a geostationary link: the times of the year at which the
// Sun stands close enough behind the satellite, seen from the dish, that its
// noise swamps the signal. Standard C++ only.
//
// Units and signs:
//  - angles in degrees;
//  - latitude (geodetic, WGS 84) positive north, negative south;
//  - longitude (of the site and of a satellite's orbital position alike)
//    positive east, negative west: a satellite at 70 degrees west is -70;
//  - altitude of the site in kilometres above the WGS 84 ellipsoid;
//  - the dish's diameter in metres, the frequency in gigahertz;
//  - times in whole seconds since 1970-01-01 00:00 UTC (leap seconds not
//    counted, as in Unix time).
// The reals are doubles: the Sun's place is good to about 0.01 degrees, so
// extended precision would buy nothing.
//
// Accuracy: the Sun's direction to about 0.01 degrees; it moves against the
// fixed satellite at about 0.25 degrees a minute, so the times are good to
// about 5 s at the peak and to about 20 s at the crossings, worse only on a
// day whose closest approach lies within a few hundredths of a degree of the
// threshold (such a day may be present or absent).
#ifndef PARVOLIN_CALC_OUTAGE_H
#define PARVOLIN_CALC_OUTAGE_H

#include <cstdint>
#include <vector>

namespace calc {

struct SunOutage {
    std::int64_t startUtc, peakUtc, endUtc; // seconds since 1970-01-01 00:00 UTC
    double minSeparationDeg;                // the closest the Sun's centre comes to the satellite
};

// The outages of one calendar year (UTC) for a dish at the site: the periods
// in which the angle between the Sun's centre and the satellite, both seen
// from the site, is below half the dish's half-power beamwidth plus the
// Sun's apparent radius. Beamwidth 70·λ/D degrees, λ = c/f.
//
// An outage belongs to the year in which its peak (the closest approach)
// lies: one that starts on 31 December and peaks on 1 January is in the
// later year's result, its start in the year before. Sorted by start; empty
// when the satellite is below the horizon as SatelliteElevation
// (calc/look_angles.h) has it: the apparent elevation, with refraction, that
// the pointing shows. The Sun's own elevation is not looked at.
//
// Throws std::invalid_argument for a value that is not finite, a latitude
// outside [-90, 90], an altitude outside [-1, 100] km, a diameter or
// frequency of 0 or less, a beamwidth of 180 degrees or more (the 70·λ/D
// rule is for a dish many wavelengths across), and a year outside
// 1950..2050, where the Sun's formula holds.
std::vector<SunOutage> SunOutages(double satLonDeg, double latDeg, double lonDeg, double altKm,
                                  double dishDiameterM, double frequencyGHz, int year);

} // namespace calc

#endif
