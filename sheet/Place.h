// Where a job is: the site and, when it was chosen from the city table, the
// city; for a typed site, the municipality nearest to it. Its text for a
// printout is made here, for every output alike.
#ifndef PARVOLIN_SHEET_PLACE_H
#define PARVOLIN_SHEET_PLACE_H

#include "sheet/CitySite.h"
#include "sheet/NumberText.h"
#include "sheet/SheetCalculation.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A city of the city table chosen as the site: its name and state as the
// table writes them, and the IANA name of its zone (empty for a state the
// program does not know).
struct SiteCity {
    QString name, state;
    QByteArray zoneId;  // "America/Manaus"
    bool operator==(const SiteCity& o) const { return name == o.name && state == o.state && zoneId == o.zoneId; }
    bool operator!=(const SiteCity& o) const { return !(*this == o); }
};

// The municipality of the city table nearest to a typed site: the site lies
// km kilometres from it (great circle), towards compassPoint of eight
// (calc::CompassPoint8: 0 north, 1 northeast, ...) as seen from the city.
struct NearbyCity {
    QString name, state;
    double km = 0;
    int compassPoint = 0;
    bool operator==(const NearbyCity& o) const
    {
        return name == o.name && state == o.state && km == o.km && compassPoint == o.compassPoint;
    }
};

struct Place {
    Site site;
    std::optional<SiteCity> city;      // none for a typed site
    std::optional<NearbyCity> nearby;  // for a typed site, when the city table has a city
};

// The rows of the city sheet whose coordinates are numbers and whose city
// has a name, for NearestCity.
std::vector<CitySite> ReadableCities(const Sheet& cities, const NumberLocale& locale = CurrentNumberLocale());

// The same cities kept for NearestCity alone, as the window keeps them for
// a typed site: their latitude and longitude in double, as NearestCity
// takes them, and their names and states back to back in one text, about
// 24 bytes and the names' characters a city instead of a CitySite and two
// strings.
class NearbyCities {
public:
    NearbyCities() = default;
    explicit NearbyCities(const Sheet& cities, const NumberLocale& locale = CurrentNumberLocale());
    std::size_t size() const { return m_points.size(); }

private:
    friend std::optional<NearbyCity> NearestCity(const NearbyCities& cities, const Site& site);
    struct Point {
        double lat, lon;
        std::uint32_t nameEnd, stateEnd;  // in m_names; a name starts where the state before it ends
    };
    std::vector<Point> m_points;
    QString m_names;
};

// The city nearest to the site; none for an empty list.
std::optional<NearbyCity> NearestCity(const std::vector<CitySite>& cities, const Site& site);
std::optional<NearbyCity> NearestCity(const NearbyCities& cities, const Site& site);

// "a 3 km a sudoeste de Salvador - BA" ("a menos de 1 km de ..." when closer).
QString NearbyText(const NearbyCity& nearby);

// "São Paulo - SP (latitude -23,5505, longitude -46,6333)"; for a typed
// site "Local digitado (latitude -12,971598, longitude -38,501636), a 3 km a
// sudoeste de Salvador - BA", the nearby city left out when there is none;
// the coordinates as the site edits show them (NumEditText).
QString PlaceText(const Place& place, const NumberLocale& locale = CurrentNumberLocale());

// "Local digitado": what names a site typed into the edits.
QString TypedPlaceName();

#endif
