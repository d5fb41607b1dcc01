// The job model driven without widgets: a site set in it gives the pointing
// values and the outage rows the page shows, its typed and chosen states
// follow the calls that set them, and it tells each change exactly once.
#include "job/JobModel.h"

#include "calc/calc.h"
#include "sheet/SheetColumns.h"
#include "sheet/SiteTimeZone.h"
#include "tests/support/ManausJob.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The tests hold one JobModel, change it through its setters, and check what it then gives back:
// optional values, finished Portuguese texts, or the changed signal with its set of aspects. Site,
// satellite row, date and dish are set first, because the pointing values, the outages and the
// field-aids input are drawn from that shared state when asked for. Expected numbers come from
// running the sheet calculation directly on literal inputs, so the model is compared with a second
// path and not with itself. Several tests walk a table of changes on the same job, where the order
// of the rows matters.
const QString kDegree(QChar(0x00B0));
// Passed to the calls that format or read numbers, so that expected texts such as "-70,00" do not
// depend on the settings of the machine running the tests.
const NumberLocale kComma{QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/')};

// GoogleTest builds a new fixture for each TEST_F, so no site, sheet or refusal carries over from
// one test to the next. The current number locale lives outside the fixture, which is why SetUp
// sets it again.
class Job : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Calls such as currentSatellite() and fieldAidsInput() take no locale argument, so the
        // current one is made to agree with the kComma handed to the others.
        SetCurrentNumberLocale(kComma);
        MagneticModelFile model = LoadMagneticModel(QStringLiteral(PARVOLIN_SOURCE_DIR "/data"));
        // A fatal failure in SetUp keeps the test body from running, so a missing model file shows
        // up here with its reason. The check has to come before the move below, which gives the
        // model away.
        ASSERT_TRUE(model.model) << model.problem.toStdString();
        job.setMagneticModel(std::move(model));
    }

    // Manaus chosen, Star One C2 current, on the March equinox of 2026.
    void manausOnTheEquinox()
    {
        // The sheet goes in before the row is picked, so that row 1 exists when it becomes
        // current. Row 0 holds the titles; the satellites start at row 1.
        job.setSatellites(TwoSatellites());
        job.setCurrentSatelliteRow(1);
        job.setDate(QDate(2026, 3, 20));
        job.chooseCity(Manaus());
    }

    JobModel job;
};

TEST_F(Job, AChosenCityGivesThePointingValuesAndOutagesOfItsOwnClock)
{
    manausOnTheEquinox();

    // The sheet's own row for the same site, on that date in Manaus's
    // clock (UTC-4, bias 240 minutes).
    Sheet expected = TwoSatellites();
    // The site is written out as numbers and not taken from the job, so a wrong latitude,
    // longitude or altitude in the chosen city would make the comparisons below fail.
    CalculateSheet(expected, Site{-3.119L, -60.0217L, 92}, FixedDateSunTime(20, 3, 2026, 240), kComma);

    const PointingFields f = job.pointing(kComma);
    // The sheet holds the position as "-70,0"; the pointing text formats the number again with two
    // decimals, hence "-70,00".
    EXPECT_EQ(f.satellite, QStringLiteral("Star One C2 (-70,00") + kDegree + ")");
    EXPECT_EQ(f.trueAzimuth, expected.cell(SatelliteColumn::Azimuth, 1) + kDegree);
    EXPECT_EQ(f.elevation, expected.cell(SatelliteColumn::Elevation, 1) + kDegree);
    EXPECT_EQ(f.skew, expected.cell(SatelliteColumn::Skew, 1) + kDegree);
    // Two empty texts would compare equal, so the sheet must first be shown to have a shadow time
    // at all.
    ASSERT_FALSE(expected.cell(SatelliteColumn::SunTime, 1).isEmpty());
    EXPECT_EQ(f.shadowTime, expected.cell(SatelliteColumn::SunTime, 1));
    EXPECT_TRUE(f.zoneLine.contains(QStringLiteral("Manaus"))) << f.zoneLine.toStdString();
    EXPECT_FALSE(f.declination.isEmpty());

    // The equinox's outages of the default dish, in Manaus's hours; the
    // rows of February to April 2026 are the ones marked.
    const OutageTable t = job.outages(kComma);
    // With no rows the loop below would pass without checking anything, so this stops the test and
    // prints the message that explains the empty table.
    ASSERT_FALSE(t.rows.empty()) << t.message.toStdString();
    EXPECT_TRUE(t.message.startsWith(QStringLiteral("Antena de 0,60 m em 11,70 GHz"))) << t.message.toStdString();
    int marked = 0;
    for (const OutageRow& r : t.rows) {
        const QDate d = QDate::fromString(r.date, QStringLiteral("dd/MM/yyyy"));
        ASSERT_TRUE(d.isValid()) << r.date.toStdString();
        // The mark is checked both ways: a row of 10/03/2026 must have it, and a row of
        // 10/10/2026, or of March in another year, must not.
        EXPECT_EQ(r.inSeason, d.year() == 2026 && d.month() >= 2 && d.month() <= 4) << r.date.toStdString();
        marked += r.inSeason;
    }
    // Each true adds 1, so at least four rows must be marked. Without this the loop would also
    // accept a table that has no row in the season.
    EXPECT_GT(marked, 3);

    // Another satellite and another dish: the page's values follow.
    job.setCurrentSatelliteRow(2);
    EXPECT_TRUE(job.pointing(kComma).satellite.startsWith(QStringLiteral("Amazonas Nexus")));
    // "0" is a number but not a positive one. The entry carries the refusal, worded with the field
    // name given here, and outages() passes it on as its message with no rows.
    job.setDishDiameter(PositiveEntry(QStringLiteral("0"), QStringLiteral("O diâmetro da antena"), kComma));
    EXPECT_EQ(job.outages(kComma).message, QStringLiteral("O diâmetro da antena deve ser maior que zero."));
    EXPECT_TRUE(job.outages(kComma).rows.empty());
}

TEST_F(Job, TheMagneticModelIsReadWhenAValueFirstNeedsItAndOnlyThen)
{
    int reads = 0;
    // SetUp has already given the job a model, so the count reaching 1 below also shows that
    // setting a loader puts that model aside. The lambda refers to a local of this test while the
    // job outlives it, so it must not be called after the body ends.
    job.setMagneticModelLoader([&reads] {
        ++reads;
        return LoadMagneticModel(QStringLiteral(PARVOLIN_SOURCE_DIR "/data"));
    });
    manausOnTheEquinox();
    EXPECT_EQ(reads, 0);  // the site, the sheet and the date need no model
    const QString declination = job.pointing(kComma).declination;
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(declination.isEmpty());
    // The second request and magneticModel() are both answered from the first reading, so the
    // count stays at 1.
    EXPECT_EQ(job.pointing(kComma).declination, declination);
    EXPECT_TRUE(job.magneticModel().model);
    EXPECT_EQ(reads, 1);

    // A folder without the file: the pointing values say so when first asked.
    job.setMagneticModelLoader([] { return LoadMagneticModel(QStringLiteral(PARVOLIN_SOURCE_DIR "/tests")); });
    // The new loader replaces the model already read: had the old one been kept, the declination
    // would still be filled in.
    const PointingFields without = job.pointing(kComma);
    EXPECT_TRUE(without.declination.isEmpty());
    EXPECT_TRUE(without.line.startsWith(QStringLiteral("Falta o arquivo do modelo magnético"))) << without.line.toStdString();
    EXPECT_EQ(without.line, job.magneticModel().problem);
}

TEST_F(Job, TypedAndChosenStatesAreSetByTheCalls)
{
    // A new job already has a site, latitude -21 and longitude -45, and counts it as typed
    // although no call has set it.
    EXPECT_TRUE(job.siteTyped());
    ASSERT_TRUE(job.site());
    EXPECT_EQ(job.site()->lat, -21);
    EXPECT_EQ(job.site()->lon, -45);

    job.chooseCity(Manaus());
    ASSERT_TRUE(job.city());
    EXPECT_FALSE(job.siteTyped());
    EXPECT_EQ(job.city()->zoneId, QByteArray("America/Manaus"));
    EXPECT_EQ(job.zone(), QTimeZone("America/Manaus"));
    ASSERT_TRUE(job.place());
    EXPECT_EQ(PlaceText(*job.place(), kComma), QStringLiteral("Manaus - AM (latitude -3,119, longitude -60,0217)"));

    // A corrected altitude keeps the city and its zone.
    job.typeSiteField(JobModel::SiteField::Altitude, 120);
    EXPECT_FALSE(job.siteTyped());
    EXPECT_EQ(job.site()->altMetres, 120);

    // A typed coordinate makes the site typed, even when it is the same
    // number: the user has taken the site in hand.
    job.typeSiteField(JobModel::SiteField::Latitude, -3.119L);
    EXPECT_TRUE(job.siteTyped());
    EXPECT_FALSE(job.city());
    // A typed site has no zone of its own and falls back to the computer's, so the expected value
    // is asked of the system and not written as a fixed zone.
    EXPECT_EQ(job.zone(), QTimeZone::systemTimeZone());
    EXPECT_EQ(PlaceText(*job.place(), kComma), QStringLiteral("Local digitado (latitude -3,119, longitude -60,0217)"));

    // A text that is no number leaves no site, and says which field.
    job.chooseCity(Manaus());
    // Refusing one coordinate drops the city and empties site(), place() and the outage input
    // together. The refused text is kept as it was typed, so the message can quote it.
    job.refuseSiteField(JobModel::SiteField::Longitude, QStringLiteral("-60,0x"));
    EXPECT_TRUE(job.siteTyped());
    EXPECT_FALSE(job.site());
    EXPECT_FALSE(job.place());
    EXPECT_EQ(job.siteProblem(),
              QStringLiteral("A longitude \u201c-60,0x\u201d não é um número: corrija-a na página Planilhas."));
    EXPECT_EQ(job.refusedSiteText(), QStringLiteral("-60,0x"));
    EXPECT_FALSE(job.outageInput().site);
    EXPECT_EQ(job.pointing(kComma).line, job.siteProblem());
    // The first field that is wrong is the one named.
    job.refuseSiteField(JobModel::SiteField::Latitude, QStringLiteral("x"));
    // The longitude was refused earlier and still is, so the message follows the order of the
    // fields and not that of the calls.
    EXPECT_TRUE(job.siteProblem().startsWith(QStringLiteral("A latitude \u201cx\u201d")));
    // Both coordinates are still refused here, so both must be typed before site() has a value
    // again.
    job.typeSiteField(JobModel::SiteField::Latitude, -3);
    job.typeSiteField(JobModel::SiteField::Longitude, -60);
    ASSERT_TRUE(job.site());
    EXPECT_TRUE(job.siteProblem().isEmpty());
    EXPECT_EQ(job.site()->lon, -60);
    // The altitude kept its value through it all.
    EXPECT_EQ(job.site()->altMetres, 92);
}

TEST_F(Job, ASiteOffTheEarthGivesNoOutagesAndSaysWhy)
{
    job.setSatellites(TwoSatellites());
    job.setCurrentSatelliteRow(1);
    job.setDate(QDate(2026, 3, 20));
    job.typeSiteField(JobModel::SiteField::Latitude, 95);
    // Latitude 95 is past the pole at 90, yet site() keeps it. The range is applied further on,
    // where outageInput() leaves the site out, so a filled site() alone does not mean a usable
    // one.
    ASSERT_TRUE(job.site());
    EXPECT_FALSE(job.outageInput().site);
    EXPECT_EQ(job.outages(kComma).message, QStringLiteral("Sem local válido, sem interferência solar."));
    // The first letter is left out so that "Latitude" and "latitude" both match.
    EXPECT_TRUE(job.pointing(kComma).line.contains(QStringLiteral("atitude")));
}

TEST_F(Job, TheCurrentSatelliteIsReadFromTheSheetOnce)
{
    Sheet sheet = TwoSatellites();
    sheet.setCell(SatelliteColumn::Position, 2, QStringLiteral("setenta"));
    job.setSatellites(sheet);
    job.setCurrentSatelliteRow(2);
    EXPECT_FALSE(job.currentSatellite().lon);
    EXPECT_EQ(job.currentSatellite().problem, QStringLiteral("A posição do satélite \u201csetenta\u201d não é um número."));
    // The two answers differ on purpose of display: the pointing line repeats the exact problem
    // with the position, while the outages give their general request to choose a satellite.
    EXPECT_EQ(job.pointing(kComma).line, job.currentSatellite().problem);
    EXPECT_EQ(job.outages(kComma).message, QStringLiteral("Escolha um satélite para ver a interferência solar."));

    // Before the first row, the title row, the row just past the two satellites, and one far past
    // it: each leaves no satellite chosen and must not read outside the sheet.
    for (int row : {-1, 0, 3, 99}) {
        job.setCurrentSatelliteRow(row);
        EXPECT_FALSE(job.currentSatellite().chosen()) << row;
        EXPECT_TRUE(job.pointing(kComma).line.startsWith(QStringLiteral("Escolha um satélite"))) << row;
    }
    job.setCurrentSatelliteRow(1);
    ASSERT_TRUE(job.currentSatellite().lon);
    EXPECT_EQ(*job.currentSatellite().lon, -70);
}

using Aspect = JobModel::Aspect;
using Aspects = JobModel::Aspects;

TEST_F(Job, EachChangeIsToldOnceAndNothingForNoChange)
{
    manausOnTheEquinox();

    // Each copy differs from TwoSatellites() in one cell. Row 1 is current when they are used, so
    // the new name touches the current satellite and the azimuth in row 2 does not.
    Sheet renamed = TwoSatellites();
    renamed.setCell(SatelliteColumn::Name, 1, QStringLiteral("Star One D2"));
    Sheet otherRow = TwoSatellites();
    otherRow.setCell(SatelliteColumn::Azimuth, 2, QStringLiteral("123,45"));
    // Belém keeps the coordinates of Manaus, so only the names and no number can account for the
    // signal.
    CitySite belem = Manaus();
    belem.city = QStringLiteral("Belém");
    belem.state = QStringLiteral("PA");

    // The rows run in order on one job, each starting from what the one before left. "The same
    // latitude again" is silent only because the row above has just typed it, so moving or
    // inserting a row can change what later ones should expect.
    const struct {
        const char* what;
        std::function<void(JobModel&)> change;
        int told;  // how many signals: 1 or 0
        Aspects aspects;
    } cases[] = {
        {"the same city again", [](JobModel& j) { j.chooseCity(Manaus()); }, 0, {}},
        {"another city, same numbers", [&](JobModel& j) { j.chooseCity(belem); }, 1, Aspect::Site},
        {"the same altitude", [](JobModel& j) { j.typeSiteField(JobModel::SiteField::Altitude, 92); }, 0, {}},
        {"a new altitude", [](JobModel& j) { j.typeSiteField(JobModel::SiteField::Altitude, 93); }, 1, Aspect::Site},
        {"the city's latitude typed", [](JobModel& j) { j.typeSiteField(JobModel::SiteField::Latitude, -3.119L); },
         1, Aspect::Site},
        {"the same latitude again", [](JobModel& j) { j.typeSiteField(JobModel::SiteField::Latitude, -3.119L); }, 0,
         {}},
        {"a refused longitude", [](JobModel& j) { j.refuseSiteField(JobModel::SiteField::Longitude, "x"); }, 1,
         Aspect::Site},
        {"the same refusal", [](JobModel& j) { j.refuseSiteField(JobModel::SiteField::Longitude, "x"); }, 0, {}},
        {"the same sheet", [](JobModel& j) { j.setSatellites(TwoSatellites()); }, 0, {}},
        {"another row's cells", [&](JobModel& j) { j.setSatellites(otherRow); }, 1, Aspect::Satellites},
        {"the current row's name", [&](JobModel& j) { j.setSatellites(renamed); }, 1,
         Aspects(Aspect::Satellites) | Aspect::CurrentSatellite},
        {"the same current row", [](JobModel& j) { j.setCurrentSatelliteRow(1); }, 0, {}},
        {"another current row", [](JobModel& j) { j.setCurrentSatelliteRow(2); }, 1, Aspect::CurrentSatellite},
        {"the same date", [](JobModel& j) { j.setDate(QDate(2026, 3, 20)); }, 0, {}},
        {"another date", [](JobModel& j) { j.setDate(QDate(2026, 9, 1)); }, 1, Aspect::Date},
        {"the same diameter", [](JobModel& j) { j.setDishDiameter(Entry<double>::of(kDefaultDishDiameterM)); }, 0,
         {}},
        {"another frequency", [](JobModel& j) { j.setDishFrequency(Entry<double>::of(kCBandGHz)); }, 1,
         Aspect::Dish},
        {"an offset typed", [](JobModel& j) { j.setFieldAidsEntries(FieldAidsEntries{Entry<double>::of(22.5), {}, {}, {}, 2}); },
         1, Aspect::FieldAids},
        {"the same offset", [](JobModel& j) { j.setFieldAidsEntries(FieldAidsEntries{Entry<double>::of(22.5), {}, {}, {}, 2}); },
         0, {}},
        {"a sheet change that throws half-way",
         [](JobModel& j) {
             // The cell is written before the throw, so the change must be told although the
             // callback did not finish. Row 2 is current by now, so writing in row 1 reports the
             // sheet alone. The exception is caught here to let the loop check the signal.
             try {
                 j.modifySatellites([](Sheet& s) {
                     s.setCell(SatelliteColumn::Azimuth, 1, QStringLiteral("1,00"));
                     throw ConversionError("stop");
                 });
             } catch (const ConversionError&) {
             }
         },
         1, Aspect::Satellites},
    };
    for (const auto& c : cases) {
        // A new spy for each row starts its count at zero. The ASSERT on the count also protects
        // the at(0) that follows.
        QSignalSpy spy(&job, &JobModel::changed);
        c.change(job);
        ASSERT_EQ(spy.count(), c.told) << c.what;
        if (c.told) {
            EXPECT_EQ(spy.at(0).at(0).value<Aspects>(), c.aspects) << c.what;
        }
    }
    // What the throwing change wrote stays.
    EXPECT_EQ(job.satellites().cell(SatelliteColumn::Azimuth, 1), QStringLiteral("1,00"));
    // The hand-set inputs reach the sections with the job's site, satellite
    // and date, the second satellite read from its row.
    const FieldAidsInput aids = job.fieldAidsInput();
    EXPECT_EQ(aids.offsetDeg.value, 22.5);
    // The last member of the entries typed above, 2, is the sheet row from which the second
    // satellite's name is read.
    EXPECT_EQ(aids.second.row, 2);
    EXPECT_EQ(aids.second.name, job.satellites().cell(SatelliteColumn::Name, 2));
    EXPECT_EQ(aids.satellite, job.currentSatellite());
    EXPECT_EQ(aids.date, job.date());
}

// A title row and three cities, so 4 rows in all; the city at index r goes to row r + 1. Numbers
// are written with the decimal comma, as text.
Sheet ThreeCities()
{
    Sheet s = Sheet::withTitles({"Cidade", "Estado", "Latitude", "Longitude", "Altitude"}, 4);
    const char* rows[][5] = {{"São Paulo", "SP", "-23,5505", "-46,6333", "760"},
                             {"Salvador", "BA", "-12,9714", "-38,5014", "8"},
                             {"Manaus", "AM", "-3,119", "-60,0217", "92"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            s.setCell(c, r + 1, QString::fromUtf8(rows[r][c]));
    return s;
}

TEST_F(Job, ATypedSiteIsNamedByTheCityNearestToItNeverByTheCityChosenBefore)
{
    // This sheet is where the nearest city comes from, so it is set before a site is typed.
    job.setCities(ThreeCities());
    job.chooseCity(Manaus());
    EXPECT_EQ(PlaceText(*job.place(), kComma), QStringLiteral("Manaus - AM (latitude -3,119, longitude -60,0217)"));

    // 3,0 km from Salvador's centre, bearing 225° (south-west).
    job.typeSiteField(JobModel::SiteField::Latitude, -12.9905L);
    job.typeSiteField(JobModel::SiteField::Longitude, -38.521L);
    ASSERT_TRUE(job.place());
    EXPECT_FALSE(job.place()->city);
    EXPECT_EQ(PlaceText(*job.place(), kComma),
              QStringLiteral("Local digitado (latitude -12,9905, longitude -38,521), a 3 km a sudoeste de Salvador - BA"));
    EXPECT_EQ(job.zone(), QTimeZone::systemTimeZone()) << "a typed site keeps the computer's clock";

    // The first case lies exactly on the centre, where no direction exists, so its text gives only
    // "less than 1 km".
    const struct {
        long double lat, lon;
        const char* nearby;
    } cases[] = {
        {-12.9714L, -38.5014L, "a menos de 1 km de Salvador - BA"},
        {-23.4606L, -46.6333L, "a 10 km ao norte de São Paulo - SP"},   // 0,0899° of meridian
        {-3.119L, -60.2017L, "a 20 km a oeste de Manaus - AM"},       // 0,18° along the parallel
    };
    for (const auto& c : cases) {
        job.typeSiteField(JobModel::SiteField::Latitude, c.lat);
        job.typeSiteField(JobModel::SiteField::Longitude, c.lon);
        // Checked only after both coordinates are typed: in between, the site is the new latitude
        // with the old longitude, a point the table does not mean.
        ASSERT_TRUE(job.place() && job.place()->nearby);
        EXPECT_EQ(NearbyText(*job.place()->nearby), QString::fromUtf8(c.nearby));
    }
}

TEST_F(Job, ASiteChangeEmptiesTheSheetsResultsUntilTheyAreCalculatedAgain)
{
    manausOnTheEquinox();
    // Noon UTC is 08:00 in Manaus, still 25 December, so the clock carries the same date.
    const SiteClock clock = job.siteClock(QDateTime(QDate(2026, 12, 25), QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(clock, (SiteClock{QDate(2026, 12, 25), QTimeZone("America/Manaus"), false}));
    const auto calculate = [&] {
        // The callback reads the job's site through the optional, so calculate() may run only
        // while a site is set. The clock given here is the one satellitesClock() reports
        // afterwards.
        job.calculateSatellites(clock, [&](Sheet& s) { CalculateSheet(s, *job.site(), SiteSunTime(clock), kComma); });
    };
    calculate();
    ASSERT_EQ(job.satellitesClock(), clock);
    const Sheet calculated = job.satellites();
    ASSERT_FALSE(calculated.cell(SatelliteColumn::Azimuth, 1).isEmpty());

    // A sort keeps the results and their clock.
    job.modifySatellites([](Sheet& s) { s.setCell(SatelliteColumn::Name, 1, QStringLiteral("Star One C2 ")); });
    EXPECT_EQ(job.satellitesClock(), clock);

    const struct {
        const char* what;
        std::function<void(JobModel&)> change;
    } changes[] = {
        {"another altitude", [](JobModel& j) { j.typeSiteField(JobModel::SiteField::Altitude, 500); }},
        {"a typed latitude", [](JobModel& j) { j.typeSiteField(JobModel::SiteField::Latitude, -3.2L); }},
        {"a refused longitude", [](JobModel& j) { j.refuseSiteField(JobModel::SiteField::Longitude, "x"); }},
        {"another city", [](JobModel& j) { CitySite c = Manaus(); c.lat = -1; j.chooseCity(c); }},
        {"a new sheet", [](JobModel& j) { j.setSatellites(TwoSatellites()); }},
    };
    for (const auto& c : changes) {
        // Each round goes back to Manaus and only then calculates, since a change of site after
        // calculating would empty the results. The spy is made after both, so their signals are
        // not counted.
        job.chooseCity(Manaus());
        calculate();
        ASSERT_TRUE(job.satellitesClock()) << c.what;
        QSignalSpy spy(&job, &JobModel::changed);
        c.change(job);
        EXPECT_FALSE(job.satellitesClock()) << c.what;
        // Starts at row 1 to skip the titles, and relies on the result columns lying side by side
        // from Azimuth to Mark. The position is an input and must survive, as checked after the
        // loop.
        for (int r = 1; r < job.satellites().rowCount(); ++r)
            for (int col = SatelliteColumn::Azimuth; col <= SatelliteColumn::Mark; ++col)
                EXPECT_TRUE(job.satellites().cell(col, r).isEmpty()) << c.what << " row " << r << " col " << col;
        EXPECT_EQ(job.satellites().cell(SatelliteColumn::Position, 1), QStringLiteral("-70,0")) << c.what;
        // A change of site also empties results in the sheet, but both must arrive in one signal.
        // Only the Satellites flag is tested, as the other aspects differ from row to row.
        ASSERT_EQ(spy.count(), 1) << c.what;
        EXPECT_TRUE(spy.at(0).at(0).value<Aspects>().testFlag(Aspect::Satellites)) << c.what;
    }
    // The same city again changes nothing, and keeps the results.
    job.chooseCity(Manaus());
    calculate();
    job.chooseCity(Manaus());
    EXPECT_EQ(job.satellitesClock(), clock);
}

TEST_F(Job, AnEmptyFieldIsMissingNotZero)
{
    for (const char* text : {"", "-", " "}) {
        // A good latitude first clears the refusal of the round before, so each text is refused
        // from a site that was valid.
        job.typeSiteField(JobModel::SiteField::Latitude, -3);
        job.refuseSiteField(JobModel::SiteField::Latitude, QString::fromLatin1(text));
        EXPECT_FALSE(job.site()) << '"' << text << '"';
        EXPECT_TRUE(job.refusedSiteFieldEmpty());
        EXPECT_EQ(job.siteProblem(), QStringLiteral("Falta a latitude: digite-a na página Planilhas."));
        EXPECT_EQ(job.pointing(kComma).line, job.siteProblem());
    }
    // This text is no number either, but it has something in it, so it counts as wrong and not as
    // missing.
    job.refuseSiteField(JobModel::SiteField::Latitude, QStringLiteral("-2x3,5"));
    EXPECT_FALSE(job.refusedSiteFieldEmpty());
}

TEST_F(Job, ASiteBeyondBrazilIsWarnedAboutAndStillPointedAt)
{
    manausOnTheEquinox();
    EXPECT_TRUE(job.siteWarning().isEmpty());
    // São Paulo with both minus signs forgotten.
    job.typeSiteField(JobModel::SiteField::Latitude, 23.55L);
    job.typeSiteField(JobModel::SiteField::Longitude, 46.63L);
    EXPECT_EQ(job.siteWarning(), QStringLiteral("Este local fica fora do Brasil. Faltou o sinal de menos?"));
    const PointingFields f = job.pointing(kComma);
    EXPECT_EQ(f.warning, job.siteWarning());
    EXPECT_TRUE(f.site) << "a warning, not a refusal";
}

} // namespace
