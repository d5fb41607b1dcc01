#include "sheet/SiteLimits.h"

#include <cmath>

namespace {

bool within(long double v, long double low, long double high)
{
    return v >= low && v <= high;  // false for a NaN
}

QString outOfRange(const char* field, long double v, long double low, long double high, const char* unit,
                   const NumberLocale& locale)
{
    // The value as the edit would show it; a value beyond what the edit
    // writes is said in words.
    const QString shown = std::isfinite(static_cast<double>(v)) && std::fabs(v) < 1e15L
        ? NumEditText(v, locale)
        : QStringLiteral("fora de qualquer medida");
    return QStringLiteral("%1 deve estar entre %2 e %3 %4 (valor: %5).")
        .arg(QString::fromUtf8(field), NumEditText(low, locale), NumEditText(high, locale),
             QString::fromUtf8(unit), shown);
}

} // namespace

QString SiteProblem(const Site& site, const NumberLocale& locale)
{
    if (!within(site.lat, -kMaxAbsLatitudeDeg, kMaxAbsLatitudeDeg))
        return outOfRange("A latitude", site.lat, -kMaxAbsLatitudeDeg, kMaxAbsLatitudeDeg, "graus", locale);
    if (!within(site.lon, -kMaxAbsLongitudeDeg, kMaxAbsLongitudeDeg))
        return outOfRange("A longitude", site.lon, -kMaxAbsLongitudeDeg, kMaxAbsLongitudeDeg, "graus", locale);
    if (!within(site.altMetres, kMinAltitudeMetres, kMaxAltitudeMetres))
        return outOfRange("A altitude", site.altMetres, kMinAltitudeMetres, kMaxAltitudeMetres, "metros", locale);
    return QString();
}
