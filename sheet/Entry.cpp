#include "sheet/Entry.h"

#include <algorithm>
#include <cmath>

namespace {

// The decimals of a typed figure, at most kMaxTypedDecimals; -1 for one
// with an exponent.
int TypedDecimals(const QString& typed, const NumberLocale& locale)
{
    if (typed.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return -1;
    const int point = typed.indexOf(locale.decimal);
    int decimals = 0;
    if (point >= 0)
        while (point + 1 + decimals < typed.size() && typed[point + 1 + decimals].isDigit())
            ++decimals;
    return std::min(decimals, kMaxTypedDecimals);
}

} // namespace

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
    entry.decimals = TypedDecimals(text.trimmed(), locale);
    return entry;
}

Entry<double> FigureEntry(const QString& text, const QString& what, const EntryRange& range,
                          const NumberLocale& locale)
{
    Entry<double> entry = PositiveEntry(text, what, locale);
    if (entry.value && !(*entry.value >= range.low && *entry.value <= range.high)) {
        entry.value.reset();
        entry.problem = OutOfRangeMessage(what, ShownTyped(text.trimmed()), range, locale);
    }
    return entry;
}

QString OutOfRangeMessage(const QString& what, const QString& figure, const EntryRange& range,
                          const NumberLocale& locale)
{
    const auto bound = [&](double x) { return QString::number(x, 'g', 3).replace(QLatin1Char('.'), locale.decimal); };
    const QString unit = QString::fromUtf8(range.unit);
    return QStringLiteral("%1 %2 %3 está fora da faixa de %4 a %5 %3.")
        .arg(what, figure, unit, bound(range.low), bound(range.high));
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
    if (entry.decimals < 0)
        return FormatFixed2(*entry.value, locale);
    return QString::fromStdString(FixedPointC(*entry.value, entry.decimals)).replace(QLatin1Char('.'), locale.decimal);
}
