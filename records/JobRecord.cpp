#include "records/JobRecord.h"

#include "records/RecordStore.h"

#include "calc/magnetic.h"

#include <QUuid>

#include <cmath>

namespace {

// The angles are kept as the page shows them, to the hundredth.
double Shown(double v)
{
    return std::round(v * 100) / 100;
}

std::optional<double> ValueOf(const Entry<double>& e)
{
    return e.value;
}

bool SameLongitude(const std::optional<long double>& a, const std::optional<double>& b)
{
    return a && b && std::fabs(static_cast<double>(*a) - *b) < 1e-9;
}

} // namespace

bool JobRecord::operator==(const JobRecord& o) const
{
    return id == o.id && when == o.when && when.offsetFromUtc() == o.when.offsetFromUtc() && customer == o.customer
           && installer == o.installer && city == o.city && state == o.state && latitude == o.latitude
           && longitude == o.longitude && altitudeM == o.altitudeM && satellite == o.satellite
           && satelliteLongitude == o.satelliteLongitude && diameterM == o.diameterM
           && frequencyGHz == o.frequencyGHz && offsetDeg == o.offsetDeg && trueAzimuth == o.trueAzimuth
           && magneticAzimuth == o.magneticAzimuth && elevation == o.elevation && skew == o.skew
           && reflectorTilt == o.reflectorTilt && readings == o.readings && notes == o.notes;
}

JobRecord RecordOfJob(const JobModel& job, const QDateTime& now)
{
    const std::optional<Site> site = job.site();
    if (!site)
        throw RecordError(job.siteProblem());
    JobRecord r;
    r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QTimeZone zone = job.zone().isValid() ? job.zone() : QTimeZone::systemTimeZone();
    // Kept to the second, as the records write it.
    const QDateTime local = now.toTimeZone(zone).addMSecs(-now.time().msec());
    r.when = local.toOffsetFromUtc(local.offsetFromUtc());
    if (job.city()) {
        r.city = job.city()->name;
        r.state = job.city()->state;
    }
    r.latitude = static_cast<double>(site->lat);
    r.longitude = static_cast<double>(site->lon);
    r.altitudeM = static_cast<double>(site->altMetres);
    const SatelliteChoice& sat = job.currentSatellite();
    r.satellite = sat.name;
    if (sat.lon)
        r.satelliteLongitude = static_cast<double>(*sat.lon);
    r.diameterM = ValueOf(job.dish().diameterM);
    r.frequencyGHz = ValueOf(job.dish().frequencyGHz);
    r.offsetDeg = ValueOf(job.fieldAidsEntries().offsetDeg);

    const FieldAids aids = job.fieldAids();
    if (aids.pointed) {
        r.trueAzimuth = Shown(aids.azimuthDeg);
        r.elevation = Shown(aids.elevationDeg);
        r.skew = Shown(aids.skewDeg);
        const PointingFields fields = job.pointing();
        if (fields.declinationDeg)
            r.magneticAzimuth = Shown(calc::MagneticAzimuth(aids.azimuthDeg, *fields.declinationDeg));
        if (aids.reflectorInclinationDeg)
            r.reflectorTilt = Shown(*aids.reflectorInclinationDeg);
    }
    return r;
}

QString RestoreJob(const JobRecord& record, JobModel& job)
{
    if (!record.siteTyped()) {
        CitySite city;
        city.city = record.city;
        city.state = record.state;
        city.lat = record.latitude;
        city.lon = record.longitude;
        city.altMetres = record.altitudeM;
        job.chooseCity(city);
    } else {
        job.typeSiteField(JobModel::SiteField::Latitude, record.latitude);
        job.typeSiteField(JobModel::SiteField::Longitude, record.longitude);
        job.typeSiteField(JobModel::SiteField::Altitude, record.altitudeM);
    }
    // After the site: a page moves the date to a new site's today.
    if (record.when.isValid())
        job.setDate(record.when.date());
    if (record.diameterM)
        job.setDishDiameter(Entry<double>::of(*record.diameterM));
    if (record.frequencyGHz)
        job.setDishFrequency(Entry<double>::of(*record.frequencyGHz));
    FieldAidsEntries aids = job.fieldAidsEntries();
    aids.offsetDeg = record.offsetDeg ? Entry<double>::of(*record.offsetDeg) : Entry<double>();
    job.setFieldAidsEntries(aids);

    if (record.satellite.isEmpty())
        return QString();
    // The row of that name and longitude; of that name alone when the
    // longitude was changed in the sheet since.
    int byName = -1;
    const Sheet& sheet = job.satellites();
    for (int row = 1; row < sheet.rowCount(); ++row) {
        const SatelliteChoice choice = SatelliteChoiceOfRow(sheet, row);
        if (choice.name != record.satellite)
            continue;
        if (SameLongitude(choice.lon, record.satelliteLongitude)) {
            job.setCurrentSatelliteRow(row);
            return QString();
        }
        if (byName < 0)
            byName = row;
    }
    if (byName >= 0) {
        job.setCurrentSatelliteRow(byName);
        return QString();
    }
    return QStringLiteral("O satélite \u201c%1\u201d não está na planilha de satélites: escolha-o na página Planilhas.")
        .arg(record.satellite);
}

Place PlaceOfRecord(const JobRecord& record, const std::vector<CitySite>& cities)
{
    Place place;
    place.site.lat = record.latitude;
    place.site.lon = record.longitude;
    place.site.altMetres = record.altitudeM;
    if (!record.siteTyped())
        place.city = SiteCity{record.city, record.state, CityTimeZoneId(record.city, record.state)};
    else
        place.nearby = NearestCity(cities, place.site);
    return place;
}

QString ReadingFigure(double value, const NumberLocale& locale)
{
    QString text = QString::number(value, 'g', 6);
    text.replace(QLatin1Char('.'), locale.decimal);
    return text;
}

QString ReadingsText(const JobReadings& readings, const NumberLocale& locale)
{
    const auto figure = [&locale](double v) { return ReadingFigure(v, locale); };
    QStringList parts;
    if (readings.levelPct)
        parts << QStringLiteral("nível %1 %").arg(figure(*readings.levelPct));
    if (readings.qualityPct)
        parts << QStringLiteral("qualidade %1 %").arg(figure(*readings.qualityPct));
    if (readings.merDb)
        parts << QStringLiteral("MER %1 dB").arg(figure(*readings.merDb));
    return parts.join(QLatin1String(", "));
}

QString FoldForSearch(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toCaseFolded();
}

QString SearchTextOf(const JobRecord& record)
{
    return FoldForSearch(QStringList{record.customer.name, record.city, record.satellite, record.notes}.join(
        QLatin1Char('\n')));
}
