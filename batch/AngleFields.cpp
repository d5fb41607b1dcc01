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

void AngleFields::append(QByteArray& out, QByteArrayView leading, const calc::LookFigures& look) const
{
    // The three fields gathered here, then appended with the leading ones.
    char line[3 * kHundredthsBytes + 8];
    char* at = line;
    const auto put = [&at](const char* bytes, size_t n) {
        std::memcpy(at, bytes, n);
        at += n;
    };
    const auto number = [&](long long hundredths) {
        char digits[kHundredthsBytes];
        const char* first = HundredthsBytes(hundredths, m_decimal, digits + kHundredthsBytes);
        put(first, static_cast<size_t>(digits + kHundredthsBytes - first));
    };
    out.append(leading);
    if (look.sky == calc::SkyPlace::Below) {
        for (int i = 0; i < 3; ++i) {
            out.append(m_mark);
            out.append(i < 2 ? m_delimiter : '\r');
        }
        out.append('\n');
        return;
    }
    number(look.azimuth);
    *at++ = m_delimiter;
    number(look.elevation);
    *at++ = m_delimiter;
    if (look.hasSkew)
        number(look.skew);
    put("\r\n", 2);
    out.append(line, at - line);
}
