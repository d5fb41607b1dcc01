// The hand-set angles' sections as the page, the job sheet and the command
// line read them: their texts against the calc values, what is said for
// wrong figures, and the Sun's moments with the nearest usable dates.
#include "sky/FieldAids.h"

#include "calc/calc.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const NumberLocale kComma{QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/')};
const QString kDegree(QChar(0x00B0));

SatelliteChoice Satellite(const char* name, long double lon)
{
    SatelliteChoice s;
    s.row = 1;
    s.name = QString::fromUtf8(name);
    s.lon = lon;
    return s;
}

FieldAidsInput SaoPaulo(const QDate& date = QDate(2026, 12, 25))
{
    FieldAidsInput in;
    in.site = Site{-23.5505L, -46.6333L, 760};
    in.satellite = Satellite("Star One C2", -65);
    in.date = date;
    in.zone = QTimeZone("America/Sao_Paulo");
    in.diameterM = Entry<double>::of(0.60);
    in.frequencyGHz = Entry<double>::of(11.70);
    return in;
}

Entry<double> Typed(const char* text, const QString& what, const EntryRange& range)
{
    return OptionalFigureEntry(QString::fromUtf8(text), what, range, kComma);
}

TEST(FieldAids, SkewIsAnInstructionWithTheSheetsFigure)
{
    const FieldAids a = ComputeFieldAids(SaoPaulo(), kComma);
    ASSERT_TRUE(a.pointed);
    const long double skew = calc::PolarizationSkew(-65, -23.5505L, -46.6333L);
    ASSERT_LT(skew, 0);
    EXPECT_EQ(a.skew, FormatFixed2(skew, kComma) + kDegree);
    EXPECT_EQ(a.skewInstruction, QStringLiteral("Gire o LNB %1%2 no sentido anti-horário, olhando de trás da antena "
                                                "para o satélite")
                                     .arg(FormatFixed2(-skew, kComma), kDegree));
    // East of the satellite's meridian in the north: the other way.
    FieldAidsInput lisbon = SaoPaulo();
    lisbon.site = Site{38.72L, -9.14L, 0};
    lisbon.satellite = Satellite("Hispasat", -30);
    EXPECT_TRUE(ComputeFieldAids(lisbon, kComma).skewInstruction.contains(QStringLiteral(" no sentido horário,")));
    // On the equator, a quarter turn in place of a blank.
    FieldAidsInput equator = SaoPaulo();
    equator.site = Site{0, -50, 0};
    const FieldAids e = ComputeFieldAids(equator, kComma);
    EXPECT_EQ(e.skew, QStringLiteral("±90,00") + kDegree);
    EXPECT_TRUE(e.skewInstruction.startsWith(QStringLiteral("Gire o LNB 90,00") + kDegree + QStringLiteral(" em qualquer sentido")));
}

TEST(FieldAids, ReflectorLeansBackByTheElevationLessTheOffset)
{
    FieldAidsInput in = SaoPaulo();
    EXPECT_TRUE(ComputeFieldAids(in, kComma).reflectorLine.isEmpty());  // not asked for
    in.offsetDeg = Typed("22,5", QStringLiteral("O ângulo de offset"), kOffsetRangeDeg);
    const FieldAids a = ComputeFieldAids(in, kComma);
    ASSERT_TRUE(a.reflectorInclinationDeg);
    EXPECT_DOUBLE_EQ(*a.reflectorInclinationDeg, a.elevationDeg - 22.5);
    EXPECT_EQ(a.reflectorInclination, FormatFixed2(a.elevationDeg - 22.5, kComma) + kDegree);
    EXPECT_TRUE(a.reflectorLine.contains(QStringLiteral("inclinada para trás"))) << a.reflectorLine.toStdString();
    EXPECT_TRUE(a.reflectorLine.contains(FormatFixed2(a.elevationDeg, kComma) + kDegree));

    // A prime-focus dish, 0, is a figure; 90 is none.
    EXPECT_EQ(Typed("0", QStringLiteral("O ângulo de offset"), kOffsetRangeDeg).value, 0.0);
    in.offsetDeg = Typed("90", QStringLiteral("O ângulo de offset"), kOffsetRangeDeg);
    const FieldAids refused = ComputeFieldAids(in, kComma);
    EXPECT_FALSE(refused.reflectorInclinationDeg);
    EXPECT_EQ(refused.reflectorLine, QStringLiteral("O ângulo de offset 90 ° está fora da faixa de 0 a 60 °."));
}

TEST(FieldAids, ObstacleIsJudgedOnTheBeamsLowerEdgeAndDrawnOnTheAzimuth)
{
    FieldAidsInput in = SaoPaulo();
    in.obstacleDistanceM = Typed("4", QStringLiteral("A distância do obstáculo"), kObstacleDistanceRangeM);
    in.obstacleHeightM = Typed("2", QStringLiteral("A altura do obstáculo"), kObstacleHeightRangeM);
    const FieldAids a = ComputeFieldAids(in, kComma);
    ASSERT_TRUE(a.obstacle);
    const double half = 35 * (0.299792458 / 11.70) / 0.60;
    const double edge = std::tan((a.elevationDeg - half) * M_PI / 180);
    EXPECT_NEAR(a.obstacle->maxHeightM, 4 * edge, 1e-9);
    EXPECT_NEAR(a.obstacle->minDistanceM, 2 / edge, 1e-9);
    EXPECT_EQ(a.obstacleVerdict, 2 <= 4 * edge ? QStringLiteral("livre") : QStringLiteral("obstruído"));
    ASSERT_TRUE(a.obstacleDirection);
    EXPECT_EQ(a.obstacleDirection->azimuth, a.azimuthDeg);
    EXPECT_NEAR(a.obstacleDirection->elevation, std::atan2(2.0, 4.0) * 180 / M_PI, 1e-9);

    // A wall taller than the beam's edge at that distance.
    in.obstacleHeightM = Typed("40", QStringLiteral("A altura do obstáculo"), kObstacleHeightRangeM);
    EXPECT_EQ(ComputeFieldAids(in, kComma).obstacleVerdict, QStringLiteral("obstruído"));

    const struct {
        const char *distance, *height, *line;
    } wrong[] = {
        {"-3", "2", "A distância do obstáculo deve ser maior que zero."},
        {"3", "x", "A altura do obstáculo \u201cx\u201d não é um número."},
        {"3", "", "Informe a distância do obstáculo e a sua altura acima da antena."},
    };
    for (const auto& w : wrong) {
        in.obstacleDistanceM = Typed(w.distance, QStringLiteral("A distância do obstáculo"), kObstacleDistanceRangeM);
        in.obstacleHeightM = Typed(w.height, QStringLiteral("A altura do obstáculo"), kObstacleHeightRangeM);
        const FieldAids r = ComputeFieldAids(in, kComma);
        EXPECT_FALSE(r.obstacle) << w.line;
        EXPECT_FALSE(r.obstacleDirection) << w.line;
        EXPECT_EQ(r.obstacleLine, QString::fromUtf8(w.line));
    }
}

TEST(FieldAids, SecondSatelliteGivesSeparationSideAndOffsetOrSaysItHasSet)
{
    FieldAidsInput in = SaoPaulo();
    in.second = Satellite("Star One C4", -70);
    in.focalMm = Typed("450", QStringLiteral("A distância focal"), kFocalLengthRangeMm);
    const FieldAids a = ComputeFieldAids(in, kComma);
    ASSERT_TRUE(a.separation);
    const calc::SatelliteSeparation s = calc::SeparationSeen(-65, -70, -23.5505, -46.6333, 0.760);
    EXPECT_DOUBLE_EQ(a.separation->separationDeg, s.separationDeg);
    // From São Paulo, looking north-west, 70 W lies left of 65 W: the LNB
    // goes to the right.
    EXPECT_FALSE(a.separation->secondOnRight);
    ASSERT_TRUE(a.feedOffsetMm);
    EXPECT_NEAR(*a.feedOffsetMm, 450 * std::tan(s.separationDeg * M_PI / 180), 1e-9);
    EXPECT_EQ(a.feedText, FormatFixed2(*a.feedOffsetMm, kComma) + QStringLiteral(" mm à direita"));

    in.second = Satellite("Asiasat", 100.5);
    const FieldAids set = ComputeFieldAids(in, kComma);
    EXPECT_FALSE(set.separation);
    EXPECT_EQ(set.secondLine,
              QStringLiteral("Asiasat está abaixo do horizonte deste local: escolha outro segundo satélite."));
}

TEST(FieldAids, SunMomentsSayWhichWayTheShadowPointsAndFindTheNearestUsableDates)
{
    // December in São Paulo: the Sun crosses the line near noon, too high.
    const FieldAids december = ComputeFieldAids(SaoPaulo(), kComma);
    ASSERT_FALSE(december.sunMoments.empty());
    for (const SunMoment& m : december.sunMoments)
        EXPECT_NE(m.use, calc::ShadowUse::Usable) << m.time.toString().toStdString();
    ASSERT_TRUE(december.usableBefore);
    ASSERT_TRUE(december.usableAfter);
    EXPECT_LT(*december.usableBefore, QDate(2026, 12, 25));
    EXPECT_GT(*december.usableAfter, QDate(2026, 12, 25));
    EXPECT_TRUE(december.sunLines.last().startsWith(QStringLiteral("Datas mais próximas com sombra utilizável: ")));
    // Those dates have a usable moment; the days next to them nearer the
    // date have none.
    for (const QDate& d : {*december.usableBefore, *december.usableAfter}) {
        const FieldAids there = ComputeFieldAids(SaoPaulo(d), kComma);
        EXPECT_FALSE(there.usableBefore) << d.toString(Qt::ISODate).toStdString();
        bool usable = false;
        for (const SunMoment& m : there.sunMoments)
            usable = usable || m.use == calc::ShadowUse::Usable;
        EXPECT_TRUE(usable) << d.toString(Qt::ISODate).toStdString();
    }
    for (const QDate& d : {december.usableBefore->addDays(1), december.usableAfter->addDays(-1)})
        EXPECT_TRUE(ComputeFieldAids(SaoPaulo(d), kComma).usableAfter) << d.toString(Qt::ISODate).toStdString();

    // Each moment's line gives its clock, its kind and the Sun's height.
    const FieldAids june = ComputeFieldAids(SaoPaulo(QDate(2026, 6, 21)), kComma);
    ASSERT_FALSE(june.sunMoments.empty());
    const SunMoment& m = june.sunMoments.front();
    EXPECT_TRUE(june.sunLines.front().startsWith(m.time.toString(QStringLiteral("HH:mm:ss"))
                                                + (m.kind == calc::SunAlignmentKind::Sun ? QStringLiteral(" sol: ")
                                                                                         : QStringLiteral(" sombra: "))));
    EXPECT_TRUE(june.sunLines.front().contains(FormatFixed2(m.sunElevationDeg, kComma) + kDegree));
}

TEST(FieldAids, TheTapesShadowMomentIsTheFirstUsableOnePreferringTheShadowOnTheSatellite)
{
    for (const QDate& date : {QDate(2026, 6, 21), QDate(2026, 3, 20), QDate(2026, 12, 25)}) {
        for (long double lon : {-65.0L, -45.0L, -15.0L, -100.0L}) {
            FieldAidsInput in = SaoPaulo(date);
            in.satellite = Satellite("S", lon);
            const FieldAids aids = ComputeFieldAids(in, kComma);
            ASSERT_TRUE(aids.pointed);
            std::optional<SunMoment> expected;
            for (const SunMoment& m : aids.sunMoments) {
                if (m.use != calc::ShadowUse::Usable)
                    continue;
                if (!expected || (expected->kind == calc::SunAlignmentKind::Sun && m.kind == calc::SunAlignmentKind::Shadow))
                    expected = m;
            }
            const std::optional<SunMoment> got =
                TapeShadowMoment(date, in.zone, aids.azimuthDeg, static_cast<double>(in.site->lat),
                                 static_cast<double>(in.site->lon));
            const std::string what = date.toString(Qt::ISODate).toStdString() + " " + std::to_string(static_cast<double>(lon));
            ASSERT_EQ(got.has_value(), expected.has_value()) << what;
            if (got) {
                EXPECT_EQ(got->time, expected->time) << what;
                EXPECT_EQ(got->kind, expected->kind) << what;
            }
        }
    }
    EXPECT_FALSE(TapeShadowMoment(QDate(), QTimeZone("America/Sao_Paulo"), 0, -23, -46));
}

// The sheet's "Hora Az." keeps its text; its tip says which moment it is,
// the same as the Sun section's kind at that time.
TEST(FieldAids, SheetsSunTimeTipNamesTheMomentsKind)
{
    const struct {
        double lat, lon, satLon;
        QDate date;
    } cases[] = {{-23.5505, -46.6333, -127, QDate(2026, 12, 25)},
                 {-13.014772, -38.488061, -65, QDate(2026, 12, 25)},
                 {-13.014772, -38.488061, -70.1, QDate(2026, 12, 25)}};
    const QTimeZone zone("America/Sao_Paulo");
    for (const auto& c : cases) {
        const double az = static_cast<double>(calc::SatelliteAzimuth(c.satLon, c.lat, c.lon, 0));
        const std::string text =
            calc::SunAzimuthTimeText(az, c.lon, c.lat, c.date.day(), c.date.month(), c.date.year(), 180);
        ASSERT_FALSE(text.empty());
        const QTime local = QTime::fromString(QString::fromStdString(text), QStringLiteral("HH:mm:ss"));
        FieldAidsInput in = SaoPaulo(c.date);
        in.site = Site{c.lat, c.lon, 0};
        in.satellite = Satellite("s", c.satLon);
        const FieldAids a = ComputeFieldAids(in, kComma);
        const SunMoment* nearest = nullptr;
        for (const SunMoment& m : a.sunMoments)
            if (!nearest || std::abs(m.time.secsTo(local)) < std::abs(nearest->time.secsTo(local)))
                nearest = &m;
        ASSERT_TRUE(nearest);
        EXPECT_LE(std::abs(nearest->time.secsTo(local)), 60) << text;
        const QString tip = SunMomentTip(az, c.lat, c.lon, c.date, local, zone);
        EXPECT_TRUE(tip.startsWith(nearest->kind == calc::SunAlignmentKind::Sun ? QStringLiteral("Sol no azimute")
                                                                                : QStringLiteral("Sol oposto")))
            << text << " " << tip.toStdString();
    }
}

} // namespace
