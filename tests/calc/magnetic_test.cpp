// The World Magnetic Model's field against NCEI's own test values, the
// coefficient file's refusals, the decimal year and the compass azimuth.
#include "calc/angles.h"
#include "calc/magnetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using calc::MagneticField;
using calc::MagneticModel;
using calc::ModelError;
using calc::kMagneticMaxChangeNtPerYear;
using calc::kMagneticMaxCoefficientNt;
using calc::kMaxCoefficientFileBytes;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return std::string();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The coefficient file as the program ships it (a byte-for-byte copy of
// NCEI's WMM.COF).
std::string OfficialText()
{
    static const std::string text = ReadText(PARVOLIN_SOURCE_DIR "/data/WMM2025.COF");
    return text;
}

const MagneticModel& Wmm2025()
{
    static const MagneticModel model = MagneticModel::Parse(OfficialText());
    return model;
}

// ---------------------------------------------------------------------------
// NCEI's test values. Both files name their columns in "# Field k: name"
// lines, in different orders and spellings, so the columns are found by name.

struct TestPoint {
    int line;
    double year, heightKm, lat, lon;
    MagneticField expected;
};

std::vector<TestPoint> ReadTestValues(const std::string& name)
{
    const std::string path = std::string(PARVOLIN_WMM_TEST_VALUES_DIR "/") + name;
    std::istringstream in(ReadText(path));
    std::map<std::string, int> column;  // lower-case name -> 0-based column
    std::vector<TestPoint> points;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.rfind("# Field ", 0) == 0) {
            const size_t colon = line.find(':');
            std::string title = line.substr(colon + 2);
            for (char& c : title)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            column[title] = std::stoi(line.substr(8)) - 1;
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string w; words >> w;)
            fields.push_back(w);
        if (fields.empty())
            continue;
        auto value = [&](std::initializer_list<const char*> titles) {
            for (const char* t : titles) {
                const auto found = column.find(t);
                if (found != column.end())
                    return std::stod(fields.at(found->second));
            }
            ADD_FAILURE() << path << ": no column " << *titles.begin();
            return std::nan("");
        };
        TestPoint p{};
        p.line = lineNumber;
        p.year = value({"date", "decimal year"});
        p.heightKm = value({"height above wgs84 ellipsoid (km)", "altitude (km)"});
        p.lat = value({"geodetic latitude (deg)"});
        p.lon = value({"geodetic longitude (deg)"});
        p.expected.north = value({"x (nt)"});
        p.expected.east = value({"y (nt)"});
        p.expected.down = value({"z (nt)"});
        p.expected.horizontal = value({"h (nt)"});
        p.expected.total = value({"f (nt)"});
        p.expected.inclination = value({"inclination (deg)"});
        p.expected.declination = value({"declination (deg)"});
        points.push_back(p);
    }
    return points;
}

void ExpectRowsMatch(const std::string& file, size_t rows, double nanotesla, double degrees)
{
    const std::vector<TestPoint> points = ReadTestValues(file);
    ASSERT_EQ(points.size(), rows) << file << " was not read whole";
    for (const TestPoint& p : points) {
        const MagneticField got = Wmm2025().at(p.lat, p.lon, p.heightKm, p.year);
        const MagneticField& want = p.expected;
        SCOPED_TRACE(file + " line " + std::to_string(p.line));
        EXPECT_NEAR(got.north, want.north, nanotesla);
        EXPECT_NEAR(got.east, want.east, nanotesla);
        EXPECT_NEAR(got.down, want.down, nanotesla);
        EXPECT_NEAR(got.horizontal, want.horizontal, nanotesla);
        EXPECT_NEAR(got.total, want.total, nanotesla);
        EXPECT_NEAR(got.inclination, want.inclination, degrees);
        EXPECT_NEAR(got.declination, want.declination, degrees);
    }
}

// D and I are printed to 0.01 degrees in both files, so a right value lies
// within half of that of the print; 0.0001 more covers the difference of
// NCEI's arithmetic from these equations (below 0.00005 degrees).
constexpr double kAngleToleranceDeg = 0.005 + 0.0001;

TEST(MagneticModel, ReadsTheOfficialHeader)
{
    EXPECT_EQ(Wmm2025().name(), "WMM-2025");
    EXPECT_EQ(Wmm2025().epoch(), 2025.0);
    EXPECT_EQ(Wmm2025().validUntil(), 2030.0);
}

TEST(MagneticModel, MatchesEveryRowOfTheReportsTestValues)
{
    // The intensities are printed to 0.1 nT: a right value lies within
    // 0.05 nT of the print, and NCEI's own arithmetic differs from these
    // equations by less than 0.001 nT (see the 100-point file).
    ExpectRowsMatch("WMM2025_TEST_VALUES.txt", 12, 0.05 + 0.001, kAngleToleranceDeg);
}

TEST(MagneticModel, MatchesEveryRowOfTheHundredPointTestValues)
{
    // Printed to 1e-6 nT, but NCEI's program differs from these equations by
    // up to 0.0008 nT in X and H (an independent evaluation of the report's
    // equations finds the same): 0.01 nT keeps a margin over that and still
    // sees a coefficient off by 0.1 nT, its last printed digit, which moves
    // the field by tenths of a nanotesla.
    ExpectRowsMatch("WMM2025_TEST_VALUES_100.txt", 100, 0.01, kAngleToleranceDeg);
}

TEST(MagneticModel, DeclinationInBrazilianCities)
{
    // At 2026.0 on the ellipsoid. "model": evaluated here and, independently,
    // by a second evaluation (explicit Legendre polynomials, the potential's
    // gradient taken numerically in Cartesian coordinates); the two agree to
    // 0.00001 degrees. "told": the figures the feature's request gives, to
    // be met within 0.3 degrees (NaN: none given).
    const double none = std::nan("");
    const struct {
        const char* city;
        double lat, lon, model, told;
    } cases[] = {
        {"São Paulo", -23.55, -46.63, -21.852, -21.9},
        {"Brasília", -15.79, -47.88, -22.106, -22.2},
        {"Manaus", -3.12, -60.02, -16.912, -17.1},
        {"Porto Alegre", -30.03, -51.23, -17.670, none},
        {"Recife", -8.05, -34.88, -21.099, none},
    };
    for (const auto& c : cases) {
        const double d = Wmm2025().at(c.lat, c.lon, 0, 2026.0).declination;
        EXPECT_NEAR(d, c.model, 0.0006) << c.city;
        if (!std::isnan(c.told)) {
            EXPECT_NEAR(d, c.told, 0.3) << c.city;
        }
    }
}

TEST(MagneticModel, IsValidFromTheEpochToFiveYearsLaterExcluded)
{
    const struct {
        double year;
        bool valid;
    } cases[] = {{2024.99, false}, {2025.0, true}, {2029.99, true}, {2030.0, false}};
    for (const auto& c : cases) {
        if (c.valid) {
            EXPECT_NO_THROW(Wmm2025().at(-23.55, -46.63, 0, c.year)) << c.year;
        } else {
            EXPECT_THROW(Wmm2025().at(-23.55, -46.63, 0, c.year), ModelError) << c.year;
        }
    }
    const struct {
        double year;
        const char* message;
    } messages[] = {
        {2031.2, "WMM-2025 is valid from 2025.0 to 2030.0; the year 2031.2 is outside"},
        {2024.99, "WMM-2025 is valid from 2025.0 to 2030.0; the year 2024.99 is outside"},
        {2030, "WMM-2025 is valid from 2025.0 to 2030.0; the year 2030.0 is outside"},
    };
    for (const auto& m : messages) {
        try {
            Wmm2025().at(0, 0, 0, m.year);
            ADD_FAILURE() << "no error for " << m.year;
        } catch (const ModelError& e) {
            EXPECT_STREQ(e.what(), m.message);
        }
    }
}

TEST(MagneticModel, RefusesWhatIsNoPointOrTime)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double lat, lon, height, year;
    } cases[] = {
        {90.5, 0, 0, 2026}, {-91, 0, 0, 2026}, {nan, 0, 0, 2026},
        {0, inf, 0, 2026},  {0, 0, nan, 2026}, {0, 0, 0, nan},
    };
    for (const auto& c : cases)
        EXPECT_THROW(Wmm2025().at(c.lat, c.lon, c.height, c.year), ModelError)
            << c.lat << " " << c.lon << " " << c.height << " " << c.year;
}

TEST(MagneticModel, AtThePolesTheDeclinationTurnsWithTheMeridian)
{
    // At a pole the field is one vector; only the meridian that "north" is
    // taken along turns with the longitude: at the north pole D - lon is the
    // same for every longitude, at the south pole D + lon. The pole's field
    // joins that of a point 1 cm away (1e-7 degrees), where it changes by
    // about 0.0001 nT.
    for (const double pole : {90.0, -90.0}) {
        const double sense = pole > 0 ? -1 : 1;
        const MagneticField first = Wmm2025().at(pole, 0, 0, 2026.0);
        for (const double lon : {0.0, 37.5, 90.0, -120.0, 180.0}) {
            SCOPED_TRACE("pole " + std::to_string(pole) + " lon " + std::to_string(lon));
            const MagneticField at = Wmm2025().at(pole, lon, 0, 2026.0);
            EXPECT_TRUE(std::isfinite(at.east) && std::isfinite(at.declination));
            EXPECT_NEAR(at.horizontal, first.horizontal, 1e-6);
            EXPECT_NEAR(at.down, first.down, 1e-6);
            EXPECT_NEAR(std::remainder(at.declination + sense * lon - first.declination, 360.0), 0, 1e-9);
            const MagneticField near = Wmm2025().at(pole - 1e-7 * (pole > 0 ? 1 : -1), lon, 0, 2026.0);
            EXPECT_NEAR(at.north, near.north, 0.001);
            EXPECT_NEAR(at.east, near.east, 0.001);
            EXPECT_NEAR(at.down, near.down, 0.001);
        }
    }
}

// ---------------------------------------------------------------------------
// Reading the coefficient file.

// The official text with `from` replaced by `to` (once, where it first
// stands); the case fails when `from` is not in the text.
std::string Edited(const std::string& from, const std::string& to)
{
    std::string text = OfficialText();
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "not in the file: " << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, const char* end)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

void ExpectSameField(const MagneticModel& model)
{
    const struct {
        double lat, lon, height, year;
    } points[] = {{-23.55, -46.63, 0.784, 2026.0}, {80, 0, 100, 2027.5}, {-80, 240, 0, 2029.9}, {5.5, 170, 20, 2025.0}};
    for (const auto& p : points) {
        const MagneticField a = model.at(p.lat, p.lon, p.height, p.year);
        const MagneticField b = Wmm2025().at(p.lat, p.lon, p.height, p.year);
        EXPECT_EQ(a.north, b.north) << p.lat;
        EXPECT_EQ(a.east, b.east) << p.lat;
        EXPECT_EQ(a.down, b.down) << p.lat;
    }
}

TEST(MagneticModelParse, TakesCrLfTheOlderHeaderAnyLineOrderAndOneEndLine)
{
    std::vector<std::string> lines = Lines(OfficialText());
    ASSERT_EQ(lines.size(), 93u);  // header, 90 coefficient lines, two end lines

    ExpectSameField(MagneticModel::Parse(Joined(lines, "\r\n")));

    // The unofficial first copy: one more field between the name and the date.
    std::vector<std::string> older = lines;
    older[0] = "    2025.0            WMM-2025     2024.866        11/13/2024";
    const MagneticModel olderModel = MagneticModel::Parse(Joined(older, "\n"));
    EXPECT_EQ(olderModel.name(), "WMM-2025");
    EXPECT_EQ(olderModel.epoch(), 2025.0);
    ExpectSameField(olderModel);

    // Coefficients are placed by their (n, m), not by their line.
    std::vector<std::string> reversed = lines;
    std::reverse(reversed.begin() + 1, reversed.begin() + 91);
    ExpectSameField(MagneticModel::Parse(Joined(reversed, "\n")));

    std::vector<std::string> oneEnd(lines.begin(), lines.end() - 1);
    ExpectSameField(MagneticModel::Parse(Joined(oneEnd, "\n") + "\n\n"));
}

TEST(MagneticModelParse, RefusesMalformedText)
{
    const std::string g10 = "  1  0  -29351.8       0.0       12.0        0.0";
    const std::string g22 = "  2  2    1649.3    -815.1       -8.0      -12.1";
    const std::string g74 = "  7  4      15.8      23.4       -0.1        0.0\n";
    const std::string g1212 = " 12 12      -0.7       0.2       -0.1       -0.1\n";
    const std::string end = "999999999999999999999999999999999999999999999999\n";
    const std::string header = "    2025.0            WMM-2025        11/13/2024\n";
    const struct {
        const char* what;
        std::string text;
        const char* message;  // a part of the error's text
    } cases[] = {
        {"empty", "", "no header line"},
        {"blank lines only", "\r\n  \n\t\n", "no header line"},
        {"no header", Edited(header, ""), "line 1: no header line"},
        {"header of two fields", Edited(header, "2025.0 WMM-2025\n"), "line 1: no header line"},
        {"epoch no number", Edited(" 2025.0 ", " 2025.O "), "line 1: the epoch '2025.O' is not a number"},
        {"decimal comma", Edited("-29351.8", "-29351,8"), "line 2: g '-29351,8' is not a number"},
        {"degree not whole", Edited(g10, "  1.0  0  -29351.8       0.0       12.0        0.0"),
         "line 2: the degree '1.0' is not a number"},
        {"order a letter", Edited(g10, "  1  o  -29351.8       0.0       12.0        0.0"),
         "line 2: the order 'o' is not a number"},
        {"degree 13", Edited(g1212, g1212 + " 13  0       0.1       0.0        0.0        0.0\n"),
         "line 92: degree 13 outside 1..12"},
        {"degree 0", Edited(g10, "  0  0  -29351.8       0.0       12.0        0.0"), "line 2: degree 0 outside 1..12"},
        {"order above degree", Edited(g22, "  2  3    1649.3    -815.1       -8.0      -12.1"),
         "line 6: order 3 outside 0..2"},
        {"order below 0", Edited(g22, "  2 -1    1649.3    -815.1       -8.0      -12.1"),
         "line 6: order -1 outside 0..2"},
        {"repeated", Edited("  2  0   -2556.6", "  1  0   -2556.6"), "line 4: (n, m) = (1, 0) given twice"},
        {"missing", Edited(g74, ""), "no line for (n, m) = (7, 4)"},
        {"five fields", Edited(g22, "  2  2    1649.3    -815.1       -8.0"), "line 6: expected \"n m g h gdot hdot\", found 5 fields"},
        {"seven fields", Edited(g22, g22 + " 0.0"), "line 6: expected \"n m g h gdot hdot\", found 7 fields"},
        {"not finite", Edited("-815.1", "nan"), "line 6: h 'nan' is not a finite number"},
        {"cut short", OfficialText().substr(0, OfficialText().find(g1212)), "no end line of 9s"},
        {"cut in a line", OfficialText().substr(0, OfficialText().find(g1212) + 20), "line 91: expected"},
        {"text after the end", OfficialText() + "  1  0  -29351.8 0.0 12.0 0.0\n", "line 94: text after the end line"},
        {"end line not all 9s", Edited(end, "99999999999999999999999999999999999999999999999x\n"), "line 92: expected"},
    };
    for (const auto& c : cases) {
        try {
            MagneticModel::Parse(c.text);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ModelError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Every coefficient line of the official text rewritten by f(n, m, fields).
template <class F>
std::string WithCoefficients(F f)
{
    std::vector<std::string> lines = Lines(OfficialText());
    for (size_t k = 1; k <= 90; ++k) {
        std::istringstream in(lines[k]);
        int n = 0, m = 0;
        std::string g, h, gDot, hDot;
        in >> n >> m >> g >> h >> gDot >> hDot;
        lines[k] = f(n, m, g, h, gDot, hDot);
    }
    return Joined(lines, "\n");
}

std::string Line(int n, int m, const std::string& g, const std::string& h, const std::string& gDot,
                 const std::string& hDot)
{
    return std::to_string(n) + " " + std::to_string(m) + " " + g + " " + h + " " + gDot + " " + hDot;
}

// Files that read as numbers but are no model of the Earth's field, and
// files no reader should take in whole: each refused with its kind and line,
// before anything is evaluated.
TEST(MagneticModelParse, RefusesHostileFilesByKindAndLine)
{
    using Kind = ModelError::Kind;
    const std::string official = OfficialText();
    const std::string g10 = "  1  0  -29351.8       0.0       12.0        0.0";
    const struct {
        const char* what;
        std::string text;
        Kind kind;
        int line;
        const char* message;
    } cases[] = {
        {"huge g10", Edited("-29351.8", "1e308"), Kind::Implausible, 2, "g 1e+308 is larger"},
        {"huge high-degree g", Edited(" 12 12      -0.7", " 12 12      1e308"), Kind::Implausible, 91, "g 1e+308"},
        {"huge secular change", Edited(g10, "  1  0  -29351.8       0.0       1e300        0.0"), Kind::Implausible, 2,
         "gdot 1e+300"},
        {"huge epoch", Edited("2025.0", "1e308"), Kind::Implausible, 1, "the epoch 1e+308 lies outside 1900.0..2100.0"},
        {"epoch before 1900", Edited("2025.0", "1000.0"), Kind::Implausible, 1, "the epoch 1000.0 lies outside"},
        {"all coefficients zero",
         WithCoefficients([](int n, int m, auto&&...) { return Line(n, m, "0", "0", "0", "0"); }),
         Kind::Implausible, 2, "a dipole of 0.0 nT in 2025.0"},
        {"dipole a tenth of the Earth's",
         Edited(g10, "  1  0  -2935.18       0.0       12.0        0.0"), Kind::Implausible, 2, "a dipole of"},
        {"dipole that dies within the five years",
         Edited(g10, "  1  0  -20500.0       0.0       299.0        0.0"), Kind::Implausible, 2, "in 2030.0"},
        {"one line of a megabyte", std::string(1 << 20, '9'), Kind::TooLarge, 0, "more than 65536 bytes"},
        {"the file padded past the bound", official + std::string(kMaxCoefficientFileBytes, '\n'), Kind::TooLarge, 0,
         "more than 65536 bytes"},
        {"a line of 257 characters", Edited(g10, g10 + std::string(257 - g10.size(), ' ')), Kind::Damaged, 2,
         "a line of more than 256 characters"},
        {"blanks padding a line past the bound", Edited(g10, g10 + std::string(500, ' ')), Kind::Damaged, 2, "more than 256"},
    };
    for (const auto& c : cases) {
        try {
            MagneticModel::Parse(c.text);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ModelError& e) {
            EXPECT_EQ(e.kind, c.kind) << c.what << ": " << e.what();
            EXPECT_EQ(e.line, c.line) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// The largest model the reader takes, everywhere asked: a field or a
// ModelError, never an infinity, a NaN or another exception.
TEST(MagneticModel, TheLargestModelTakenGivesAFiniteFieldOrModelError)
{
    const std::string top = std::to_string(kMagneticMaxCoefficientNt);
    const std::string change = std::to_string(kMagneticMaxChangeNtPerYear);
    const MagneticModel largest = MagneticModel::Parse(WithCoefficients([&](int n, int m, auto&&...) {
        // The dipole at its upper bound all through the five years.
        if (n == 1)
            return Line(n, m, m == 0 ? "-40000" : "0", "0", "0", "0");
        return Line(n, m, top, m == 0 ? "0" : top, change, m == 0 ? "0" : change);
    }));
    int fields = 0, refusals = 0;
    for (const double height : {-6371.0, -6000.0, -10.0, 0.0, 1000.0, 1e300})
        for (const double lat : {-90.0, -45.0, 0.0, 89.999, 90.0})
            for (const double lon : {0.0, 123.4, 1e300}) {
                try {
                    const MagneticField f = largest.at(lat, lon, height, 2029.99);
                    ++fields;
                    EXPECT_TRUE(std::isfinite(f.declination) && std::isfinite(f.inclination) && f.horizontal > 0)
                        << lat << " " << lon << " " << height;
                } catch (const ModelError& e) {
                    ++refusals;
                    EXPECT_EQ(e.kind, ModelError::Kind::Outside) << e.what();
                }
            }
    // Near the centre of the Earth the powers overflow; at the surface not.
    EXPECT_GT(fields, 0);
    EXPECT_GT(refusals, 0);
}

// ---------------------------------------------------------------------------

TEST(DecimalYear, CountsDaysFromTheFirstOfJanuary)
{
    const struct {
        int year, month, day;
        double expected;
    } cases[] = {
        {2025, 1, 1, 2025.0},
        {2024, 12, 31, 2024 + 365.0 / 366},  // leap year: day 366
        {2025, 12, 31, 2025 + 364.0 / 365},
        {2024, 3, 1, 2024 + 60.0 / 366},     // after 29 February
        {2025, 3, 1, 2025 + 59.0 / 365},
        {2000, 3, 1, 2000 + 60.0 / 366},     // divisible by 400: leap
        {2100, 3, 1, 2100 + 59.0 / 365},     // divisible by 100 only: common
        {2026, 7, 2, 2026 + 182.0 / 365},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(calc::DecimalYear(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(DecimalYear, RefusesADateThatDoesNotExist)
{
    const struct {
        int year, month, day;
    } cases[] = {{2025, 2, 29}, {2024, 2, 30}, {2025, 4, 31}, {2025, 0, 1}, {2025, 13, 1}, {2025, 1, 0}};
    for (const auto& c : cases)
        EXPECT_THROW(calc::DecimalYear(c.year, c.month, c.day), std::invalid_argument)
            << c.year << "-" << c.month << "-" << c.day;
    EXPECT_NO_THROW(calc::DecimalYear(2024, 2, 29));
}

TEST(MagneticAzimuth, SubtractsTheDeclinationAndWraps)
{
    const struct {
        double trueAz, declination, expected;
    } cases[] = {
        {10, -22, 32},  {350, 20, 330}, {5, 10, 355},    {360, 0, 0},    {0, 0, 0},
        {0, -360, 0},   {359.5, -0.5, 0}, {180, -179.5, 359.5}, {90, 22.25, 67.75},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(calc::MagneticAzimuth(c.trueAz, c.declination), c.expected)
            << c.trueAz << " " << c.declination;
    // 0 - 1e-14 is -1e-14, and -1e-14 + 360 rounds to 360 itself.
    const double tiny = calc::MagneticAzimuth(0, 1e-14);
    EXPECT_GE(tiny, 0);
    EXPECT_LT(tiny, 360);
    for (double t = -720; t <= 720; t += 7.25) {
        const double az = calc::MagneticAzimuth(t, -21.85);
        EXPECT_GE(az, 0) << t;
        EXPECT_LT(az, 360) << t;
        EXPECT_NEAR(std::remainder(az - (t + 21.85), 360.0), 0, 1e-9) << t;
    }
    EXPECT_THROW(calc::MagneticAzimuth(std::nan(""), 0), calc::ArithmeticError);
    EXPECT_THROW(calc::MagneticAzimuth(0, std::numeric_limits<double>::infinity()), calc::ArithmeticError);
}

} // namespace
