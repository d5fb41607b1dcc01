// "parvolin apontar" run as the real program: its JSON read back by Qt's
// parser against the values the page reads (sky/Pointing.h and
// sky/FieldAids.h) for the same tables, its text, and its refusals.
#include "calc/calc.h"
#include "calc/magnetic.h"
#include "formats/TableFolder.h"
#include "sheet/CitySite.h"
#include "sheet/SatelliteRow.h"
#include "sheet/SheetColumns.h"
#include "sheet/SiteTimeZone.h"
#include "sky/FieldAids.h"
#include "sky/Pointing.h"
#include "tests/support/RunProgram.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kTables = QStringLiteral(PARVOLIN_SOURCE_DIR "/data");

using PointRun = ProgramRun;

// The command with the real tables, in a zone far from Brazil, so that a
// site's own zone cannot be mistaken for the computer's.
PointRun Apontar(QStringList arguments, const char* locale = "pt_BR.UTF-8")
{
    arguments.prepend(QStringLiteral("apontar"));
    arguments << QStringLiteral("--tabelas") << kTables;
    return runProgram(arguments, locale, {{QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo")}});
}

struct Tables {
    Sheet satellites = BuiltInSatelliteSheet();
    Sheet cities = BuiltInCitySheet();
    Tables() { ReadTablePair(kTables, satellites, cities, kComma); }
    // The program runs in pt_BR: its texts are in the comma's notation.
    static inline const NumberLocale kComma{QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/')};
};

int RowOf(const Sheet& sheet, int column, const QString& name, const QString& state = QString())
{
    for (int row = 1; row < sheet.rowCount(); ++row)
        if (sheet.cell(column, row) == name && (state.isEmpty() || sheet.cell(CityColumn::State, row) == state))
            return row;
    return -1;
}

struct Case {
    const char* name;
    QStringList site;  // the site's options
    const char* city;  // or none for a typed site
    const char* state;
    long double lat, lon, alt;
    const char* zone;
    const char* satellite;
    const char* second;
};

TEST(PointCommand, JsonHoldsThePagesValuesAtFullPrecision)
{
    const Tables t;
    const MagneticModelFile model = LoadMagneticModel(kTables);
    ASSERT_TRUE(model.model);
    const Case cases[] = {
        {"São Paulo", {QStringLiteral("--cidade"), QStringLiteral("São Paulo - SP")}, "São Paulo", "SP", 0, 0, 0,
         "America/Sao_Paulo", "Star One C2", "Star One C4"},
        {"Salvador", {QStringLiteral("--cidade"), QStringLiteral("salvador/ba")}, "Salvador", "BA", 0, 0, 0,
         "America/Bahia", "Star One D2", "Star One C2"},
        {"typed Manaus", {QStringLiteral("--lat"), QStringLiteral("-3,119"), QStringLiteral("--lon"),
                          QStringLiteral("-60.0217"), QStringLiteral("--alt"), QStringLiteral("92"),
                          QStringLiteral("--fuso"), QStringLiteral("America/Manaus")},
         nullptr, nullptr, -3.119L, -60.0217L, 92, "America/Manaus", "Star One C3", "Star One C2"},
        {"on the equator", {QStringLiteral("--lat"), QStringLiteral("0"), QStringLiteral("--lon"), QStringLiteral("-50"),
                            QStringLiteral("--fuso"), QStringLiteral("America/Belem")},
         nullptr, nullptr, 0, -50, 0, "America/Belem", "Star One C2", "Star One D1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PointRun r = Apontar(c.site + QStringList{QStringLiteral("--satelite"), QString::fromUtf8(c.satellite),
                                                   QStringLiteral("--data"), QStringLiteral("2026-12-25"),
                                                   QStringLiteral("--offset"), QStringLiteral("22,5"),
                                                   QStringLiteral("--obstaculo"), QStringLiteral("4"), QStringLiteral("2"),
                                                   QStringLiteral("--segundo-satelite"), QString::fromUtf8(c.second),
                                                   QStringLiteral("--focal"), QStringLiteral("450"),
                                                   QStringLiteral("--formato"), QStringLiteral("json")});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        QJsonParseError error;
        const QJsonObject j = QJsonDocument::fromJson(r.out, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();

        // The page's input for the same job.
        FieldAidsInput in;
        if (c.city) {
            const CitySite city = CitySiteOfRow(t.cities, RowOf(t.cities, CityColumn::City, QString::fromUtf8(c.city),
                                                                 QString::fromUtf8(c.state)),
                                                Tables::kComma);
            in.site = Site{city.lat, city.lon, city.altMetres};
        } else {
            in.site = Site{c.lat, c.lon, c.alt};
        }
        in.satellite = SatelliteChoiceOfRow(t.satellites, RowOf(t.satellites, SatelliteColumn::Name,
                                                                QString::fromUtf8(c.satellite)), Tables::kComma);
        in.second = SatelliteChoiceOfRow(t.satellites, RowOf(t.satellites, SatelliteColumn::Name,
                                                             QString::fromUtf8(c.second)), Tables::kComma);
        in.date = QDate(2026, 12, 25);
        in.zone = QTimeZone(c.zone);
        in.diameterM = Entry<double>::of(0.60);
        in.frequencyGHz = Entry<double>::of(11.70);
        in.offsetDeg = Entry<double>::of(22.5);
        in.obstacleDistanceM = Entry<double>::of(4);
        in.obstacleHeightM = Entry<double>::of(2);
        in.focalMm = Entry<double>::of(450);
        const FieldAids a = ComputeFieldAids(in, Tables::kComma);
        PointingInput p;
        p.site = in.site;
        p.satellite = in.satellite;
        p.date = in.date;
        p.zone = in.zone;
        p.magnetic = &model;
        const PointingFields f = ComputePointing(p, Tables::kComma);
        ASSERT_TRUE(a.pointed);

        const QJsonObject local = j[QStringLiteral("local")].toObject();
        EXPECT_EQ(local[QStringLiteral("nome")].toString(), c.city ? QString::fromUtf8(c.city) : QString());
        EXPECT_EQ(local[QStringLiteral("nome")].isNull(), c.city == nullptr);
        EXPECT_EQ(local[QStringLiteral("latitude")].toDouble(), static_cast<double>(in.site->lat));
        EXPECT_EQ(local[QStringLiteral("fuso")].toString(), QString::fromLatin1(c.zone));
        EXPECT_EQ(local[QStringLiteral("utc_offset_h")].toDouble(), c.zone == QByteArray("America/Manaus") ? -4 : -3);
        EXPECT_EQ(j[QStringLiteral("data")].toString(), QStringLiteral("2026-12-25"));
        EXPECT_EQ(j[QStringLiteral("satelite")][QStringLiteral("longitude")].toDouble(),
                  static_cast<double>(*in.satellite.lon));
        EXPECT_EQ(j[QStringLiteral("azimute_verdadeiro")].toDouble(), a.azimuthDeg);
        EXPECT_EQ(j[QStringLiteral("elevacao")].toDouble(), a.elevationDeg);
        EXPECT_EQ(FormatFixed2(j[QStringLiteral("elevacao")].toDouble(), Tables::kComma) + QChar(0x00B0), f.elevation);
        EXPECT_EQ(j[QStringLiteral("polarizacao")].toDouble(), a.skewDeg);
        EXPECT_EQ(j[QStringLiteral("polarizacao_instrucao")].toString(), a.skewInstruction);
        ASSERT_TRUE(f.declinationDeg);
        EXPECT_EQ(j[QStringLiteral("declinacao_magnetica")].toDouble(), *f.declinationDeg);
        EXPECT_EQ(j[QStringLiteral("azimute_magnetico")].toDouble(),
                  calc::MagneticAzimuth(a.azimuthDeg, *f.declinationDeg));
        EXPECT_EQ(j[QStringLiteral("inclinacao_refletor")].toDouble(), a.elevationDeg - 22.5);

        const QJsonArray sun = j[QStringLiteral("alinhamento_sol")].toArray();
        ASSERT_EQ(static_cast<size_t>(sun.size()), a.sunMoments.size());
        for (int i = 0; i < sun.size(); ++i) {
            EXPECT_EQ(sun[i][QStringLiteral("hora")].toString(), a.sunMoments[i].time.toString(QStringLiteral("HH:mm:ss")));
            EXPECT_EQ(sun[i][QStringLiteral("tipo")].toString(),
                      a.sunMoments[i].kind == calc::SunAlignmentKind::Sun ? QStringLiteral("sol") : QStringLiteral("sombra"));
            EXPECT_EQ(sun[i][QStringLiteral("elevacao_sol")].toDouble(), a.sunMoments[i].sunElevationDeg);
        }
        const QJsonObject obstacle = j[QStringLiteral("obstaculo")].toObject();
        EXPECT_EQ(obstacle[QStringLiteral("altura_maxima_m")].toDouble(), a.obstacle->maxHeightM);
        EXPECT_EQ(obstacle[QStringLiteral("distancia_minima_m")].toDouble(), a.obstacle->minDistanceM);
        EXPECT_EQ(obstacle[QStringLiteral("livre")].toBool(), a.obstacle->clear);
        const QJsonObject motor = j[QStringLiteral("motor")].toObject();
        EXPECT_EQ(motor[QStringLiteral("angulo")].toDouble(), std::fabs(a.motor->motorDeg));
        EXPECT_EQ(motor[QStringLiteral("lado")].toString(),
                  a.motor->motorDeg > 0 ? QStringLiteral("leste") : QStringLiteral("oeste"));
        EXPECT_EQ(motor[QStringLiteral("declinacao")].toDouble(), a.motor->declinationDeg);
        EXPECT_EQ(motor[QStringLiteral("eixo_polar")].toDouble(), std::fabs(static_cast<double>(in.site->lat)));
        const QJsonObject second = j[QStringLiteral("segundo_satelite")].toObject();
        EXPECT_EQ(second[QStringLiteral("separacao")].toDouble(), a.separation->separationDeg);
        EXPECT_EQ(second[QStringLiteral("deslocamento_mm")].toDouble(), *a.feedOffsetMm);
        EXPECT_EQ(second[QStringLiteral("lado")].toString(),
                  a.separation->secondOnRight ? QStringLiteral("esquerda") : QStringLiteral("direita"));

        // The outages of the date's year and the next, in the site's clock.
        const QJsonArray outages = j[QStringLiteral("interferencia_solar")].toArray();
        ASSERT_FALSE(outages.isEmpty());
        EXPECT_TRUE(outages.first()[QStringLiteral("data")].toString().startsWith(QStringLiteral("2026-")));
        EXPECT_TRUE(outages.last()[QStringLiteral("data")].toString().startsWith(QStringLiteral("2027-")));
        for (const QJsonValue& o : outages)
            EXPECT_LE(o[QStringLiteral("inicio")].toString(), o[QStringLiteral("fim")].toString());
    }
}

TEST(PointCommand, KeysThatDoNotApplyAreNullAndTheTextIsThePages)
{
    const PointRun json = Apontar({QStringLiteral("--cidade"), QStringLiteral("Manaus"), QStringLiteral("--satelite"),
                              QStringLiteral("Star One C2"), QStringLiteral("--data"), QStringLiteral("2026-03-20"),
                              QStringLiteral("--formato"), QStringLiteral("json")});
    ASSERT_EQ(json.exitCode, 0) << json.err.constData();
    const QJsonObject j = QJsonDocument::fromJson(json.out).object();
    for (const char* key : {"inclinacao_refletor", "obstaculo", "segundo_satelite"})
        EXPECT_TRUE(j[QString::fromLatin1(key)].isNull()) << key;
    EXPECT_TRUE(j[QStringLiteral("motor")].isObject());

    const PointRun text = Apontar({QStringLiteral("--cidade"), QStringLiteral("Manaus"), QStringLiteral("--satelite"),
                              QStringLiteral("Star One C2"), QStringLiteral("--data"), QStringLiteral("2026-03-20")});
    ASSERT_EQ(text.exitCode, 0) << text.err.constData();
    const QString out = QString::fromUtf8(text.out);
    EXPECT_TRUE(out.startsWith(QStringLiteral("Local: Manaus - AM"))) << out.toStdString();
    EXPECT_TRUE(out.contains(j[QStringLiteral("polarizacao_instrucao")].toString())) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Horas do local: horário de Manaus")));
    EXPECT_TRUE(out.contains(QStringLiteral("Motor (USALS): ângulo ")));
}

TEST(PointCommand, BadInputsAreRefusedWithTheReason)
{
    const QStringList base = {QStringLiteral("--lat"), QStringLiteral("-23,55"), QStringLiteral("--lon"),
                              QStringLiteral("-46,63"), QStringLiteral("--fuso"), QStringLiteral("America/Sao_Paulo"),
                              QStringLiteral("--satelite"), QStringLiteral("Star One C2")};
    const struct {
        QStringList extra;
        int exitCode;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--obstaculo"), QStringLiteral("-3"), QStringLiteral("2")}, 2,
         "--obstaculo: A distância do obstáculo deve ser maior que zero."},
        {{QStringLiteral("--obstaculo"), QStringLiteral("3"), QStringLiteral("-2")}, 2,
         "--obstaculo: A altura do obstáculo deve ser zero ou mais."},
        {{QStringLiteral("--offset"), QStringLiteral("90")}, 2, "--offset: O ângulo de offset 90 ° está fora da faixa"},
        {{QStringLiteral("--segundo-satelite"), QStringLiteral("SES-22")}, 2,
         "--segundo-satelite: SES-22 está abaixo do horizonte deste local"},
        {{QStringLiteral("--segundo-satelite"), QStringLiteral("Nenhum")}, 1, "O satélite \"Nenhum\" não está"},
        {{QStringLiteral("--data"), QStringLiteral("25/12/2026")}, 2, "--data: \"25/12/2026\" não é uma data"},
        {{QStringLiteral("--formato"), QStringLiteral("xml")}, 2, "--formato: \"xml\""},
        {{QStringLiteral("--cidade"), QStringLiteral("Manaus")}, 2, "apontar pede --cidade NOME ou --lat"},
    };
    for (const auto& c : cases) {
        const PointRun r = Apontar(base + c.extra);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(QString::fromUtf8(c.message))) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty()) << c.message;
    }
    // A city whose name several states share.
    const PointRun twice = Apontar({QStringLiteral("--cidade"), QStringLiteral("Bonito"), QStringLiteral("--satelite"),
                               QStringLiteral("Star One C2")});
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_TRUE(QString::fromUtf8(twice.err).contains(QStringLiteral("escreva \"Bonito - UF\""))) << twice.err.constData();
    // The satellite below the site's horizon gives no pointing.
    const PointRun set = Apontar({QStringLiteral("--lat"), QStringLiteral("35"), QStringLiteral("--lon"), QStringLiteral("139"),
                             QStringLiteral("--satelite"), QStringLiteral("Star One C2")});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(set.err).contains(QStringLiteral("abaixo do horizonte"))) << set.err.constData();
}

} // namespace
