// The section "Interferência solar" of the page "Apontamento" without a
// window: the Sun's outage windows of a dish for the page's year and the
// next, as rows in the site's own clock, with the rows of the season nearest
// the page's date marked, or the sentence that says why there are none.
#ifndef PARVOLIN_SKY_OUTAGETABLE_H
#define PARVOLIN_SKY_OUTAGETABLE_H

#include "calc/outage.h"
#include "sheet/Entry.h"
#include "sheet/NumberText.h"
#include "sheet/SheetCalculation.h"

#include <QDate>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <optional>
#include <vector>

// The dish's defaults and the bands' frequencies, in GHz, each band with the
// diameter of the dish usually put up for it in Brazil (a Ku offset dish,
// a C band mesh dish, a Ka broadband dish).
constexpr double kDefaultDishDiameterM = 0.60;
constexpr double kKuBandGHz = 11.70;
constexpr double kCBandGHz = 4.00;
constexpr double kKaBandGHz = 20.00;
constexpr double kKuBandDishM = kDefaultDishDiameterM;
constexpr double kCBandDishM = 1.70;
constexpr double kKaBandDishM = 0.75;
// The dishes and bands the section is for: from a 10 cm patch to a 20 m
// earth station, from the L band to well past Ka. Outside, the figure is
// a slip of the keyboard and is refused.
constexpr EntryRange kDishDiameterRangeM{0.1, 20, "m"};
constexpr EntryRange kFrequencyRangeGHz{1, 100, "GHz"};

// The next equinox period from a date, the one under way included:
// February to April for a date up to April, August to October from May to
// October, and the next year's February to April in November and December.
struct OutageSeason {
    QDate first, last;
    bool contains(const QDate& d) const { return d >= first && d <= last; }
};
OutageSeason SeasonNear(const QDate& date);
// The season after this one.
OutageSeason SeasonAfter(const OutageSeason& season);
// "fevereiro a abril de 2027".
QString SeasonText(const OutageSeason& season);

struct OutageRow {
    QString date;                // the peak's local date, "14/03/2026"
    QDate peakDate;              // the same as a date
    QString start, peak, end;    // "15:42"; "13/03 23:58" when on another day than the peak
    bool inSeason = false;       // its date lies in SeasonNear(the page's date)
    std::int64_t startUtc = 0;   // the outage's own start, for sorting and for "the next ones"
    std::int64_t endUtc = 0;
};

// The rows of outages in zone, sorted by start. The start is rounded down
// and the end up to the minute, so that the times shown cover the whole
// outage; the peak to the nearest minute.
std::vector<OutageRow> OutageRows(const std::vector<calc::SunOutage>& outages, const QTimeZone& zone,
                                  const QDate& pageDate, const NumberLocale& locale = CurrentNumberLocale());

struct OutageInput {
    std::optional<Site> site;            // none when the page's site is wrong (its line says why)
    std::optional<long double> satelliteLon;  // degrees east; none when no satellite is chosen
    Entry<double> diameterM, frequencyGHz;    // or why the edit's text is no usable value
    QDate date;
    QTimeZone zone;  // the site's (SiteTimeZone)
};

struct OutageTable {
    std::vector<OutageRow> rows;  // the page's year and the next
    QString message;              // why there are no rows, or what they are for
};

// Never throws: a wrong diameter or frequency (no number, or outside the
// ranges above), a satellite below the horizon or a year the Sun's formula
// does not cover is said in message. The figures are shown as they were
// typed (FigureAsTyped, ShownTyped), never longer.
OutageTable ComputeOutageTable(const OutageInput& input, const NumberLocale& locale = CurrentNumberLocale());

#endif
