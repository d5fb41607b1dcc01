// The job records as CSV (UTF-8, RFC 4180: fields with a comma, a quote or
// a line break quoted, quotes doubled, lines ended by CRLF; one header line
// of the columns in RecordColumnNames' order) and as the JSON of "parvolin
// servicos listar" (an array of objects keyed by the same names: numbers as
// numbers, empty values as null). What is written is read back the same.
#ifndef PARVOLIN_RECORDS_RECORDCSV_H
#define PARVOLIN_RECORDS_RECORDCSV_H

#include "records/JobRecord.h"

#include <QByteArray>
#include <QString>

#include <vector>

QByteArray RecordsCsv(const std::vector<JobRecord>& records);

// The jobs of a CSV file's bytes. A file whose header is not the columns,
// in order, is refused, saying which columns are extra, missing or out of
// place; a value that is no value of its column, naming its line. A row
// with an empty id gets a new UUID. Throws RecordError.
std::vector<JobRecord> ReadRecordsCsv(const QByteArray& bytes);

// The file as RecordsCsv writes it, put in place whole (a failure leaves the
// old file); FileWriteError says where and why.
void WriteRecordsCsv(const QString& fileName, const std::vector<JobRecord>& records);
// ReadRecordsCsv of a file; RecordError also when it cannot be read.
std::vector<JobRecord> ReadRecordsCsvFile(const QString& fileName);

QByteArray RecordsJson(const std::vector<JobRecord>& records);

#endif
