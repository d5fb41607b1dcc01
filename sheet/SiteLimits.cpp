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

namespace {

// Brazil's extreme points (IBGE): Monte Caburaí, 5°16' N; Arroio Chuí,
// 33°45' S; Nascente do Rio Moa, 73°59' W; and, at sea, the Martim Vaz
// islands, 28°51' W. The margin of two degrees (about 220 km) keeps every
// border town inside.
constexpr long double kBrazilNorthDeg = 5.27L;
constexpr long double kBrazilSouthDeg = -33.75L;
constexpr long double kBrazilWestDeg = -73.99L;
constexpr long double kBrazilEastDeg = -28.85L;
constexpr long double kBrazilMarginDeg = 2;

} // namespace

QString OutsideBrazilWarning(const Site& site)
{
    if (within(site.lat, kBrazilSouthDeg - kBrazilMarginDeg, kBrazilNorthDeg + kBrazilMarginDeg)
        && within(site.lon, kBrazilWestDeg - kBrazilMarginDeg, kBrazilEastDeg + kBrazilMarginDeg))
        return QString();
    return QStringLiteral("Este local fica fora do Brasil. Faltou o sinal de menos?");
}
