/*
 * Turns lists of fields into delimited Windows-1252 records, with the delimiter chosen to stay
 * clear of the locale's decimal separator.
 */
#include "batch/BatchTableFile.h"

#include "Cp1252.h"

QChar TableDelimiter(const NumberLocale& locale)
{
    return locale.decimal == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

void AppendTableLine(QByteArray& out, const QStringList& fields, QChar delimiter)
{
    const QChar quote = QLatin1Char('"');
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += static_cast<char>(delimiter.toLatin1());
        QString field = fields[i];
        // The pair goes first, so that CR LF becomes one blank and not two.
        field.replace(QLatin1String("\r\n"), QLatin1String(" "));
        field.replace(QLatin1Char('\r'), QLatin1Char(' '));
        field.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (field.contains(delimiter) || field.contains(quote)) {
            // Inner quotes are doubled before the outer ones are added, which must stay single.
            field.replace(QString(quote), QStringLiteral("\"\""));
            field = quote + field + quote;
        }
        out += EncodeCp1252(field);
    }
    out += "\r\n";
}
