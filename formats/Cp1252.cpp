#include "formats/Cp1252.h"

#include <array>

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QChar Cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

QString DecodeCp1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (char b : bytes)
        *dst++ = Cp1252ToUnicode(static_cast<unsigned char>(b));
    return out;
}

int UnicodeToCp1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < static_cast<int>(kHigh.size()); ++i) {
        if (kHigh[static_cast<size_t>(i)] == u)
            return 0x80 + i;
    }
    return -1;
}

QByteArray EncodeCp1252(const QString& text, QString* unencodable)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        int b = c.isSurrogate() ? -1 : UnicodeToCp1252(c);
        if (b >= 0) {
            out.append(static_cast<char>(b));
            continue;
        }
        QString bad(c);
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            bad.append(text[++i]);
        out.append('?');
        if (unencodable && !unencodable->contains(bad))
            unencodable->append(bad);
    }
    return out;
}

bool CanEncodeCp1252(const QString& text)
{
    QString bad;
    EncodeCp1252(text, &bad);
    return bad.isEmpty();
}
