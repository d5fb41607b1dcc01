// The columns of a job record, in the order of the CSV file, which the
// database's columns share: each read and written here once, for the
// database, the CSV file and the JSON of "parvolin servicos listar" alike.
#ifndef PARVOLIN_RECORDS_RECORDCOLUMNS_H
#define PARVOLIN_RECORDS_RECORDCOLUMNS_H

#include "records/JobRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

enum class RecordColumn {
    Id,
    When,
    Customer,
    Phone,
    Address,
    Installer,
    City,
    State,
    Latitude,
    Longitude,
    AltitudeM,
    Satellite,
    SatelliteLongitude,
    DiameterM,
    FrequencyGHz,
    OffsetDeg,
    TrueAzimuth,
    MagneticAzimuth,
    Elevation,
    Skew,
    ReflectorTilt,
    LevelPct,
    QualityPct,
    MerDb,
    Notes,
};
constexpr int kRecordColumnCount = static_cast<int>(RecordColumn::Notes) + 1;

// "id", "data_hora", "cliente", ... "notas".
const QStringList& RecordColumnNames();
QString RecordColumnName(RecordColumn c);
// The columns that hold a number (the others hold text).
bool IsNumberColumn(RecordColumn c);

// A number column's value; none when it does not apply.
std::optional<double> ColumnNumber(const JobRecord& r, RecordColumn c);
// The column as text: numbers with a decimal point and as few figures as
// read back the same, the moment in ISO 8601 with its offset, empty for a
// value that does not apply.
QString ColumnText(const JobRecord& r, RecordColumn c);
// Sets the column from such a text; throws RecordError naming the column
// for a text that is no value of it (and for an empty site coordinate or
// moment, which every job has).
void SetColumnText(JobRecord& r, RecordColumn c, const QString& text);
void SetColumnNumber(JobRecord& r, RecordColumn c, std::optional<double> value);

#endif
