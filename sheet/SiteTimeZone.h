// The time zone of the site the sheets calculate for, so that a clock time
// is given in the site's own hours and not the computer's: a city of the city
// sheet by its state (and, in Amazonas and Pernambuco, its municipality), a
// typed site by the computer's zone. Zones are IANA names read from the
// system's time-zone database (Debian's tzdata).
#ifndef PARVOLIN_SHEET_SITETIMEZONE_H
#define PARVOLIN_SHEET_SITETIMEZONE_H

#include "sheet/CitySite.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// The zone of a Brazilian municipality: city as the city table writes it
// (IBGE's spelling; case, accents and extra spaces are not needed to match),
// state its two-letter abbreviation (UF). Invalid for an unknown state, and
// when the system's database lacks the zone.
QTimeZone CityTimeZone(const QString& city, const QString& state);
// Its IANA name ("America/Manaus"), the empty text for an unknown state: a
// plain lookup, without the system's database.
QByteArray CityTimeZoneId(const QString& city, const QString& state);

// The zone of the site: the chosen city's (as CityTimeZone), or the
// computer's own when the site was typed in (no city).
QTimeZone SiteTimeZone(const std::optional<CitySite>& city);

// "horário de Manaus, UTC−4": the last part of the zone's IANA name with
// underscores as spaces (Brazil's with their accents: "horário de São
// Paulo"), and its offset at the moment at, with a minus sign
// U+2212, minutes when not whole hours ("UTC−3:30"), and "UTC" alone for
// offset 0. A zone without a place in its name (Etc/UTC, Etc/GMT+3) gives
// the offset alone; an invalid zone the empty text.
QString TimeZoneCaption(const QTimeZone& zone, const QDateTime& at);

#endif
