#include "sheet/Entry.h"

#include <algorithm>
#include <cmath>

Entry<double> PositiveEntry(const QString& text, const QString& what, const NumberLocale& locale)
{
    Entry<double> entry;
    long double value = 0;
    if (!TryStrToFloat(text, value, locale) || !std::isfinite(static_cast<double>(value)))
        entry.problem = QStringLiteral("%1 \u201c%2\u201d não é um número.").arg(what, ShownTyped(text));
    else if (value <= 0)
        entry.problem = QStringLiteral("%1 deve ser maior que zero.").arg(what);
    else
        entry.value = static_cast<double>(value);
    entry.typed = text.trimmed();
    return entry;
}

QString ShownTyped(const QString& text)
{
    if (text.size() <= kShownTypedChars)
        return text;
    return text.left(kShownTypedChars - 1) + QChar(0x2026);
}

QString FigureAsTyped(const Entry<double>& entry, const NumberLocale& locale)
{
    if (!entry.value)
        return QString();
    const QString& typed = entry.typed;
    const int point = typed.indexOf(locale.decimal);
    const bool exponent = typed.contains(QLatin1Char('e'), Qt::CaseInsensitive);
    if (typed.isEmpty() || exponent)
        return FormatFixed2(*entry.value, locale);
    int decimals = 0;
    if (point >= 0)
        while (point + 1 + decimals < typed.size() && typed[point + 1 + decimals].isDigit())
            ++decimals;
    decimals = std::min(decimals, kMaxTypedDecimals);
    return QString::fromStdString(FixedPointC(*entry.value, decimals)).replace(QLatin1Char('.'), locale.decimal);
}
