#include "batch/BatchText.h"

#include "Cp1252.h"

#include <QList>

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
        const int b = u <= 0xFFFF ? UnicodeToCp1252(QChar(static_cast<char16_t>(u))) : -1;
        if (b < 0 || (b < 0x20 && b != '\t'))
            out += "&#" + QByteArray::number(u) + ';';
        else
            out += static_cast<char>(b);
    }
    return out;
}
