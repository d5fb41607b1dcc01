// Sun outages against a second Sun and a second geometry written here, and
// against the dates and times an installer reported for São Paulo.
#include "calc/outage.h"
#include "calc/look_angles.h"
#include "tests/support/UtcSeconds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Seconds = std::int64_t;

constexpr double kPi = 3.14159265358979323846;
constexpr double kToRad = kPi / 180;
constexpr Seconds kDay = 86400;
constexpr Seconds kHour = 3600;

// Seconds of Unix time at a UTC date and time.
Seconds Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return UtcSeconds(year, month, day, hour, minute, second);
}

// The same, for a clock in Brasília time (UTC-3, no daylight saving).
constexpr Seconds kBrasiliaOffset = -3 * kHour;
Seconds Brasilia(int year, int month, int day, int hour, int minute, int second)
{
    return Utc(year, month, day, hour, minute, second) - kBrasiliaOffset;
}

std::tm BrasiliaClock(Seconds t)
{
    const std::time_t local = static_cast<std::time_t>(t + kBrasiliaOffset);
    std::tm tm{};
    gmtime_r(&local, &tm);
    return tm;
}

std::string Text(Seconds t)
{
    const std::time_t u = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&u, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return text;
}

// ---------------------------------------------------------------------------
// A second Sun: Meeus' low-accuracy series ("Astronomical Algorithms",
// chapter 25, as in NOAA's solar calculator), apparent right ascension and
// declination with the radius vector from the true anomaly, turned to the
// Earth by the apparent sidereal time (Meeus 12.4 and the equation of the
// equinoxes from the same one-term nutation).

struct Xyz {
    double x, y, z;
};

Xyz Minus(Xyz a, Xyz b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Xyz Unit(Xyz a)
{
    const double r = std::hypot(a.x, a.y, a.z);
    return {a.x / r, a.y / r, a.z / r};
}
// Angle between two directions from their chord on the unit sphere, degrees.
double ChordAngleDeg(Xyz a, Xyz b)
{
    const Xyz d = Minus(Unit(a), Unit(b));
    return 2 * std::asin(std::hypot(d.x, d.y, d.z) / 2) / kToRad;
}

constexpr double kAuKm = 149597870.7;

Xyz MeeusSunKm(Seconds unixTime)
{
    const double jd = 2440587.5 + static_cast<double>(unixTime) / kDay;
    const double c = (jd - 2451545.0) / 36525; // Julian centuries from J2000
    const double meanLon = 280.46646 + c * (36000.76983 + c * 0.0003032);
    const double anomaly = (357.52911 + c * (35999.05029 - c * 0.0001537)) * kToRad;
    const double ecc = 0.016708634 - c * (0.000042037 + c * 0.0000001267);
    const double centre = (1.914602 - c * (0.004817 + c * 0.000014)) * std::sin(anomaly)
                          + (0.019993 - c * 0.000101) * std::sin(2 * anomaly)
                          + 0.000289 * std::sin(3 * anomaly);
    const double trueAnomaly = anomaly + centre * kToRad;
    const double radiusAu = 1.000001018 * (1 - ecc * ecc) / (1 + ecc * std::cos(trueAnomaly));
    const double node = (125.04 - 1934.136 * c) * kToRad;
    const double nutationLonDeg = -0.00478 * std::sin(node);
    const double apparentLon = (meanLon + centre - 0.00569 + nutationLonDeg) * kToRad;
    const double obliquity =
        (23 + 26.0 / 60 + (21.448 - c * (46.815 + c * (0.00059 - c * 0.001813))) / 3600 + 0.00256 * std::cos(node))
        * kToRad;
    const double ra = std::atan2(std::cos(obliquity) * std::sin(apparentLon), std::cos(apparentLon));
    const double dec = std::asin(std::sin(obliquity) * std::sin(apparentLon));
    const double d = jd - 2451545.0;
    const double siderealDeg = 280.46061837 + 360.98564736629 * d + c * c * (0.000387933 - c / 38710000)
                               + nutationLonDeg * std::cos(obliquity);
    const double hourAngleOfGreenwich = ra - std::fmod(siderealDeg, 360.0) * kToRad;
    const double r = radiusAu * kAuKm;
    return {r * std::cos(dec) * std::cos(hourAngleOfGreenwich), r * std::cos(dec) * std::sin(hourAngleOfGreenwich),
            r * std::sin(dec)};
}

// A second geometry: the site from its reduced latitude on WGS 84, the
// satellite from Kepler's third law.
Xyz SiteKm(double latDeg, double lonDeg, double altKm)
{
    const double a = 6378.137, b = a * (1 - 1 / 298.257223563);
    const double phi = latDeg * kToRad, lam = lonDeg * kToRad;
    const double beta = std::atan2(b * std::sin(phi), a * std::cos(phi));
    const double p = a * std::cos(beta) + altKm * std::cos(phi);
    return {p * std::cos(lam), p * std::sin(lam), b * std::sin(beta) + altKm * std::sin(phi)};
}

Xyz GeostationaryKm(double lonDeg)
{
    const double gm = 398600.4418;                  // km^3/s^2, WGS 84
    const double spin = 2 * kPi / 86164.0905;        // rad/s, one sidereal day
    const double r = std::cbrt(gm / (spin * spin)); // 42164.17 km
    return {r * std::cos(lonDeg * kToRad), r * std::sin(lonDeg * kToRad), 0};
}

struct Dish {
    double diameterM, frequencyGHz;
};

// Half the half-power beamwidth, 70 lambda / D, degrees.
double HalfBeamDeg(Dish dish) { return 35 * 0.299792458 / dish.frequencyGHz / dish.diameterM; }

// Where the dish would have to be for a given half beamwidth.
double DiameterForHalfBeam(double halfBeamDeg, double frequencyGHz)
{
    return 35 * 0.299792458 / frequencyGHz / halfBeamDeg;
}

struct Site {
    const char* name;
    double lat, lon, altKm;
};

struct Geometry {
    Xyz site, toSatellite;

    Geometry(Site s, double satLon)
        : site(SiteKm(s.lat, s.lon, s.altKm)), toSatellite(Minus(GeostationaryKm(satLon), site))
    {
    }
    // The separation and the Sun's apparent radius, degrees.
    struct Look {
        double separation, sunRadius;
    };
    Look At(Seconds t) const
    {
        const Xyz sun = Minus(MeeusSunKm(t), site);
        return {ChordAngleDeg(sun, toSatellite), std::asin(695700 / std::hypot(sun.x, sun.y, sun.z)) / kToRad};
    }
};

// One day's close pass of the Sun by the satellite, found by brute force:
// every 5 minutes, then every 2 seconds where the Sun came within 2 degrees
// of the threshold. The crossings are interpolated between samples.
struct Pass {
    double start, peak, end; // Unix seconds; start and end only when an outage
    double minSeparation, threshold;
    bool outage() const { return minSeparation < threshold; }
};

std::vector<Pass> ReferencePasses(const Geometry& g, double halfBeam, Seconds from, Seconds to)
{
    constexpr Seconds kCoarse = 300, kFine = 2;
    constexpr double kNearDeg = 2;
    auto excess = [&](Seconds t) {
        const Geometry::Look look = g.At(t);
        return look.separation - halfBeam - look.sunRadius;
    };
    std::vector<Pass> passes;
    for (Seconds t = from; t < to; t += kCoarse) {
        if (excess(t) > kNearDeg)
            continue;
        Seconds last = t;
        while (excess(last + kCoarse) <= kNearDeg)
            last += kCoarse;
        Pass pass{0, 0, 0, std::numeric_limits<double>::max(), 0};
        double previous = excess(t - kCoarse);
        for (Seconds u = t - kCoarse + kFine; u <= last + kCoarse; u += kFine) {
            const Geometry::Look look = g.At(u);
            const double now = look.separation - halfBeam - look.sunRadius;
            if (look.separation < pass.minSeparation) {
                pass.minSeparation = look.separation;
                pass.peak = static_cast<double>(u);
                pass.threshold = halfBeam + look.sunRadius;
            }
            const double crossing = static_cast<double>(u) - kFine * now / (now - previous);
            if (previous >= 0 && now < 0)
                pass.start = crossing;
            if (previous < 0 && now >= 0)
                pass.end = crossing;
            previous = now;
        }
        passes.push_back(pass);
        t = last + kCoarse;
    }
    return passes;
}

// Agreement wanted, and the band around the threshold in which a day may be
// counted by one calculation and not the other (the two Suns differ by a few
// thousandths of a degree).
constexpr double kPeakToleranceS = 10;
constexpr double kEdgeToleranceS = 30;
constexpr double kSeparationToleranceDeg = 0.01;
constexpr double kUndecidedDeg = 0.01;

// Every reference outage with its peak in [from, to) is found, with the same
// times and separation; nothing else is found, except a day in the
// undecided band. Returns how many were matched.
int ExpectSameOutages(const std::vector<calc::SunOutage>& got, const std::vector<Pass>& passes, Seconds from,
                      Seconds to, const std::string& what)
{
    int matched = 0;
    std::vector<bool> used(got.size(), false);
    for (const Pass& p : passes) {
        if (p.peak < static_cast<double>(from) || p.peak >= static_cast<double>(to))
            continue;
        const bool undecided = std::fabs(p.minSeparation - p.threshold) < kUndecidedDeg;
        std::size_t k = 0;
        while (k < got.size() && std::fabs(static_cast<double>(got[k].peakUtc) - p.peak) > kHour)
            ++k;
        const std::string where = what + ", pass peaking " + Text(static_cast<Seconds>(p.peak));
        if (k == got.size()) {
            EXPECT_TRUE(!p.outage() || undecided) << where << ": missing";
            continue;
        }
        used[k] = true;
        if (!p.outage()) {
            EXPECT_TRUE(undecided) << where << ": found, but the Sun stays outside";
            continue;
        }
        ++matched;
        EXPECT_NEAR(static_cast<double>(got[k].peakUtc), p.peak, kPeakToleranceS) << where;
        EXPECT_NEAR(got[k].minSeparationDeg, p.minSeparation, kSeparationToleranceDeg) << where;
        if (!undecided) {
            EXPECT_NEAR(static_cast<double>(got[k].startUtc), p.start, kEdgeToleranceS) << where;
            EXPECT_NEAR(static_cast<double>(got[k].endUtc), p.end, kEdgeToleranceS) << where;
        }
    }
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_TRUE(used[k]) << what << ": outage peaking " << Text(got[k].peakUtc) << " that no pass has";
    for (std::size_t k = 1; k < got.size(); ++k)
        EXPECT_LT(got[k - 1].endUtc, got[k].startUtc) << what << ": not sorted or overlapping";
    return matched;
}

const Site kSaoPaulo{"São Paulo", -23.55, -46.63, 0.76};
const Site kBoaVista{"Boa Vista", 2.82, -60.67, 0.09};
const Site kPortoAlegre{"Porto Alegre", -30.03, -51.23, 0.01};
const Site kManaus{"Manaus", -3.12, -60.02, 0.09};

const Dish kSmallKu{0.6, 11.7};
const Dish kLargeKu{1.8, 11.7};
const Dish kSmallC{0.6, 4.0};
const Dish kLargeC{1.8, 4.0};

std::vector<calc::SunOutage> Outages(Site s, double satLon, Dish d, int year)
{
    return calc::SunOutages(satLon, s.lat, s.lon, s.altKm, d.diameterM, d.frequencyGHz, year);
}

// ---------------------------------------------------------------------------
// A whole year, north and south of the equator, a satellite east and west of
// the site and one near the zenith, small and large dishes in both bands.

TEST(SunOutages, MatchAnIndependentCalculationOverAYear)
{
    struct Case {
        Site site;
        double satLon;
        int year;
    } const cases[] = {
        {kSaoPaulo, -70, 2027},
        {kBoaVista, -61, 2026},   // elevation about 87 degrees
        {kPortoAlegre, -43, 2030},
        {kManaus, -75, 2028},     // a leap year
    };
    for (const Case& c : cases) {
        const Geometry g(c.site, c.satLon);
        const Seconds from = Utc(c.year, 1, 1), to = Utc(c.year + 1, 1, 1);
        for (Dish d : {kSmallKu, kLargeKu, kSmallC, kLargeC}) {
            const std::string what = std::string(c.site.name) + ", " + std::to_string(c.satLon) + ", "
                                     + std::to_string(d.diameterM) + " m at " + std::to_string(d.frequencyGHz)
                                     + " GHz, " + std::to_string(c.year);
            const auto passes = ReferencePasses(g, HalfBeamDeg(d), from - 2 * kDay, to + 2 * kDay);
            const auto got = Outages(c.site, c.satLon, d, c.year);
            const int matched = ExpectSameOutages(got, passes, from, to, what);
            // Both seasons are there: the test compared real outages.
            int march = 0, september = 0;
            for (const auto& o : got)
                (o.peakUtc < Utc(c.year, 6, 21) ? march : september) += 1;
            EXPECT_GE(march, 2) << what;
            EXPECT_GE(september, 2) << what;
            EXPECT_GE(matched, march + september - 2) << what;
        }
    }
}

// ---------------------------------------------------------------------------
// The installer's figures: São Paulo, 70 degrees west, 2027, in Brasília time.

TEST(SunOutages, SaoPauloSeventyWestAsReported)
{
    const auto small = Outages(kSaoPaulo, -70, kSmallKu, 2027);
    ASSERT_FALSE(small.empty());
    // 26 March to 3 April and 8 to 16 September, within a day.
    struct Season {
        Seconds firstDay, lastDay;
    } const seasons[] = {{Brasilia(2027, 3, 26, 0, 0, 0), Brasilia(2027, 4, 3, 0, 0, 0)},
                         {Brasilia(2027, 9, 8, 0, 0, 0), Brasilia(2027, 9, 16, 0, 0, 0)}};
    for (const Season& s : seasons) {
        Seconds first = 0, last = 0;
        for (const auto& o : small)
            if (o.peakUtc > s.firstDay - 20 * kDay && o.peakUtc < s.lastDay + 20 * kDay) {
                first = first ? first : o.peakUtc;
                last = o.peakUtc;
            }
        // Days counted from local midnight: the peak lies in the day named.
        EXPECT_NEAR(static_cast<double>(first - s.firstDay) / kDay, 0.5, 1.5) << Text(first);
        EXPECT_NEAR(static_cast<double>(last - s.lastDay) / kDay, 0.5, 1.5) << Text(last);
    }
    // Every day's outage within 13:44-14:06 local, give or take two minutes.
    for (const auto& o : small) {
        const std::tm start = BrasiliaClock(o.startUtc), end = BrasiliaClock(o.endUtc);
        EXPECT_GE(start.tm_hour * 60 + start.tm_min, 13 * 60 + 42) << Text(o.startUtc);
        EXPECT_LE(end.tm_hour * 60 + end.tm_min, 14 * 60 + 8) << Text(o.endUtc);
    }
    // The central September day, 13:43:43 to 13:57:47, within two minutes.
    bool central = false;
    for (const auto& o : small) {
        if (BrasiliaClock(o.peakUtc).tm_mon != 8 || BrasiliaClock(o.peakUtc).tm_mday != 12)
            continue;
        central = true;
        EXPECT_NEAR(static_cast<double>(o.startUtc), static_cast<double>(Brasilia(2027, 9, 12, 13, 43, 43)), 120);
        EXPECT_NEAR(static_cast<double>(o.endUtc), static_cast<double>(Brasilia(2027, 9, 12, 13, 57, 47)), 120);
    }
    EXPECT_TRUE(central);
    // A 1.8 m dish's narrower beam: four days a season.
    const auto large = Outages(kSaoPaulo, -70, kLargeKu, 2027);
    int march = 0, september = 0;
    for (const auto& o : large)
        (o.peakUtc < Utc(2027, 6, 21) ? march : september) += 1;
    EXPECT_EQ(march, 4);
    EXPECT_EQ(september, 4);
}

// ---------------------------------------------------------------------------
// Edges

TEST(SunOutages, NoneForASatelliteBelowTheHorizon)
{
    struct Case {
        Site site;
        double satLon;
    } const cases[] = {
        {kSaoPaulo, 60},             // 107 degrees east of the site
        {kBoaVista, -165},           // 104 degrees west
        {{"pole", -90, 0, 0}, -70},  // never seen from a pole
        {{"pole", 90, 120, 0}, 120},
    };
    for (const Case& c : cases) {
        const Geometry g(c.site, c.satLon);
        const Xyz up{std::cos(c.site.lat * kToRad) * std::cos(c.site.lon * kToRad),
                     std::cos(c.site.lat * kToRad) * std::sin(c.site.lon * kToRad), std::sin(c.site.lat * kToRad)};
        const Xyz los = Unit(g.toSatellite);
        ASSERT_LT(los.x * up.x + los.y * up.y + los.z * up.z, 0) << c.site.name << " " << c.satLon;
        EXPECT_TRUE(Outages(c.site, c.satLon, kSmallC, 2027).empty()) << c.site.name << " " << c.satLon;
    }
}

// A satellite that only refraction lifts above the horizon (its geometric
// elevation below 0, the elevation the pointing shows above): searched, and
// its outages found, as for any satellite the pointing shows. Just under the
// apparent horizon, none.
TEST(SunOutages, ASatelliteAboveOnlyThroughRefractionIsSearched)
{
    const struct {
        double satLon;
        bool seen;
    } cases[] = {{-141.56, true}, {-141.86, true}, {-141.96, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.satLon);
        const Geometry g(kManaus, c.satLon);
        const Xyz up{std::cos(kManaus.lat * kToRad) * std::cos(kManaus.lon * kToRad),
                     std::cos(kManaus.lat * kToRad) * std::sin(kManaus.lon * kToRad), std::sin(kManaus.lat * kToRad)};
        const Xyz los = Unit(g.toSatellite);
        ASSERT_LT(los.x * up.x + los.y * up.y + los.z * up.z, 0);  // geometrically below
        const long double shown = calc::SatelliteElevation(c.satLon, kManaus.lat, kManaus.lon, kManaus.altKm);
        ASSERT_EQ(shown >= 0, c.seen) << static_cast<double>(shown);
        const auto outages = Outages(kManaus, c.satLon, kSmallC, 2027);
        if (!c.seen) {
            EXPECT_TRUE(outages.empty());
            continue;
        }
        // Spring and autumn, several days each, like any satellite seen.
        ASSERT_GE(outages.size(), 4u);
        for (const auto& o : outages)
            EXPECT_LT(o.startUtc, o.endUtc);
        EXPECT_TRUE(std::any_of(outages.begin(), outages.end(), [](const auto& o) { return o.peakUtc < Utc(2027, 6, 21); }));
        EXPECT_TRUE(std::any_of(outages.begin(), outages.end(), [](const auto& o) { return o.peakUtc > Utc(2027, 6, 21); }));
    }
}

// The day after São Paulo's last September outage: a threshold set just
// under that day's closest approach leaves the day out, one just over it
// takes it in.
TEST(SunOutages, ADayThatJustMissesIsLeftOut)
{
    const Geometry g(kSaoPaulo, -70);
    const Seconds day = Brasilia(2027, 9, 17, 0, 0, 0);
    const auto passes = ReferencePasses(g, HalfBeamDeg(kSmallKu), day, day + kDay);
    ASSERT_EQ(passes.size(), 1u);
    const Pass& p = passes[0];
    ASSERT_FALSE(p.outage());
    const double sunRadius = g.At(static_cast<Seconds>(p.peak)).sunRadius;
    constexpr double kMarginDeg = 0.01;
    auto onTheDay = [&](double halfBeamDeg) {
        const Dish dish{DiameterForHalfBeam(halfBeamDeg, 11.7), 11.7};
        for (const auto& o : Outages(kSaoPaulo, -70, dish, 2027))
            if (o.peakUtc >= day && o.peakUtc < day + kDay)
                return true;
        return false;
    };
    EXPECT_FALSE(onTheDay(p.minSeparation - sunRadius - kMarginDeg));
    EXPECT_TRUE(onTheDay(p.minSeparation - sunRadius + kMarginDeg));
    // The day before is in either way.
    const Seconds before = day - kDay;
    const Dish missing{DiameterForHalfBeam(p.minSeparation - sunRadius - kMarginDeg, 11.7), 11.7};
    bool dayBefore = false;
    for (const auto& o : Outages(kSaoPaulo, -70, missing, 2027))
        dayBefore = dayBefore || (o.peakUtc >= before && o.peakUtc < day);
    EXPECT_TRUE(dayBefore);
}

// A horn 9 cm across at 4 GHz sees the Sun on every day of the year, for
// hours around the satellite's transit; under the antimeridian that transit
// falls near midnight UTC, so the outages straddle the new year. Each is in
// the year of its peak, in one year only.
TEST(SunOutages, AnOutageAcrossTheNewYearBelongsToTheYearOfItsPeak)
{
    const Dish horn{0.09, 4.0};
    const Seconds newYear = Utc(2028, 1, 1);
    // Satellite and site together: the peak a few minutes before midnight
    // (west of the antimeridian) and a few minutes after (east of it).
    for (double lon : {-178.6, 178.6}) {
        const Site site{"antimeridian", 0, lon, 0};
        const std::string what = "longitude " + std::to_string(lon);
        const Geometry g(site, lon);
        const auto passes = ReferencePasses(g, HalfBeamDeg(horn), newYear - 3 * kDay, newYear + 3 * kDay);
        const auto before = Outages(site, lon, horn, 2027);
        const auto after = Outages(site, lon, horn, 2028);
        ASSERT_FALSE(before.empty());
        ASSERT_FALSE(after.empty());
        const Seconds window = 2 * kDay;
        std::vector<calc::SunOutage> near;
        for (const auto* list : {&before, &after})
            for (const auto& o : *list)
                if (std::llabs(o.peakUtc - newYear) < window)
                    near.push_back(o);
        EXPECT_GE(ExpectSameOutages(near, passes, newYear - window, newYear + window, what), 3) << what;
        // The straddling one: the last of 2027 ends after midnight, or the
        // first of 2028 starts before it; never both, never twice.
        const auto& last = before.back();
        const auto& first = after.front();
        EXPECT_LT(last.peakUtc, newYear) << what;
        EXPECT_GE(first.peakUtc, newYear) << what;
        EXPECT_NE(last.endUtc > newYear, first.startUtc < newYear) << what;
        EXPECT_LT(last.endUtc, first.startUtc) << what;
        EXPECT_LT(std::llabs(lon < 0 ? last.peakUtc - newYear : first.peakUtc - newYear), 20 * 60) << what;
    }
}

TEST(SunOutages, InvalidInputThrowsInvalidArgument)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double satLon, lat, lon, altKm, diameterM, frequencyGHz;
        int year;
    } const cases[] = {
        {nan, -23.55, -46.63, 0.76, 0.6, 11.7, 2027},  {-70, inf, -46.63, 0.76, 0.6, 11.7, 2027},
        {-70, -23.55, -inf, 0.76, 0.6, 11.7, 2027},    {-70, -23.55, -46.63, nan, 0.6, 11.7, 2027},
        {-70, -23.55, -46.63, 0.76, nan, 11.7, 2027},  {-70, -23.55, -46.63, 0.76, 0.6, inf, 2027},
        {-70, 90.01, -46.63, 0.76, 0.6, 11.7, 2027},   {-70, -91, -46.63, 0.76, 0.6, 11.7, 2027},
        {-70, -23.55, -46.63, 0.76, 0, 11.7, 2027},    {-70, -23.55, -46.63, 0.76, -0.6, 11.7, 2027},
        {-70, -23.55, -46.63, 0.76, 0.6, 0, 2027},     {-70, -23.55, -46.63, 0.76, 0.6, -4, 2027},
        {-70, -23.55, -46.63, 0.76, 0.01, 4.0, 2027},  // a beam of 525 degrees
        {-70, -23.55, -46.63, 101, 0.6, 11.7, 2027},   {-70, -23.55, -46.63, 0.76, 0.6, 11.7, 1949},
        {-70, -23.55, -46.63, 0.76, 0.6, 11.7, 2051},
    };
    for (const Case& c : cases)
        EXPECT_THROW(calc::SunOutages(c.satLon, c.lat, c.lon, c.altKm, c.diameterM, c.frequencyGHz, c.year),
                     std::invalid_argument)
            << c.satLon << " " << c.lat << " " << c.lon << " " << c.altKm << " " << c.diameterM << " "
            << c.frequencyGHz << " " << c.year;
    // The ends of the ranges are taken.
    EXPECT_NO_THROW(calc::SunOutages(-70, 90, 0, 0, 0.6, 11.7, 1950));
    EXPECT_NO_THROW(calc::SunOutages(-70, -23.55, -46.63, 0.76, 0.6, 11.7, 2050));
}

} // namespace
