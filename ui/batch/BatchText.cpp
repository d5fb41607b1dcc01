#include "batch/BatchText.h"

#include <QList>

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char16_t HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte for a character, or -1 when Windows-1252 lacks it.
int cp1252Byte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (HighControls[i] != 0 && HighControls[i] == u)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QByteArray EncodeBatchText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        const int b = cp1252Byte(u);
        out += b < 0 ? '?' : static_cast<char>(b);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;  // one character, one "?"
    }
    return out;
}

QByteArray HtmlTextBytes(const QString& text)
{
    QByteArray out;
    const QList<uint> codes = text.toUcs4();
    for (uint u : codes) {
        switch (u) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        default: break;
        }
        const int b = u <= 0xFFFF ? cp1252Byte(static_cast<char16_t>(u)) : -1;
        if (b < 0 || (b < 0x20 && b != '\t'))
            out += "&#" + QByteArray::number(u) + ';';
        else
            out += static_cast<char>(b);
    }
    return out;
}
