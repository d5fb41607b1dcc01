#include "sheet/Place.h"

#include "calc/great_circle.h"
#include "sheet/SheetColumns.h"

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

NearbyCities::NearbyCities(const Sheet& cities, const NumberLocale& locale)
{
    for (int row = 1; row < cities.rowCount(); ++row) {
        long double values[3] = {0, 0, 0};
        const QStringView name = cities.cellView(CityColumn::City, row);
        if (ReadCityCoordinates(cities, row, values, locale) >= 0 || name.trimmed().isEmpty())
            continue;
        m_names += name;
        const auto nameEnd = static_cast<std::uint32_t>(m_names.size());
        m_names += cities.cellView(CityColumn::State, row);
        m_points.push_back(Point{static_cast<double>(values[0]), static_cast<double>(values[1]), nameEnd,
                                 static_cast<std::uint32_t>(m_names.size())});
    }
    m_points.shrink_to_fit();
    m_names.squeeze();
}

namespace {

// The nearest of count cities, the k-th at latOf(k), lonOf(k); the first of
// equals wins. Gives its index and its distance and direction, -1 for none.
template <typename LatOf, typename LonOf>
int NearestOf(std::size_t count, LatOf latOf, LonOf lonOf, const Site& site, NearbyCity& found)
{
    int nearest = -1;
    const double lat = static_cast<double>(site.lat), lon = static_cast<double>(site.lon);
    for (std::size_t k = 0; k < count; ++k) {
        const double cityLat = latOf(k), cityLon = lonOf(k);
        const double km = calc::GreatCircleKm(cityLat, cityLon, lat, lon);
        if (nearest >= 0 && !(km < found.km))
            continue;
        nearest = static_cast<int>(k);
        found.km = km;
        // The direction from the city to the site: "a sudoeste de Salvador".
        found.compassPoint = calc::CompassPoint8(calc::InitialBearingDeg(cityLat, cityLon, lat, lon));
    }
    return nearest;
}

} // namespace

std::optional<NearbyCity> NearestCity(const std::vector<CitySite>& cities, const Site& site)
{
    NearbyCity found;
    const int k = NearestOf(
        cities.size(), [&](std::size_t i) { return static_cast<double>(cities[i].lat); },
        [&](std::size_t i) { return static_cast<double>(cities[i].lon); }, site, found);
    if (k < 0)
        return std::nullopt;
    found.name = cities[static_cast<std::size_t>(k)].city;
    found.state = cities[static_cast<std::size_t>(k)].state;
    return found;
}

std::optional<NearbyCity> NearestCity(const NearbyCities& cities, const Site& site)
{
    const std::vector<NearbyCities::Point>& points = cities.m_points;
    NearbyCity found;
    const int k = NearestOf(
        points.size(), [&](std::size_t i) { return points[i].lat; }, [&](std::size_t i) { return points[i].lon; },
        site, found);
    if (k < 0)
        return std::nullopt;
    const NearbyCities::Point& p = points[static_cast<std::size_t>(k)];
    const std::uint32_t nameStart = k == 0 ? 0 : points[static_cast<std::size_t>(k) - 1].stateEnd;
    found.name = cities.m_names.mid(nameStart, p.nameEnd - nameStart);
    found.state = cities.m_names.mid(p.nameEnd, p.stateEnd - p.nameEnd);
    return found;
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
