#include "batch/AngleFields.h"

#include "formats/TableFile.h"
#include "sheet/SheetColumns.h"

#include <cstring>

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
    out.m_mark = TableFieldBytes(QString(kBelowHorizon), out.m_delimiterChar);
    return out;
}

QByteArray AngleFields::leadingField(const QString& text) const
{
    return TableFieldBytes(text, m_delimiterChar) + m_delimiter;
}

char* AngleFields::write(char* at, QByteArrayView leading, const calc::LookFigures& look) const
{
    const auto put = [&at](const char* bytes, qsizetype n) {
        std::memcpy(at, bytes, static_cast<size_t>(n));
        at += n;
    };
    const auto number = [&](long long hundredths) {
        char digits[kHundredthsBytes];
        const char* first = HundredthsBytes(hundredths, m_decimal, digits + kHundredthsBytes);
        put(first, digits + kHundredthsBytes - first);
    };
    put(leading.data(), leading.size());
    if (look.sky == calc::SkyPlace::Below) {
        for (int i = 0; i < 3; ++i) {
            put(m_mark.constData(), m_mark.size());
            *at++ = i < 2 ? m_delimiter : '\r';
        }
        *at++ = '\n';
        return at;
    }
    number(look.azimuth);
    *at++ = m_delimiter;
    number(look.elevation);
    *at++ = m_delimiter;
    if (look.hasSkew)
        number(look.skew);
    put("\r\n", 2);
    return at;
}
