#include "batch/AngleFields.h"

#include "formats/TableFile.h"
#include "sheet/SheetColumns.h"

void LeadingFields::append(const QByteArray& field)
{
    m_bytes += field;
    m_at.push_back(m_bytes.size());
    m_longest = std::max(m_longest, field.size());
}

void LeadingFields::finish()
{
    m_bytes.append(kFieldBlock, '\0');
}

std::optional<AngleFields> AngleFields::forLocale(const NumberLocale& locale)
{
    AngleFields out;
    out.m_delimiterChar = TableDelimiter(locale);
    out.m_delimiter = out.m_delimiterChar.toLatin1();
    // A number's field is its digits, a minus sign and the separator: plain
    // bytes all but the separator, which must be one byte unquoted.
    const QByteArray decimal = TableFieldBytes(QString(locale.decimal), out.m_delimiterChar);
    if (decimal.size() != 1 || decimal.front() == '"')
        return std::nullopt;
    out.m_decimal = decimal.front();
    for (int i = 0; i < 100; ++i)
        out.m_fractions[i] = quint32(static_cast<unsigned char>(out.m_decimal))
                             | quint32('0' + i / 10) << 8 | quint32('0' + i % 10) << 16;
    const QByteArray mark = TableFieldBytes(QString(kBelowHorizon), out.m_delimiterChar);
    out.m_belowBytes = mark + out.m_delimiter + mark + out.m_delimiter + mark + "\r\n";
    out.m_belowSize = out.m_belowBytes.size();
    out.m_belowBytes.append(kFieldBlock, '\0');
    return out;
}

QByteArray AngleFields::leadingField(const QString& text) const
{
    return TableFieldBytes(text, m_delimiterChar) + m_delimiter;
}
