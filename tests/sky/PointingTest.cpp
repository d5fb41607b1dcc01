// What the page "Apontamento" shows for a site, a satellite and a date,
// against the sheet's own calculation and the magnetic model.
#include "sky/Pointing.h"

#include "calc/calc.h"
#include "formats/TableFolder.h"
#include "sheet/SheetCalculation.h"
#include "sheet/SheetColumns.h"

#include "tests/support/CaseName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kModelFolder = QStringLiteral(PARVOLIN_SOURCE_DIR "/data");
const QString kDegree(QChar(0x00B0));

const MagneticModelFile& Model()
{
    static const MagneticModelFile model = LoadMagneticModel(kModelFolder);
    return model;
}

class Pointing : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(QString::fromLatin1(GetParam()));
        ASSERT_TRUE(Model().model) << Model().problem.toStdString();
    }

    // A number in C notation written in the locale's.
    static QString n(const char* c)
    {
        return QString::fromLatin1(c).replace(QLatin1Char('.'), CurrentNumberLocale().decimal);
    }
    static Site site(long double lat, long double lon, long double altMetres = 0)
    {
        Site s;
        s.lat = lat;
        s.lon = lon;
        s.altMetres = altMetres;
        return s;
    }
    static SatelliteChoice satellite(long double lon)
    {
        SatelliteChoice c;
        c.row = 1;
        c.name = QStringLiteral("Star One C2");
        c.lon = lon;
        return c;
    }
    static double value(QString text)
    {
        text.remove(kDegree);
        return static_cast<double>(StrToFloat(text.section(QLatin1Char(' '), 0, 0)));
    }

    // Manaus (the city table's site, 92 m) and Star One C2 at 70 W, on the
    // March equinox of 2026, in Manaus's clock.
    PointingInput manaus() const
    {
        PointingInput in;
        in.site = site(-3.119L, -60.0217L, 92);
        in.satellite = satellite(-70);
        in.date = QDate(2026, 3, 20);
        in.zone = QTimeZone("America/Manaus");
        in.magnetic = &Model();
        return in;
    }
};

TEST_P(Pointing, ManausFieldsAgreeWithTheSheetAndTheModel)
{
    const PointingFields f = ComputePointing(manaus());

    // The sheet's own row for the same site, date and bias (UTC-4).
    Sheet sheet = Sheet::withTitles({"Satelite", "Posição", "Az", "El", "Hora", "Pol", ""}, 2);
    sheet.setCell(SatelliteColumn::Name, 1, QStringLiteral("Star One C2"));
    sheet.setCell(SatelliteColumn::Position, 1, n("-70.0"));
    CalculateSheet(sheet, Site{-3.119L, -60.0217L, 92}, FixedDateSunTime(20, 3, 2026, 240));

    EXPECT_EQ(f.satellite, QStringLiteral("Star One C2 (") + n("-70.00") + kDegree + ")");
    EXPECT_EQ(f.trueAzimuth, sheet.cell(SatelliteColumn::Azimuth, 1) + kDegree);
    EXPECT_EQ(f.elevation, sheet.cell(SatelliteColumn::Elevation, 1) + kDegree);
    EXPECT_EQ(f.skew, sheet.cell(SatelliteColumn::Skew, 1) + kDegree);
    ASSERT_FALSE(sheet.cell(SatelliteColumn::SunTime, 1).isEmpty());
    EXPECT_EQ(f.shadowTime, sheet.cell(SatelliteColumn::SunTime, 1));

    const double d = Model().model->at(-3.119, -60.0217, 0.092, calc::DecimalYear(2026, 3, 20)).declination;
    ASSERT_LT(d, -1) << "Manaus's declination is west";
    EXPECT_EQ(f.declination, FormatFixed2(d) + kDegree + QStringLiteral(" (oeste)"));
    // The compass reads the true azimuth minus D: more, with D west.
    const double trueAz = value(f.trueAzimuth);
    const double magnetic = value(f.magneticAzimuth);
    EXPECT_NEAR(magnetic, std::fmod(trueAz - d + 360, 360), 0.011);
    EXPECT_GT(magnetic, trueAz);
    EXPECT_EQ(f.line, QStringLiteral("Aponte a bússola para %1 (%2%3 a leste do azimute verdadeiro).")
                          .arg(f.magneticAzimuth, FormatFixed2(-d), kDegree));
    EXPECT_EQ(f.zoneLine, QStringLiteral("Horas do local: horário de Manaus, UTC\u22124"));

    ASSERT_TRUE(f.satelliteDirection && f.declinationDeg && f.sunAtShadow && f.site);
    EXPECT_EQ(*f.declinationDeg, d);
    // The Sun at the shadow time stands on the azimuth's line.
    EXPECT_LT(std::fabs(std::remainder(f.sunAtShadow->azimuth - f.satelliteDirection->azimuth, 180.0)), 0.1);
}

TEST_P(Pointing, CompassSideFollowsTheDeclinationsSign)
{
    // East of true north (Sydney), west (Manaus): the compass reads less or
    // more than the true azimuth, and the sentence says which.
    const struct {
        long double lat, lon, satellite;
        const char* side;
        double sign;  // of the declination
    } cases[] = {
        {-3.119L, -60.0217L, -70, "leste", -1},
        {-33.8688L, 151.2093L, 156, "oeste", 1},
        {-23.5505L, -46.6333L, -61, "leste", -1},
    };
    for (const auto& c : cases) {
        PointingInput in = manaus();
        in.site = site(c.lat, c.lon);
        in.satellite = satellite(c.satellite);
        const PointingFields f = ComputePointing(in);
        ASSERT_TRUE(f.declinationDeg) << static_cast<double>(c.lat);
        EXPECT_GT(*f.declinationDeg * c.sign, 1) << static_cast<double>(c.lat);
        const double expected = std::fmod(value(f.trueAzimuth) - *f.declinationDeg + 720, 360);
        EXPECT_NEAR(value(f.magneticAzimuth), expected, 0.011) << static_cast<double>(c.lat);
        EXPECT_TRUE(f.line.contains(QStringLiteral(" a %1 do azimute verdadeiro").arg(QLatin1String(c.side))))
            << f.line.toStdString();
        EXPECT_TRUE(f.declination.endsWith(c.sign < 0 ? QStringLiteral("(oeste)") : QStringLiteral("(leste)")))
            << f.declination.toStdString();
    }
}

TEST_P(Pointing, DateOutsideTheModelLeavesTheMagneticFieldsEmpty)
{
    const QString why = QStringLiteral(
        "Modelo magnético WMM2025 válido de 2025 a 2030: substitua o arquivo do modelo (WMM*.COF) pelo atual.");
    for (const QDate date : {QDate(2031, 5, 1), QDate(2030, 1, 1), QDate(2024, 12, 31)}) {
        PointingInput in = manaus();
        in.date = date;
        const PointingFields f = ComputePointing(in);
        EXPECT_EQ(f.line, why) << date.toString().toStdString();
        EXPECT_TRUE(f.declination.isEmpty());
        EXPECT_TRUE(f.magneticAzimuth.isEmpty());
        EXPECT_FALSE(f.declinationDeg);
        // What needs no model stays.
        EXPECT_FALSE(f.trueAzimuth.isEmpty());
        EXPECT_FALSE(f.elevation.isEmpty());
    }
    PointingInput last = manaus();
    last.date = QDate(2029, 12, 31);
    EXPECT_FALSE(ComputePointing(last).declination.isEmpty());
}

TEST_P(Pointing, SiteOrSatelliteThatGivesNoNumbersIsSaidInTheLine)
{
    SatelliteChoice badPosition;
    badPosition.row = 1;
    badPosition.name = QStringLiteral("Star One C2");
    badPosition.problem = QStringLiteral("A posição do satélite \u201csetenta\u201d não é um número.");
    SatelliteChoice none;
    const struct {
        bool haveSite;
        SatelliteChoice satellite;
        const char* line;  // the line starts with this
    } cases[] = {
        // The site's own sentence, as the job made it from the edit.
        {false, satellite(-70), "A latitude \u201c1"},
        {true, badPosition, "A posição do satélite \u201csetenta\u201d não é um número"},
        {true, none, "Escolha um satélite"},
        // Far below the horizon (the elevation's -99 mark), and just below it.
        {true, satellite(120), "Star One C2 está abaixo do horizonte deste local"},
        {true, satellite(22), "Star One C2 está abaixo do horizonte deste local"},
    };
    for (const auto& c : cases) {
        PointingInput in = manaus();
        if (!c.haveSite) {
            in.site.reset();
            in.siteProblem = QStringLiteral("A latitude \u201c1.2.3\u201d não é um número: corrija-a na página Planilhas.");
        }
        in.satellite = c.satellite;
        const PointingFields f = ComputePointing(in);
        EXPECT_TRUE(f.line.startsWith(QString::fromUtf8(c.line))) << f.line.toStdString();
        for (const QString& field : {f.trueAzimuth, f.elevation, f.declination, f.magneticAzimuth, f.skew, f.shadowTime})
            EXPECT_TRUE(field.isEmpty()) << c.line << ": " << field.toStdString();
        EXPECT_FALSE(f.satelliteDirection);
    }
}

TEST_P(Pointing, SiteOffTheEarthIsRefusedWithItsRange)
{
    PointingInput in = manaus();
    in.site = site(95, -60);
    const PointingFields f = ComputePointing(in);
    EXPECT_TRUE(f.line.contains(QStringLiteral("atitude"))) << f.line.toStdString();
    EXPECT_FALSE(f.site);
    EXPECT_TRUE(f.trueAzimuth.isEmpty());
}

// A folder with a model file of the given text.
void WriteModel(const QTemporaryDir& dir, const QByteArray& text, const QString& name = QStringLiteral("WMM2025.COF"))
{
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(text), text.size());
}

QByteArray OfficialModelText()
{
    QFile f(kModelFolder + QStringLiteral("/WMM2025.COF"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(MagneticModelFile, MissingDamagedAndNewestFile)
{
    QTemporaryDir empty;
    const MagneticModelFile none = LoadMagneticModel(empty.path());
    EXPECT_FALSE(none.model);
    EXPECT_EQ(none.problem, QStringLiteral("Falta o arquivo do modelo magnético (WMM*.COF): sem ele não há "
                                           "declinação. Pastas procuradas: %1.")
                                .arg(QDir::toNativeSeparators(empty.path())));

    QTemporaryDir damaged;
    WriteModel(damaged, "    2025.0            WMM-2025     11/13/2024\n  1  0  -29351.8       0.0       12.0        0.0\n");
    const MagneticModelFile bad = LoadMagneticModel(damaged.path());
    EXPECT_FALSE(bad.model);
    EXPECT_EQ(bad.problem, QStringLiteral("O arquivo do modelo magnético WMM2025.COF está danificado: "
                                          "substitua-o pelo atual (WMM*.COF)."));

    // A newer file beside the old one is the one read, whatever the case.
    QTemporaryDir both;
    ASSERT_TRUE(QFile::copy(kModelFolder + "/WMM2025.COF", both.filePath(QStringLiteral("WMM2025.COF"))));
    ASSERT_TRUE(QFile::copy(kModelFolder + "/WMM2025.COF", both.filePath(QStringLiteral("wmm2030.cof"))));
    const MagneticModelFile newest = LoadMagneticModel(both.path());
    EXPECT_TRUE(newest.model);
    EXPECT_EQ(newest.fileName, QStringLiteral("wmm2030.cof"));
}

// Hostile model files: each refused when it is read, with the sentence the
// page shows, so that no evaluation ever sees its values.
TEST(MagneticModelFile, HostileFilesAreRefusedWithTheirLine)
{
    const QByteArray official = OfficialModelText();
    auto edited = [&](const char* from, const char* to) {
        QByteArray text = official;
        EXPECT_TRUE(text.contains(from)) << from;
        return text.replace(from, to);
    };
    const QString values = QStringLiteral("seus valores não são os de um modelo do campo da Terra; "
                                          "substitua-o pelo atual (WMM*.COF).");
    const struct {
        const char* what;
        QByteArray text;
        QString problem;
    } cases[] = {
        {"g10 of 1e308", edited("-29351.8", "1e308"),
         QStringLiteral("O arquivo do modelo magnético WMM2025.COF está danificado (linha 2): ") + values},
        {"epoch 1e308", edited("2025.0", "1e308"),
         QStringLiteral("O arquivo do modelo magnético WMM2025.COF está danificado (linha 1): ") + values},
        {"a line of garbage", edited("  2  2    1649.3", QByteArray(300, 'x').constData()),
         QStringLiteral("O arquivo do modelo magnético WMM2025.COF está danificado (linha 6): "
                        "substitua-o pelo atual (WMM*.COF).")},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        WriteModel(dir, c.text);
        const MagneticModelFile file = LoadMagneticModel(dir.path());
        EXPECT_FALSE(file.model) << c.what;
        EXPECT_EQ(file.problem, c.problem) << c.what;
    }
}

// A model file of a gigabyte (sparse: it costs the disk nothing) is refused
// by what its first bytes past the bound show, never read whole.
TEST(MagneticModelFile, AGigabyteFileIsRefusedBySize)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("WMM2025.COF")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(qint64(1) << 30));
    f.close();
    const MagneticModelFile file = LoadMagneticModel(dir.path());
    EXPECT_FALSE(file.model);
    EXPECT_EQ(file.problem, QStringLiteral("O arquivo do modelo magnético WMM2025.COF está danificado: tem "
                                           "1048576 KB, e um modelo tem uns 5 KB; substitua-o pelo atual (WMM*.COF)."));
}

// The first folder with a model is read: the tables' folder when it has
// one, else the next; a damaged one is said, not passed over.
TEST(MagneticModelFile, TheFirstFolderWithAModelIsRead)
{
    QTemporaryDir tables, program, installed;
    ASSERT_TRUE(QFile::copy(kModelFolder + "/WMM2025.COF", installed.filePath(QStringLiteral("WMM2025.COF"))));
    const QStringList folders{tables.path(), program.path(), installed.path()};

    const MagneticModelFile fromInstalled = LoadMagneticModel(folders);
    ASSERT_TRUE(fromInstalled.model) << fromInstalled.problem.toStdString();
    EXPECT_EQ(fromInstalled.fileName, QStringLiteral("WMM2025.COF"));

    WriteModel(tables, OfficialModelText(), QStringLiteral("WMM2030.COF"));
    EXPECT_EQ(LoadMagneticModel(folders).fileName, QStringLiteral("WMM2030.COF"));

    WriteModel(program, "damaged");
    QFile::remove(tables.filePath(QStringLiteral("WMM2030.COF")));
    const MagneticModelFile damaged = LoadMagneticModel(folders);
    EXPECT_FALSE(damaged.model);
    EXPECT_TRUE(damaged.problem.contains(QStringLiteral("danificado"))) << damaged.problem.toStdString();
}

TEST(MagneticModelFile, CandidatesStartAtTheTablesFolderWithoutRepeats)
{
    const QStringList candidates = MagneticModelCandidates(QStringLiteral("/srv/tabelas/"));
    ASSERT_GE(candidates.size(), 3);
    EXPECT_EQ(candidates.first(), QStringLiteral("/srv/tabelas"));
    EXPECT_EQ(candidates.mid(1), TableFolderCandidates());
    // The tables found beside the program: that folder is not tried twice.
    const QStringList beside = MagneticModelCandidates(TableFolderCandidates().first() + QLatin1Char('/'));
    EXPECT_EQ(beside, TableFolderCandidates());
}

// A damaged model leaves the page's other fields standing and says why.
TEST_P(Pointing, DamagedModelIsSaidInTheLineAndTheRestStands)
{
    QTemporaryDir dir;
    WriteModel(dir, OfficialModelText().replace("-29351.8", "1e308"));
    const MagneticModelFile bad = LoadMagneticModel(dir.path());
    PointingInput in = manaus();
    in.magnetic = &bad;
    const PointingFields f = ComputePointing(in);
    EXPECT_EQ(f.line, bad.problem);
    EXPECT_TRUE(f.declination.isEmpty());
    EXPECT_TRUE(f.magneticAzimuth.isEmpty());
    EXPECT_FALSE(f.declinationDeg);
    EXPECT_FALSE(f.trueAzimuth.isEmpty());
    EXPECT_FALSE(f.elevation.isEmpty());
}

TEST_P(Pointing, MissingModelIsSaidInTheLine)
{
    MagneticModelFile none;
    none.problem = QStringLiteral("sem modelo");
    PointingInput in = manaus();
    in.magnetic = &none;
    const PointingFields f = ComputePointing(in);
    EXPECT_EQ(f.line, QStringLiteral("sem modelo"));
    EXPECT_TRUE(f.declination.isEmpty());
    EXPECT_FALSE(f.trueAzimuth.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Locales, Pointing, ::testing::Values("pt_BR", "en_US"), TextCaseName());

} // namespace
