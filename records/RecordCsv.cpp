#include "records/RecordCsv.h"

#include "records/RecordColumns.h"
#include "records/RecordStore.h"

#include "formats/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include <cerrno>

namespace {

// A records file is a few thousand jobs; past this it is no records file.
constexpr qint64 kMaxRecordsCsvBytes = 256LL * 1024 * 1024;

QString Field(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Line(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out << Field(f);
    return out.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

struct CsvRow {
    QStringList fields;
    int line = 0;  // where it starts, from 1
};

// RFC 4180's records, a quoted field's line breaks kept; a lone LF ends a
// record as CRLF does.
std::vector<CsvRow> ParseCsv(const QString& text)
{
    std::vector<CsvRow> rows;
    CsvRow row;
    QString field;
    bool quoted = false, fieldStarted = false;
    int line = 1;
    row.line = 1;
    const auto endField = [&] {
        row.fields << field;
        field.clear();
        fieldStarted = false;
    };
    const auto endRow = [&] {
        endField();
        rows.push_back(row);
        row = CsvRow();
        row.line = line;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            continue;
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        throw RecordError(QStringLiteral("O arquivo CSV termina dentro de um valor entre aspas (aberto na linha %1).")
                              .arg(row.line));
    if (!field.isEmpty() || !row.fields.isEmpty() || fieldStarted)
        endRow();
    return rows;
}

void CheckHeader(const QStringList& header)
{
    const QStringList& expected = RecordColumnNames();
    if (header == expected)
        return;
    QStringList extra, missing;
    for (const QString& h : header)
        if (!expected.contains(h))
            extra << h;
    for (const QString& e : expected)
        if (!header.contains(e))
            missing << e;
    QStringList parts;
    if (!extra.isEmpty())
        parts << QStringLiteral("colunas a mais: %1").arg(extra.join(QLatin1String(", ")));
    if (!missing.isEmpty())
        parts << QStringLiteral("colunas que faltam: %1").arg(missing.join(QLatin1String(", ")));
    if (parts.isEmpty())
        parts << QStringLiteral("as colunas estão fora de ordem (ou repetidas); a ordem é %1")
                     .arg(expected.join(QLatin1Char(',')));
    throw RecordError(QStringLiteral("O arquivo não é de serviços do Parvolin: %1.").arg(parts.join(QLatin1String("; "))));
}

} // namespace

QByteArray RecordsCsv(const std::vector<JobRecord>& records)
{
    QString text = Line(RecordColumnNames());
    for (const JobRecord& r : records) {
        QStringList fields;
        for (int i = 0; i < kRecordColumnCount; ++i)
            fields << ColumnText(r, RecordColumn(i));
        text += Line(fields);
    }
    return text.toUtf8();
}

std::vector<JobRecord> ReadRecordsCsv(const QByteArray& bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    const std::vector<CsvRow> rows = ParseCsv(QString::fromUtf8(body));
    if (rows.empty())
        throw RecordError(QStringLiteral("O arquivo está vazio: falta a linha dos nomes das colunas."));
    CheckHeader(rows.front().fields);
    std::vector<JobRecord> out;
    for (size_t k = 1; k < rows.size(); ++k) {
        const CsvRow& row = rows[k];
        if (row.fields.size() == 1 && row.fields.front().isEmpty())
            continue;  // a blank line
        if (row.fields.size() != kRecordColumnCount)
            throw RecordError(QStringLiteral("A linha %1 tem %2 valores, e são %3 as colunas.")
                                  .arg(row.line)
                                  .arg(row.fields.size())
                                  .arg(kRecordColumnCount));
        JobRecord r;
        try {
            for (int i = 0; i < kRecordColumnCount; ++i)
                SetColumnText(r, RecordColumn(i), row.fields.at(i));
        } catch (const RecordError& e) {
            throw RecordError(QStringLiteral("Linha %1: %2").arg(row.line).arg(e.message()));
        }
        if (r.id.isEmpty())
            r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        out.push_back(std::move(r));
    }
    return out;
}

void WriteRecordsCsv(const QString& fileName, const std::vector<JobRecord>& records)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(fileName), SystemErrorReason(errno))
                                 .toStdString());
    WriteAndCommit(file, RecordsCsv(records));
}

std::vector<JobRecord> ReadRecordsCsvFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw RecordError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                              .arg(QDir::toNativeSeparators(fileName), SystemErrorReason(errno)));
    const QByteArray bytes = file.read(kMaxRecordsCsvBytes + 1);
    if (bytes.size() > kMaxRecordsCsvBytes)
        throw RecordError(QStringLiteral("O arquivo \"%1\" é grande demais para um arquivo de serviços.")
                              .arg(QDir::toNativeSeparators(fileName)));
    return ReadRecordsCsv(bytes);
}

QByteArray RecordsJson(const std::vector<JobRecord>& records)
{
    QJsonArray array;
    for (const JobRecord& r : records) {
        QJsonObject o;
        for (int i = 0; i < kRecordColumnCount; ++i) {
            const RecordColumn c = RecordColumn(i);
            const QString name = RecordColumnName(c);
            if (IsNumberColumn(c)) {
                const std::optional<double> v = ColumnNumber(r, c);
                o.insert(name, v ? QJsonValue(*v) : QJsonValue());
            } else {
                const QString text = ColumnText(r, c);
                o.insert(name, text.isEmpty() ? QJsonValue() : QJsonValue(text));
            }
        }
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
