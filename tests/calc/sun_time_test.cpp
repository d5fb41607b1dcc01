// Day numbers, the hour at which the Sun stands in an azimuth's vertical
// plane, and its text as local clock time.
#include "calc/calc.h"
#include "tests/support/NoaaSun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cmath>
#include <functional>
#include <locale>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using calc::Real;
using noaa::NoaaSun;
using noaa::SunSeen;

namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180; }

// Julian day of a day number (0 h UT of 31 December 1999 is JD 2451543.5).
double JulianDay(double dayNumber) { return 2451543.5 + dayNumber; }

// Distance of the Sun's azimuth from the line through az (either sense).
double OffLine(double sunAz, double az)
{
    return std::fabs(std::remainder(sunAz - az, 180.0));
}

// The Sun's crossings of the line through az during the UT day that starts
// at day number day0, found minute by minute; their elevations.
std::vector<double> CrossingElevations(double day0, double az, double lat, double lon)
{
    std::vector<double> result;
    auto side = [&](int minute) {
        return std::sin(Rad(NoaaSun(JulianDay(day0 + minute / 1440.0), lat, lon).azimuth - az));
    };
    double previous = side(0);
    for (int minute = 1; minute <= 1440; ++minute) {
        const double now = side(minute);
        if ((previous < 0) != (now < 0))
            result.push_back(NoaaSun(JulianDay(day0 + (minute - 0.5) / 1440.0), lat, lon).elevation);
        previous = now;
    }
    return result;
}

// The hour for a date, refined once at the first estimate, as the sheet
// does it.
double CrossingDayNumber(int day, int month, int year, Real az, Real lon, Real lat)
{
    const double day0 = calc::DayNumber(day, month, year, 0, 0, 0);
    const Real u1 = calc::SunAzimuthHour(calc::DayNumber(day, month, year, 12, 0, 0), az, lon, lat);
    const Real u2 = calc::SunAzimuthHour(day0 + u1 / 24, az, lon, lat);
    return day0 + static_cast<double>(u2) / 24;
}

// ---------------------------------------------------------------------------
// Day numbers

TEST(DayNumber, Epochs)
{
    EXPECT_EQ(calc::DayNumber(1, 1, 2000, 12, 0, 0), 1.5);
    EXPECT_EQ(calc::DayNumber(31, 12, 1999, 0, 0, 0), 0.0);
}

// Days since 1 January 1970 in the proleptic Gregorian calendar.
long DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

TEST(DayNumber, CountsCalendarDaysFrom1900To2100)
{
    struct {
        int day, month, year;
    } const dates[] = {{1, 3, 1900}, {31, 12, 1999}, {29, 2, 2000}, {1, 3, 2000}, {21, 6, 2026},
                       {31, 12, 2026}, {29, 2, 2096}, {28, 2, 2100}};
    const long epoch = DaysFromCivil(1999, 12, 31);
    for (const auto& d : dates)
        EXPECT_EQ(calc::DayNumber(d.day, d.month, d.year, 0, 0, 0),
                  static_cast<double>(DaysFromCivil(d.year, d.month, d.day) - epoch))
            << d.day << "/" << d.month << "/" << d.year;
    // Without a century rule the count slips by a day outside that span.
    EXPECT_NE(calc::DayNumber(28, 2, 1900, 0, 0, 0),
              static_cast<double>(DaysFromCivil(1900, 2, 28) - epoch));
}

TEST(DayNumber, TimeFieldsOutsideTheirRangesCarry)
{
    struct Fields {
        int day, month, year, hour, minute, second;
    };
    struct {
        Fields given, same;
    } const cases[] = {
        {{1, 1, 2000, 25, 0, 0}, {2, 1, 2000, 1, 0, 0}},
        {{1, 1, 2000, -1, 0, 0}, {31, 12, 1999, 23, 0, 0}},
        {{1, 3, 2000, 0, -90, 0}, {29, 2, 2000, 22, 30, 0}},
        {{1, 1, 2000, 0, 0, -1}, {31, 12, 1999, 23, 59, 59}},
        {{15, 6, 2026, 12, 75, 90}, {15, 6, 2026, 13, 16, 30}},
        {{15, 6, 2026, -9, 12, 36}, {14, 6, 2026, 15, 12, 36}},
    };
    for (const auto& c : cases) {
        const Fields& g = c.given;
        const Fields& s = c.same;
        EXPECT_DOUBLE_EQ(calc::DayNumber(g.day, g.month, g.year, g.hour, g.minute, g.second),
                         calc::DayNumber(s.day, s.month, s.year, s.hour, s.minute, s.second))
            << g.hour << ":" << g.minute << ":" << g.second;
    }
}

// ---------------------------------------------------------------------------
// The hour

struct Place {
    const char* name;
    double lat, lon;
};

const Place kPlaces[] = {
    {"Sao Paulo", -23.5505, -46.6333}, {"Manaus", -3.1190, -60.0217}, {"Porto Alegre", -30.0346, -51.2177},
    {"Lisbon", 38.7223, -9.1393},       {"Boa Vista", 2.8235, -60.6758}, {"Salvador", -12.97, -38.51},
    {"Chui", -33.6866, -53.4594},       {"Sydney", -33.8688, 151.2093}, {"Oslo", 59.9139, 10.7522},
};
const double kSatellites[] = {-15, -30, -43, -61, -70, -75, -87, -101, 13, 156};

void ExpectOnTheLineInDaylight(double dayNumber, double az, double lat, double lon, const std::string& what)
{
    const SunSeen sun = NoaaSun(JulianDay(dayNumber), lat, lon);
    // Near the zenith the azimuth turns fast and says little.
    if (sun.elevation < 70) {
        EXPECT_LT(OffLine(sun.azimuth, az), 0.2) << what << " sun azimuth " << sun.azimuth;
    }
    // The unit's Sun and NOAA's differ by hundredths of a degree.
    EXPECT_GT(sun.elevation, -0.2) << what << " the crossing must be in daylight";
}

void ExpectNoDaylightCrossing(double day0, double az, double lat, double lon, const std::string& what)
{
    for (double elevation : CrossingElevations(day0, az, lat, lon))
        EXPECT_LT(elevation, 0.5) << what;
}

TEST(SunAzimuthHour, SunStandsOnTheSatellitesLineInDaylight)
{
    // For real sites and their satellites through 2026: the Sun, by an
    // independent formula, lies on the azimuth line within 0.2 degrees and
    // above the horizon; a failure means no daylight crossing that day.
    int found = 0;
    for (const Place& p : kPlaces) {
        for (double satLon : kSatellites) {
            if (calc::SatelliteElevation(satLon, p.lat, p.lon, 0) <= 0)
                continue;
            const Real az = calc::SatelliteAzimuth(satLon, p.lat, p.lon, 0);
            for (int month = 1; month <= 12; ++month) {
                for (int day : {1, 11, 21}) {
                    const std::string what = std::string(p.name) + " sat " + std::to_string(satLon) + " "
                                             + std::to_string(day) + "/" + std::to_string(month);
                    try {
                        const double dn = CrossingDayNumber(day, month, 2026, az, p.lon, p.lat);
                        ++found;
                        ExpectOnTheLineInDaylight(dn, static_cast<double>(az), p.lat, p.lon, what);
                    } catch (const calc::ArithmeticError&) {
                        ExpectNoDaylightCrossing(calc::DayNumber(day, month, 2026, 0, 0, 0),
                                                 static_cast<double>(az), p.lat, p.lon, what);
                    }
                }
            }
        }
    }
    EXPECT_GT(found, 1000) << "most days have a crossing";
}

TEST(SunAzimuthHour, AnyAzimuthGivesADaylightCrossingOrNone)
{
    // Azimuths that are no satellite's: here the quadrant's solution is
    // often the night one and the other solution must be taken.
    const double lats[] = {-40, -12.97, -0.5, 0, 0.5, 20, 50};
    const double azimuths[] = {10, 35, 60, 85, 95, 120, 150, 170, 190, 210, 240, 265, 275, 300, 330, 350};
    int found = 0;
    for (double lat : lats) {
        for (double az : azimuths) {
            for (int month : {1, 3, 5, 6, 8, 10, 12}) {
                const std::string what = "lat " + std::to_string(lat) + " az " + std::to_string(az) + " month "
                                         + std::to_string(month);
                try {
                    const double dn = CrossingDayNumber(10, month, 2026, az, -45, lat);
                    ++found;
                    ExpectOnTheLineInDaylight(dn, az, lat, -45, what);
                } catch (const calc::ArithmeticError&) {
                    ExpectNoDaylightCrossing(calc::DayNumber(10, month, 2026, 0, 0, 0), az, lat, -45, what);
                }
            }
        }
    }
    EXPECT_GT(found, 300);
}

TEST(SunAzimuthHour, SalvadorHasNoDaylightCrossingOn21June)
{
    // The line of a satellite at 70 W: the quadrant's solution falls with
    // the Sun far below the horizon, and so does the other one.
    const Real lat = -12.97L, lon = -38.51L;
    const Real az = calc::SatelliteAzimuth(-70, lat, lon, 0);
    const double day0 = calc::DayNumber(21, 6, 2026, 0, 0, 0);
    const std::vector<double> crossings = CrossingElevations(day0, static_cast<double>(az), -12.97, -38.51);
    ASSERT_FALSE(crossings.empty());
    for (double elevation : crossings)
        EXPECT_LT(elevation, -10);

    try {
        calc::SunAzimuthHour(calc::DayNumber(21, 6, 2026, 12, 0, 0), az, lon, lat);
        ADD_FAILURE() << "a night-time crossing was returned";
    } catch (const calc::ArithmeticError& e) {
        EXPECT_STREQ(e.what(), "no daylight crossing");
    }
    EXPECT_THROW(calc::SunAzimuthTimeText(az, lon, lat, 21, 6, 2026, 180), calc::ArithmeticError);
}

struct MeridianCase {
    const char* name;
    Real azimuth, lat, lon;
    int day, month;
};

TEST(SunAzimuthHour, MeridianCaseIsTheTransit)
{
    // Azimuth 180 north of the equator (and on it), 0 south of it: the
    // hour angle at the returned time is 0, within 0.1 degrees (24 s).
    const MeridianCase cases[] = {
        {"Lisbon", 180, 38.72L, -9.14L, 15, 1},     {"Lisbon", 180, 38.72L, -9.14L, 21, 6},
        {"equator", 180, 0, -50, 10, 9},            {"Sao Paulo", 0, -23.55L, -46.63L, 21, 6},
        {"Sao Paulo", 0, -23.55L, -46.63L, 21, 12}, {"Sydney", 0, -33.87L, 151.21L, 2, 11},
    };
    for (const auto& c : cases) {
        const double day0 = calc::DayNumber(c.day, c.month, 2026, 0, 0, 0);
        const Real u = calc::SunAzimuthHour(day0 + 0.5, c.azimuth, c.lon, c.lat);
        const SunSeen sun = NoaaSun(JulianDay(day0 + static_cast<double>(u) / 24), static_cast<double>(c.lat),
                                    static_cast<double>(c.lon));
        EXPECT_NEAR(sun.hourAngle, 0, 0.1) << c.name << " " << c.day << "/" << c.month;
    }
}

TEST(SunAzimuthHour, MeridianResultIsNotReduced)
{
    // Around the March equinox the mean longitude and the right ascension
    // wrap at different days, and the transit comes out a day early.
    bool sawNegative = false;
    for (int day = 15; day <= 25; ++day) {
        const double day0 = calc::DayNumber(day, 3, 2026, 0, 0, 0);
        const Real u = calc::SunAzimuthHour(day0 + 0.5, 180, -46.63L, 10);
        sawNegative = sawNegative || u < 0;
        const SunSeen sun = NoaaSun(JulianDay(day0 + static_cast<double>(u) / 24), 10, -46.63);
        EXPECT_NEAR(sun.hourAngle, 0, 0.5) << day;
    }
    EXPECT_TRUE(sawNegative);
}

TEST(SunAzimuthHour, MeridianInPolarNightFails)
{
    // Neither the transit nor the lower transit is in daylight.
    EXPECT_THROW(calc::SunAzimuthHour(calc::DayNumber(21, 12, 2026, 12, 0, 0), 180, 20, 80), calc::ArithmeticError);
    EXPECT_THROW(calc::SunAzimuthHour(calc::DayNumber(21, 6, 2026, 12, 0, 0), 0, -60, -80), calc::ArithmeticError);
    // In the midnight sun the transit is the answer.
    EXPECT_NO_THROW(calc::SunAzimuthHour(calc::DayNumber(21, 6, 2026, 12, 0, 0), 180, 20, 80));
}

struct FailureCase {
    const char* why;
    Real azimuth, lat;
    int month;
};

TEST(SunAzimuthHour, FailsWhereNoHourAngleExists)
{
    const FailureCase cases[] = {
        // |X| > 1: near due east or west with the declination beyond the
        // latitude
        {"|X| > 1 north", 100, 5, 6},
        {"|X| > 1 south", 80, -5, 12},
        {"|X| > 1 equator", 90, 0, 6},
        // in no quadrant after the turn
        {"0 in the north", 0, 20, 3},
        {"360 in the north", 360, 20, 3},
        {"180 in the south", 180, -20, 3},
        {"negative in the north", -10, 20, 3},
    };
    for (const auto& c : cases) {
        const double d = calc::DayNumber(21, c.month, 2026, 12, 0, 0);
        EXPECT_THROW(calc::SunAzimuthHour(d, c.azimuth, -45, c.lat), calc::ArithmeticError) << c.why;
        EXPECT_THROW(calc::SunAzimuthTimeText(c.azimuth, -45, c.lat, 21, c.month, 2026, 180),
                     calc::ArithmeticError)
            << c.why;
    }
}

TEST(SunAzimuthHour, LatitudeZeroCountsAsNorth)
{
    // Not turned: 180 is the meridian, 0 falls into no quadrant.
    const double d = calc::DayNumber(10, 9, 2026, 12, 0, 0);
    EXPECT_NO_THROW(calc::SunAzimuthHour(d, 180, -50, 0));
    EXPECT_THROW(calc::SunAzimuthHour(d, 0, -50, 0), calc::ArithmeticError);
    EXPECT_NO_THROW(calc::SunAzimuthHour(d, 0, -50, -1e-9L));
}

// ---------------------------------------------------------------------------
// The text

// The São Paulo line of a satellite at 61 W, crossed at about 14 h UT in
// January.
constexpr Real kAz = 327.33125838L;
constexpr Real kLat = -23.5505L;
constexpr Real kLon = -46.6333L;

std::string Text(Real lon, int bias)
{
    return calc::SunAzimuthTimeText(kAz, lon, kLat, 15, 1, 2026, bias);
}

int Seconds(const std::string& hms)
{
    return std::stoi(hms.substr(0, 2)) * 3600 + std::stoi(hms.substr(3, 2)) * 60 + std::stoi(hms.substr(6, 2));
}

// The longitude, within a degree (4 minutes of time) of around, where
// later() stops holding; the local time falls as the longitude grows.
Real Bisect(Real around, const std::function<bool(Real)>& later)
{
    Real lo = around - 1, hi = around + 1;
    EXPECT_TRUE(later(lo));
    EXPECT_FALSE(later(hi));
    for (int i = 0; i < 200; ++i) {
        const Real mid = (lo + hi) / 2;
        if (mid == lo || mid == hi)
            break;
        (later(mid) ? lo : hi) = mid;
    }
    return lo;
}

struct Sides {
    std::string later, earlier;
};

// The texts on the two sides of the longitude where later() changes.
Sides Boundary(int bias, const std::function<bool(const std::string&)>& later)
{
    const Real lon = Bisect(kLon, [&](Real l) { return later(Text(l, bias)); });
    return {Text(lon, bias), Text(std::nextafter(lon, Real(1000)), bias)};
}

// UT of the crossing at kLon, in minutes.
int CrossingMinutesUt()
{
    return Seconds(Text(kLon, 0)) / 60;
}

TEST(SunAzimuthTimeText, DisplayWindowFrom0600To1859)
{
    auto shown = [](const std::string& s) { return !s.empty(); };
    const Sides morning = Boundary(CrossingMinutesUt() - 6 * 60, shown);
    EXPECT_EQ(morning.later, "06:00:00");
    EXPECT_EQ(morning.earlier, "") << "05:59:59 is not shown";

    const Sides evening = Boundary(CrossingMinutesUt() - 19 * 60, [&](const std::string& s) { return !shown(s); });
    EXPECT_EQ(evening.later, "") << "19:00:00 is not shown";
    EXPECT_EQ(evening.earlier, "18:59:59");
}

TEST(SunAzimuthTimeText, LeadingZeros)
{
    const int target = 9 * 3600 + 5 * 60;
    const Sides s = Boundary(CrossingMinutesUt() - (9 * 60 + 5),
                             [&](const std::string& t) { return Seconds(t) >= target; });
    EXPECT_EQ(s.later, "09:05:00");
    EXPECT_EQ(s.earlier, "09:04:59");
}

TEST(SunAzimuthTimeText, TimesPastMidnightWrapBothWays)
{
    // Moving the site west moves the same crossing to a later UT. Where it
    // is 22:00:00 UT (12:00:00 with a bias of 600), a bias of -600 gives
    // 08:00:00, the next morning, rather than 32 h.
    const Real around = kLon - 15 * (22 - CrossingMinutesUt() / 60.0L);
    auto text = [](Real lon, int bias) { return calc::SunAzimuthTimeText(kAz, lon, kLat, 15, 1, 2026, bias); };
    const Real lon = Bisect(around, [&](Real l) { return Seconds(text(l, 600)) >= 12 * 3600; });
    EXPECT_EQ(text(lon, 600), "12:00:00");
    EXPECT_EQ(text(lon, -600), "08:00:00");

    // A whole day of bias changes nothing, in either direction.
    for (int bias = -720; bias <= 720; bias += 45) {
        const std::string t = Text(kLon, bias);
        EXPECT_EQ(Text(kLon, bias + 1440), t) << bias;
        EXPECT_EQ(Text(kLon, bias - 1440), t) << bias;
    }
}

TEST(SunAzimuthTimeText, NegativeLocalTimeWraps)
{
    // Biases beyond the crossing's UT: 2 h before 0 h is 22 h (not shown),
    // 17 h and 41 h before are 07 h.
    const int ut = CrossingMinutesUt();
    EXPECT_EQ(Text(kLon, ut + 2 * 60), "");
    EXPECT_EQ(Text(kLon, ut + 17 * 60).substr(0, 6), "07:00:");
    EXPECT_EQ(Text(kLon, ut + 41 * 60).substr(0, 6), "07:00:");
}

TEST(SunAzimuthTimeText, TextDoesNotFollowTheLocale)
{
    // Brazilian and English number formats, with grouping, must not reach
    // the clock text.
    struct Brazilian : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::string plain = Text(kLon, 180);
    ASSERT_FALSE(plain.empty());
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new Brazilian));
    for (const char* name : {"pt_BR.UTF-8", "en_US.UTF-8"}) {
        std::setlocale(LC_ALL, name); // when the machine has it
        EXPECT_EQ(Text(kLon, 180), plain) << name;
    }
    std::locale::global(saved);
    std::setlocale(LC_ALL, "C");
}

// ---------------------------------------------------------------------------
// The Sun's place

TEST(SunPosition, AgreesWithTheIndependentSunOverDaysAndPlaces)
{
    // Every two hours of a day a month, at places north and south: the
    // unit's elements against NOAA's series, within 0.05 degrees on the
    // sky (an azimuth difference shrinks by the cosine of the elevation).
    for (const Place& p : kPlaces) {
        for (int month = 1; month <= 12; ++month) {
            for (int hour = 0; hour < 24; hour += 2) {
                const double dn = calc::DayNumber(15, month, 2026, hour, 17, 0);
                const calc::SunPlace got = calc::SunPosition(dn, p.lat, p.lon);
                const SunSeen want = NoaaSun(JulianDay(dn), p.lat, p.lon);
                const std::string what = std::string(p.name) + " " + std::to_string(month) + " " + std::to_string(hour);
                EXPECT_NEAR(static_cast<double>(got.elevation), want.elevation, 0.05) << what;
                const double azimuthOff = std::remainder(static_cast<double>(got.azimuth) - want.azimuth, 360.0);
                EXPECT_NEAR(azimuthOff * std::cos(Rad(want.elevation)), 0, 0.05) << what;
                EXPECT_GE(got.azimuth, 0) << what;
                EXPECT_LT(got.azimuth, 360) << what;
            }
        }
    }
}

TEST(SunPosition, StandsOnTheAzimuthLineAtTheAzimuthHour)
{
    // The two Sun pieces of the unit agree with each other: at the hour
    // SunAzimuthHour gives, the Sun's azimuth lies on the line.
    const Real lat = -3.119L, lon = -60.0217L;
    const Real az = calc::SatelliteAzimuth(-70, lat, lon, 0.092L);
    const double dn = CrossingDayNumber(20, 3, 2026, az, lon, lat);
    const calc::SunPlace sun = calc::SunPosition(dn, lat, lon);
    EXPECT_LT(OffLine(static_cast<double>(sun.azimuth), static_cast<double>(az)), 0.05);
    EXPECT_GT(sun.elevation, 0);
}

} // namespace

namespace {

// The date's Sun computed once gives the date's text, or its error, for any
// azimuth and site: dates across the valid range, the sites of Brazil and
// beyond, azimuths in every quadrant and on the borders.
TEST(SunAzimuthTimeText, TheDatesSunComputedOnceGivesTheSameText)
{
    const auto text = [](const std::function<std::string()>& f) {
        try {
            return f();
        } catch (const std::exception& e) {
            return std::string("error: ") + e.what();
        }
    };
    const int dates[][3] = {{1, 3, 1900}, {1, 1, 2000}, {21, 6, 2025}, {22, 12, 2026}, {28, 2, 2100}};
    const calc::Real azimuths[] = {0, 45, 90, 135.5L, 180, 181, 270, 300, 359.99L, 360, -1};
    int errors = 0;
    for (const auto& d : dates) {
        const calc::SunTimeDate date(d[0], d[1], d[2]);
        for (calc::Real lat = -60; lat <= 60; lat += 7.5L) {
            for (calc::Real lon = -170; lon <= 170; lon += 42.5L) {
                for (const calc::Real az : azimuths) {
                    const std::string expected =
                        text([&] { return calc::SunAzimuthTimeText(az, lon, lat, d[0], d[1], d[2], 180); });
                    errors += expected.rfind("error: ", 0) == 0;
                    ASSERT_EQ(text([&] { return calc::SunAzimuthTimeText(az, lon, lat, date, 180); }), expected)
                        << d[0] << "/" << d[1] << "/" << d[2] << " " << static_cast<double>(az) << " "
                        << static_cast<double>(lon) << " " << static_cast<double>(lat);
                }
            }
        }
    }
    EXPECT_GT(errors, 0) << "the failing cases are compared too";
}

} // namespace

namespace {

// One date's shared Sun, asked from several threads at once, as the batch
// does: every text, and every error, is the one the date's overload gives
// afresh; the non-throwing call gives the same text, or false where that
// one throws. Each thread comes back to the same sites and azimuths, so
// that the Suns of the second pass are both computed and found.
TEST(SunAzimuthTimeText, TheSharedSunsGiveTheSameTextsFromEveryThread)
{
    const int dates[][3] = {{22, 12, 2026}, {21, 6, 2025}, {20, 3, 2026}, {1, 3, 1900}, {28, 2, 2100}};
    const auto outcome = [](const std::function<std::string()>& f) {
        try {
            return f();
        } catch (const calc::ArithmeticError& e) {
            return std::string("error: ") + e.what();
        }
    };
    std::atomic<int> errors{0};
    std::atomic<int> texts{0};
    std::mutex firstMismatchMutex;
    std::string firstMismatch;
    for (const auto& d : dates) {
        const calc::SunTimeDate date(d[0], d[1], d[2]);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                std::mt19937 random(static_cast<unsigned>(1000 * d[2] + 10 * d[1] + t));
                std::uniform_real_distribution<double> unit(0, 1);
                for (int site = 0; site < 40; ++site) {
                    // Brazil mostly, the whole globe sometimes, the equator of both signs.
                    Real lat = site % 4 == 0 ? -60 + 120 * unit(random) : -34 + 39 * unit(random);
                    const Real lon = site % 4 == 0 ? -180 + 360 * unit(random) : -74 + 40 * unit(random);
                    if (site == 7)
                        lat = 0;
                    if (site == 9)
                        lat = -0.0L;
                    const int bias = 60 * static_cast<int>(random() % 7);
                    for (int k = 0; k < 60; ++k) {
                        Real az = k % 3 == 0 ? calc::SatelliteAzimuth(-180 + 6 * k, lat, lon, 0)
                                             : static_cast<Real>(360 * unit(random));
                        const Real borders[] = {0, 90, 180, 270, 360, -1};
                        if (k % 10 == 5)
                            az = borders[(k / 10) % 6];
                        for (int again = 0; again < 2; ++again) {
                            const std::string fresh = outcome(
                                [&] { return calc::SunAzimuthTimeText(az, lon, lat, d[0], d[1], d[2], bias); });
                            const std::string shared =
                                outcome([&] { return calc::SunAzimuthTimeText(az, lon, lat, date, bias); });
                            std::string tried = "untouched";
                            const bool ok = calc::TrySunAzimuthTimeText(az, lon, lat, date, bias, tried);
                            const bool failed = fresh.rfind("error: ", 0) == 0;
                            errors += failed;
                            ++texts;
                            if (shared != fresh || ok == failed || tried != (ok ? fresh : "untouched")) {
                                std::lock_guard<std::mutex> lock(firstMismatchMutex);
                                if (firstMismatch.empty())
                                    firstMismatch = std::to_string(d[0]) + "/" + std::to_string(d[1]) + "/"
                                                    + std::to_string(d[2]) + " az " + std::to_string(double(az))
                                                    + " lat " + std::to_string(double(lat)) + ": " + fresh
                                                    + " / " + shared + " / " + tried;
                            }
                        }
                    }
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    EXPECT_EQ(firstMismatch, "");
    EXPECT_GT(errors.load(), 0) << "the failing cases are compared too";
    EXPECT_GT(texts.load() - errors.load(), texts.load() / 4) << "and the texts";
}

} // namespace
