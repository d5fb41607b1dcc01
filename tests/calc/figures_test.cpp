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

RowFigures OfLook(const calc::LookFigures& look)
{
    RowFigures f;
    f.look = look;
    return f;
}

void ExpectSameOutcome(const Outcome& got, const Outcome& want, const std::string& what)
{
    ASSERT_EQ(got.threw, want.threw) << what;
    ASSERT_EQ(got.fault, want.fault) << what;
    ASSERT_TRUE(Same(got.figures, want.figures))
        << what << "\n got " << Describe(got.figures) << "\n want " << Describe(want.figures);
}

// The public row against the reference, figures and faults alike, and the
// same row as a set of one satellite and a grid of one column take it;
// with lookToo, the look figures' own function as well. The reference's
// outcome.
Outcome ExpectRow(const Row& r, const SunTimeDate& date, int bias, Tally& tally, bool lookToo = false)
{
    const Outcome fast = Run([&] { return calc::SatelliteRowFigures(r.sat, r.lat, r.lon, r.altKm, date, bias); });
    const Outcome reference
        = Run([&] { return calc::ExtendedRowFigures(r.sat, r.lat, r.lon, r.altKm, date, bias); });
    ExpectSameOutcome(fast, reference, Describe(r, bias));
    const calc::SatelliteSet set({r.sat});
    const Outcome ofSet = Run([&] {
        RowFigures f;
        set.rowFigures(r.lat, r.lon, r.altKm, date, bias, 0, 1, &f);
        return f;
    });
    ExpectSameOutcome(ofSet, reference, "set " + Describe(r, bias));
    // The look figures fault where the row does, save where only the Sun's
    // time would.
    const Outcome lookReference = reference.threw
                                      ? Run([&] { return OfLook(calc::ExtendedLookFigures(r.sat, r.lat, r.lon, r.altKm)); })
                                      : Outcome{false, "", OfLook(reference.figures.look)};
    const Outcome lookOfSet = Run([&] {
        calc::LookFigures f;
        set.lookFigures(r.lat, r.lon, r.altKm, 0, 1, &f);
        return OfLook(f);
    });
    ExpectSameOutcome(lookOfSet, lookReference, "set's look " + Describe(r, bias));
    const calc::GridColumns grid(r.sat, {r.lon});
    const Outcome lookOfGrid = Run([&] {
        calc::LookFigures f;
        grid.lookFigures(r.lat, r.altKm, 0, 1, &f);
        return OfLook(f);
    });
    ExpectSameOutcome(lookOfGrid, lookReference, "grid's look " + Describe(r, bias));
    RowFigures decided;
    ++tally.rows;
    if (calc::FastRowFigures(r.sat, r.lat, r.lon, r.altKm, &date, bias, decided))
        ++tally.fast;
    if (lookToo) {
        const Outcome look = Run([&] { return OfLook(calc::SatelliteLookFigures(r.sat, r.lat, r.lon, r.altKm)); });
        ExpectSameOutcome(look, lookReference, "look " + Describe(r, bias));
    }
    return reference;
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
// equator and from the satellite's meridian, where the bounds grow; for a
// row alone, a row of a set (sin d and cos d by angle addition) and a
// grid's column.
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
        calc::FastTrace traces[3];
        calc::TracedRowFigures(r.sat, r.lat, r.lon, r.altKm, &date, 180, out, traces[0]);
        calc::FastRows::traced(calc::SatelliteSet({r.sat}), 0, r.lat, r.lon, r.altKm, &date, 180, out, traces[1]);
        calc::FastRows::traced(calc::GridColumns(r.sat, {r.lon}), 0, r.lat, r.altKm, out, traces[2]);
        const Real az = calc::SatelliteAzimuth(r.sat, r.lat, r.lon, r.altKm);
        for (const calc::FastTrace& trace : traces) {
            expectWithin(trace.sinD, std::sin(calc::ToRadians(r.lon - r.sat)), r, "sin d");
            expectWithin(trace.cosD, std::cos(calc::ToRadians(r.sat - r.lon)), r, "cos d");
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
                const double d
                    = calc::DayNumber(kDates[0][0], kDates[0][1], kDates[0][2], s / 3600, s / 60 % 60, s % 60);
                expectWithin(trace.secondHour, calc::SunAzimuthHour(d, az, r.lon, r.lat), r, "second hour");
            }
        }
        if (HasFailure())
            return;
    }
    std::printf("bounds: %lld values, the largest error %.3g of its bound\n", checked, worst);
    EXPECT_GT(checked, 3 * 80000);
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

// The reference's figures on the equator take the skew as faulting without
// asking for it: the skew itself must fault there, for +0 and -0, and the
// angles must still be the functions' own.
TEST(FastFigures, TheEquatorHasNoSkewBecauseTheSkewFaultsThere)
{
    for (Real lat : {0.0L, -0.0L})
        for (Real sat : {-70.0L, -45.0L, -15.0L})
            for (Real lon : {-74.0L, -50.0L, sat + 0.3L}) {
                EXPECT_THROW(calc::PolarizationSkew(sat, lat, lon), calc::ArithmeticError) << sat << " " << lon;
                const calc::LookFigures f = calc::ExtendedLookFigures(sat, lat, lon, 0.5L);
                ASSERT_EQ(f.sky, calc::SkyPlace::Above) << sat << " " << lon;
                EXPECT_FALSE(f.hasSkew);
                EXPECT_EQ(f.azimuth, calc::RoundedHundredths(calc::SatelliteAzimuth(sat, lat, lon, 0.5L)));
                EXPECT_EQ(f.elevation, calc::RoundedHundredths(calc::SatelliteElevation(sat, lat, lon, 0.5L)));
            }
}

// ---- Many rows at once ----------------------------------------------------------

// Figures no path gives (an azimuth past 360.00 on the horizon), to see
// which rows a call left unwritten.
RowFigures Unwritten()
{
    RowFigures f;
    f.look.sky = calc::SkyPlace::Horizon;
    f.look.azimuth = 99999;
    f.sunTime = "unwritten";
    return f;
}

// A call of many rows against the same rows one at a time: each row as
// one(k) gives it, up to the first that throws; that one's fault thrown
// by the call, with the rows before it written.
void ExpectRows(std::size_t count, const std::function<void(RowFigures*)>& many,
                const std::function<RowFigures(std::size_t)>& one, const std::string& what)
{
    std::vector<RowFigures> got(count, Unwritten());
    const Outcome call = Run([&] {
        many(got.data());
        return RowFigures{};
    });
    for (std::size_t k = 0; k < count; ++k) {
        const Outcome row = Run([&] { return one(k); });
        if (row.threw) {
            ASSERT_TRUE(call.threw) << what << ": row " << k << " throws " << row.fault;
            ASSERT_EQ(call.fault, row.fault) << what << ": row " << k;
            return;
        }
        ASSERT_TRUE(Same(got[k], row.figures))
            << what << ": row " << k << "\n got " << Describe(got[k]) << "\n want " << Describe(row.figures);
    }
    ASSERT_FALSE(call.threw) << what << ": " << call.fault;
}

// each() with every width of vector the blocks of rows are compiled for
// that this processor runs, the widest last, which is left allowed.
template <class Each>
void ForEachBlockWidth(const Each& each)
{
    const int widest = calc::FastRows::blockVectors();
    for (int width = calc::kBlockVectorsBaseline; width <= widest; ++width) {
        calc::FastRows::allowBlockVectors(width);
        SCOPED_TRACE("block vectors " + std::to_string(width));
        each();
        if (testing::Test::HasFatalFailure())
            break;
    }
    calc::FastRows::allowBlockVectors(widest);
}

// The look figures a call writes, as rows, whether it throws or not.
template <class Call>
void LooksInto(const std::vector<calc::LookFigures>& looks, RowFigures* out, const Call& call)
{
    const auto copy = [&] {
        for (std::size_t k = 0; k < looks.size(); ++k)
            out[k] = OfLook(looks[k]);
    };
    try {
        call();
    } catch (const calc::ArithmeticError&) {
        copy();
        throw;
    }
    copy();
}

// The satellites [first, end) of a set from one site, look figures and
// rows, against the extended reference itself.
void ExpectSet(const calc::SatelliteSet& set, const Row& site, const SunTimeDate& date, int bias, std::size_t first,
               std::size_t end, bool rowsToo)
{
    const std::string where = Describe(site, bias);
    ExpectRows(
        end - first,
        [&](RowFigures* out) {
            std::vector<calc::LookFigures> looks(end - first, Unwritten().look);
            LooksInto(looks, out, [&] { set.lookFigures(site.lat, site.lon, site.altKm, first, end, looks.data()); });
        },
        [&](std::size_t k) {
            return OfLook(calc::ExtendedLookFigures(set.longitude(first + k), site.lat, site.lon, site.altKm));
        },
        "set's look " + where);
    if (!rowsToo || testing::Test::HasFatalFailure())
        return;
    ExpectRows(
        end - first, [&](RowFigures* out) { set.rowFigures(site.lat, site.lon, site.altKm, date, bias, first, end, out); },
        [&](std::size_t k) {
            return calc::ExtendedRowFigures(set.longitude(first + k), site.lat, site.lon, site.altKm, date, bias);
        },
        "set's rows " + where);
}

// The columns [first, end) of a grid's row against the extended reference.
void ExpectGridRow(const calc::GridColumns& grid, Real sat, const std::vector<Real>& longitudes, Real lat, Real altKm,
                   std::size_t first, std::size_t end)
{
    char where[100];
    std::snprintf(where, sizeof where, "grid's row sat %La lat %La alt %La", sat, lat, altKm);
    ExpectRows(
        end - first,
        [&](RowFigures* out) {
            std::vector<calc::LookFigures> looks(end - first, Unwritten().look);
            LooksInto(looks, out, [&] { grid.lookFigures(lat, altKm, first, end, looks.data()); });
        },
        [&](std::size_t k) { return OfLook(calc::ExtendedLookFigures(sat, lat, longitudes[first + k], altKm)); },
        where);
}

// "Por satélite" and "Por cidade" as the batches ask: every city of the
// table with the whole set of satellites, the look figures of each city and
// the rows of every rowsEvery-th, on each of the dates given.
void ExpectEveryCityWithTheSet(std::size_t rowsEvery, std::size_t dates)
{
    const calc::SatelliteSet set(Satellites());
    const std::vector<Row> cities = Cities();
    for (std::size_t d = 0; d < dates; ++d) {
        const SunTimeDate date(kDates[d][0], kDates[d][1], kDates[d][2]);
        for (std::size_t c = 0; c < cities.size(); ++c) {
            ExpectSet(set, cities[c], date, kBiases[(c + d) % 5], 0, set.size(), c % rowsEvery == 0);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST(ManyRows, EveryCityWithTheSetOfSatellites)
{
    ExpectEveryCityWithTheSet(7, 1);
}

// Every city's rows on every date: a few seconds, run by hand
// (--gtest_also_run_disabled_tests).
TEST(ManyRows, DISABLED_EveryCityWithTheSetOnEveryDate)
{
    ExpectEveryCityWithTheSet(1, std::size(kDates));
}

// "Grade" at a step of 0.1 for a few satellites, each row in one call.
TEST(ManyRows, GridColumnsOfTheExport)
{
    std::vector<Real> longitudes;
    for (long long j = 0; j <= 400; ++j)
        longitudes.push_back(GridCoordinate(-74, j, 0.1L));
    // Two far east and far west, under whose horizon part of each row lies.
    for (Real sat : {-70.0L, -15.0L, -61.0L, -107.3L, 20.0L, -150.0L}) {
        const calc::GridColumns grid(sat, longitudes);
        for (long long i = 0; i <= 400; ++i) {
            ExpectGridRow(grid, sat, longitudes, GridCoordinate(6, i, -0.1L), 0, 0, longitudes.size());
            if (HasFatalFailure())
                return;
        }
    }
}

// Random sites, satellites and columns the world over, long double inputs
// that double cannot hold, and parts of a set or of a row asked for.
TEST(ManyRows, RandomSitesSetsAndColumns)
{
    std::mt19937_64 random(1983);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto any = [&](double lo, double hi) {
        return static_cast<Real>(lo + (hi - lo) * unit(random)) + static_cast<Real>(unit(random)) * 0x1p-50L;
    };
    std::vector<Real> satellites, longitudes;
    for (int k = 0; k < 60; ++k) {
        satellites.push_back(any(-180, 180));
        longitudes.push_back(any(-180, 180));
    }
    const calc::SatelliteSet set(satellites);
    const SunTimeDate date(kDates[1][0], kDates[1][1], kDates[1][2]);
    ForEachBlockWidth([&] {
        for (int i = 0; i < 1500; ++i) {
            const Row site{0, any(-89.9, 89.9), any(-180, 180), any(-0.4, 6)};
            const std::size_t first = i % 3 == 0 ? 0 : random() % 30, end = i % 3 == 0 ? 60 : 30 + random() % 31;
            ExpectSet(set, site, date, kBiases[i % 5], first, end, i % 2 == 0);
            const Real sat = satellites[static_cast<std::size_t>(i) % satellites.size()];
            ExpectGridRow(calc::GridColumns(sat, longitudes), sat, longitudes, site.lat, site.altKm, first, end);
            if (HasFatalFailure())
                return;
        }
    });
}

// The rows are worked out in blocks: every length of a call from 1 to 40
// rows, from three first rows, so that each length of a last block and
// each block seam is met, over satellites and columns both above and below
// the horizon; and a faulting row after a whole block, where the rows
// before it, in earlier blocks and in its own, are written.
TEST(ManyRows, EveryLengthAndSeamOfTheBlocks)
{
    std::vector<Real> satellites, columns;
    for (int k = 0; k < 40; ++k) {
        satellites.push_back(-175 + 8.9L * k);
        columns.push_back(-120 + 3.1L * k);
    }
    const calc::SatelliteSet set(satellites);
    const SunTimeDate date(kDates[0][0], kDates[0][1], kDates[0][2]);
    ForEachBlockWidth([&] {
        for (const Row& site : {Row{0, -23.5505L, -46.6333L, 0.76L}, Row{0, 2.8235L, -60.6758L, 0.085L}})
            for (std::size_t first : {0, 1, 15})
                for (std::size_t end = first + 1; end <= satellites.size(); ++end) {
                    ExpectSet(set, site, date, 180, first, end, false);
                    ExpectGridRow(calc::GridColumns(-70, columns), -70, columns, site.lat, site.altKm, first, end);
                    if (HasFatalFailure())
                        return;
                }
    });
    std::vector<Real> faulty = satellites;
    faulty[20] = NAN;
    std::vector<Real> faultyColumns = columns;
    faultyColumns[20] = NAN;
    for (std::size_t first : {0, 3, 19}) {
        ExpectSet(calc::SatelliteSet(faulty), Row{0, -23.5505L, -46.6333L, 0.76L}, date, 180, first, faulty.size(),
                  false);
        ExpectGridRow(calc::GridColumns(-70, faultyColumns), -70, faultyColumns, -23.5505L, 0.76L, first,
                      faultyColumns.size());
    }
    // The fault is met, with the rows before it written.
    std::vector<calc::LookFigures> out(faulty.size(), Unwritten().look);
    EXPECT_THROW(calc::SatelliteSet(faulty).lookFigures(-23.5505L, -46.6333L, 0.76L, 0, faulty.size(), out.data()),
                 calc::ArithmeticError);
    for (std::size_t k = 0; k < 20; ++k)
        EXPECT_NE(out[k].azimuth, Unwritten().look.azimuth) << k;
    EXPECT_EQ(out[20].azimuth, Unwritten().look.azimuth);
}

// The singular and ragged places through the sets and the grid's rows: the
// equator, the poles, a hair from either, the site under a satellite and a
// hair beside it, the wrap of longitude at 180, inputs outside the ordinary
// range or not finite, and a satellite or a column in the middle that
// faults, after which the rows stop with its fault.
TEST(ManyRows, EdgeSitesAndFaults)
{
    const Real inf = INFINITY, nan = NAN;
    const std::vector<Real> satellites{-70, -45, 180, -180, -15, 13, 179.999L, -61};
    const std::vector<std::vector<Real>> sets{satellites,
                                              {-70, -45, nan, -15, 13},
                                              {-70, 1e30L, -45, inf, -15},
                                              {-63, -70, -inf}};
    const SunTimeDate date(kDates[0][0], kDates[0][1], kDates[0][2]);
    const Real lats[] = {0.0L, -0.0L, 1e-300L, -1e-300L, 1e-200L, -1e-200L, 0x1p-60L, -0x1p-60L, 1e-6L,
                         -23.5505L, 45, 89.9999L, 90, -90, 95, 1e-250L, nan, inf};
    const Real lons[] = {-46.6333L, -70, -70 - 0x1p-50L, -70 + 1e-9L, 180, -180, 179.9999L, -179.9999L,
                         13, 1e30L, -inf, nan};
    ForEachBlockWidth([&] {
        for (const std::vector<Real>& longitudes : sets) {
            const calc::SatelliteSet set(longitudes);
            for (Real lat : lats)
                for (Real lon : lons)
                    for (Real alt : {0.5L, 0.0L, 5000.0L, nan}) {
                        const Row site{0, lat, lon, alt};
                        ExpectSet(set, site, date, 180, 0, set.size(), true);
                        ExpectSet(set, site, date, 1000000, 1, set.size() - 1, true);
                        for (Real sat : {-70.0L, 180.0L, nan})
                            ExpectGridRow(calc::GridColumns(sat, longitudes), sat, longitudes, lat, alt, 0,
                                          longitudes.size());
                        const std::vector<Real> columns(std::begin(lons), std::end(lons));
                        ExpectGridRow(calc::GridColumns(longitudes[0], columns), longitudes[0], columns, lat, alt, 0,
                                      columns.size());
                        if (HasFatalFailure())
                            return;
                    }
        }
    });
    // A fault in the middle is met: some row of the sets above threw.
    const calc::SatelliteSet faulty(sets[1]);
    calc::LookFigures out[5];
    EXPECT_THROW(faulty.lookFigures(-23.5505L, -46.6333L, 0.76L, 0, 5, out), calc::ArithmeticError);
    EXPECT_EQ(out[1].azimuth, calc::SatelliteLookFigures(-45, -23.5505L, -46.6333L, 0.76L).azimuth);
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
        // So do the blocks of rows, a set's and a grid's, the row among
        // others on either side.
        const calc::SatelliteSet set({r.sat - 1, r.sat, r.sat + 1});
        const calc::GridColumns grid(r.sat, {r.lon - 1, r.lon, r.lon + 1});
        ForEachBlockWidth([&] {
            calc::LookFigures block[3];
            set.lookFigures(r.lat, r.lon, r.altKm, 0, 3, block);
            ASSERT_TRUE(Same(OfLook(block[1]), OfLook(reference.look))) << "set " << b.what << " " << Describe(r, b.bias);
            grid.lookFigures(r.lat, r.altKm, 0, 3, block);
            ASSERT_TRUE(Same(OfLook(block[1]), OfLook(reference.look)))
                << "grid " << b.what << " " << Describe(r, b.bias);
        });
        if (HasFatalFailure())
            return;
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
        // So in a set, where the hair is in the bound of the site's
        // longitude alone, and in a grid's column.
        const calc::SatelliteSet set({-15, sat});
        ASSERT_TRUE(calc::FastRows::unguarded(set, 1, r.lat, r.lon, r.altKm, nullptr, 180, unguarded));
        EXPECT_EQ(unguarded.look.azimuth, 36000);
        const calc::GridColumns grid(sat, {r.lon - 1, r.lon});
        ASSERT_TRUE(calc::FastRows::unguarded(grid, 1, r.lat, r.altKm, unguarded));
        EXPECT_EQ(unguarded.look.azimuth, 36000);
        ForEachBlockWidth([&] {
            calc::LookFigures look[2];
            set.lookFigures(r.lat, r.lon, r.altKm, 0, 2, look);
            EXPECT_EQ(look[1].azimuth, 0);
            grid.lookFigures(r.lat, r.altKm, 0, 2, look);
            EXPECT_EQ(look[1].azimuth, 0);
        });
    }
}

} // namespace
