// Where a job is: the site and, when it was chosen from the city table, the
// city. Its text for a printout is made here, for every output alike.
#ifndef PARVOLIN_SHEET_PLACE_H
#define PARVOLIN_SHEET_PLACE_H

#include "sheet/NumberText.h"
#include "sheet/SheetCalculation.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A city of the city table chosen as the site: its name and state as the
// table writes them, and the IANA name of its zone (empty for a state the
// program does not know).
struct SiteCity {
    QString name, state;
    QByteArray zoneId;  // "America/Manaus"
    bool operator==(const SiteCity& o) const { return name == o.name && state == o.state && zoneId == o.zoneId; }
    bool operator!=(const SiteCity& o) const { return !(*this == o); }
};

struct Place {
    Site site;
    std::optional<SiteCity> city;  // none for a typed site
};

// "São Paulo - SP (latitude -23,5505, longitude -46,6333)", the coordinates
// alone for a typed site, each as the site edits show it (NumEditText).
QString PlaceText(const Place& place, const NumberLocale& locale = CurrentNumberLocale());

#endif
