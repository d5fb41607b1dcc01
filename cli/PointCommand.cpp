#include "cli/PointCommand.h"

#include "calc/calc.h"
#include "calc/magnetic.h"
#include "calc/outage.h"
#include "sheet/CitySite.h"
#include "sheet/Place.h"
#include "sheet/SatelliteRow.h"
#include "sheet/SheetColumns.h"
#include "sheet/SiteLimits.h"
#include "sheet/SiteTimeZone.h"
#include "sky/FieldAids.h"
#include "sky/OutageTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

constexpr int kSecondsPerHour = 3600;

[[noreturn]] void Refuse(const QString& message)
{
    throw PointUsageError(message.toStdString());
}

class Options {
public:
    Options(const PointRequest& r, const NumberLocale& locale) : m_r(r), m_locale(locale) {}

    bool has(const char* name) const { return m_r.options.count(QString::fromLatin1(name)) > 0; }
    QString text(const char* name) const
    {
        const auto it = m_r.options.find(QString::fromLatin1(name));
        return it == m_r.options.end() ? QString() : it->second;
    }
    // Either decimal separator.
    QString figure(const QString& typed) const
    {
        QString t = typed;
        t.replace(QLatin1Char(','), m_locale.decimal);
        t.replace(QLatin1Char('.'), m_locale.decimal);
        return t;
    }
    long double number(const char* name) const
    {
        long double v = 0;
        if (!TryStrToFloat(figure(text(name)), v, m_locale))
            Refuse(QStringLiteral("--%1: \"%2\" não é um número").arg(QString::fromLatin1(name), text(name)));
        return v;
    }
    // A figure of the page's: refused as the page says it.
    Entry<double> entry(const char* name, const QString& typed, const QString& what, const EntryRange& range,
                        bool optional) const
    {
        const Entry<double> e = optional ? OptionalFigureEntry(figure(typed), what, range, m_locale)
                                         : FigureEntry(figure(typed), what, range, m_locale);
        if (!e.problem.isEmpty())
            Refuse(QStringLiteral("--%1: %2").arg(QString::fromLatin1(name), e.problem));
        return e;
    }

private:
    const PointRequest& m_r;
    const NumberLocale& m_locale;
};

SatelliteChoice SatelliteNamed(const Sheet& satellites, const QString& name)
{
    const int row = RowNamed(satellites, SatelliteColumn::Name, name).row;
    if (row < 0)
        throw PointFailure(QStringLiteral("O satélite \"%1\" não está na tabela de satélites").arg(name).toStdString());
    return SatelliteChoiceOfRow(satellites, row);
}

QJsonValue Number(const std::optional<double>& v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

QJsonValue Text(const QString& s)
{
    return s.isEmpty() ? QJsonValue() : QJsonValue(s);
}

QString Clock(std::int64_t utc, const QTimeZone& zone)
{
    return QDateTime::fromSecsSinceEpoch(utc, zone).toString(QStringLiteral("HH:mm:ss"));
}

struct Job {
    Place place;
    QTimeZone zone;
    QByteArray zoneId;
    SatelliteChoice satellite;
    QDate date;
    Entry<double> diameter, frequency;
};

Job ReadJob(const PointRequest& r, const Options& o, const NumberLocale& locale)
{
    Job job;
    const bool city = o.has("cidade");
    if (city == (o.has("lat") || o.has("lon")))
        Refuse(QStringLiteral("apontar pede --cidade NOME ou --lat GRAUS --lon GRAUS"));
    if (city) {
        if (o.has("alt") || o.has("fuso"))
            Refuse(QStringLiteral("Com --cidade, a altitude e o fuso são os da cidade: tire --alt e --fuso"));
        const NamedRow named = RowNamed(r.cities, CityColumn::City, o.text("cidade"), CityColumn::State);
        if (!named.ambiguity.isEmpty())
            Refuse(named.ambiguity);
        const int row = named.row;
        if (row < 0)
            throw PointFailure(
                QStringLiteral("A cidade \"%1\" não está na tabela de cidades").arg(o.text("cidade")).toStdString());
        CitySite c;
        try {
            c = CitySiteOfRow(r.cities, row, locale);
        } catch (const ConversionError& e) {
            throw PointFailure(e.what());
        }
        job.zoneId = CityTimeZoneId(c.city, c.state);
        job.zone = job.zoneId.isEmpty() ? QTimeZone() : QTimeZone(job.zoneId);
        job.place = Place{Site{c.lat, c.lon, c.altMetres}, SiteCity{c.city, c.state, job.zoneId}, std::nullopt};
    } else {
        if (!o.has("lat") || !o.has("lon"))
            Refuse(QStringLiteral("apontar pede --lat GRAUS e --lon GRAUS"));
        job.place.site = Site{o.number("lat"), o.number("lon"), o.has("alt") ? o.number("alt") : 0};
        job.zone = o.has("fuso") ? QTimeZone(o.text("fuso").toUtf8()) : QTimeZone::systemTimeZone();
        if (!job.zone.isValid())
            Refuse(QStringLiteral("--fuso: \"%1\" não é um fuso conhecido (como America/Sao_Paulo)").arg(o.text("fuso")));
        job.zoneId = job.zone.id();
        // A typed site is named by the municipality nearest to it, as on the page.
        job.place.nearby = NearestCity(ReadableCities(r.cities, locale), job.place.site);
    }
    const QString problem = SiteProblem(job.place.site, locale);
    if (!problem.isEmpty())
        Refuse(problem);
    if (!job.zone.isValid())
        throw PointFailure(QStringLiteral("O estado da cidade não tem fuso conhecido").toStdString());

    if (!o.has("satelite"))
        Refuse(QStringLiteral("apontar pede --satelite NOME"));
    job.satellite = SatelliteNamed(r.satellites, o.text("satelite"));
    if (!job.satellite.lon)
        throw PointFailure(job.satellite.problem.toStdString());

    job.date = o.has("data") ? QDate::fromString(o.text("data"), Qt::ISODate) : r.now.toTimeZone(job.zone).date();
    if (!job.date.isValid())
        Refuse(QStringLiteral("--data: \"%1\" não é uma data AAAA-MM-DD").arg(o.text("data")));
    job.diameter = o.has("diametro") ? o.entry("diametro", o.text("diametro"), QStringLiteral("O diâmetro da antena"),
                                               kDishDiameterRangeM, false)
                                     : Entry<double>::of(kDefaultDishDiameterM);
    job.frequency = o.has("frequencia") ? o.entry("frequencia", o.text("frequencia"), QStringLiteral("A frequência"),
                                                  kFrequencyRangeGHz, false)
                                        : Entry<double>::of(kKuBandGHz);
    return job;
}

QJsonObject LocalObject(const Job& job)
{
    const Site& s = job.place.site;
    QJsonObject local;
    local[QStringLiteral("nome")] = job.place.city ? QJsonValue(job.place.city->name) : QJsonValue();
    local[QStringLiteral("estado")] = job.place.city ? QJsonValue(job.place.city->state) : QJsonValue();
    local[QStringLiteral("latitude")] = static_cast<double>(s.lat);
    local[QStringLiteral("longitude")] = static_cast<double>(s.lon);
    local[QStringLiteral("altitude_m")] = static_cast<double>(s.altMetres);
    local[QStringLiteral("fuso")] = QString::fromUtf8(job.zoneId);
    local[QStringLiteral("utc_offset_h")] =
        job.zone.offsetFromUtc(QDateTime(job.date, QTime(12, 0), job.zone)) / static_cast<double>(kSecondsPerHour);
    return local;
}

QJsonArray OutageArray(const Job& job)
{
    QJsonArray list;
    const Site& s = job.place.site;
    for (const int year : {job.date.year(), job.date.year() + 1}) {
        std::vector<calc::SunOutage> outages;
        try {
            outages = calc::SunOutages(static_cast<double>(*job.satellite.lon), static_cast<double>(s.lat),
                                       static_cast<double>(s.lon),
                                       static_cast<double>(calc::KilometresFromMetres(s.altMetres)),
                                       *job.diameter.value, *job.frequency.value, year);
        } catch (const std::invalid_argument&) {
            continue;  // a year outside the Sun's formula, as on the page
        }
        for (const calc::SunOutage& o : outages) {
            QJsonObject row;
            row[QStringLiteral("data")] =
                QDateTime::fromSecsSinceEpoch(o.peakUtc, job.zone).date().toString(Qt::ISODate);
            row[QStringLiteral("inicio")] = Clock(o.startUtc, job.zone);
            row[QStringLiteral("maximo")] = Clock(o.peakUtc, job.zone);
            row[QStringLiteral("fim")] = Clock(o.endUtc, job.zone);
            list.append(row);
        }
    }
    return list;
}

QByteArray Json(const Job& job, const PointingFields& f, const FieldAids& a)
{
    QJsonObject root;
    root[QStringLiteral("local")] = LocalObject(job);
    root[QStringLiteral("data")] = job.date.toString(Qt::ISODate);
    QJsonObject satellite;
    satellite[QStringLiteral("nome")] = job.satellite.name.trimmed();
    satellite[QStringLiteral("longitude")] = static_cast<double>(*job.satellite.lon);
    root[QStringLiteral("satelite")] = satellite;
    root[QStringLiteral("azimute_verdadeiro")] = a.azimuthDeg;
    root[QStringLiteral("elevacao")] = a.elevationDeg;
    root[QStringLiteral("polarizacao")] = a.lnbTurn ? QJsonValue(a.skewDeg) : QJsonValue();
    root[QStringLiteral("polarizacao_instrucao")] = Text(a.skewInstruction);
    root[QStringLiteral("declinacao_magnetica")] = Number(f.declinationDeg);
    root[QStringLiteral("azimute_magnetico")] =
        f.declinationDeg ? QJsonValue(calc::MagneticAzimuth(a.azimuthDeg, *f.declinationDeg)) : QJsonValue();
    QJsonArray sun;
    for (const SunMoment& m : a.sunMoments) {
        QJsonObject moment;
        moment[QStringLiteral("hora")] = m.time.toString(QStringLiteral("HH:mm:ss"));
        moment[QStringLiteral("tipo")] =
            m.kind == calc::SunAlignmentKind::Sun ? QStringLiteral("sol") : QStringLiteral("sombra");
        moment[QStringLiteral("elevacao_sol")] = m.sunElevationDeg;
        sun.append(moment);
    }
    root[QStringLiteral("alinhamento_sol")] = sun;
    root[QStringLiteral("inclinacao_refletor")] = Number(a.reflectorInclinationDeg);
    QJsonValue obstacle;
    if (a.obstacle) {
        QJsonObject o;
        o[QStringLiteral("distancia_m")] = a.obstacleDistanceM;
        o[QStringLiteral("altura_m")] = a.obstacleHeightM;
        o[QStringLiteral("altura_maxima_m")] = a.obstacle->anyClear ? QJsonValue(a.obstacle->maxHeightM) : QJsonValue();
        o[QStringLiteral("distancia_minima_m")] =
            a.obstacle->anyClear ? QJsonValue(a.obstacle->minDistanceM) : QJsonValue();
        o[QStringLiteral("livre")] = a.obstacle->clear;
        obstacle = o;
    }
    root[QStringLiteral("obstaculo")] = obstacle;
    QJsonValue motor;
    if (a.motor) {
        QJsonObject m;
        m[QStringLiteral("angulo")] = std::fabs(a.motor->motorDeg);
        m[QStringLiteral("lado")] = a.motor->motorDeg == 0 ? QJsonValue()
                                    : a.motor->motorDeg > 0 ? QJsonValue(QStringLiteral("leste"))
                                                            : QJsonValue(QStringLiteral("oeste"));
        m[QStringLiteral("declinacao")] = a.motor->declinationDeg;
        m[QStringLiteral("eixo_polar")] = a.motor->polarAxisDeg;
        motor = m;
    }
    root[QStringLiteral("motor")] = motor;
    QJsonValue second;
    if (a.separation) {
        QJsonObject s;
        s[QStringLiteral("nome")] = a.secondName;
        s[QStringLiteral("separacao")] = a.separation->separationDeg;
        s[QStringLiteral("deslocamento_mm")] = Number(a.feedOffsetMm);
        s[QStringLiteral("lado")] = a.separation->secondOnRight ? QStringLiteral("esquerda") : QStringLiteral("direita");
        second = s;
    }
    root[QStringLiteral("segundo_satelite")] = second;
    root[QStringLiteral("interferencia_solar")] = OutageArray(job);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray Text(const Job& job, const PointingFields& f, const FieldAids& a, const OutageTable& outages,
                const NumberLocale& locale)
{
    QStringList lines;
    lines << QStringLiteral("Local: ") + PlaceText(job.place, locale);
    lines << QStringLiteral("Data: ") + job.date.toString(QStringLiteral("dd%1MM%1yyyy").arg(locale.dateSeparator));
    if (!f.zoneLine.isEmpty())
        lines << f.zoneLine;
    const std::pair<const char*, QString> fields[] = {
        {"Satélite", f.satellite},           {"Azimute verdadeiro", f.trueAzimuth},
        {"Declinação magnética", f.declination}, {"Azimute magnético", f.magneticAzimuth},
        {"Elevação", f.elevation},           {"Polarização", a.pointed ? a.skew : f.skew},
        {"Hora da sombra", f.shadowTime},
    };
    for (const auto& [caption, value] : fields)
        lines << QStringLiteral("%1: %2").arg(QString::fromUtf8(caption), value);
    lines << f.line;
    lines << FieldAidsLines(a);
    lines << QStringLiteral("Interferência solar: ") + outages.message;
    for (const OutageRow& r : outages.rows)
        lines << QStringLiteral("  %1  %2  %3  %4").arg(r.date, r.start, r.peak, r.end);
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

} // namespace

QByteArray PointOutput(const PointRequest& r, const NumberLocale& locale)
{
    const Options o(r, locale);
    const QString format = o.has("formato") ? o.text("formato") : QStringLiteral("texto");
    if (format != QLatin1String("texto") && format != QLatin1String("json"))
        Refuse(QStringLiteral("--formato: \"%1\" (texto ou json)").arg(format));
    const Job job = ReadJob(r, o, locale);

    FieldAidsInput in;
    in.site = job.place.site;
    in.satellite = job.satellite;
    in.date = job.date;
    in.zone = job.zone;
    in.diameterM = job.diameter;
    in.frequencyGHz = job.frequency;
    in.offsetDeg = o.entry("offset", o.text("offset"), QStringLiteral("O ângulo de offset"), kOffsetRangeDeg, true);
    if (o.has("obstaculo")) {
        in.obstacleDistanceM = o.entry("obstaculo", o.text("obstaculo"), QStringLiteral("A distância do obstáculo"),
                                       kObstacleDistanceRangeM, false);
        // The height may be 0: the obstacle's top level with the dish.
        in.obstacleHeightM = o.entry("obstaculo", r.obstacleHeight, QStringLiteral("A altura do obstáculo"),
                                     kObstacleHeightRangeM, true);
    }
    in.focalMm = o.entry("focal", o.text("focal"), QStringLiteral("A distância focal"), kFocalLengthRangeMm, true);
    if (o.has("segundo-satelite"))
        in.second = SatelliteNamed(r.satellites, o.text("segundo-satelite"));

    PointingInput p;
    p.site = job.place.site;
    p.satellite = job.satellite;
    p.date = job.date;
    p.zone = job.zone;
    p.magnetic = r.magnetic;
    const PointingFields f = ComputePointing(p, locale);
    const FieldAids a = ComputeFieldAids(in, locale);
    if (!a.pointed)
        throw PointFailure(f.line.toStdString());
    if (in.second.chosen() && !a.separation)
        Refuse(QStringLiteral("--segundo-satelite: ") + a.secondLine);
    if (format == QLatin1String("json"))
        return Json(job, f, a);
    OutageInput out;
    out.site = job.place.site;
    out.satelliteLon = job.satellite.lon;
    out.diameterM = job.diameter;
    out.frequencyGHz = job.frequency;
    out.date = job.date;
    out.zone = job.zone;
    return Text(job, f, a, ComputeOutageTable(out, locale), locale);
}
