// The Earth's main magnetic field from a spherical-harmonic model in the
// World Magnetic Model's coefficient file (WMM2025: NOAA NCEI and BGS), for
// turning a true azimuth into a compass azimuth. Standard C++ only.
//
// Units and signs:
//  - angles in degrees;
//  - latitude (geodetic, WGS 84) positive north, negative south;
//  - longitude positive east, negative west;
//  - height above the WGS 84 ellipsoid in kilometres (not above sea level;
//    the difference in Brazil changes the declination by less than 0.0001
//    degrees);
//  - time as a decimal year (2026.5 is about 2 July 2026);
//  - field components in nanotesla: north, east and down positive;
//  - declination positive east (the compass points east of true north),
//    inclination positive downward;
//  - azimuths clockwise from north, in [0, 360).
// The model's own reals are doubles: its coefficients have four or five
// significant digits, so extended precision would buy nothing.
#ifndef PARVOLIN_CALC_MAGNETIC_H
#define PARVOLIN_CALC_MAGNETIC_H

#include <array>
#include <stdexcept>
#include <string>

namespace calc {

// A coefficient file that cannot be read, or a question outside the model.
struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Highest degree and order of the model's expansion, as the coefficient file
// lists them, and the count of (n, m) pairs stored by n(n+1)/2 + m from
// n = 0 (which the file does not have: the field has no monopole).
constexpr int kMagneticMaxDegree = 12;
constexpr int kMagneticCoefficientCount = (kMagneticMaxDegree + 1) * (kMagneticMaxDegree + 2) / 2;

struct MagneticField {
    double north, east, down, horizontal, total; // nT (X, Y, Z, H, F)
    double inclination, declination;             // degrees (I, D), declination east-positive
};

class MagneticModel {
public:
    // The text of a coefficient file: a header line "epoch name date" (an
    // older form has one more field before the date: the first two fields
    // and the last are read), then one line "n m g h gdot hdot" for every
    // degree n = 1..12 and order m = 0..n in any order (g, h in nT at the
    // epoch; gdot, hdot in nT per year), then a line of 9s. Blank lines and
    // CR LF line ends are taken. Throws ModelError, naming the line, for a
    // missing header, a field that is no number, a degree or order out of
    // range, an (n, m) given twice or not at all, or a missing end line.
    static MagneticModel Parse(const std::string& cofText);

    std::string name() const;   // as in the header, e.g. "WMM-2025"
    double epoch() const;       // decimal year of the coefficients, 2025.0
    double validUntil() const;  // epoch + 5: the model's end, excluded

    // The field at a point at a time. Throws ModelError when decimalYear lies
    // outside [epoch, validUntil) ("WMM-2025 is valid from 2025.0 to 2030.0;
    // the year 2031.2 is outside"), for a latitude outside [-90, 90], and for
    // a value that is no finite number. At the geographic poles the
    // declination is taken against the meridian of lonDeg.
    MagneticField at(double latDeg, double lonDeg, double heightKm, double decimalYear) const;

private:
    MagneticModel() = default;

    std::string m_name;
    double m_epoch = 0;
    std::array<double, kMagneticCoefficientCount> m_g{}, m_h{}, m_gDot{}, m_hDot{};
};

// Decimal year of a calendar date at 0 h: year + (day of year - 1) / days in
// that year (365, or 366 in a Gregorian leap year). Throws
// std::invalid_argument for a month outside 1..12 or a day outside that
// month.
double DecimalYear(int year, int month, int day);

// The compass azimuth of a true azimuth, both in degrees: true - D, brought
// into [0, 360); declinationDeg east-positive. Throws ArithmeticError (see
// calc/angles.h) for an argument that is no finite number.
double MagneticAzimuth(double trueAzimuthDeg, double declinationDeg);

} // namespace calc

#endif
