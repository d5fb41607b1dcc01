#include "sheet/Place.h"

QString PlaceText(const Place& place, const NumberLocale& locale)
{
    const QString coordinates = QStringLiteral("latitude %1, longitude %2")
                                    .arg(NumEditText(place.site.lat, locale), NumEditText(place.site.lon, locale));
    const std::optional<SiteCity>& city = place.city;
    if (!city || city->name.isEmpty())
        return coordinates;
    const QString name = city->state.isEmpty() ? city->name : city->name + QStringLiteral(" - ") + city->state;
    return name + QStringLiteral(" (") + coordinates + QLatin1Char(')');
}
