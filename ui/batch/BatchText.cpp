/*
 * Encodes text for HTML one code point at a time, handling double quotes and control characters
 * other than tab itself.
 */
#include "batch/BatchText.h"

#include "SheetHtml.h"

#include <QList>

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
