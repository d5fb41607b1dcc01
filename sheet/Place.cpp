#include "sheet/Place.h"

#include "calc/great_circle.h"

#include <cmath>

namespace {

QString CityName(const QString& name, const QString& state)
{
    return state.isEmpty() ? name : name + QStringLiteral(" - ") + state;
}

} // namespace

std::vector<CitySite> ReadableCities(const Sheet& cities, const NumberLocale& locale)
{
    std::vector<CitySite> readable;
    for (int row = 1; row < cities.rowCount(); ++row) {
        CitySite city;
        if (ReadCitySite(cities, row, city, locale) < 0 && !city.city.trimmed().isEmpty())
            readable.push_back(city);
    }
    return readable;
}

std::optional<NearbyCity> NearestCity(const std::vector<CitySite>& cities, const Site& site)
{
    std::optional<NearbyCity> nearest;
    const double lat = static_cast<double>(site.lat), lon = static_cast<double>(site.lon);
    for (const CitySite& c : cities) {
        const double cityLat = static_cast<double>(c.lat), cityLon = static_cast<double>(c.lon);
        const double km = calc::GreatCircleKm(cityLat, cityLon, lat, lon);
        if (nearest && !(km < nearest->km))
            continue;
        // The direction from the city to the site: "a sudoeste de Salvador".
        nearest = NearbyCity{c.city, c.state, km, calc::CompassPoint8(calc::InitialBearingDeg(cityLat, cityLon, lat, lon))};
    }
    return nearest;
}

QString NearbyText(const NearbyCity& nearby)
{
    const QString city = CityName(nearby.name, nearby.state);
    const long km = std::lround(nearby.km);
    if (km < 1)
        return QStringLiteral("a menos de 1 km de %1").arg(city);
    static const char* const kTowards[] = {"ao norte",  "a nordeste", "a leste", "a sudeste",
                                           "ao sul",    "a sudoeste", "a oeste", "a noroeste"};
    return QStringLiteral("a %1 km %2 de %3").arg(km).arg(QLatin1String(kTowards[nearby.compassPoint & 7]), city);
}

QString TypedPlaceName()
{
    return QStringLiteral("Local digitado");
}

QString PlaceText(const Place& place, const NumberLocale& locale)
{
    const QString coordinates = QStringLiteral("latitude %1, longitude %2")
                                    .arg(NumEditText(place.site.lat, locale), NumEditText(place.site.lon, locale));
    const std::optional<SiteCity>& city = place.city;
    if (city && !city->name.isEmpty())
        return CityName(city->name, city->state) + QStringLiteral(" (") + coordinates + QLatin1Char(')');
    QString text = TypedPlaceName() + QStringLiteral(" (") + coordinates + QLatin1Char(')');
    if (place.nearby)
        text += QStringLiteral(", ") + NearbyText(*place.nearby);
    return text;
}
