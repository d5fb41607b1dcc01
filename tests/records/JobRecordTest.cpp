// A job at hand becomes a record with the angles the page shows, and a
// record put back into a job model gives that model the same site,
// satellite, date and dish, so that the page shows the same angles again.
#include "records/JobRecord.h"
#include "records/RecordStore.h"

#include "sheet/SheetColumns.h"
#include "tests/support/ManausJob.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const NumberLocale kComma{QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/')};

// A second row of the first satellite's name, elsewhere on the arc.
Sheet Satellites()
{
    Sheet s = TwoSatellites();
    s.setRowCount(4);
    s.setCell(SatelliteColumn::Name, 3, QStringLiteral("Star One C2"));
    s.setCell(SatelliteColumn::Position, 3, QStringLiteral("-65,0"));
    return s;
}

class JobRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(kComma);
        for (JobModel* job : {&job, &other}) {
            job->setMagneticModel(LoadMagneticModel(QStringLiteral(PARVOLIN_SOURCE_DIR "/data")));
            job->setSatellites(Satellites());
        }
        ASSERT_TRUE(job.magneticModel().model);
    }
    void manausOffset()
    {
        job.chooseCity(Manaus());
        job.setCurrentSatelliteRow(3);
        job.setDate(QDate(2026, 3, 20));
        job.setDishDiameter(Entry<double>::of(0.9));
        job.setDishFrequency(Entry<double>::of(12.2));
        FieldAidsEntries aids;
        aids.offsetDeg = Entry<double>::of(22.6);
        job.setFieldAidsEntries(aids);
    }
    JobModel job, other;
};

TEST_F(JobRecords, AJobBecomesARecordWithTheAnglesThePageShows)
{
    manausOffset();
    // 15:30 UTC is 11:30 in Manaus (UTC-4).
    const JobRecord r = RecordOfJob(job, QDateTime(QDate(2026, 3, 20), QTime(15, 30, 12, 345), QTimeZone::utc()));
    EXPECT_EQ(r.id.size(), 36);
    EXPECT_NE(RecordOfJob(job, QDateTime::currentDateTimeUtc()).id, r.id);
    EXPECT_EQ(r.when.toString(Qt::ISODate), QStringLiteral("2026-03-20T11:30:12-04:00"));
    EXPECT_EQ(r.city, QStringLiteral("Manaus"));
    EXPECT_EQ(r.state, QStringLiteral("AM"));
    EXPECT_DOUBLE_EQ(r.latitude, -3.119);
    EXPECT_EQ(r.satellite, QStringLiteral("Star One C2"));
    EXPECT_EQ(r.satelliteLongitude, -65.0);
    EXPECT_EQ(r.diameterM, 0.9);
    EXPECT_EQ(r.frequencyGHz, 12.2);
    EXPECT_EQ(r.offsetDeg, 22.6);

    const FieldAids aids = job.fieldAids(kComma);
    const PointingFields page = job.pointing(kComma);
    const QString degree(QChar(0x00B0));
    ASSERT_TRUE(r.trueAzimuth && r.magneticAzimuth && r.elevation && r.skew && r.reflectorTilt);
    EXPECT_EQ(FormatFixed2(*r.trueAzimuth, kComma) + degree, page.trueAzimuth);
    EXPECT_EQ(FormatFixed2(*r.magneticAzimuth, kComma) + degree, page.magneticAzimuth);
    EXPECT_EQ(FormatFixed2(*r.elevation, kComma) + degree, page.elevation);
    EXPECT_EQ(FormatFixed2(*r.skew, kComma) + degree, aids.skew);
    EXPECT_EQ(FormatFixed2(*r.reflectorTilt, kComma) + degree, aids.reflectorInclination);
    EXPECT_EQ(r.readings, JobReadings());
}

TEST_F(JobRecords, AJobWithoutASiteIsNoRecord)
{
    job.refuseSiteField(JobModel::SiteField::Latitude, QStringLiteral("abc"));
    EXPECT_THROW(RecordOfJob(job, QDateTime::currentDateTimeUtc()), RecordError);
}

TEST_F(JobRecords, ARecordSavedAndReadBackRestoresTheJobModel)
{
    manausOffset();
    QTemporaryDir dir;
    const JobRecord saved = RecordOfJob(job, QDateTime(QDate(2026, 3, 20), QTime(15, 30), QTimeZone::utc()));
    {
        RecordStore store(dir.filePath(QStringLiteral("servicos.sqlite")));
        store.save(saved);
    }
    RecordStore store(dir.filePath(QStringLiteral("servicos.sqlite")));
    const std::optional<JobRecord> read = store.find(saved.id);
    ASSERT_TRUE(read);
    EXPECT_EQ(RestoreJob(*read, other), QString());
    EXPECT_EQ(other.city(), job.city());
    EXPECT_EQ(other.zone(), job.zone());
    // The file keeps a site to a double's precision.
    for (JobModel::SiteField f :
         {JobModel::SiteField::Latitude, JobModel::SiteField::Longitude, JobModel::SiteField::Altitude}) {
        ASSERT_TRUE(other.siteField(f));
        EXPECT_EQ(static_cast<double>(*other.siteField(f)), static_cast<double>(*job.siteField(f)));
    }
    // The row of that name at that longitude, not the first of the name.
    EXPECT_EQ(other.currentSatelliteRow(), 3);
    EXPECT_EQ(other.date(), QDate(2026, 3, 20));
    EXPECT_EQ(other.dish().diameterM.value, 0.9);
    EXPECT_EQ(other.dish().frequencyGHz.value, 12.2);
    EXPECT_EQ(other.fieldAidsEntries().offsetDeg.value, 22.6);
    const PointingFields before = job.pointing(kComma), after = other.pointing(kComma);
    EXPECT_EQ(after.trueAzimuth, before.trueAzimuth);
    EXPECT_EQ(after.magneticAzimuth, before.magneticAzimuth);
    EXPECT_EQ(after.elevation, before.elevation);
    EXPECT_EQ(other.fieldAids(kComma).reflectorInclination, job.fieldAids(kComma).reflectorInclination);
}

TEST_F(JobRecords, ATypedSiteIsRestoredTypedAndAMissingSatelliteIsSaid)
{
    other.chooseCity(Manaus());
    JobRecord r;
    r.id = QStringLiteral("typed");
    r.when = QDateTime(QDate(2026, 5, 2), QTime(9, 0), QTimeZone(-3 * 3600));
    r.latitude = -12.971598;
    r.longitude = -38.501636;
    r.altitudeM = 8;
    r.satellite = QStringLiteral("Intelsat 11");
    r.satelliteLongitude = -43;
    const QString said = RestoreJob(r, other);
    EXPECT_TRUE(said.contains(QStringLiteral("Intelsat 11"))) << said.toStdString();
    EXPECT_TRUE(other.siteTyped());
    EXPECT_FALSE(other.city());
    EXPECT_EQ(other.siteField(JobModel::SiteField::Latitude), static_cast<long double>(-12.971598));
    EXPECT_EQ(other.siteField(JobModel::SiteField::Altitude), 8.0L);
    EXPECT_EQ(other.date(), QDate(2026, 5, 2));
    // No offset in the record: none in the job after it.
    EXPECT_FALSE(Given(other.fieldAidsEntries().offsetDeg));

    // A satellite whose longitude was changed in the sheet since is still
    // found by its name.
    r.satellite = QStringLiteral("Amazonas Nexus");
    r.satelliteLongitude = -60.9;
    EXPECT_EQ(RestoreJob(r, other), QString());
    EXPECT_EQ(other.currentSatelliteRow(), 2);
}

TEST(SearchFold, LowerCaseWithoutAccents)
{
    EXPECT_EQ(FoldForSearch(QStringLiteral("São João D'Aliança ÇÃÊÍÕÜ")), QStringLiteral("sao joao d'alianca caeiou"));
}

} // namespace
