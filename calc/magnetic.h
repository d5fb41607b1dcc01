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
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calc {

// A coefficient file that cannot be read, or a question outside the model.
struct ModelError : std::runtime_error {
    enum class Kind {
        Outside,      // a question the model has no answer for (a year, a place)
        TooLarge,     // a file far larger than any coefficient file
        Damaged,      // text that is no coefficient file
        Implausible,  // read, but not the values of a model of the Earth's field
    };
    explicit ModelError(const std::string& what, Kind kind = Kind::Outside, int line = 0)
        : std::runtime_error(what), kind(kind), line(line)
    {
    }
    Kind kind;
    int line;  // of the file, from 1; 0 when no one line is at fault
};

// Highest degree and order of the model's expansion, as the coefficient file
// lists them, and the count of (n, m) pairs stored by n(n+1)/2 + m from
// n = 0 (which the file does not have: the field has no monopole).
constexpr int kMagneticMaxDegree = 12;
constexpr int kMagneticCoefficientCount = (kMagneticMaxDegree + 1) * (kMagneticMaxDegree + 2) / 2;

// A coefficient file has 93 lines of about 50 characters (4.5 KB): anything
// longer than these is no such file, and is refused before it is read whole.
constexpr std::size_t kMaxCoefficientFileBytes = 64 * 1024;
constexpr std::size_t kMaxCoefficientLineChars = 256;

// What a coefficient file must hold to be taken as a model of the Earth's
// field. The epochs: the first models (1900) to well past the next ones.
// Every coefficient in nT below the largest any model has had (g(1,0),
// about -31,500 nT in 1900) with room; every yearly change below ten times
// the largest (about 30 nT a year). The dipole's strength
// sqrt(g10^2 + g11^2 + h11^2) within the range the field has had since
// 1900 (29,000 to 32,000 nT), widened.
constexpr double kMagneticEarliestEpoch = 1900;
constexpr double kMagneticLatestEpoch = 2100;
constexpr double kMagneticMaxCoefficientNt = 40000;
constexpr double kMagneticMaxChangeNtPerYear = 300;
constexpr double kMagneticMinDipoleNt = 20000;
constexpr double kMagneticMaxDipoleNt = 40000;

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
    // CR LF line ends are taken. Throws ModelError, naming the line: TooLarge
    // for a text of more than kMaxCoefficientFileBytes (looked at first);
    // Damaged for a line of more than kMaxCoefficientLineChars, a missing
    // header, a field that is no finite number, a degree or order out of
    // range, an (n, m) given twice or not at all, or a missing end line;
    // Implausible for an epoch, a coefficient or a dipole outside the
    // kMagnetic... bounds above.
    static MagneticModel Parse(std::string_view cofText);

    std::string name() const;   // as in the header, e.g. "WMM-2025"
    double epoch() const;       // decimal year of the coefficients, 2025.0
    double validUntil() const;  // epoch + 5: the model's end, excluded

    // The field at a point at a time. Throws ModelError (Outside) when
    // decimalYear lies outside [epoch, validUntil) ("WMM-2025 is valid from
    // 2025.0 to 2030.0; the year 2031.2 is outside"), for a latitude outside
    // [-90, 90], for an argument that is no finite number, and where the
    // field found is no finite number or has no horizontal part (no
    // declination); never throws anything else. At the geographic poles the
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
