#include "sheet/Entry.h"

#include <cmath>

Entry<double> PositiveEntry(const QString& text, const QString& what, const NumberLocale& locale)
{
    long double value = 0;
    if (!TryStrToFloat(text, value, locale) || !std::isfinite(static_cast<double>(value)))
        return Entry<double>::refused(QStringLiteral("%1 \u201c%2\u201d não é um número.").arg(what, text));
    if (value <= 0)
        return Entry<double>::refused(QStringLiteral("%1 deve ser maior que zero.").arg(what));
    return Entry<double>::of(static_cast<double>(value));
}
