// The sheet's figures: the fast double path gives the bytes of the
// extended-precision reference, on random sites, on the edges, on every
// batch's own inputs and on the inputs a few ulps from each boundary; and
// the guard is what makes it so.
#include "calc/figures_internal.h"
#include "calc/look_angles.h"
#include "calc/units.h"
#include "tests/support/PlainTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using calc::Real;
using calc::RowFigures;
using calc::SunTimeDate;

namespace {

struct Row {
    Real sat, lat, lon, altKm;
};

std::string Describe(const Row& r, int bias)
{
    char text[200];
    std::snprintf(text, sizeof text, "sat %La lat %La lon %La alt %La bias %d", r.sat, r.lat, r.lon, r.altKm, bias);
    return text;
}

std::string Describe(const RowFigures& f)
{
    std::ostringstream out;
    out << "sky " << static_cast<int>(f.look.sky) << " az " << f.look.azimuth << " el " << f.look.elevation;
    if (f.look.hasSkew)
        out << " skew " << f.look.skew;
    if (f.hasSunTime)
        out << " sun '" << f.sunTime << "'";
    return out.str();
}

bool Same(const RowFigures& a, const RowFigures& b)
{
    return a.look.sky == b.look.sky && a.look.azimuth == b.look.azimuth && a.look.elevation == b.look.elevation
           && a.look.hasSkew == b.look.hasSkew && a.look.skew == b.look.skew && a.hasSunTime == b.hasSunTime
           && a.sunTime == b.sunTime;
}

// The figures of one path, or the message of its fault.
struct Outcome {
    bool threw = false;
    std::string fault;
    RowFigures figures;
};

template <class Call>
Outcome Run(const Call& call)
{
    Outcome out;
    try {
        out.figures = call();
    } catch (const calc::ArithmeticError& e) {
        out.threw = true;
        out.fault = e.what();
    }
    return out;
}

// How many rows the fast path decided by itself.
struct Tally {
    long long rows = 0, fast = 0;
    double fallbackRate() const { return rows ? 1.0 - static_cast<double>(fast) / static_cast<double>(rows) : 0; }
};

// The public row against the reference, figures and faults alike; with
// lookToo, the look figures' own function as well.
void ExpectRow(const Row& r, const SunTimeDate& date, int bias, Tally& tally, bool lookToo = false)
{
    const Outcome fast = Run([&] { return calc::SatelliteRowFigures(r.sat, r.lat, r.lon, r.altKm, date, bias); });
    const Outcome reference
        = Run([&] { return calc::ExtendedRowFigures(r.sat, r.lat, r.lon, r.altKm, date, bias); });
    ASSERT_EQ(fast.threw, reference.threw) << Describe(r, bias);
    ASSERT_EQ(fast.fault, reference.fault) << Describe(r, bias);
    ASSERT_TRUE(Same(fast.figures, reference.figures))
        << Describe(r, bias) << "\n fast " << Describe(fast.figures) << "\n reference " << Describe(reference.figures);
    RowFigures decided;
    ++tally.rows;
    if (calc::FastRowFigures(r.sat, r.lat, r.lon, r.altKm, &date, bias, decided))
        ++tally.fast;
    if (lookToo) {
        const Outcome look = Run([&] {
            RowFigures f;
            f.look = calc::SatelliteLookFigures(r.sat, r.lat, r.lon, r.altKm);
            return f;
        });
        const Outcome lookReference = Run([&] {
            RowFigures f;
            f.look = calc::ExtendedLookFigures(r.sat, r.lat, r.lon, r.altKm);
            return f;
        });
        ASSERT_EQ(look.fault, lookReference.fault) << Describe(r, bias);
        ASSERT_TRUE(Same(look.figures, lookReference.figures)) << Describe(r, bias);
    }
}

// Dates of both solstices and an equinox, and the clocks of Brasília,
// Manaus, Fernando de Noronha, UTC and Tokyo.
const int kDates[][3] = {{26, 12, 2026}, {21, 6, 2026}, {20, 3, 2027}};
const int kBiases[] = {180, 240, 120, 0, -540};

// The program's tables: each city's site and each satellite's position.
std::vector<Row> Cities()
{
    std::vector<Row> rows;
    for (const plain_tables::City& c : plain_tables::Cities(PARVOLIN_DATA_DIR))
        rows.push_back({0, c.lat, c.lon, c.altKm});
    return rows;
}

std::vector<Real> Satellites()
{
    return plain_tables::Satellites(PARVOLIN_DATA_DIR);
}

TEST(FastFigures, TablesAreRead)
{
    EXPECT_GT(Cities().size(), 5000u);
    EXPECT_GT(Satellites().size(), 100u);
}

// "Por cidade" and "Por satélite": every city, each with a quarter of the
// satellites (a different quarter for each city, so that every pair of
// the product is met over four runs of DISABLED_EveryCityWithEverySatellite's
// product), on one date and Brasília's clock; a sample of the pairs on the
// other dates and clocks.
void ExpectCitiesWithSatellites(int satelliteStride, int samples)
{
    const std::vector<Row> cities = Cities();
    const std::vector<Real> satellites = Satellites();
    const SunTimeDate date(kDates[0][0], kDates[0][1], kDates[0][2]);
    Tally tally;
    for (std::size_t c = 0; c < cities.size(); ++c)
        for (std::size_t s = c % satelliteStride; s < satellites.size(); s += satelliteStride) {
            const Row& city = cities[c];
            ExpectRow({satellites[s], city.lat, city.lon, city.altKm}, date, kBiases[0], tally);
            if (testing::Test::HasFatalFailure())
                return;
        }
    std::mt19937_64 pick(26);
    for (const auto& d : kDates) {
        const SunTimeDate other(d[0], d[1], d[2]);
        for (int bias : kBiases)
            for (int i = 0; i < samples; ++i) {
                const Row& city = cities[pick() % cities.size()];
                ExpectRow({satellites[pick() % satellites.size()], city.lat, city.lon, city.altKm}, other, bias,
                          tally, i % 10 == 0);
                if (testing::Test::HasFatalFailure())
                    return;
            }
    }
    std::printf("cities x satellites: %lld rows, fallback %.4f %%\n", tally.rows, 100 * tally.fallbackRate());
    // The fast path is the point: nearly every row must be its own.
    EXPECT_LT(tally.fallbackRate(), 0.01);
}

TEST(FastFigures, EveryCityWithSatellites)
{
    ExpectCitiesWithSatellites(4, 4000);
}

// The whole product on every date and clock: some twenty seconds, run by
// hand (--gtest_also_run_disabled_tests).
TEST(FastFigures, DISABLED_EveryCityWithEverySatellite)
{
    ExpectCitiesWithSatellites(1, 100000);
}

// "Grade": latitudes from 6 down to -34 and longitudes from -74 up to -34
// in steps of 0.1, each point from the first bound and snapped to a
// billionth of a degree, as the grid makes them; altitude 0.
Real GridCoordinate(Real from, long long i, Real step)
{
    return std::round((from + static_cast<Real>(i) * step) * 1e9L) / 1e9L;
}

void ExpectGrid(Real sat, const SunTimeDate& date, int bias, Tally& tally, int every)
{
    for (long long i = 0; i <= 400; i += every)
        for (long long j = 0; j <= 400; j += every) {
            ExpectRow({sat, GridCoordinate(6, i, -0.1L), GridCoordinate(-74, j, 0.1L), 0}, date, bias, tally);
            if (testing::Test::HasFatalFailure())
                return;
        }
}

TEST(FastFigures, GridOfTheExport)
{
    const SunTimeDate date(kDates[0][0], kDates[0][1], kDates[0][2]);
    Tally tally;
    // Star One C2, SES-6, Intelsat 34 and Amazonas Nexus: every point;
    // three more satellites on every seventh line.
    for (Real sat : {-70.0L, -40.5L, -55.5L, -61.0L})
        ExpectGrid(sat, date, kBiases[0], tally, sat == -70.0L ? 1 : 3);
    const SunTimeDate winter(kDates[1][0], kDates[1][1], kDates[1][2]);
    for (Real sat : {-15.0L, -87.0L, -107.3L})
        ExpectGrid(sat, winter, kBiases[1], tally, 7);
    std::printf("grid: %lld rows, fallback %.4f %%\n", tally.rows, 100 * tally.fallbackRate());
    EXPECT_LT(tally.fallbackRate(), 0.01);
}

// Every satellite of the table over the whole grid: about a minute, run by
// hand (--gtest_also_run_disabled_tests).
TEST(FastFigures, DISABLED_GridOfEverySatellite)
{
    const SunTimeDate date(kDates[0][0], kDates[0][1], kDates[0][2]);
    Tally tally;
    for (Real sat : Satellites())
        ExpectGrid(sat, date, kBiases[0], tally, 1);
    std::printf("grid of every satellite: %lld rows, fallback %.4f %%\n", tally.rows, 100 * tally.fallbackRate());
    EXPECT_LT(tally.fallbackRate(), 0.01);
}

// Random sites the world over, random satellites, long double inputs that
// double cannot hold, dates and clocks.
TEST(FastFigures, RandomSites)
{
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto any = [&](double lo, double hi) {
        return static_cast<Real>(lo + (hi - lo) * unit(random)) + static_cast<Real>(unit(random)) * 0x1p-50L;
    };
    std::vector<SunTimeDate> dates;
    for (const auto& d : kDates)
        dates.emplace_back(d[0], d[1], d[2]);
    Tally tally;
    for (int i = 0; i < 100000; ++i) {
        const Row r{any(-180, 180), any(-89.9, 89.9), any(-180, 180), any(-0.4, 6)};
        ExpectRow(r, dates[i % dates.size()], kBiases[i % 5], tally, i % 4 == 0);
        if (HasFatalFailure())
            return;
    }
    std::printf("random: %lld rows, fallback %.4f %%\n", tally.rows, 100 * tally.fallbackRate());
}

// Every bound the fast path carries holds: the double value lies within it
// of the extended one, on random sites and on sites a hair from the
// equator and from the satellite's meridian, where the bounds grow.
TEST(FastFigures, BoundsHold)
{
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto any = [&](double lo, double hi) {
        return static_cast<Real>(lo + (hi - lo) * unit(random)) + static_cast<Real>(unit(random)) * 0x1p-50L;
    };
    const auto hair = [&] { return (unit(random) < 0.5 ? -1 : 1) * std::pow(10.0L, -any(1, 15)); };
    const SunTimeDate date(kDates[0][0], kDates[0][1], kDates[0][2]);
    const Real noon = calc::DayNumber(kDates[0][0], kDates[0][1], kDates[0][2], 12, 0, 0);
    double worst = 0;
    long long checked = 0;
    const auto expectWithin = [&](const calc::BoundedValue& fast, Real extended, const Row& r, const char* what) {
        if (fast.bound < 0 || !std::isfinite(fast.bound))
            return;
        const double off = std::fabs(static_cast<double>(static_cast<Real>(fast.value) - extended));
        ++checked;
        if (fast.bound > 0)
            worst = std::max(worst, off / fast.bound);
        // A hair from the meridian the double difference of the longitudes
        // is 0 and the bound is the two conversions' errors, which the
        // extended difference can equal: the bound is tight there, save for
        // the rounding of its own arithmetic.
        EXPECT_LE(off, fast.bound * (1 + 0x1p-40)) << what << " " << Describe(r, 180);
    };
    for (int i = 0; i < 40000; ++i) {
        Row r{any(-180, 180), any(-89.9, 89.9), any(-180, 180), any(-0.4, 6)};
        if (i % 4 == 1)
            r.lat = hair();
        if (i % 4 == 2)
            r.lon = r.sat + hair();
        RowFigures out;
        calc::FastTrace trace;
        calc::TracedRowFigures(r.sat, r.lat, r.lon, r.altKm, &date, 180, out, trace);
        const Real az = calc::SatelliteAzimuth(r.sat, r.lat, r.lon, r.altKm);
        // The traced azimuth is before the wrap at 360.
        const Real unwrapped = trace.azimuth.value > 180 && az < 90 ? az + 360 : az;
        expectWithin(trace.azimuth, unwrapped, r, "azimuth");
        expectWithin(trace.elevation, calc::SatelliteElevation(r.sat, r.lat, r.lon, r.altKm), r, "elevation");
        if (trace.skew.bound >= 0)
            expectWithin(trace.skew, calc::PolarizationSkew(r.sat, r.lat, r.lon), r, "skew");
        if (trace.firstHour.bound >= 0)
            expectWithin(trace.firstHour, calc::SunAzimuthHour(noon, az, r.lon, r.lat), r, "first hour");
        if (trace.secondHour.bound >= 0) {
            const int s = static_cast<int>(trace.firstSecond);
            const double d = calc::DayNumber(kDates[0][0], kDates[0][1], kDates[0][2], s / 3600, s / 60 % 60, s % 60);
            expectWithin(trace.secondHour, calc::SunAzimuthHour(d, az, r.lon, r.lat), r, "second hour");
        }
        if (HasFailure())
            return;
    }
    std::printf("bounds: %lld values, the largest error %.3g of its bound\n", checked, worst);
    EXPECT_GT(checked, 50000);
}

// The singular and ragged places: the equator and latitudes a hair from
// it, the site under the satellite's meridian and a hair beside it, the
// poles, inputs outside the ordinary range and those that are not finite
// (which fault as the reference faults).
TEST(FastFigures, EdgeInputs)
{
    const SunTimeDate date(kDates[0][0], kDates[0][1], kDates[0][2]);
    const Real tiny[] = {0.0L, -0.0L, 1e-300L, -1e-300L, 1e-200L, -1e-200L, 1e-20L, -1e-20L, 1e-12L, -1e-12L,
                         0x1p-60L, -0x1p-60L, 1e-6L, -1e-6L};
    const Real sats[] = {-70, -63, -45, -15, 13};
    Tally tally;
    for (Real sat : sats)
        for (Real off : tiny) {
            for (Real lon : {-74.0L, -50.0L, -34.0L, sat, sat + 0.3L})
                ExpectRow({sat, off, lon, 0.5L}, date, 180, tally, true); // on the equator
            for (Real lat : {-33.0L, -10.0L, -1.0L, 1.0L, 5.0L, 30.0L, -89.999L, 90.0L, -90.0L})
                ExpectRow({sat, lat, sat + off, 0.5L}, date, 180, tally, true); // under the satellite
            ExpectRow({sat, -23.5L + off, -46.6L, 0.76L}, date, 180, tally, true);
            if (HasFatalFailure())
                return;
        }
    const Real inf = INFINITY, nan = NAN;
    for (const Row& r : std::vector<Row>{{inf, -23, -46, 0}, {-70, nan, -46, 0}, {-70, -23, -inf, 0}, {-70, -23, -46, nan},
                                         {-70, -23, -46, 1e4000L}, {-70, 95, -46, 0}, {-70, -23, 1e30L, 0}, {1e30L, -23, -46, 0},
                                         {-70, -23, -46, 5000}, {-70, 1e-250L, -46, 0}})
        for (int bias : {180, 1000000})
            ExpectRow(r, date, bias, tally, true);
}

// ---- Boundaries ---------------------------------------------------------------

enum class Field { Lat, Lon, Sat };

Row With(Row r, Field f, double v)
{
    (f == Field::Lat ? r.lat : f == Field::Lon ? r.lon : r.sat) = v;
    return r;
}

double FieldOf(const Row& r, Field f)
{
    return static_cast<double>(f == Field::Lat ? r.lat : f == Field::Lon ? r.lon : r.sat);
}

// A figure of the reference (or of another path), as a text to compare.
using Key = std::function<std::string(const RowFigures&)>;

const Key kAzimuth = [](const RowFigures& f) { return std::to_string(f.look.azimuth); };
const Key kElevation = [](const RowFigures& f) { return std::to_string(f.look.elevation); };
const Key kSkew = [](const RowFigures& f) { return f.look.hasSkew ? std::to_string(f.look.skew) : "-"; };
const Key kSky = [](const RowFigures& f) { return std::to_string(static_cast<int>(f.look.sky)); };
const Key kSunTime = [](const RowFigures& f) { return f.hasSunTime ? f.sunTime : "-"; };

const Key kShown = [](const RowFigures& f) { return f.hasSunTime ? (f.sunTime.empty() ? "hidden" : "shown") : "-"; };
const Key kHasSunTime = [](const RowFigures& f) { return f.hasSunTime ? "yes" : "no"; };

RowFigures Reference(const Row& r, const SunTimeDate& date, int bias)
{
    return calc::ExtendedRowFigures(r.sat, r.lat, r.lon, r.altKm, date, bias);
}

// A kind of boundary: a row, the field moved over a range in equal steps,
// and the figure that changes across it.
struct Boundary {
    const char* what;
    Row row;
    Field field;
    double from, to;
    int steps;
    Key key;
    int dateIndex = 0, bias = 180;
    // When set, what changes instead of a figure: a value of the
    // extended functions that no figure shows by itself.
    std::function<std::string(const Row&, const SunTimeDate&)> probe = nullptr;
};

// Where key of the reference changes over the boundary's range, each to
// the ulp: the lower of two adjacent doubles it changes between.
std::vector<double> Crossings(const Boundary& b, const SunTimeDate& date)
{
    const auto at = [&](double v) {
        const Row r = With(b.row, b.field, v);
        return b.probe ? b.probe(r, date) : b.key(Reference(r, date, b.bias));
    };
    std::vector<double> found;
    double prev = b.from;
    std::string prevKey = at(prev);
    for (int i = 1; i <= b.steps; ++i) {
        const double next = b.from + (b.to - b.from) * i / b.steps;
        const std::string nextKey = at(next);
        if (nextKey != prevKey) {
            double lo = prev, hi = next;
            for (;;) {
                const double mid = lo + (hi - lo) / 2;
                if (mid == lo || mid == hi)
                    break;
                (at(mid) == prevKey ? lo : hi) = mid;
            }
            found.push_back(lo);
        }
        prev = next;
        prevKey = nextKey;
    }
    return found;
}

const Row kSaoPaulo{-70, -23.5505L, -46.6333L, 0.76L}, kManaus{-61, -3.119L, -60.0217L, 0.092L},
    kBoaVista{-15, 2.8235L, -60.6758L, 0.085L}, kLisbon{-30, 38.7223L, -9.1393L, 0.1L},
    kChui{-87, -33.6866L, -53.4594L, 0.02L};

// Each kind of boundary, from sites and satellites of both hemispheres:
// the half-hundredths of the three angles, the horizon, the refraction's
// two formulas, the far-below marker, the azimuth's wrap south of the
// equator, the clock's whole seconds, the display window, and the Sun
// that never stands in the plane (a negative root, or no daylight).
std::vector<Boundary> Boundaries()
{
    std::vector<Boundary> b;
    for (const Row& r : {kSaoPaulo, kManaus, kBoaVista, kLisbon, kChui}) {
        const double lat = FieldOf(r, Field::Lat), lon = FieldOf(r, Field::Lon), sat = FieldOf(r, Field::Sat);
        b.push_back({"azimuth", r, Field::Lon, lon - 0.05, lon, 40, kAzimuth});
        b.push_back({"elevation", r, Field::Lat, lat - 0.05, lat, 40, kElevation});
        b.push_back({"skew", r, Field::Sat, sat - 0.05, sat, 40, kSkew});
        b.push_back({"sun time", r, Field::Lon, lon - 0.02, lon, 40, kSunTime});
        b.push_back({"sun time", r, Field::Lat, lat - 0.02, lat, 40, kSunTime, 1, 240});
        b.push_back({"horizon", r, Field::Sat, -180, 180, 720, kSky});
        b.push_back({"display window", r, Field::Lon, -180, 180, 720, kShown, 2, 0});
        b.push_back({"no sun time", r, Field::Sat, -180, 180, 720, kHasSunTime, 1, 180});
        b.push_back({"no sun time", r, Field::Lat, -60, 60, 720, kHasSunTime, 0, 180});
    }
    // The refraction's threshold, where the elevation jumps by 0.00015
    // degrees, and the far-below marker, where it becomes -99.
    const Key refraction = [](const RowFigures& f) { return f.look.elevation > 1029 ? "high" : "low"; };
    b.push_back({"refraction threshold", kSaoPaulo, Field::Sat, -125, -115, 40, refraction});
    const Key farBelow = [](const RowFigures& f) { return std::to_string(f.look.sky == calc::SkyPlace::Below); };
    b.push_back({"below", kLisbon, Field::Sat, -120, -60, 40, farBelow});
    // South of the equator under the satellite: 360.00 on one side, 0.00 on
    // the other.
    b.push_back({"azimuth's wrap", kSaoPaulo, Field::Lon, -70.001, -69.999, 4, kAzimuth});
    // The first pass's whole second, which picks the Sun of the second.
    const auto firstSecond = [](const Row& r, const SunTimeDate&) {
        const Real az = calc::SatelliteAzimuth(r.sat, r.lat, r.lon, r.altKm);
        const Real noon = calc::DayNumber(kDates[0][0], kDates[0][1], kDates[0][2], 12, 0, 0);
        return std::to_string(std::floor(calc::SunAzimuthHour(noon, az, r.lon, r.lat) * 3600));
    };
    for (const Row& r : {kSaoPaulo, kManaus, kChui})
        b.push_back({"first pass", r, Field::Lon, FieldOf(r, Field::Lon) - 0.01, FieldOf(r, Field::Lon), 20,
                     kSunTime, 0, 180, firstSecond});
    // More sites for the boundaries that few of them reach.
    for (const Row& r : std::vector<Row>{{-45, -8.05L, -34.88L, 0.01L}, {-75, -30.03L, -51.22L, 0.01L},
                                         {-20, -1.46L, -48.5L, 0.01L}, {-107.3L, -15.6L, -56.1L, 0.17L},
                                         {-43, -9.97L, -67.81L, 0.15L}, {-58, 4.6L, -61.1L, 0.1L}}) {
        b.push_back({"horizon", r, Field::Sat, -180, 180, 720, kSky});
        for (int date = 0; date < 3; ++date)
            b.push_back({"display window", r, Field::Lon, -180, 180, 720, kShown, date, 60 * date});
    }
    return b;
}

// Each row within ulps doubles of a crossing of each boundary, with the
// boundary and its date; the calls stop at a fatal failure.
template <class Each>
void NearEachCrossing(int ulps, const Each& each)
{
    for (const Boundary& b : Boundaries()) {
        const SunTimeDate date(kDates[b.dateIndex][0], kDates[b.dateIndex][1], kDates[b.dateIndex][2]);
        for (double at : Crossings(b, date)) {
            double v = at;
            for (int i = 0; i < ulps; ++i)
                v = std::nextafter(v, -INFINITY);
            for (int i = 0; i < 2 * ulps; ++i, v = std::nextafter(v, INFINITY)) {
                each(b, date, With(b.row, b.field, v), i == 0);
                if (testing::Test::HasFatalFailure())
                    return;
            }
        }
    }
}

TEST(FastFigures, BoundariesToTheUlp)
{
    Tally tally;
    std::vector<std::string> kinds;
    NearEachCrossing(16, [&](const Boundary& b, const SunTimeDate& date, const Row& r, bool first) {
        ExpectRow(r, date, b.bias, tally);
        if (first)
            kinds.push_back(b.what);
    });
    for (const char* kind : {"azimuth", "elevation", "skew", "sun time", "horizon", "display window", "no sun time",
                             "refraction threshold", "below", "azimuth's wrap"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << "no crossing of the " << kind;
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), std::string("first pass")), kinds.end());
    std::printf("boundaries: %zu crossings, %lld rows, fallback %.4f %%\n", kinds.size(), tally.rows,
                100 * tally.fallbackRate());
}

// Without the guard the double figures are wrong beside the boundaries:
// inputs where the unguarded figure differs from the reference, on either
// side of it, and where the guarded figures agree.
TEST(FastFigures, GuardMakesTheDifference)
{
    struct Seen {
        int above = 0, below = 0;
    };
    std::map<std::string, Seen> seen;
    NearEachCrossing(64, [&](const Boundary& b, const SunTimeDate& date, const Row& r, bool) {
        RowFigures unguarded;
        if (!calc::UnguardedRowFigures(r.sat, r.lat, r.lon, r.altKm, &date, b.bias, unguarded))
            return;
        const RowFigures reference = Reference(r, date, b.bias);
        const std::string u = b.key(unguarded), e = b.key(reference);
        if (u == e)
            return;
        const RowFigures guarded = calc::SatelliteRowFigures(r.sat, r.lat, r.lon, r.altKm, date, b.bias);
        ASSERT_TRUE(Same(guarded, reference)) << b.what << " " << Describe(r, b.bias);
        // The angles' keys are numbers, the others texts of one shape.
        const auto isNumber = [](const std::string& k) {
            return !k.empty() && std::isdigit(static_cast<unsigned char>(k.back())) && k.find(':') == std::string::npos;
        };
        const bool numeric = isNumber(u) && isNumber(e);
        const bool above = numeric ? std::stoll(u) > std::stoll(e) : u > e;
        (above ? seen[b.what].above : seen[b.what].below)++;
    });
    for (const auto& [kind, s] : seen)
        std::printf("%s: unguarded above %d, below %d\n", kind.c_str(), s.above, s.below);
    for (const char* kind : {"azimuth", "elevation", "skew", "sun time", "display window", "no sun time"}) {
        EXPECT_GT(seen[kind].above, 0) << kind;
        EXPECT_GT(seen[kind].below, 0) << kind;
    }
    // The double elevation near the horizon errs one way at these sites.
    EXPECT_GT(seen["horizon"].above + seen["horizon"].below, 0);
}

// The wrap south of the equator: a site a hair west of the satellite's
// meridian, closer than double holds, is at 0.00, where the double sees the
// meridian itself, 360.00 unguarded.
TEST(FastFigures, GuardAtTheWrap)
{
    const SunTimeDate date(kDates[0][0], kDates[0][1], kDates[0][2]);
    for (Real sat : {-70.0L, -45.0L, -15.0L}) {
        const Row r{sat, -23.5505L, sat - 0x1p-50L, 0.76L};
        RowFigures unguarded;
        // The look figures only: on the meridian the double Sun has no plane.
        ASSERT_TRUE(calc::UnguardedRowFigures(r.sat, r.lat, r.lon, r.altKm, nullptr, 180, unguarded));
        const RowFigures reference = Reference(r, date, 180);
        EXPECT_EQ(reference.look.azimuth, 0);
        EXPECT_EQ(unguarded.look.azimuth, 36000);
        EXPECT_TRUE(Same(calc::SatelliteRowFigures(r.sat, r.lat, r.lon, r.altKm, date, 180), reference));
    }
}

} // namespace
