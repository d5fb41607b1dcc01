// The World Magnetic Model's field: the coefficient file read strictly, then
// the model's equations as the WMM technical report gives them (Chulliat,
// A., W. Brown, M. Nair et al., 2025, "The US/UK World Magnetic Model for
// 2025-2030: Technical Report", NOAA NCEI, DOI 10.25923/prbc-s316; the same
// steps stand in the reports of the earlier models).
#include "calc/magnetic.h"

#include "calc/arithmetic.h"
#include "calc/earth.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace calc {

namespace {

// Geomagnetic reference radius of the model's expansion, km (WMM report).
constexpr double kReferenceRadiusKm = 6371.2;
// The model is issued for five years from its epoch (WMM report).
constexpr double kValidityYears = 5;

constexpr int kMaxDegree = kMagneticMaxDegree;
constexpr int kCount = kMagneticCoefficientCount;

int Index(int n, int m)
{
    return n * (n + 1) / 2 + m;
}

// ---------------------------------------------------------------------------
// Reading the coefficient file.

[[noreturn]] void Refuse(int line, const std::string& what, ModelError::Kind kind = ModelError::Kind::Damaged)
{
    throw ModelError("coefficient file, line " + std::to_string(line) + ": " + what, kind, line);
}

// The blank-separated fields of a line, at most kMaxFields of them kept;
// count says how many there were. A line is bounded before it gets here, so
// the count costs nothing, and no field list grows with the line.
struct LineFields {
    static constexpr std::size_t kMaxFields = 7;
    std::array<std::string_view, kMaxFields> field{};
    std::size_t count = 0;
    std::string_view operator[](std::size_t i) const { return field[i]; }
    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
};

LineFields Fields(std::string_view line)
{
    LineFields fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) {
            if (fields.count < LineFields::kMaxFields)
                fields.field[fields.count] = line.substr(start, i - start);
            ++fields.count;
        }
    }
    return fields;
}

// The whole field as a number, or a refusal: from_chars reads the same in
// every locale (the program runs under a decimal-comma one).
template <class Number>
Number ParseNumber(std::string_view field, int line, const char* what)
{
    Number value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size())
        Refuse(line, std::string(what) + " '" + std::string(field) + "' is not a number");
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value))
            Refuse(line, std::string(what) + " '" + std::string(field) + "' is not a finite number");
    }
    return value;
}

// The file ends with a line of nothing but 9s.
bool IsEndLine(std::string_view line)
{
    const auto fields = Fields(line);
    return fields.size() == 1 && fields[0].find_first_not_of('9') == std::string_view::npos;
}

// Shortest text that reads back as the same double, with ".0" for a whole
// number ("2030.0", "2024.99"); locale-free like the reading.
std::string NumberText(double x)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string("?");
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// ---------------------------------------------------------------------------
// Schmidt semi-normalised associated Legendre functions of degree n and
// order m (no Condon-Shortley phase) and their recursion factors, built once.

struct LegendreFactors {
    // P(n, n) = sectoral(n) * cos * P(n-1, n-1) for n >= 1.
    std::array<double, kMaxDegree + 1> sectoral{};
    // P(n, m) = along(n, m) * sin * P(n-1, m) - back(n, m) * P(n-2, m), n > m.
    std::array<double, kCount> along{}, back{};
};

const LegendreFactors& Factors()
{
    static const LegendreFactors factors = [] {
        LegendreFactors f;
        // From the unnormalised recursions P(n,n) = (2n-1) cos P(n-1,n-1) and
        // (n-m) P(n,m) = (2n-1) sin P(n-1,m) - (n+m-1) P(n-2,m) (Legendre
        // functions as in the WMM report) with the Schmidt factor
        // sqrt(2 (n-m)! / (n+m)!) for m > 0 and 1 for m = 0.
        f.sectoral[1] = 1;
        for (int n = 2; n <= kMaxDegree; ++n)
            f.sectoral[n] = std::sqrt((2.0 * n - 1) / (2.0 * n));
        for (int n = 1; n <= kMaxDegree; ++n) {
            for (int m = 0; m < n; ++m) {
                const double root = std::sqrt(static_cast<double>(n * n - m * m));
                f.along[Index(n, m)] = (2.0 * n - 1) / root;
                f.back[Index(n, m)] = std::sqrt(static_cast<double>((n - 1) * (n - 1) - m * m)) / root;
            }
        }
        return f;
    }();
    return factors;
}

// At one geocentric latitude: P(n, m), its derivative by the latitude, and
// for m >= 1 the quotient P(n, m) / cos, computed by its own recursion (the
// factor cos^m of P leaves cos^(m-1)): the limiting form that keeps the east
// component finite at the poles, where cos = 0, without a division.
struct Legendre {
    std::array<double, kCount> p{}, dp{}, pOverCos{};
};

void FillLegendre(double sinLat, double cosLat, Legendre& out)
{
    const LegendreFactors& f = Factors();
    out.p[0] = 1;
    out.dp[0] = 0;
    for (int n = 1; n <= kMaxDegree; ++n) {
        // Sectoral term; d(cos)/dlat = -sin, d(sin)/dlat = cos.
        const int nn = Index(n, n), prev = Index(n - 1, n - 1);
        out.p[nn] = f.sectoral[n] * cosLat * out.p[prev];
        out.dp[nn] = f.sectoral[n] * (cosLat * out.dp[prev] - sinLat * out.p[prev]);
        out.pOverCos[nn] = n == 1 ? 1 : f.sectoral[n] * cosLat * out.pOverCos[prev];
        for (int m = 0; m < n; ++m) {
            const int i = Index(n, m), i1 = Index(n - 1, m);
            const double a = f.along[i], b = f.back[i];
            // P(n-2, m) is zero where n - 2 < m; back(n, m) is zero there too.
            const bool two = n - 2 >= m;
            const int i2 = two ? Index(n - 2, m) : 0;
            out.p[i] = a * sinLat * out.p[i1] - (two ? b * out.p[i2] : 0);
            out.dp[i] = a * (cosLat * out.p[i1] + sinLat * out.dp[i1]) - (two ? b * out.dp[i2] : 0);
            if (m >= 1)
                out.pOverCos[i] = a * sinLat * out.pOverCos[i1] - (two ? b * out.pOverCos[i2] : 0);
        }
    }
}

} // namespace

// A value read whole that is no value of a model of the Earth's field.
void RequireWithin(double value, double bound, int line, const char* what)
{
    if (std::fabs(value) > bound)
        Refuse(line, std::string(what) + " " + NumberText(value) + " is larger than " + NumberText(bound)
                         + " in size: no model of the Earth's field has such a value",
               ModelError::Kind::Implausible);
}

MagneticModel MagneticModel::Parse(std::string_view cofText)
{
    if (cofText.size() > kMaxCoefficientFileBytes)
        throw ModelError("coefficient file of more than " + std::to_string(kMaxCoefficientFileBytes)
                             + " bytes: no coefficient file is nearly so long",
                         ModelError::Kind::TooLarge);
    MagneticModel model;
    std::array<int, kCount> lineOf{};
    bool header = false, ended = false;
    int lineNumber = 0;
    size_t start = 0;
    while (start < cofText.size()) {
        size_t end = cofText.find('\n', start);
        if (end == std::string::npos)
            end = cofText.size();
        std::string_view line(cofText.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > kMaxCoefficientLineChars)
            Refuse(lineNumber, "a line of more than " + std::to_string(kMaxCoefficientLineChars) + " characters");
        const auto fields = Fields(line);
        if (fields.empty())
            continue;
        if (ended) {
            // The official file ends with two lines of 9s.
            if (!IsEndLine(line))
                Refuse(lineNumber, "text after the end line of 9s");
            continue;
        }
        if (!header) {
            if (fields.size() != 3 && fields.size() != 4)
                Refuse(lineNumber, "no header line \"epoch name date\"");
            model.m_epoch = ParseNumber<double>(fields[0], lineNumber, "the epoch");
            if (!(model.m_epoch >= kMagneticEarliestEpoch && model.m_epoch <= kMagneticLatestEpoch))
                Refuse(lineNumber, "the epoch " + NumberText(model.m_epoch) + " lies outside "
                                       + NumberText(kMagneticEarliestEpoch) + ".." + NumberText(kMagneticLatestEpoch),
                       ModelError::Kind::Implausible);
            model.m_name = std::string(fields[1]);
            header = true;
            continue;
        }
        if (IsEndLine(line)) {
            ended = true;
            continue;
        }
        if (fields.size() != 6)
            Refuse(lineNumber, "expected \"n m g h gdot hdot\", found " + std::to_string(fields.size())
                                   + (fields.size() == 1 ? " field" : " fields"));
        const int n = ParseNumber<int>(fields[0], lineNumber, "the degree");
        const int m = ParseNumber<int>(fields[1], lineNumber, "the order");
        if (n < 1 || n > kMaxDegree)
            Refuse(lineNumber, "degree " + std::to_string(n) + " outside 1.." + std::to_string(kMaxDegree));
        if (m < 0 || m > n)
            Refuse(lineNumber, "order " + std::to_string(m) + " outside 0.." + std::to_string(n));
        const int i = Index(n, m);
        if (lineOf[i] != 0)
            Refuse(lineNumber, "(n, m) = (" + std::to_string(n) + ", " + std::to_string(m) + ") given twice");
        lineOf[i] = lineNumber;
        model.m_g[i] = ParseNumber<double>(fields[2], lineNumber, "g");
        model.m_h[i] = ParseNumber<double>(fields[3], lineNumber, "h");
        model.m_gDot[i] = ParseNumber<double>(fields[4], lineNumber, "gdot");
        model.m_hDot[i] = ParseNumber<double>(fields[5], lineNumber, "hdot");
        RequireWithin(model.m_g[i], kMagneticMaxCoefficientNt, lineNumber, "g");
        RequireWithin(model.m_h[i], kMagneticMaxCoefficientNt, lineNumber, "h");
        RequireWithin(model.m_gDot[i], kMagneticMaxChangeNtPerYear, lineNumber, "gdot");
        RequireWithin(model.m_hDot[i], kMagneticMaxChangeNtPerYear, lineNumber, "hdot");
    }
    using Kind = ModelError::Kind;
    if (!header)
        throw ModelError("coefficient file: no header line \"epoch name date\"", Kind::Damaged);
    if (!ended)
        throw ModelError("coefficient file: no end line of 9s (is the file cut short?)", Kind::Damaged);
    for (int n = 1; n <= kMaxDegree; ++n)
        for (int m = 0; m <= n; ++m)
            if (lineOf[Index(n, m)] == 0)
                throw ModelError("coefficient file: no line for (n, m) = (" + std::to_string(n) + ", "
                                     + std::to_string(m) + ")",
                                 Kind::Damaged);
    // The dipole at the epoch and at the model's end: all of the field's
    // size far from the Earth, and nine tenths of it at the surface.
    for (const double dt : {0.0, kValidityYears}) {
        const int g10 = Index(1, 0), g11 = Index(1, 1);
        const double a = model.m_g[g10] + dt * model.m_gDot[g10];
        const double b = model.m_g[g11] + dt * model.m_gDot[g11];
        const double c = model.m_h[g11] + dt * model.m_hDot[g11];
        const double dipole = std::sqrt(a * a + b * b + c * c);
        if (!(dipole >= kMagneticMinDipoleNt && dipole <= kMagneticMaxDipoleNt))
            Refuse(lineOf[g10], "a dipole of " + NumberText(dipole) + " nT in " + NumberText(model.m_epoch + dt)
                                    + ", where the Earth's lies within " + NumberText(kMagneticMinDipoleNt) + ".."
                                    + NumberText(kMagneticMaxDipoleNt) + " nT",
                   Kind::Implausible);
    }
    return model;
}

std::string MagneticModel::name() const
{
    return m_name;
}

double MagneticModel::epoch() const
{
    return m_epoch;
}

double MagneticModel::validUntil() const
{
    return m_epoch + kValidityYears;
}

MagneticField MagneticModel::at(double latDeg, double lonDeg, double heightKm, double decimalYear) const
{
    if (!std::isfinite(latDeg) || !std::isfinite(lonDeg) || !std::isfinite(heightKm) || !std::isfinite(decimalYear))
        throw ModelError("the magnetic field needs finite numbers for latitude, longitude, height and year");
    if (latDeg < -90 || latDeg > 90)
        throw ModelError("latitude " + NumberText(latDeg) + " lies outside -90..90 degrees");
    if (!(decimalYear >= epoch() && decimalYear < validUntil()))
        throw ModelError(m_name + " is valid from " + NumberText(epoch()) + " to " + NumberText(validUntil())
                         + "; the year " + NumberText(decimalYear) + " is outside");

    // Geodetic to geocentric spherical coordinates (WMM report, the
    // conversion of the user's coordinates): e^2 = f(2 - f),
    // Rc = a / sqrt(1 - e^2 sin^2 lat), p = (Rc + h) cos lat,
    // z = (Rc (1 - e^2) + h) sin lat, r = sqrt(p^2 + z^2), lat' = asin(z / r)
    // (taken here as atan2(z, p), the same angle).
    const double e2 = kWgs84.EccentricitySquared();
    const double lat = static_cast<double>(ToRadians(latDeg)), lon = static_cast<double>(ToRadians(lonDeg));
    const double sinLat = std::sin(lat), cosLat = std::cos(lat);
    const double rc = kWgs84.equatorialRadiusKm / std::sqrt(1 - e2 * sinLat * sinLat);
    const double p = (rc + heightKm) * cosLat;
    const double z = (rc * (1 - e2) + heightKm) * sinLat;
    const double r = std::hypot(p, z);
    const double latC = std::atan2(z, p);
    const double sinLatC = z / r, cosLatC = p / r;

    Legendre legendre;
    FillLegendre(sinLatC, cosLatC, legendre);

    // Field in geocentric north, east, down (WMM report, the secular
    // variation and the field vector in spherical coordinates):
    // g(t) = g + (t - epoch) gdot, and likewise h; with a = 6371.2 km,
    // X' = -sum (a/r)^(n+2) sum (g cos m lon + h sin m lon) dP/dlat',
    // Y' = 1/cos lat' sum (a/r)^(n+2) sum m (g sin m lon - h cos m lon) P,
    // Z' = -sum (n+1) (a/r)^(n+2) sum (g cos m lon + h sin m lon) P.
    const double dt = decimalYear - m_epoch;
    std::array<double, kMaxDegree + 1> cosM{}, sinM{};
    for (int m = 0; m <= kMaxDegree; ++m) {
        cosM[m] = std::cos(m * lon);
        sinM[m] = std::sin(m * lon);
    }
    const double ratio = kReferenceRadiusKm / r;
    double power = ratio * ratio;  // (a/r)^(n+2), from n = 1 on
    double xC = 0, yC = 0, zC = 0;
    for (int n = 1; n <= kMaxDegree; ++n) {
        power *= ratio;
        double xn = 0, yn = 0, zn = 0;
        for (int m = 0; m <= n; ++m) {
            const int i = Index(n, m);
            const double g = m_g[i] + dt * m_gDot[i];
            const double h = m_h[i] + dt * m_hDot[i];
            const double along = g * cosM[m] + h * sinM[m];
            xn += along * legendre.dp[i];
            zn += along * legendre.p[i];
            if (m >= 1)
                yn += m * (g * sinM[m] - h * cosM[m]) * legendre.pOverCos[i];
        }
        xC -= power * xn;
        yC += power * yn;
        zC -= (n + 1) * power * zn;
    }

    // Back to geodetic north and down, a turn by lat' - lat about the east
    // axis, then the field's elements (WMM report, the rotation to the
    // ellipsoidal frame and the non-linear elements):
    // H = sqrt(X^2 + Y^2), F = sqrt(H^2 + Z^2), D = atan2(Y, X), I = atan2(Z, H).
    const double turn = latC - lat;
    MagneticField field{};
    field.north = xC * std::cos(turn) - zC * std::sin(turn);
    field.east = yC;
    field.down = xC * std::sin(turn) + zC * std::cos(turn);
    field.horizontal = std::hypot(field.north, field.east);
    field.total = std::hypot(field.horizontal, field.down);
    // An overflow or an invalid step anywhere above ends in one of these; a
    // field with no horizontal part has no declination (atan2 would say 0).
    if (!std::isfinite(field.north) || !std::isfinite(field.east) || !std::isfinite(field.down)
        || !std::isfinite(field.total))
        throw ModelError(m_name + " gives no finite field at latitude " + NumberText(latDeg) + ", longitude "
                         + NumberText(lonDeg));
    if (!(field.horizontal > 0))
        throw ModelError(m_name + " gives no horizontal field at latitude " + NumberText(latDeg) + ", longitude "
                         + NumberText(lonDeg) + ": no declination there");
    field.declination = static_cast<double>(ToDegrees(std::atan2(field.east, field.north)));
    field.inclination = static_cast<double>(ToDegrees(std::atan2(field.down, field.horizontal)));
    return field;
}

double DecimalYear(int year, int month, int day)
{
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw std::invalid_argument("month " + std::to_string(month) + " outside 1..12");
    const int monthDays = kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day < 1 || day > monthDays)
        throw std::invalid_argument("day " + std::to_string(day) + " outside 1.." + std::to_string(monthDays));
    int dayOfYear = day;
    for (int k = 1; k < month; ++k)
        dayOfYear += kDaysInMonth[k - 1] + (k == 2 && leap ? 1 : 0);
    return year + (dayOfYear - 1) / (leap ? 366.0 : 365.0);
}

double MagneticAzimuth(double trueAzimuthDeg, double declinationDeg)
{
    Finite(trueAzimuthDeg);
    Finite(declinationDeg);
    const double turn = kDegreesPerTurn;
    double azimuth = std::fmod(trueAzimuthDeg - declinationDeg, turn);
    if (azimuth < 0)
        azimuth += turn;
    // A tiny negative remainder plus 360 rounds to 360 itself.
    if (azimuth >= turn)
        azimuth -= turn;
    return azimuth;
}

} // namespace calc
