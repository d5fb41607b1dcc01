// The time zone of the site the sheets calculate for, so that a clock time
// is given in the site's own hours and not the computer's: a city of the city
// sheet by its state (and, in Amazonas and Pernambuco, its municipality), a
// typed site by the computer's zone. Zones are IANA names read from the
// system's time-zone database (Debian's tzdata).
#ifndef PARVOLIN_SHEET_SITETIMEZONE_H
#define PARVOLIN_SHEET_SITETIMEZONE_H

#include "sheet/CitySite.h"
#include "sheet/SheetCalculation.h"

#include <QDate>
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

// The date and the clock a sheet's sun times are given in: a chosen city's
// zone, or the computer's for a typed site (computers set).
struct SiteClock {
    QDate date;
    QTimeZone zone;
    bool computers = false;
    bool operator==(const SiteClock& o) const { return date == o.date && zone == o.zone && computers == o.computers; }
    bool operator!=(const SiteClock& o) const { return !(*this == o); }
};

// The site's clock on the date its zone has at the instant now: at 21:00 on
// 25/12 in Boa Vista it is 25/12, whatever the computer's date. A zone that
// is not valid (a city of a state without a zone) gives the computer's.
SiteClock SiteClockAt(const QTimeZone& zone, bool computers, const QDateTime& now);

// The zone's offset on the date, as a sun-time bias in minutes (UTC = local
// time + bias), taken at noon: 240 for Manaus.
int ZoneBiasMinutes(const QTimeZone& zone, const QDate& date);

// The sun times of the clock (FixedDateSunTime of its date and bias).
SunTimeFunction SiteSunTime(const SiteClock& clock);

// "Hora Az. em 25/12/2026, horário de Manaus (UTC−4)"; for the computer's
// clock "Hora Az. em 26/12/2026, horário do computador (UTC+9)", for a zone
// without a place "Hora Az. em 25/12/2026, UTC−3". The date in the locale's
// notation.
QString SunTimeCaption(const SiteClock& clock, const NumberLocale& locale = CurrentNumberLocale());

#endif
