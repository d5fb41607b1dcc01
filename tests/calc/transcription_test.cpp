// The pointing mathematics pinned to its exact arithmetic. A second, separate
// transcription of the formulas, in extended precision, is compared with the
// unit over tables of sites, satellites and dates. The tolerance (1e-9
// degrees, 1e-9 hours) allows only rounding differences in the order of
// operations; a wrong constant, a misplaced term or a missing rounding to
// double moves some result of the tables by more than that, and fails.
#include "calc/calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using calc::Real;

namespace {

constexpr Real kAngleTol = 1e-9L; // degrees
constexpr Real kHourTol = 1e-9L;  // hours

// ---------------------------------------------------------------------------
// The reference transcription. Failures are empty optionals.

constexpr Real kPi = 3.141592653589793238462643383279502884L;

Real Rad(Real x) { return x * kPi / 180; }
Real Deg(Real x) { return x * 180 / kPi; }
Real SinD(Real x) { return std::sin(Rad(x)); }
Real CosD(Real x) { return std::cos(Rad(x)); }
Real TanD(Real x) { return std::tan(Rad(x)); }

int FloorInt(Real x)
{
    Real t = std::trunc(x);
    int i = static_cast<int>(t);
    return x - t < 0 ? i - 1 : i;
}
Real Norm360(Real x) { return x - static_cast<Real>(360 * FloorInt(x / 360)); }
Real Mod(Real v, Real d) { return v - d * std::trunc(v / d); }
Real Quot(Real v, Real d) { return (v - Mod(v, d)) / d; }
Real AsDouble(Real x) { return static_cast<double>(x); }

struct Elevation {
    Real geometric; // before refraction
    Real result;
};

Elevation RefElevation(Real satLon, Real lat, Real lon, Real h)
{
    const Real f = 1.0L / 298.257L;
    const Real e2 = f * (2 - f);
    const Real sinLat = SinD(lat), cosLat = CosD(lat);
    const Real n = 6378.14L / std::sqrt(1 - e2 * sinLat * sinLat);
    const Real r = (n + h) * cosLat;
    const Real z = n * (1 - f) * (1 - f) * sinLat;
    const Real delta = satLon - lon;
    const Real x = 42164.57L * CosD(delta) - r;
    const Real y = 42164.57L * SinD(delta);
    const Real north = -x * sinLat - z * cosLat;
    const Real up = x * cosLat - z * sinLat;
    const Real e0 = Deg(std::atan2(up, std::sqrt(north * north + y * y)));
    Real e;
    if (e0 > 10.2L) {
        e = e0 + 0.01617L * CosD(e0) / SinD(e0);
    } else {
        const Real s = std::fabs(e0 + 0.589L);
        const Real p = std::fabs(0.58804392L - 0.17941557L * s + 0.029906946L * s * s
                                 - 0.00251874L * s * s * s + 0.000082622101L * s * s * s * s);
        e = e0 + p;
    }
    return {e0, up < -3000 ? -99 : e};
}

Real RefAzimuth(Real satLon, Real lat, Real lon)
{
    const Real t = Deg(std::atan2(TanD(lon - satLon), SinD(lat)));
    return lat > 0 ? Mod(t + 180, 360) : Norm360(Mod(t, 360) + 180);
}

std::optional<Real> RefSkew(Real satLon, Real lat, Real lon)
{
    const Real tanLat = TanD(lat);
    if (tanLat == 0)
        return std::nullopt;
    return Deg(std::atan(SinD(lon - satLon) / tanLat));
}

double RefDayNumber(int day, int month, int year, int hour, int minute, int second)
{
    const Real a = Quot(month + 9, 12);
    const Real b = Quot(7 * (year + a), 4);
    const Real c = Quot(275 * month, 9);
    const Real n = AsDouble(367 * year - b + c + day - 730530);
    return static_cast<double>(n + hour / 24.0L + minute / 1440.0L + second / 86400.0L);
}

std::optional<Real> RefSunHour(Real d, Real az, Real lon, Real lat)
{
    const Real w = 282.9404L + 4.70935e-5L * d;
    const Real e = 0.016709L - 1.151e-9L * d;
    const Real m = 356.047L + 0.9856002585L * d;
    const Real obl = 23.4393L - 3.563e-7L * d;
    const Real meanLon = Norm360(w + Norm360(m));
    const Real ecc = Norm360(m + 57.29577951308232L * e * SinD(m) * (1 + e * CosD(m)));
    const Real xv = CosD(ecc) - e;
    const Real yv = std::sqrt(1 - e * e) * SinD(ecc);
    const Real r = std::sqrt(xv * xv + yv * yv);
    const Real v = Deg(std::atan2(yv, xv));
    const Real trueLon = Norm360(v + w);
    const Real x = r * CosD(trueLon);
    const Real y = r * SinD(trueLon) * CosD(obl);
    const Real z = r * SinD(trueLon) * SinD(obl);
    const Real ra = Norm360(Deg(std::atan2(y, x)));
    const Real dec = Deg(std::atan2(z, std::sqrt(x * x + y * y)));
    const Real g0 = meanLon + 180;

    const Real a = lat < 0 ? Norm360(180 - (360 - az)) : az;
    // The Sun's height at hour angle hourAngle, for the night-time check.
    auto sunUp = [&](Real hourAngle) {
        return SinD(lat) * SinD(dec) + CosD(lat) * CosD(dec) * CosD(hourAngle) >= 0;
    };
    auto utOf = [&](Real hourAngle) { return Norm360(15 * ((hourAngle + ra) / 15) - g0 - lon) / 15; };
    if (a == 180) {
        if (sunUp(0))
            return (ra + 360 - g0 - lon) / 15;
        if (sunUp(180))
            return utOf(180);
        return std::nullopt;
    }
    const Real tanA = TanD(a), sinLat = SinD(lat);
    const Real psi = std::atan(tanA * sinLat);
    const Real bigX = std::tan(Rad(dec)) * CosD(lat) / std::sqrt(1 / (tanA * tanA) + sinLat * sinLat);
    if (std::fabs(bigX) > 1)
        return std::nullopt;
    const Real s = std::atan2(bigX, std::sqrt(1 - bigX * bigX));
    Real hourAngle;
    if (a > 0 && a < 90)
        hourAngle = (psi + s) * 180 / kPi + 180;
    else if (a >= 90 && a < 180)
        hourAngle = (psi + s) * 180 / kPi;
    else if (a > 180 && a <= 270)
        hourAngle = (psi - s) * 180 / kPi;
    else if (a > 270 && a < 360)
        hourAngle = (psi - s) * 180 / kPi + 180;
    else
        return std::nullopt;
    if (!sunUp(hourAngle)) {
        hourAngle = 2 * Deg(psi) + 180 - hourAngle;
        if (!sunUp(hourAngle))
            return std::nullopt;
    }
    return utOf(hourAngle);
}

std::string TwoDigits(int n) { return (n >= 10 ? "" : "0") + std::to_string(n); }

// roundFirstPass false leaves out the rounding of the first estimate to
// double, to show which cases depend on it.
std::optional<std::string> RefTimeText(Real az, Real lon, Real lat, int day, int month, int year,
                                       int bias, bool roundFirstPass = true)
{
    const std::optional<Real> first = RefSunHour(RefDayNumber(day, month, year, 12, 0, 0), az, lon, lat);
    if (!first)
        return std::nullopt;
    const Real u1 = roundFirstPass ? AsDouble(*first) : *first;
    const int h1 = FloorInt(u1);
    const int m1 = FloorInt((u1 - h1) * 60);
    const int s1 = FloorInt(((u1 - h1) * 60 - m1) * 60);
    const std::optional<Real> second = RefSunHour(RefDayNumber(day, month, year, h1, m1, s1), az, lon, lat);
    if (!second)
        return std::nullopt;
    const double u2 = static_cast<double>(*second);
    double t = static_cast<double>(u2 - bias / 60.0L);
    while (t < 0)
        t += 24;
    while (t >= 24)
        t -= 24;
    const int hour = FloorInt(t);
    const int minute = FloorInt((t - hour) * 60.0L);
    const int secs = FloorInt(((t - hour) * 60.0L - minute) * 60);
    if (hour < 6 || hour > 18)
        return std::string();
    return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(secs);
}

// ---------------------------------------------------------------------------
// The tables.

struct Site {
    Real lat, lon;
};
// South, north, the equator, high latitudes and both sides of Greenwich.
const Site kSites[] = {
    {-23.55L, -46.63L}, {-3.10L, -60.02L},  {-30.03L, -51.23L}, {-12.97L, -38.51L},
    {38.72L, -9.14L},   {0.0L, -50.0L},     {0.0L, 30.0L},      {-0.5L, -78.5L},
    {59.91L, 10.75L},   {-54.8L, -68.3L},   {35.68L, 139.69L},  {-33.87L, 151.21L},
};
const Real kAltitudesKm[] = {0.0L, 0.35L, 1.1L, 3.0L};

// Satellite longitudes from the site's own round the whole orbit, so that
// high, low, below-horizon and far-side satellites all occur.
std::vector<Real> SatelliteLongitudes(const Site& site)
{
    std::vector<Real> lons;
    for (Real off = -179.3L; off < 180; off += 3.7L)
        lons.push_back(site.lon + off);
    for (Real fixed : {-63.0L, -70.0L, -75.0L, -87.2L, -43.1L, -15.5L, 13.0L})
        lons.push_back(fixed);
    return lons;
}

// Satellite longitudes, east of the site, at which the geometric elevation
// lies just on either side of the refraction threshold.
std::vector<Real> ThresholdLongitudes(const Site& site, Real altKm)
{
    Real high = site.lon, low = site.lon + 90; // elevation above, below 10.2
    if (RefElevation(high, site.lat, site.lon, altKm).geometric <= 10.2L)
        return {};
    for (int i = 0; i < 200; ++i) {
        const Real mid = (high + low) / 2;
        (RefElevation(mid, site.lat, site.lon, altKm).geometric > 10.2L ? high : low) = mid;
    }
    return {high, low, high - 1e-7L, low + 1e-7L};
}

TEST(Transcription, LookAnglesFollowTheExactArithmetic)
{
    int aboveThreshold = 0, belowThreshold = 0, marker = 0;
    for (const Site& site : kSites) {
        for (Real alt : kAltitudesKm) {
            std::vector<Real> sats = SatelliteLongitudes(site);
            for (Real s : ThresholdLongitudes(site, alt))
                sats.push_back(s);
            for (Real sat : sats) {
                SCOPED_TRACE(::testing::Message() << "sat " << static_cast<double>(sat) << " lat "
                                                  << static_cast<double>(site.lat) << " lon "
                                                  << static_cast<double>(site.lon) << " alt "
                                                  << static_cast<double>(alt));
                const Elevation ref = RefElevation(sat, site.lat, site.lon, alt);
                EXPECT_NEAR(calc::SatelliteElevation(sat, site.lat, site.lon, alt), ref.result, kAngleTol);
                EXPECT_NEAR(calc::SatelliteAzimuth(sat, site.lat, site.lon, alt),
                            RefAzimuth(sat, site.lat, site.lon), kAngleTol);
                (ref.result == -99 ? marker : ref.geometric > 10.2L ? aboveThreshold : belowThreshold)++;
                if (const std::optional<Real> skew = RefSkew(sat, site.lat, site.lon))
                    EXPECT_NEAR(calc::PolarizationSkew(sat, site.lat, site.lon), *skew, kAngleTol);
                else
                    EXPECT_THROW(calc::PolarizationSkew(sat, site.lat, site.lon), calc::ArithmeticError);
            }
        }
    }
    // The table must reach both refraction formulas and the marker.
    EXPECT_GT(aboveThreshold, 100);
    EXPECT_GT(belowThreshold, 100);
    EXPECT_GT(marker, 100);
}

struct Date {
    int day, month, year;
};
const Date kDates[] = {
    {1, 1, 2000},  {21, 3, 1995}, {21, 6, 2026},  {23, 9, 2026}, {22, 12, 2026}, {29, 2, 2024},
    {15, 8, 2049}, {3, 5, 2071},  {11, 11, 2099}, {2, 3, 1900},  {30, 10, 1968}, {7, 4, 2013},
};

TEST(Transcription, DayNumberFollowsTheExactArithmetic)
{
    const int times[][3] = {{0, 0, 0}, {12, 0, 0}, {23, 59, 59}, {7, 31, 13}, {-5, 0, 0}, {30, -90, 7200}};
    for (const Date& date : kDates)
        for (const auto& t : times)
            EXPECT_EQ(calc::DayNumber(date.day, date.month, date.year, t[0], t[1], t[2]),
                      RefDayNumber(date.day, date.month, date.year, t[0], t[1], t[2]))
                << date.day << "/" << date.month << "/" << date.year << " " << t[0] << ":" << t[1]
                << ":" << t[2];
}

// Azimuths round the compass, the meridian ones included; exactly 90 and 270
// are left out, where the sign of tan A at its pole is not settled.
std::vector<Real> Azimuths()
{
    std::vector<Real> azimuths = {0, 180, 359.999L, 0.001L, 89.99L, 90.01L, 269.99L, 270.01L};
    for (Real az = 1.3L; az < 360; az += 7.9L)
        azimuths.push_back(az);
    return azimuths;
}

TEST(Transcription, SunAzimuthHourFollowsTheExactArithmetic)
{
    int found = 0, failed = 0;
    for (const Site& site : kSites) {
        for (const Date& date : kDates) {
            for (int hour : {3, 12, 20}) {
                const Real d = RefDayNumber(date.day, date.month, date.year, hour, 17, 40);
                for (Real az : Azimuths()) {
                    SCOPED_TRACE(::testing::Message() << "d " << static_cast<double>(d) << " az "
                                                      << static_cast<double>(az) << " lat "
                                                      << static_cast<double>(site.lat) << " lon "
                                                      << static_cast<double>(site.lon));
                    if (const std::optional<Real> ref = RefSunHour(d, az, site.lon, site.lat)) {
                        EXPECT_NEAR(calc::SunAzimuthHour(d, az, site.lon, site.lat), *ref, kHourTol);
                        ++found;
                    } else {
                        EXPECT_THROW(calc::SunAzimuthHour(d, az, site.lon, site.lat), calc::ArithmeticError);
                        ++failed;
                    }
                }
            }
        }
    }
    EXPECT_GT(found, 1000);
    EXPECT_GT(failed, 100);
}

struct TextCase {
    Real az, lon, lat;
    Date date;
    int bias;
};

// Found by search: the first estimate lies within a fraction of a double's
// precision below a whole second, so only its rounding to double moves the
// refinement to the next second, and the shown time with it.
const TextCase kRoundingCases[] = {
    {72.0858999999999758013L, -38.5084964311344969852L, -12.9700000000000000002L, {20, 3, 2026}, 180},
    {305.092599999999996019L, -38.5060869312981727021L, -12.9700000000000000002L, {22, 9, 2027}, 180},
    {79.5800999999999746082L, -46.6259260586444034616L, -23.5499999999999999993L, {20, 3, 2026}, 180},
    {293.406099999999997879L, -60.0166526179553345213L, -3.09999999999999999991L, {10, 10, 2040}, 180},
};

TEST(Transcription, SunAzimuthTimeTextFollowsTheExactArithmetic)
{
    std::vector<TextCase> cases(std::begin(kRoundingCases), std::end(kRoundingCases));
    for (const Site& site : kSites)
        for (const Date& date : kDates)
            for (Real sat = site.lon - 75; sat <= site.lon + 75; sat += 6.1L)
                for (int bias : {180, 120, 0, -600, 300})
                    cases.push_back({RefAzimuth(sat, site.lat, site.lon), site.lon, site.lat, date, bias});
    int shown = 0;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "az " << static_cast<double>(c.az) << " lon "
                                          << static_cast<double>(c.lon) << " lat "
                                          << static_cast<double>(c.lat) << " " << c.date.day << "/"
                                          << c.date.month << "/" << c.date.year << " bias " << c.bias);
        const auto call = [&] {
            return calc::SunAzimuthTimeText(c.az, c.lon, c.lat, c.date.day, c.date.month, c.date.year, c.bias);
        };
        if (const std::optional<std::string> ref =
                RefTimeText(c.az, c.lon, c.lat, c.date.day, c.date.month, c.date.year, c.bias)) {
            EXPECT_EQ(call(), *ref);
            shown += !ref->empty();
        } else {
            EXPECT_THROW(call(), calc::ArithmeticError);
        }
    }
    EXPECT_GT(shown, 1000);
    for (const TextCase& c : kRoundingCases)
        EXPECT_NE(RefTimeText(c.az, c.lon, c.lat, c.date.day, c.date.month, c.date.year, c.bias),
                  RefTimeText(c.az, c.lon, c.lat, c.date.day, c.date.month, c.date.year, c.bias, false))
            << "the case no longer depends on the rounding of the first estimate";
}

} // namespace
