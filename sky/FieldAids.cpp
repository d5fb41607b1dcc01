#include "sky/FieldAids.h"

#include "calc/calc.h"

#include <QDateTime>

#include <cmath>

namespace {

constexpr int kDaysSearched = 366;
// The step of the search for other days: fine enough for a moment that
// lasts, five times faster than the date's own.
constexpr std::int64_t kSearchStepS = 600;

QString Degrees(double value, const NumberLocale& locale)
{
    return FormatFixed2(value, locale) + QChar(0x00B0);
}

QString Metres(double value, const NumberLocale& locale)
{
    return FormatFixed2(value, locale) + QStringLiteral(" m");
}

std::int64_t LocalMidnightUtc(const QDate& date, const QTimeZone& zone)
{
    return QDateTime(date, QTime(0, 0), zone).toSecsSinceEpoch();
}

std::vector<SunMoment> MomentsOn(const QDate& date, const QTimeZone& zone, double azimuth, double lat, double lon,
                                 std::int64_t stepS = calc::kAlignmentStepS)
{
    std::vector<SunMoment> moments;
    for (const calc::SunAlignment& a : calc::SunAlignments(azimuth, lat, lon, LocalMidnightUtc(date, zone),
                                                           LocalMidnightUtc(date.addDays(1), zone), stepS))
        moments.push_back({QDateTime::fromSecsSinceEpoch(a.utc, zone).time(), a.kind, a.sunElevationDeg,
                           calc::ShadowUseAt(a.sunElevationDeg)});
    return moments;
}

bool AnyUsable(const std::vector<SunMoment>& moments)
{
    for (const SunMoment& m : moments)
        if (m.use == calc::ShadowUse::Usable)
            return true;
    return false;
}

QString DateText(const QDate& d, const NumberLocale& locale)
{
    return d.toString(QStringLiteral("dd%1MM%1yyyy").arg(locale.dateSeparator));
}

void FillSkew(FieldAids& a, const FieldAidsInput& in, const Site& site, const NumberLocale& locale)
{
    const double lat = static_cast<double>(site.lat), lon = static_cast<double>(site.lon);
    a.lnbTurn = calc::LnbTurnForSkew(static_cast<double>(*in.satellite.lon), lat, lon);
    const QString tail = QStringLiteral(", olhando de trás da antena para o satélite");
    if (!a.lnbTurn) {
        a.skew = QStringLiteral("indefinida sob o satélite");
        a.skewInstruction = QStringLiteral("Sob o satélite não há vertical de onde girar o LNB.");
        return;
    }
    const QString size = Degrees(a.lnbTurn->degrees, locale);
    switch (a.lnbTurn->sense) {
    case calc::LnbTurnSense::Either:
        a.skewDeg = 90;
        a.skew = QStringLiteral("±") + size;
        a.skewInstruction = QStringLiteral("Gire o LNB %1 em qualquer sentido (dá no mesmo)%2").arg(size, tail);
        return;
    case calc::LnbTurnSense::None:
        a.skew = Degrees(0, locale);
        a.skewInstruction = QStringLiteral("Deixe o LNB sem giro (%1)").arg(size);
        return;
    case calc::LnbTurnSense::Clockwise:
    case calc::LnbTurnSense::Counterclockwise:
        break;
    }
    const bool clockwise = a.lnbTurn->sense == calc::LnbTurnSense::Clockwise;
    a.skewDeg = static_cast<double>(calc::PolarizationSkew(*in.satellite.lon, site.lat, site.lon));
    a.skew = Degrees(a.skewDeg, locale);
    a.skewInstruction = QStringLiteral("Gire o LNB %1 no sentido %2%3")
                            .arg(size, clockwise ? QStringLiteral("horário") : QStringLiteral("anti-horário"), tail);
}

void FillReflector(FieldAids& a, const FieldAidsInput& in, const NumberLocale& locale)
{
    if (!Given(in.offsetDeg))
        return;
    if (!in.offsetDeg.value) {
        a.reflectorLine = in.offsetDeg.problem;
        return;
    }
    const double tilt = calc::ReflectorInclinationDeg(a.elevationDeg, *in.offsetDeg.value);
    a.reflectorInclinationDeg = tilt;
    a.reflectorInclination = Degrees(tilt, locale);
    const QString lean = FormatFixed2(std::fabs(tilt), locale) == FormatFixed2(0, locale)
                             ? QStringLiteral("O refletor fica na vertical")
                             : QStringLiteral("A face do refletor fica a %1 da vertical, inclinada para %2")
                                   .arg(Degrees(std::fabs(tilt), locale),
                                        tilt > 0 ? QStringLiteral("trás") : QStringLiteral("a frente"));
    a.reflectorLine = QStringLiteral("%1: é o que um inclinômetro na face lê. Num suporte com a escala de elevação "
                                     "já marcada para o offset, ajuste a própria elevação (%2).")
                          .arg(lean, Degrees(a.elevationDeg, locale));
}

void FillObstacle(FieldAids& a, const FieldAidsInput& in, const NumberLocale& locale)
{
    if (!Given(in.obstacleDistanceM) && !Given(in.obstacleHeightM))
        return;
    for (const Entry<double>* e : {&in.obstacleDistanceM, &in.obstacleHeightM}) {
        if (!Given(*e)) {
            a.obstacleLine = QStringLiteral("Informe a distância do obstáculo e a sua altura acima da antena.");
            return;
        }
        if (!e->value) {
            a.obstacleLine = e->problem;
            return;
        }
    }
    for (const Entry<double>* e : {&in.diameterM, &in.frequencyGHz}) {
        if (!e->value) {
            a.obstacleLine = e->problem;
            return;
        }
    }
    const double half = calc::HalfBeamDeg(calc::WavelengthMetres(*in.frequencyGHz.value), *in.diameterM.value);
    a.obstacleDistanceM = *in.obstacleDistanceM.value;
    a.obstacleHeightM = *in.obstacleHeightM.value;
    const calc::ObstacleClearance o = calc::ObstacleClearanceOf(a.elevationDeg, half, a.obstacleDistanceM, a.obstacleHeightM);
    a.obstacle = o;
    a.obstacleDirection = SkyDirection{a.azimuthDeg, o.obstacleElevationDeg};
    a.obstacleVerdict = o.clear ? QStringLiteral("livre") : QStringLiteral("obstruído");
    if (!o.anyClear) {
        a.obstacleLine = QStringLiteral("Com a elevação de %1 e meio feixe de %2, nada à frente da antena fica livre.")
                             .arg(Degrees(a.elevationDeg, locale), Degrees(half, locale));
        return;
    }
    a.obstacleLine = QStringLiteral("A %1, livre até %2 de altura; com %3 de altura, livre a partir de %4 "
                                    "(meio feixe de %5).")
                         .arg(Metres(a.obstacleDistanceM, locale), Metres(o.maxHeightM, locale),
                              Metres(a.obstacleHeightM, locale), Metres(o.minDistanceM, locale),
                              Degrees(half, locale));
}

void FillMotor(FieldAids& a, const FieldAidsInput& in, const Site& site, const NumberLocale& locale)
{
    const calc::MotorAngles m = calc::UsalsAngles(static_cast<double>(*in.satellite.lon),
                                                  static_cast<double>(site.lat), static_cast<double>(site.lon));
    a.motor = m;
    a.motorAngle = Degrees(std::fabs(m.motorDeg), locale);
    if (FormatFixed2(std::fabs(m.motorDeg), locale) != FormatFixed2(0, locale))
        a.motorAngle += m.motorDeg > 0 ? QStringLiteral(" leste") : QStringLiteral(" oeste");
    a.motorDeclination = Degrees(m.declinationDeg, locale);
    a.polarAxis = Degrees(m.polarAxisDeg, locale);
}

void FillSecond(FieldAids& a, const FieldAidsInput& in, const Site& site, const NumberLocale& locale)
{
    if (!in.second.chosen())
        return;
    a.secondName = in.second.name.trimmed();
    if (!in.second.lon) {
        a.secondLine = in.second.problem;
        return;
    }
    const long double altKm = calc::KilometresFromMetres(site.altMetres);
    if (calc::SatelliteElevation(*in.second.lon, site.lat, site.lon, altKm) < 0) {
        a.secondLine = QStringLiteral("%1 está abaixo do horizonte deste local: escolha outro segundo satélite.")
                           .arg(a.secondName);
        return;
    }
    const calc::SatelliteSeparation s = calc::SeparationSeen(
        static_cast<double>(*in.satellite.lon), static_cast<double>(*in.second.lon), static_cast<double>(site.lat),
        static_cast<double>(site.lon), static_cast<double>(altKm));
    a.separation = s;
    a.separationText = Degrees(s.separationDeg, locale);
    // The dish mirrors the sky at its focus.
    const QString side = s.secondOnRight ? QStringLiteral("esquerda") : QStringLiteral("direita");
    const QString seen = QStringLiteral("olhando de trás da antena para o satélite");
    if (!Given(in.focalMm)) {
        a.secondLine = QStringLiteral("O segundo LNB vai à %1 do primeiro, %2; informe a distância focal para saber "
                                      "quanto.")
                           .arg(side, seen);
        return;
    }
    if (!in.focalMm.value) {
        a.secondLine = in.focalMm.problem;
        return;
    }
    a.feedOffsetMm = calc::SecondFeedOffsetMm(*in.focalMm.value, s.separationDeg);
    a.feedText = QStringLiteral("%1 mm à %2").arg(FormatFixed2(*a.feedOffsetMm, locale), side);
    a.secondLine = QStringLiteral("Ponha o LNB de %1 a %2 mm à %3 do primeiro, %4.")
                       .arg(a.secondName, FormatFixed2(*a.feedOffsetMm, locale), side, seen);
}

QString MomentLine(const SunMoment& m, const NumberLocale& locale)
{
    QString line = m.kind == calc::SunAlignmentKind::Sun
                       ? QStringLiteral("%1 sol: a sombra de uma haste vertical aponta para longe do satélite")
                       : QStringLiteral("%1 sombra: a sombra de uma haste vertical aponta para o satélite");
    line = line.arg(m.time.toString(QStringLiteral("HH:mm:ss")));
    line += QStringLiteral("; Sol a %1").arg(Degrees(m.sunElevationDeg, locale));
    if (m.use == calc::ShadowUse::SunTooHigh)
        line += QStringLiteral(", alto demais para a sombra");
    else if (m.use == calc::ShadowUse::SunTooLow)
        line += QStringLiteral(", baixo demais para a sombra");
    return line + QLatin1Char('.');
}

void FillSun(FieldAids& a, const FieldAidsInput& in, const Site& site, const NumberLocale& locale)
{
    if (!in.date.isValid() || !in.zone.isValid())
        return;
    const double lat = static_cast<double>(site.lat), lon = static_cast<double>(site.lon);
    a.sunMoments = MomentsOn(in.date, in.zone, a.azimuthDeg, lat, lon);
    for (const SunMoment& m : a.sunMoments)
        a.sunLines << MomentLine(m, locale);
    if (a.sunMoments.empty())
        a.sunLines << QStringLiteral("Neste dia o Sol não passa pela linha do satélite.");
    if (AnyUsable(a.sunMoments))
        return;
    for (int k = 1; k <= kDaysSearched && !(a.usableBefore && a.usableAfter); ++k) {
        if (!a.usableBefore
            && AnyUsable(MomentsOn(in.date.addDays(-k), in.zone, a.azimuthDeg, lat, lon, kSearchStepS)))
            a.usableBefore = in.date.addDays(-k);
        if (!a.usableAfter && AnyUsable(MomentsOn(in.date.addDays(k), in.zone, a.azimuthDeg, lat, lon, kSearchStepS)))
            a.usableAfter = in.date.addDays(k);
    }
    if (a.usableBefore && a.usableAfter)
        a.sunLines << QStringLiteral("Datas mais próximas com sombra utilizável: %1 e %2.")
                          .arg(DateText(*a.usableBefore, locale), DateText(*a.usableAfter, locale));
    else
        a.sunLines << QStringLiteral("Nenhuma data do ano tem sombra utilizável para este satélite.");
}

} // namespace

Entry<double> OptionalFigureEntry(const QString& text, const QString& what, const EntryRange& range,
                                  const NumberLocale& locale)
{
    if (text.trimmed().isEmpty())
        return Entry<double>{};
    long double value = 0;
    if (range.low <= 0 && TryStrToFloat(text, value, locale) && value <= 0) {
        if (value == 0)
            return Entry<double>::of(0);
        return Entry<double>::refused(QStringLiteral("%1 deve ser zero ou mais.").arg(what));
    }
    return FigureEntry(text, what, range, locale);
}

FieldAids ComputeFieldAids(const FieldAidsInput& in, const NumberLocale& locale)
{
    FieldAids a;
    if (!in.site || !in.satellite.lon)
        return a;
    const Site& site = *in.site;
    const long double altKm = calc::KilometresFromMetres(site.altMetres);
    try {
        const long double elevation = calc::SatelliteElevation(*in.satellite.lon, site.lat, site.lon, altKm);
        if (elevation < 0)
            return a;
        a.elevationDeg = static_cast<double>(elevation);
        a.azimuthDeg = static_cast<double>(calc::SatelliteAzimuth(*in.satellite.lon, site.lat, site.lon, altKm));
        a.pointed = true;
        FillSkew(a, in, site, locale);
        FillReflector(a, in, locale);
        FillObstacle(a, in, locale);
        FillMotor(a, in, site, locale);
        FillSecond(a, in, site, locale);
        FillSun(a, in, site, locale);
    } catch (const calc::ArithmeticError&) {
        a.pointed = false;
    }
    return a;
}

QStringList FieldAidsLines(const FieldAids& a)
{
    QStringList lines;
    if (!a.pointed)
        return lines;
    lines << QStringLiteral("Polarização %1: %2.").arg(a.skew, a.skewInstruction);
    if (!a.reflectorLine.isEmpty())
        lines << (a.reflectorInclinationDeg
                      ? QStringLiteral("Inclinação do refletor %1. %2").arg(a.reflectorInclination, a.reflectorLine)
                      : QStringLiteral("Inclinação do refletor: %1").arg(a.reflectorLine));
    if (!a.obstacleLine.isEmpty())
        lines << (a.obstacle ? QStringLiteral("Obstáculo %1. %2").arg(a.obstacleVerdict, a.obstacleLine)
                             : QStringLiteral("Obstáculo: %1").arg(a.obstacleLine));
    if (a.motor)
        lines << QStringLiteral("Motor (USALS): ângulo %1, declinação %2, eixo polar %3.")
                     .arg(a.motorAngle, a.motorDeclination, a.polarAxis);
    if (!a.secondName.isEmpty())
        lines << (a.separation ? QStringLiteral("Segundo satélite %1: separação %2. %3")
                                     .arg(a.secondName, a.separationText, a.secondLine)
                               : QStringLiteral("Segundo satélite %1: %2").arg(a.secondName, a.secondLine));
    if (!a.sunLines.isEmpty())
        lines << QStringLiteral("Alinhamento pelo Sol: ") + a.sunLines.join(QLatin1Char(' '));
    return lines;
}

QStringList FieldAidsSheetLines(const FieldAids& a, const NumberLocale& locale)
{
    QStringList lines;
    if (!a.pointed)
        return lines;
    if (a.lnbTurn && a.lnbTurn->sense == calc::LnbTurnSense::Either)
        lines << QStringLiteral("LNB: gire %1 em qualquer sentido.").arg(Degrees(a.lnbTurn->degrees, locale));
    else if (a.lnbTurn && a.lnbTurn->sense != calc::LnbTurnSense::None)
        lines << QStringLiteral("LNB: gire %1 no sentido %2, de trás da antena.")
                     .arg(Degrees(a.lnbTurn->degrees, locale),
                          a.lnbTurn->sense == calc::LnbTurnSense::Clockwise ? QStringLiteral("horário")
                                                                             : QStringLiteral("anti-horário"));
    if (a.reflectorInclinationDeg)
        lines << QStringLiteral("Inclinação do refletor: %1 (no inclinômetro, na face).").arg(a.reflectorInclination);
    if (a.obstacle)
        lines << QStringLiteral("Obstáculo a %1, %2 acima: %3.")
                     .arg(Metres(a.obstacleDistanceM, locale), Metres(a.obstacleHeightM, locale), a.obstacleVerdict);
    if (a.motor)
        lines << QStringLiteral("Motor: %1; declinação %2; eixo polar %3.")
                     .arg(a.motorAngle, a.motorDeclination, a.polarAxis);
    if (a.separation)
        lines << QStringLiteral("2º LNB (%1): %2%3.")
                     .arg(a.secondName, a.separationText, a.feedText.isEmpty() ? QString() : QStringLiteral(", ") + a.feedText);
    QStringList moments;
    for (const SunMoment& m : a.sunMoments)
        moments << QStringLiteral("%1 %2%3")
                       .arg(m.time.toString(QStringLiteral("HH:mm")),
                            m.kind == calc::SunAlignmentKind::Sun ? QStringLiteral("sol") : QStringLiteral("sombra"),
                            m.use == calc::ShadowUse::Usable ? QString() : QStringLiteral(" (inútil)"));
    if (!moments.isEmpty() || a.usableAfter) {
        QString sun = QStringLiteral("Sol: ") + (moments.isEmpty() ? QStringLiteral("nenhum momento") : moments.join(QStringLiteral(", ")));
        if (a.usableBefore && a.usableAfter)
            sun += QStringLiteral("; úteis em %1 e %2")
                       .arg(a.usableBefore->toString(QStringLiteral("dd%1MM").arg(locale.dateSeparator)),
                            a.usableAfter->toString(QStringLiteral("dd%1MM").arg(locale.dateSeparator)));
        lines << sun + QLatin1Char('.');
    }
    return lines;
}

std::optional<SunMoment> TapeShadowMoment(const QDate& date, const QTimeZone& zone, double azimuthDeg, double lat,
                                          double lon)
{
    if (!date.isValid() || !zone.isValid())
        return std::nullopt;
    std::optional<SunMoment> bySun;
    for (const SunMoment& m : MomentsOn(date, zone, azimuthDeg, lat, lon)) {
        if (m.use != calc::ShadowUse::Usable)
            continue;
        if (m.kind == calc::SunAlignmentKind::Shadow)
            return m;
        if (!bySun)
            bySun = m;
    }
    return bySun;
}

QString SunMomentTip(double azimuthDeg, double lat, double lon, const QDate& date, const QTime& local,
                     const QTimeZone& zone)
{
    if (!date.isValid() || !local.isValid() || !zone.isValid())
        return QString();
    const std::int64_t utc = QDateTime(date, local, zone).toSecsSinceEpoch();
    return calc::SunSideAt(azimuthDeg, lat, lon, utc) == calc::SunAlignmentKind::Sun
               ? QStringLiteral("Sol no azimute do satélite: a sombra de uma haste vertical aponta para longe dele.")
               : QStringLiteral("Sol oposto ao satélite: a sombra de uma haste vertical aponta para ele.");
}
