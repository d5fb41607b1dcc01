#include "sky/OutageTable.h"

#include "calc/calc.h"

#include <QDateTime>

#include <algorithm>

#include <cmath>
#include <stdexcept>

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

std::int64_t FloorMinute(std::int64_t utc)
{
    const std::int64_t r = utc % kSecondsPerMinute;
    return utc - (r < 0 ? r + kSecondsPerMinute : r);
}

QDateTime Local(std::int64_t utc, const QTimeZone& zone)
{
    return QDateTime::fromSecsSinceEpoch(utc, zone);
}

QString DateText(const QDate& d, QChar sep)
{
    return d.toString(QStringLiteral("dd%1MM%1yyyy").arg(sep));
}

// The clock time, with the day and month before it when it falls on
// another local day than the peak's: a window may cross local midnight.
QString TimeText(const QDateTime& t, const QDate& peakDay, QChar sep)
{
    const QString clock = t.time().toString(QStringLiteral("HH:mm"));
    if (t.date() == peakDay)
        return clock;
    return t.date().toString(QStringLiteral("dd%1MM").arg(sep)) + QLatin1Char(' ') + clock;
}

QString MonthName(int month)
{
    static const char* const names[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    return QString::fromUtf8(names[month - 1]);
}

} // namespace

OutageSeason SeasonNear(const QDate& date)
{
    const int y = date.year();
    if (date.month() <= 4)
        return {QDate(y, 2, 1), QDate(y, 4, 30)};
    if (date.month() <= 10)
        return {QDate(y, 8, 1), QDate(y, 10, 31)};
    return {QDate(y + 1, 2, 1), QDate(y + 1, 4, 30)};
}

OutageSeason SeasonAfter(const OutageSeason& season)
{
    return SeasonNear(season.last.addDays(1));
}

QString SeasonText(const OutageSeason& season)
{
    return QStringLiteral("%1 a %2 de %3")
        .arg(MonthName(season.first.month()), MonthName(season.last.month()))
        .arg(season.first.year());
}

std::vector<OutageRow> OutageRows(const std::vector<calc::SunOutage>& outages, const QTimeZone& zone,
                                  const QDate& pageDate, const NumberLocale& locale)
{
    const OutageSeason season = SeasonNear(pageDate);
    const QChar sep = locale.dateSeparator;
    std::vector<OutageRow> rows;
    rows.reserve(outages.size());
    for (const calc::SunOutage& o : outages) {
        const std::int64_t start = FloorMinute(o.startUtc);
        const std::int64_t end = FloorMinute(o.endUtc + kSecondsPerMinute - 1);
        const std::int64_t peak = FloorMinute(o.peakUtc + kSecondsPerMinute / 2);
        const QDate peakDay = Local(peak, zone).date();
        OutageRow row;
        row.date = DateText(peakDay, sep);
        row.peakDate = peakDay;
        row.start = TimeText(Local(start, zone), peakDay, sep);
        row.peak = TimeText(Local(peak, zone), peakDay, sep);
        row.end = TimeText(Local(end, zone), peakDay, sep);
        row.inSeason = season.contains(peakDay);
        row.startUtc = o.startUtc;
        row.endUtc = o.endUtc;
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const OutageRow& a, const OutageRow& b) { return a.startUtc < b.startUtc; });
    return rows;
}

namespace {

// Why the dish's value gives no outages: the edit's own sentence, or, for a
// value that was not typed, a figure outside the section's range.
QString DishValueProblem(const Entry<double>& entry, const QString& what, const EntryRange& range,
                         const NumberLocale& locale)
{
    if (!entry.value)
        return entry.problem;
    if (*entry.value >= range.low && *entry.value <= range.high)
        return QString();
    return OutOfRangeMessage(what, QString::number(*entry.value, 'g', 3).replace(QLatin1Char('.'), locale.decimal),
                             range, locale);
}

} // namespace

OutageTable ComputeOutageTable(const OutageInput& in, const NumberLocale& locale)
{
    OutageTable t;
    t.message = DishValueProblem(in.diameterM, QStringLiteral("O diâmetro da antena"), kDishDiameterRangeM, locale);
    if (t.message.isEmpty())
        t.message = DishValueProblem(in.frequencyGHz, QStringLiteral("A frequência"), kFrequencyRangeGHz, locale);
    if (!t.message.isEmpty())
        return t;
    const double diameter = *in.diameterM.value;
    const double frequency = *in.frequencyGHz.value;
    if (calc::HalfPowerBeamwidthDeg(calc::WavelengthMetres(frequency), diameter) >= calc::kMaxBeamwidthDeg) {
        t.message = QStringLiteral("Antena pequena demais para esta frequência: não há como calcular.");
        return t;
    }
    if (!in.site) {
        t.message = QStringLiteral("Sem local válido, sem interferência solar.");
        return t;
    }
    if (!in.satelliteLon) {
        t.message = QStringLiteral("Escolha um satélite para ver a interferência solar.");
        return t;
    }
    const long double satLon = *in.satelliteLon;
    const Site& site = *in.site;
    const long double altKm = calc::KilometresFromMetres(site.altMetres);
    if (calc::SatelliteElevation(satLon, site.lat, site.lon, altKm) < 0) {
        t.message = QStringLiteral("Satélite abaixo do horizonte: sem interferência solar.");
        return t;
    }

    const int year = in.date.year();
    std::vector<calc::SunOutage> outages;
    std::vector<int> years;
    for (int y : {year, year + 1}) {
        try {
            const std::vector<calc::SunOutage> some =
                calc::SunOutages(static_cast<double>(satLon), static_cast<double>(site.lat),
                                 static_cast<double>(site.lon), static_cast<double>(altKm), diameter, frequency, y);
            outages.insert(outages.end(), some.begin(), some.end());
            years.push_back(y);
        } catch (const std::invalid_argument&) {
            // A year outside the Sun's formula: the other may still be shown.
        }
    }
    if (years.empty()) {
        t.message = QStringLiteral("A interferência solar só é calculada para os anos de 1950 a 2050.");
        return t;
    }
    t.rows = OutageRows(outages, in.zone, in.date, locale);
    const OutageSeason season = SeasonNear(in.date);
    const QString span = years.size() == 2 ? QStringLiteral("%1 e %2").arg(years[0]).arg(years[1])
                                           : QString::number(years[0]);
    if (t.rows.empty()) {
        t.message = QStringLiteral("Nenhuma interferência solar em %1.").arg(span);
        return t;
    }
    t.message = QStringLiteral("Antena de %1 m em %2 GHz; períodos de %3, em destaque os de %4.")
                    .arg(FigureAsTyped(in.diameterM, locale), FigureAsTyped(in.frequencyGHz, locale), span,
                         SeasonText(season));
    return t;
}
