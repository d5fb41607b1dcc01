#include "sheet/SheetCalculation.h"

#include "calc/calc.h"

#include "tests/support/CaseName.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <stdexcept>
#include <string>

namespace {

struct Args {
    long double satLon, lat, lon, altKm;
};

// Look angles programmed per satellite longitude, to reach the borders that
// real geometry hardly ever hits exactly.
struct Programmed {
    long double azimuth, elevation, skew;
    bool skewFails = false;
};

class CalculateSheetTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(QString::fromLatin1(GetParam()));
        loc = CurrentNumberLocale();
        angles.azimuth = [this](long double s, long double la, long double lo, long double h) {
            calls.push_back({s, la, lo, h});
            return table.at(s).azimuth;
        };
        angles.elevation = [this](long double s, long double la, long double lo, long double h) {
            calls.push_back({s, la, lo, h});
            return table.at(s).elevation;
        };
        angles.skew = [this](long double s, long double, long double) {
            if (table.at(s).skewFails)
                throw calc::ArithmeticError("division by zero");
            return table.at(s).skew;
        };
        sunTime = [this](long double az, long double lon, long double lat) -> std::string {
            sunArgs.push_back({az, lat, lon, 0});
            if (az == 77.5L)
                throw calc::ArithmeticError("no daylight crossing");
            return "10:11:12";
        };
    }

    // A number text in the locale's notation, from C notation.
    QString n(const char* c) const
    {
        return QString::fromLatin1(c).replace(QLatin1Char('.'), loc.decimal);
    }

    // A sheet whose result cells hold "old", one row per position text.
    Sheet sheet(const QStringList& positions) const
    {
        Sheet s(7, static_cast<int>(positions.size()) + 1);
        for (int r = 1; r <= positions.size(); ++r) {
            s.setCell(0, r, QStringLiteral("Sat%1").arg(r));
            s.setCell(1, r, positions[r - 1]);
            for (int c = 2; c <= 6; ++c)
                s.setCell(c, r, QStringLiteral("old"));
        }
        return s;
    }

    NumberLocale loc;
    LookAngles angles;
    SunTimeFunction sunTime;
    std::map<long double, Programmed> table;
    std::vector<Args> calls;
    std::vector<Args> sunArgs;
};

TEST_P(CalculateSheetTest, WritesEachRowByItsElevation)
{
    table = {
        {-70.5L, {359.996L, 0.125L, -0.001L}},   // rounds up to 360, a skew that rounds to zero
        {-10, {180.004L, 0.0L, 5}},              // exactly on the horizon
        {-20, {12, -0.001L, 5}},                 // just below: rounds to zero, still below
        {-30, {12, -99, 5}},                     // far below
        {-40, {77.5L, 20, -0.0L}},               // the sun time fails; a negative zero skew
        {-50, {100, 20, 0, true}},               // the skew fails
        {-60, {45, 0.001L, -12.345L}},           // barely above
    };
    Sheet s = sheet({n("-70.5"), QString(), QStringLiteral("-10"), QStringLiteral("-20"), QStringLiteral("-30"),
                     QStringLiteral("-40"), QStringLiteral("-50"), QStringLiteral("-60")});
    s.setCell(6, 1, QStringLiteral("----"));  // left by an earlier run below the horizon
    s.setCell(6, 3, QStringLiteral("nota"));
    CalculateSheet(s, Site{-21, -45, 850}, sunTime, angles, loc);

    const QString o = QStringLiteral("old");
    const QString m = QStringLiteral("----");
    const QString t = QStringLiteral("10:11:12");
    const QStringList expected[] = {
        {n("360.00"), n("0.13"), t, n("0.00"), QString()},  // "----" in column 6 cleared
        {o, o, o, o, o},                                    // no position: untouched
        {n("180.00"), n("0.00"), QString(), QString(), QStringLiteral("nota")},
        {m, m, m, m, m},
        {m, m, m, m, m},
        {n("77.50"), n("20.00"), QString(), n("0.00"), o},
        {n("100.00"), n("20.00"), t, QString(), o},
        {n("45.00"), n("0.00"), t, n("-12.35"), o},
    };
    for (int r = 1; r < s.rowCount(); ++r) {
        const QStringList got = s.row(r).mid(2);
        EXPECT_EQ(got, expected[r - 1]) << "row " << r;
        EXPECT_EQ(s.cell(0, r), QStringLiteral("Sat%1").arg(r));
    }

    // The site goes in as (lat, lon, altitude in km); the sun time gets the
    // azimuth as computed, not its text, then the site longitude, then the latitude.
    ASSERT_FALSE(calls.empty());
    for (const Args& a : calls) {
        EXPECT_EQ(a.lat, -21);
        EXPECT_EQ(a.lon, -45);
        EXPECT_EQ(a.altKm, 0.85L);
    }
    ASSERT_EQ(sunArgs.size(), 4u);
    EXPECT_EQ(sunArgs[0].satLon, 359.996L);
    EXPECT_EQ(sunArgs[0].lon, -45);
    EXPECT_EQ(sunArgs[0].lat, -21);
}

TEST_P(CalculateSheetTest, ABadPositionStopsAtItsRow)
{
    table = {{-70, {10, 10, 10}}, {-65, {20, 20, 20}}};
    // The other notation's separator is no number in this locale.
    const QString bad = loc.decimal == QLatin1Char(',') ? QStringLiteral("-63.0") : QStringLiteral("-63,0");
    Sheet s = sheet({QStringLiteral("-70"), bad, QStringLiteral("-65")});
    try {
        CalculateSheet(s, Site{-21, -45, 0}, sunTime, angles, loc);
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'%1' is not a valid floating point value").arg(bad));
    }
    EXPECT_EQ(s.cell(2, 1), n("10.00"));
    EXPECT_EQ(s.cell(2, 2), QStringLiteral("old"));
    EXPECT_EQ(s.cell(2, 3), QStringLiteral("old"));
}

TEST_P(CalculateSheetTest, AHeaderOnlySheetIsLeftAlone)
{
    Sheet s = Sheet::withTitles({QStringLiteral("Satelite"), QStringLiteral("Posição")}, 1, 7);
    const Sheet before = s;
    CalculateSheet(s, Site{-21, -45, 0}, sunTime, angles, loc);
    EXPECT_EQ(s, before);
    EXPECT_TRUE(calls.empty());
}

// The real look angles: facts of the geometry that hold whatever the formulas' details.
TEST_P(CalculateSheetTest, RealAnglesForKnownGeometry)
{
    Sheet s = sheet({QStringLiteral("-45"), QStringLiteral("135"), n("-30.0"), n("-60.0")});
    const SunTimeFunction winterSolstice = FixedDateSunTime(21, 6, 2025, 180);
    CalculateSheet(s, Site{-21, -45, 0}, winterSolstice, loc);

    // Due north of a southern site, skew a negative zero shown without its sign.
    EXPECT_EQ(s.cell(2, 1), n("0.00"));
    EXPECT_EQ(s.cell(5, 1), n("0.00"));
    // Spherical estimate of the geometric elevation; refraction adds < 0.01 there.
    const double gamma = 21 * M_PI / 180;
    const double el0 = std::atan2(std::cos(gamma) - 6378.14 / 42164.57, std::sin(gamma)) * 180 / M_PI;
    EXPECT_NEAR(StrToFloat(s.cell(3, 1), loc), el0, 0.2);
    // The Sun crosses the meridian near 12:00 local time at 45 W in Brasilia time.
    const QStringList hms = s.cell(4, 1).split(QLatin1Char(':'));
    ASSERT_EQ(hms.size(), 3) << s.cell(4, 1).toStdString();
    const double hours = hms[0].toInt() + hms[1].toInt() / 60.0 + hms[2].toInt() / 3600.0;
    EXPECT_NEAR(hours, 12.0, 5.0 / 60);

    // The far side of the Earth.
    for (int c = 2; c <= 6; ++c)
        EXPECT_EQ(s.cell(c, 2), QStringLiteral("----"));

    // Rows 3 and 4 are east and west of the site, seen from the south: NE and NW.
    const long double azEast = StrToFloat(s.cell(2, 3), loc);
    const long double azWest = StrToFloat(s.cell(2, 4), loc);
    EXPECT_GT(azEast, 0);
    EXPECT_LT(azEast, 90);
    EXPECT_GT(azWest, 270);
    EXPECT_LT(azWest, 360);
    EXPECT_NEAR(static_cast<double>(azEast + azWest), 360.0, 1e-9);
    const QRegularExpression time(QStringLiteral("^([01]\\d:[0-5]\\d:[0-5]\\d)?$"));
    EXPECT_TRUE(time.match(s.cell(4, 3)).hasMatch()) << s.cell(4, 3).toStdString();
}

TEST_P(CalculateSheetTest, OnTheEquatorTheSkewCellIsEmptiedNotKept)
{
    Sheet s = sheet({QStringLiteral("-30"), QStringLiteral("-60"), QStringLiteral("-45")});
    const SunTimeFunction sun = FixedDateSunTime(21, 3, 2025, 180);
    // An earlier run at another site left skews in column 5.
    CalculateSheet(s, Site{-21, -45, 0}, sun, loc);
    ASSERT_NE(s.cell(5, 1), QString());
    CalculateSheet(s, Site{0, -45, 0}, sun, loc);
    EXPECT_EQ(s.cell(2, 1), n("90.00"));
    EXPECT_EQ(s.cell(2, 2), n("270.00"));
    EXPECT_EQ(s.cell(2, 3), n("180.00"));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(s.cell(5, r), QString()) << "row " << r;
}

TEST_P(CalculateSheetTest, AboveTheHorizonAgainClearsTheOldMark)
{
    Sheet s = sheet({QStringLiteral("-45")});
    const SunTimeFunction sun = FixedDateSunTime(21, 6, 2025, 180);
    CalculateSheet(s, Site{-21, 135, 0}, sun, loc);  // the satellite behind the Earth
    EXPECT_EQ(s.row(1).mid(2), QStringList(5, QStringLiteral("----")));
    CalculateSheet(s, Site{-21, -45, 0}, sun, loc);
    EXPECT_EQ(s.cell(2, 1), n("0.00"));
    EXPECT_NE(s.cell(4, 1), QStringLiteral("----"));
    EXPECT_EQ(s.cell(6, 1), QString());
}

// The cells of one satellite are those the sheet's calculation writes: on
// the programmed borders (the horizon, a failing skew, rounding) and over
// real geometry across Brazil and the whole arc.
TEST_P(CalculateSheetTest, TheCellsOfOneSatelliteAreTheSheets)
{
    table = {
        {-70.5L, {359.996L, 0.125L, -0.001L}}, {-10, {180.004L, 0.0L, 5}}, {-20, {12, -0.001L, 5}},
        {-30, {12, -99, 5}}, {-40, {77.5L, 20, -0.0L}}, {-50, {100, 20, 0, true}}, {-60, {45, 0.001L, -12.345L}},
    };
    const Site site{-21, -45, 850};
    Sheet s = sheet({n("-70.5"), QStringLiteral("-10"), QStringLiteral("-20"), QStringLiteral("-30"),
                     QStringLiteral("-40"), QStringLiteral("-50"), QStringLiteral("-60")});
    CalculateSheet(s, site, sunTime, angles, loc);
    for (int r = 1; r < s.rowCount(); ++r) {
        const LookAngleCells cells = CalculatedLookAngleCells(StrToFloat(s.cell(1, r), loc), site, angles, loc);
        EXPECT_EQ((QStringList{cells.azimuth, cells.elevation, cells.skew}),
                  (QStringList{s.cell(2, r), s.cell(3, r), s.cell(5, r)}))
            << "row " << r;
    }

    const LookAngles real = LookAngles::Calc();
    QStringList positions;
    for (int p = -180; p <= 180; p += 15)
        positions << QString::number(p) + loc.decimal + QStringLiteral("25");
    for (long double lat = -33.75L; lat <= 5.5L; lat += 4.5L) {
        for (long double lon = -73.5L; lon <= -34.5L; lon += 6.5L) {
            const Site here{lat, lon, 120};
            Sheet t = sheet(positions);
            CalculateSheet(t, here, sunTime, real, loc);
            for (int row = 1; row < t.rowCount(); ++row) {
                const LookAngleCells cells =
                    CalculatedLookAngleCells(StrToFloat(t.cell(1, row), loc), here, real, loc);
                ASSERT_EQ((QStringList{cells.azimuth, cells.elevation, cells.skew}),
                          (QStringList{t.cell(2, row), t.cell(3, row), t.cell(5, row)}))
                    << static_cast<double>(lat) << " " << static_cast<double>(lon) << " row " << row;
            }
        }
    }
}

// A fixed date's clock, which the calculation asks without exceptions, and
// the clocks that share one date across time zones, fill every cell as a
// clock the calculation does not know, computing each text afresh, does:
// the times, and the cells left empty where the Sun does not cross.
TEST_P(CalculateSheetTest, TheDatesClocksFillTheCellsAsAnyOtherClock)
{
    const int dates[][3] = {{22, 12, 2026}, {21, 6, 2025}, {20, 3, 2026}};
    QStringList positions;
    for (int p = -180; p <= 180; p += 5)
        positions << QString::number(p) + loc.decimal + QStringLiteral("5");
    int emptied = 0, times = 0;
    for (const auto& d : dates) {
        const auto inZone = FixedDateSunTimes(d[0], d[1], d[2]);
        for (const int bias : {120, 180, 300}) {
            const SunTimeFunction afresh = [&d, bias](long double az, long double lon, long double lat) {
                return calc::SunAzimuthTimeText(az, lon, lat, d[0], d[1], d[2], bias);
            };
            const SunTimeFunction clocks[] = {FixedDateSunTime(d[0], d[1], d[2], bias), inZone(bias)};
            for (long double lat = -33.5L; lat <= 5.5L; lat += 6.5L) {
                for (long double lon = -73.5L; lon <= -34.5L; lon += 13) {
                    const Site here{lat, lon, 300};
                    Sheet expected = sheet(positions);
                    CalculateSheet(expected, here, afresh, loc);
                    for (int r = 1; r < expected.rowCount(); ++r) {
                        emptied += expected.cell(4, r).isEmpty();
                        times += expected.cell(4, r).contains(QLatin1Char(':'));
                    }
                    for (const SunTimeFunction& clock : clocks) {
                        Sheet got = sheet(positions);
                        CalculateSheet(got, here, clock, loc);
                        ASSERT_EQ(got, expected) << d[0] << "/" << d[1] << " bias " << bias << " at "
                                                 << static_cast<double>(lat) << " " << static_cast<double>(lon);
                    }
                }
            }
        }
    }
    EXPECT_GT(emptied, 0);
    EXPECT_GT(times, 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, CalculateSheetTest, ::testing::Values("pt_BR", "en_US"), TextCaseName());

// ---------------------------------------------------------------------------
// The computer's clock: today's local date and the zone's bias

class LocalClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (hadTz_)
            saved_ = tz;
    }
    void TearDown() override
    {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Only the variable: the code under test must notice the change itself.
    static void Use(const char* tz) { setenv("TZ", tz, 1); }

    // The civil date at the instant t on a clock with the given bias
    // (UTC = local + bias), from UTC arithmetic alone.
    static std::array<int, 3> DateAt(std::time_t t, int biasMinutes)
    {
        const std::time_t shifted = t - static_cast<std::time_t>(biasMinutes) * 60;
        std::tm tm{};
        gmtime_r(&shifted, &tm);
        return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
    }

private:
    bool hadTz_ = false;
    std::string saved_;
};

// POSIX zone rules, so that no zone database is needed. The last but one is
// on daylight saving time all year round (UTC-3, summer UTC-2); the last two
// lie on either side of the date line, where the local date is never the
// UTC one for long.
struct ZoneCase {
    const char* tz;
    int bias;
};
constexpr ZoneCase kZones[] = {
    {"UTC0", 0},
    {"<-03>3", 180},
    {"<+10>-10", -600},
    {"<+0530>-5:30", -330},
    {"<-03>3<-02>,J1/0,J365/25", 120},
    {"<+14>-14", -840},
    {"<-12>12", 720},
};

TEST_F(LocalClock, TheBiasAndTheDateAreTheZonesInForceReadAfreshEachCall)
{
    for (const ZoneCase& c : kZones) {
        Use(c.tz);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::time_t before = std::time(nullptr);
            const LocalToday today = ReadLocalToday();
            const std::time_t after = std::time(nullptr);
            if (DateAt(before, c.bias) != DateAt(after, c.bias))
                continue; // local midnight passed in between
            EXPECT_EQ(today.biasMinutes, c.bias) << c.tz;
            EXPECT_EQ((std::array<int, 3>{today.day, today.month, today.year}), DateAt(before, c.bias)) << c.tz;
            break;
        }
    }
}

// Today's clock gives the fixed date's text for the local date and the bias
// in force, and follows a change of TZ from one call to the next.
TEST_F(LocalClock, TodaysTextIsTheLocalDatesWithTheBiasInForce)
{
    constexpr long double kLat = -23.5505L, kLon = -46.6333L;
    const SunTimeFunction today = TodaySunTime();
    int compared = 0;
    for (int az = 1; az < 360 && compared < 4; az += 7) {
        for (const ZoneCase& c : {kZones[1], kZones[4]}) {
            Use(c.tz);
            const std::time_t before = std::time(nullptr);
            std::string got;
            try {
                got = today(az, kLon, kLat);
            } catch (const calc::ArithmeticError&) {
                got = "fault";
            }
            const std::array<int, 3> d = DateAt(before, c.bias);
            if (d != DateAt(std::time(nullptr), c.bias))
                continue; // local midnight passed in between
            std::string expected;
            try {
                expected = calc::SunAzimuthTimeText(az, kLon, kLat, d[0], d[1], d[2], c.bias);
            } catch (const calc::ArithmeticError&) {
                expected = "fault";
            }
            ASSERT_EQ(got, expected) << c.tz << " azimuth " << az;
            compared += got.find(':') != std::string::npos;
        }
    }
    // Some of the texts compared are times, not only empty ones.
    EXPECT_GT(compared, 0);
}

} // namespace
