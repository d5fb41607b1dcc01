#include "sheet/SiteTimeZone.h"

#include <cstdlib>

namespace {

// A name as compared: accents dropped, case folded, spaces simplified, so
// that a name typed into the sheet without its accents still matches.
QString Folded(const QString& name)
{
    QString plain;
    for (const QChar c : name.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    return plain.toCaseFolded().simplified();
}

struct StateZone {
    const char* state;
    const char* zone;
};

// Brazil's states by their zone in the IANA database; none keeps daylight
// saving time since 2019.
constexpr StateZone kStateZones[] = {
    {"AC", "America/Rio_Branco"}, {"AL", "America/Maceio"},    {"AM", "America/Manaus"},
    {"AP", "America/Belem"},      {"BA", "America/Bahia"},     {"CE", "America/Fortaleza"},
    {"DF", "America/Sao_Paulo"},  {"ES", "America/Sao_Paulo"}, {"GO", "America/Sao_Paulo"},
    {"MA", "America/Fortaleza"},  {"MG", "America/Sao_Paulo"}, {"MS", "America/Campo_Grande"},
    {"MT", "America/Cuiaba"},     {"PA", "America/Belem"},     {"PB", "America/Fortaleza"},
    {"PE", "America/Recife"},     {"PI", "America/Fortaleza"}, {"PR", "America/Sao_Paulo"},
    {"RJ", "America/Sao_Paulo"},  {"RN", "America/Fortaleza"}, {"RO", "America/Porto_Velho"},
    {"RR", "America/Boa_Vista"},  {"RS", "America/Sao_Paulo"}, {"SC", "America/Sao_Paulo"},
    {"SE", "America/Maceio"},     {"SP", "America/Sao_Paulo"}, {"TO", "America/Araguaina"},
};

// The municipalities of western Amazonas, beyond the Linha Cunha Gomes, which
// keep Acre's UTC-5 (restored in 2013 after Acre's referendum), spelled as
// in the city table.
constexpr const char* kWesternAmazonas[] = {
    "Atalaia do Norte", "Benjamin Constant", "Boca do Acre", "Eirunepé", "Envira",
    "Guajará",          "Ipixuna",           "Itamarati",    "Jutaí",    "Lábrea",
    "Pauini",           "São Paulo de Olivença", "Tabatinga",
};

// The district of Fernando de Noronha (PE), at UTC-2.
constexpr const char* kNoronha = "Fernando de Noronha";

bool IsWesternAmazonas(const QString& foldedCity)
{
    for (const char* name : kWesternAmazonas)
        if (Folded(QString::fromUtf8(name)) == foldedCity)
            return true;
    return false;
}

QString OffsetText(int offsetSeconds)
{
    if (offsetSeconds == 0)
        return QStringLiteral("UTC");
    const QChar sign = offsetSeconds < 0 ? QChar(0x2212) : QLatin1Char('+');
    const int minutes = std::abs(offsetSeconds) / 60;
    QString text = QStringLiteral("UTC") + sign + QString::number(minutes / 60);
    if (minutes % 60 != 0)
        text += QStringLiteral(":%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return text;
}

} // namespace

QByteArray CityTimeZoneId(const QString& city, const QString& state)
{
    const QString uf = state.trimmed().toUpper();
    const QString name = Folded(city);
    if (uf == QLatin1String("AM") && IsWesternAmazonas(name))
        return QByteArrayLiteral("America/Eirunepe");
    if (uf == QLatin1String("PE") && name == Folded(QString::fromUtf8(kNoronha)))
        return QByteArrayLiteral("America/Noronha");
    for (const StateZone& s : kStateZones)
        if (uf == QLatin1String(s.state))
            return QByteArray(s.zone);
    return QByteArray();
}

QTimeZone CityTimeZone(const QString& city, const QString& state)
{
    const QByteArray id = CityTimeZoneId(city, state);
    return id.isEmpty() ? QTimeZone() : QTimeZone(id);
}

QTimeZone SiteTimeZone(const std::optional<CitySite>& city)
{
    return city ? CityTimeZone(city->city, city->state) : QTimeZone::systemTimeZone();
}

namespace {

// "Manaus", "São Paulo": the place of the zone's IANA name as Portuguese
// writes it; empty for a zone without a place in its name.
QString ZonePlace(const QTimeZone& zone)
{
    const QString id = QString::fromUtf8(zone.id());
    const int slash = id.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || id.startsWith(QLatin1String("Etc/")))
        return QString();
    // The Brazilian zones' places as Portuguese writes them; IANA's names
    // drop the accents.
    static const struct {
        const char* iana;
        const char* place;  // UTF-8
    } kPortuguese[] = {
        {"Sao_Paulo", "São Paulo"}, {"Belem", "Belém"},           {"Cuiaba", "Cuiabá"},
        {"Eirunepe", "Eirunepé"},   {"Maceio", "Maceió"},         {"Araguaina", "Araguaína"},
        {"Noronha", "Fernando de Noronha"},
    };
    QString place = id.mid(slash + 1);
    for (const auto& p : kPortuguese) {
        if (place == QLatin1String(p.iana))
            place = QString::fromUtf8(p.place);
    }
    place.replace(QLatin1Char('_'), QLatin1Char(' '));
    return place;
}

} // namespace

QString TimeZoneCaption(const QTimeZone& zone, const QDateTime& at)
{
    if (!zone.isValid())
        return QString();
    const QString offset = OffsetText(zone.offsetFromUtc(at));
    const QString place = ZonePlace(zone);
    if (place.isEmpty())
        return offset;
    return QStringLiteral("horário de %1, %2").arg(place, offset);
}

SiteClock SiteClockAt(const QTimeZone& zone, bool computers, const QDateTime& now)
{
    const QTimeZone used = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    return SiteClock{now.toTimeZone(used).date(), used, computers || !zone.isValid()};
}

int ZoneBiasMinutes(const QTimeZone& zone, const QDate& date)
{
    return -zone.offsetFromUtc(QDateTime(date, QTime(12, 0), zone)) / 60;
}

SunTimeFunction SiteSunTime(const SiteClock& clock)
{
    const QDate& d = clock.date;
    return FixedDateSunTime(d.day(), d.month(), d.year(), ZoneBiasMinutes(clock.zone, d));
}

QString SunTimeCaption(const SiteClock& clock, const NumberLocale& locale)
{
    const QString sep(locale.dateSeparator);
    const QString date = clock.date.toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy"));
    const QString offset = OffsetText(clock.zone.offsetFromUtc(QDateTime(clock.date, QTime(12, 0), clock.zone)));
    const QString place = ZonePlace(clock.zone);
    if (!clock.computers && place.isEmpty())
        return QStringLiteral("Hora Az. em %1, %2").arg(date, offset);
    const QString whose = clock.computers ? QStringLiteral("do computador") : QStringLiteral("de ") + place;
    return QStringLiteral("Hora Az. em %1, horário %2 (%3)").arg(date, whose, offset);
}
