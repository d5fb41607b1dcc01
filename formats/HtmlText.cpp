#include "formats/HtmlText.h"

#include "formats/Cp1252.h"

#include <QList>

void AppendHtmlCharacter(QByteArray& out, char32_t u)
{
    switch (u) {
    case U'&': out += "&amp;"; return;
    case U'<': out += "&lt;"; return;
    case U'>': out += "&gt;"; return;
    default: break;
    }
    const int b = u > 0xFFFF ? -1 : UnicodeToCp1252(QChar(static_cast<char16_t>(u)));
    if (b >= 0) {
        out += static_cast<char>(b);
        return;
    }
    out += "&#";
    out += QByteArray::number(static_cast<uint>(u));
    out += ';';
}

QByteArray HtmlTextBytes(const QString& text)
{
    QByteArray out;
    const QList<uint> codes = text.toUcs4();
    for (uint u : codes) {
        if (u == '"')
            out += "&quot;";
        else if (u < 0x20 && u != '\t')
            out += "&#" + QByteArray::number(u) + ';';
        else
            AppendHtmlCharacter(out, u);
    }
    return out;
}
