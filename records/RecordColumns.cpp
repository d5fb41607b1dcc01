#include "records/RecordColumns.h"

#include "records/RecordStore.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace {

std::optional<double>* OptionalNumber(JobRecord& r, RecordColumn c)
{
    switch (c) {
    case RecordColumn::SatelliteLongitude:
        return &r.satelliteLongitude;
    case RecordColumn::DiameterM:
        return &r.diameterM;
    case RecordColumn::FrequencyGHz:
        return &r.frequencyGHz;
    case RecordColumn::OffsetDeg:
        return &r.offsetDeg;
    case RecordColumn::TrueAzimuth:
        return &r.trueAzimuth;
    case RecordColumn::MagneticAzimuth:
        return &r.magneticAzimuth;
    case RecordColumn::Elevation:
        return &r.elevation;
    case RecordColumn::Skew:
        return &r.skew;
    case RecordColumn::ReflectorTilt:
        return &r.reflectorTilt;
    case RecordColumn::LevelPct:
        return &r.readings.levelPct;
    case RecordColumn::QualityPct:
        return &r.readings.qualityPct;
    case RecordColumn::MerDb:
        return &r.readings.merDb;
    default:
        return nullptr;
    }
}

double* SiteNumber(JobRecord& r, RecordColumn c)
{
    switch (c) {
    case RecordColumn::Latitude:
        return &r.latitude;
    case RecordColumn::Longitude:
        return &r.longitude;
    case RecordColumn::AltitudeM:
        return &r.altitudeM;
    default:
        return nullptr;
    }
}

QString* TextField(JobRecord& r, RecordColumn c)
{
    switch (c) {
    case RecordColumn::Id:
        return &r.id;
    case RecordColumn::Customer:
        return &r.customer.name;
    case RecordColumn::Phone:
        return &r.customer.phone;
    case RecordColumn::Address:
        return &r.customer.address;
    case RecordColumn::Installer:
        return &r.installer;
    case RecordColumn::City:
        return &r.city;
    case RecordColumn::State:
        return &r.state;
    case RecordColumn::Satellite:
        return &r.satellite;
    case RecordColumn::Notes:
        return &r.notes;
    default:
        return nullptr;
    }
}

// "2026-12-25T20:23:01-03:00": the offset written out also when it is
// zero, where Qt would write "Z".
QString IsoWithOffset(const QDateTime& when)
{
    const int offset = when.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return when.toOffsetFromUtc(offset).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
           + QStringLiteral("%1%2:%3")
                 .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                 .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                 .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

[[noreturn]] void Refuse(RecordColumn c, const QString& text)
{
    throw RecordError(QStringLiteral("O valor \u201c%1\u201d não serve para a coluna %2.")
                          .arg(text.left(40), RecordColumnName(c)));
}

} // namespace

const QStringList& RecordColumnNames()
{
    static const QStringList names{
        QStringLiteral("id"),
        QStringLiteral("data_hora"),
        QStringLiteral("cliente"),
        QStringLiteral("telefone"),
        QStringLiteral("endereco"),
        QStringLiteral("instalador"),
        QStringLiteral("cidade"),
        QStringLiteral("estado"),
        QStringLiteral("latitude"),
        QStringLiteral("longitude"),
        QStringLiteral("altitude_m"),
        QStringLiteral("satelite"),
        QStringLiteral("longitude_satelite"),
        QStringLiteral("diametro_m"),
        QStringLiteral("frequencia_ghz"),
        QStringLiteral("offset_graus"),
        QStringLiteral("azimute_verdadeiro"),
        QStringLiteral("azimute_magnetico"),
        QStringLiteral("elevacao"),
        QStringLiteral("polarizacao"),
        QStringLiteral("inclinacao_refletor"),
        QStringLiteral("nivel_pct"),
        QStringLiteral("qualidade_pct"),
        QStringLiteral("mer_db"),
        QStringLiteral("notas"),
    };
    return names;
}

QString RecordColumnName(RecordColumn c)
{
    return RecordColumnNames().at(static_cast<int>(c));
}

bool IsNumberColumn(RecordColumn c)
{
    JobRecord probe;
    return OptionalNumber(probe, c) || SiteNumber(probe, c);
}

std::optional<double> ColumnNumber(const JobRecord& r, RecordColumn c)
{
    JobRecord& mutableRecord = const_cast<JobRecord&>(r);
    if (const double* site = SiteNumber(mutableRecord, c))
        return *site;
    if (const std::optional<double>* number = OptionalNumber(mutableRecord, c))
        return *number;
    return std::nullopt;
}

QString ColumnText(const JobRecord& r, RecordColumn c)
{
    if (c == RecordColumn::When)
        return r.when.isValid() ? IsoWithOffset(r.when) : QString();
    if (IsNumberColumn(c)) {
        const std::optional<double> v = ColumnNumber(r, c);
        return v ? QString::number(*v, 'g', QLocale::FloatingPointShortest) : QString();
    }
    return *TextField(const_cast<JobRecord&>(r), c);
}

void SetColumnNumber(JobRecord& r, RecordColumn c, std::optional<double> value)
{
    if (double* site = SiteNumber(r, c)) {
        if (!value)
            Refuse(c, QString());
        *site = *value;
    } else if (std::optional<double>* number = OptionalNumber(r, c)) {
        *number = value;
    }
}

void SetColumnText(JobRecord& r, RecordColumn c, const QString& text)
{
    if (c == RecordColumn::When) {
        const QDateTime when = QDateTime::fromString(text, Qt::ISODate);
        // The offset is part of the moment: a time without one is refused.
        if (!when.isValid() || (when.timeSpec() != Qt::OffsetFromUTC && when.timeSpec() != Qt::UTC))
            Refuse(c, text);
        r.when = when;
    } else if (IsNumberColumn(c)) {
        std::optional<double> value;
        if (!text.isEmpty()) {
            bool ok = false;
            const double v = text.toDouble(&ok);  // always with a decimal point
            if (!ok || !std::isfinite(v))
                Refuse(c, text);
            value = v;
        }
        SetColumnNumber(r, c, value);
    } else {
        *TextField(r, c) = text;
    }
}
