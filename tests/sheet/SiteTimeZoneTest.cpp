// The site's time zone: a city's from its state and municipality, a typed
// site's from the computer, and the zone's caption.
#include "sheet/SiteTimeZone.h"

#include <QFile>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>

namespace {

// Noon UTC on a day of the southern winter; Brazil keeps no daylight saving
// time since 2019.
const QDateTime kJune = QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
const QDateTime kJanuary = QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);

// The zone of that name, or a failure that says the system lacks it.
QTimeZone Zone(const char* id)
{
    const QTimeZone zone(id);
    if (!zone.isValid())
        ADD_FAILURE() << "the system's time-zone database has no " << id << " (is tzdata installed?)";
    return zone;
}

struct ZoneCase {
    const char *city, *state, *zone;
    int hours;  // offset from UTC on kJune
};

void ExpectZones(std::initializer_list<ZoneCase> cases)
{
    for (const ZoneCase& c : cases) {
        const QTimeZone zone = CityTimeZone(QString::fromUtf8(c.city), QString::fromUtf8(c.state));
        SCOPED_TRACE(std::string(c.city) + "/" + c.state);
        if (!zone.isValid()) {
            if (QTimeZone(c.zone).isValid())
                ADD_FAILURE() << "no zone; expected " << c.zone;
            else
                ADD_FAILURE() << "the system's time-zone database has no " << c.zone << " (is tzdata installed?)";
            continue;
        }
        EXPECT_EQ(zone.id().toStdString(), c.zone);
        EXPECT_EQ(zone.offsetFromUtc(kJune), c.hours * 3600);
    }
}

TEST(CityTimeZone, EveryStateCapitalAndTheZonesWithinAStates)
{
    ExpectZones({
        {"Fernando de Noronha", "PE", "America/Noronha", -2},
        {"Recife", "PE", "America/Recife", -3},
        {"São Paulo", "SP", "America/Sao_Paulo", -3},
        {"Rio de Janeiro", "RJ", "America/Sao_Paulo", -3},
        {"Belo Horizonte", "MG", "America/Sao_Paulo", -3},
        {"Vitória", "ES", "America/Sao_Paulo", -3},
        {"Curitiba", "PR", "America/Sao_Paulo", -3},
        {"Florianópolis", "SC", "America/Sao_Paulo", -3},
        {"Porto Alegre", "RS", "America/Sao_Paulo", -3},
        {"Goiânia", "GO", "America/Sao_Paulo", -3},
        {"Brasília", "DF", "America/Sao_Paulo", -3},
        {"Salvador", "BA", "America/Bahia", -3},
        {"Fortaleza", "CE", "America/Fortaleza", -3},
        {"Natal", "RN", "America/Fortaleza", -3},
        {"João Pessoa", "PB", "America/Fortaleza", -3},
        {"São Luís", "MA", "America/Fortaleza", -3},
        {"Teresina", "PI", "America/Fortaleza", -3},
        {"Maceió", "AL", "America/Maceio", -3},
        {"Aracaju", "SE", "America/Maceio", -3},
        {"Belém", "PA", "America/Belem", -3},
        {"Macapá", "AP", "America/Belem", -3},
        {"Palmas", "TO", "America/Araguaina", -3},
        {"Manaus", "AM", "America/Manaus", -4},
        {"Tefé", "AM", "America/Manaus", -4},
        {"Eirunepé", "AM", "America/Eirunepe", -5},
        {"São Paulo de Olivença", "AM", "America/Eirunepe", -5},
        {"Rio Branco", "AC", "America/Rio_Branco", -5},
        {"Porto Velho", "RO", "America/Porto_Velho", -4},
        {"Boa Vista", "RR", "America/Boa_Vista", -4},
        {"Cuiabá", "MT", "America/Cuiaba", -4},
        {"Campo Grande", "MS", "America/Campo_Grande", -4},
    });
}

TEST(CityTimeZone, MatchesTheNameWithOrWithoutItsAccentsAndCase)
{
    ExpectZones({
        {"EIRUNEPÉ", "AM", "America/Eirunepe", -5},
        {"eirunepe", "AM", "America/Eirunepe", -5},
        {"  Lábrea ", "am", "America/Eirunepe", -5},
        {"Sao Paulo de  Olivenca", "AM", "America/Eirunepe", -5},
        {"fernando de noronha", "PE", "America/Noronha", -2},
        // The same names in other states, or other names in the same state.
        {"Tabatinga", "SP", "America/Sao_Paulo", -3},
        {"São Paulo", "AM", "America/Manaus", -4},
        {"Fernando", "PE", "America/Recife", -3},
        {"Fernando de Noronha", "RN", "America/Fortaleza", -3},
    });
}

TEST(CityTimeZone, UnknownStateHasNoZone)
{
    for (const char* state : {"", "XX", "Amazonas", "BR", "A M"}) {
        EXPECT_FALSE(CityTimeZone(QStringLiteral("Manaus"), QString::fromUtf8(state)).isValid()) << state;
    }
}

// Every row of the city table gets a zone; in Amazonas exactly the western
// municipalities take UTC-5, as the table spells them, and in Pernambuco only
// Fernando de Noronha takes UTC-2.
TEST(CityTimeZone, EveryCityOfTheTable)
{
    QFile file(QStringLiteral(PARVOLIN_SOURCE_DIR "/data/municipios-source.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_TRUE(lines.value(0).startsWith(QLatin1String("nome,uf,")));
    QSet<QString> minusFive, minusTwo;
    QStringList noZone;
    int rows = 0;
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split(QLatin1Char(','));
        ASSERT_GE(f.size(), 2) << line.toStdString();
        const QTimeZone zone = CityTimeZone(f[0], f[1]);
        ++rows;
        if (!zone.isValid()) {
            noZone << line;
            continue;
        }
        const int offset = zone.offsetFromUtc(kJune);
        if (offset == -5 * 3600 && f[1] == QLatin1String("AM"))
            minusFive.insert(f[0]);
        if (offset == -2 * 3600)
            minusTwo.insert(f[0] + QLatin1Char('/') + f[1]);
    }
    EXPECT_GT(rows, 5500) << "the city table was not read whole";
    EXPECT_TRUE(noZone.isEmpty()) << noZone.size() << " cities without a zone (is tzdata installed?), the first "
                                  << noZone.value(0).toStdString();
    const QSet<QString> western = {
        QStringLiteral("Atalaia do Norte"), QStringLiteral("Benjamin Constant"), QStringLiteral("Boca do Acre"),
        QStringLiteral("Eirunepé"),         QStringLiteral("Envira"),            QStringLiteral("Guajará"),
        QStringLiteral("Ipixuna"),          QStringLiteral("Itamarati"),         QStringLiteral("Jutaí"),
        QStringLiteral("Lábrea"),           QStringLiteral("Pauini"),            QStringLiteral("São Paulo de Olivença"),
        QStringLiteral("Tabatinga"),
    };
    EXPECT_EQ(minusFive, western);
    EXPECT_EQ(minusTwo, QSet<QString>{QStringLiteral("Fernando de Noronha/PE")});
}

TEST(SiteTimeZone, ACityByItsStateATypedSiteByTheComputer)
{
    CitySite city;
    city.city = QStringLiteral("Eirunepé");
    city.state = QStringLiteral("AM");
    EXPECT_EQ(SiteTimeZone(city).id(), QByteArray("America/Eirunepe"));

    // A zone no Brazilian site has, so that the answer can only come from
    // the computer's setting.
    const QByteArray saved = qgetenv("TZ");
    const bool had = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    const QTimeZone typed = SiteTimeZone(std::nullopt);
    if (had)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    tzset();
    EXPECT_EQ(typed.id(), QByteArray("Asia/Tokyo"));
    EXPECT_EQ(typed.offsetFromUtc(kJune), 9 * 3600);
}

TEST(TimeZoneCaption, PlaceAndOffsetAtTheMoment)
{
    const struct {
        const char* zone;
        QDateTime at;
        const char* caption;
    } cases[] = {
        {"America/Manaus", kJune, "horário de Manaus, UTC−4"},
        {"America/Sao_Paulo", kJune, "horário de São Paulo, UTC−3"},
        {"America/Noronha", kJune, "horário de Fernando de Noronha, UTC−2"},
        {"America/Rio_Branco", kJune, "horário de Rio Branco, UTC−5"},
        {"America/Eirunepe", kJune, "horário de Eirunepé, UTC−5"},
        // Daylight saving time, kept in São Paulo until 2019.
        {"America/Sao_Paulo", QDateTime(QDate(2018, 1, 15), QTime(12, 0), Qt::UTC), "horário de São Paulo, UTC−2"},
        {"America/St_Johns", kJanuary, "horário de St Johns, UTC−3:30"},
        {"America/St_Johns", kJune, "horário de St Johns, UTC−2:30"},
        {"Asia/Kolkata", kJune, "horário de Kolkata, UTC+5:30"},
        {"Asia/Kathmandu", kJune, "horário de Kathmandu, UTC+5:45"},
        {"Asia/Tokyo", kJune, "horário de Tokyo, UTC+9"},
        {"Europe/London", kJanuary, "horário de London, UTC"},
        {"Europe/London", kJune, "horário de London, UTC+1"},
        {"America/Argentina/Buenos_Aires", kJune, "horário de Buenos Aires, UTC−3"},
        {"Etc/UTC", kJune, "UTC"},
        {"Etc/GMT+3", kJune, "UTC−3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeZoneCaption(Zone(c.zone), c.at), QString::fromUtf8(c.caption)) << c.zone;
    EXPECT_EQ(TimeZoneCaption(QTimeZone(), kJune), QString());
}

TEST(SiteClock, TodayIsTheSitesDateAndItsCaptionNamesDateAndClock)
{
    const NumberLocale slash;
    // 21:00 on 25/12 in Boa Vista is 26/12 in Tokyo.
    const QDateTime boaVistaEvening(QDate(2026, 12, 25), QTime(21, 0), QTimeZone("America/Boa_Vista"));
    const struct {
        const char* zone;
        bool computers;
        QDate date;
        int bias;
        const char* caption;
    } cases[] = {
        {"America/Boa_Vista", false, QDate(2026, 12, 25), 240, "Hora Az. em 25/12/2026, horário de Boa Vista (UTC−4)"},
        {"America/Noronha", false, QDate(2026, 12, 25), 120,
         "Hora Az. em 25/12/2026, horário de Fernando de Noronha (UTC−2)"},
        {"America/Rio_Branco", false, QDate(2026, 12, 25), 300, "Hora Az. em 25/12/2026, horário de Rio Branco (UTC−5)"},
        {"Asia/Tokyo", true, QDate(2026, 12, 26), -540, "Hora Az. em 26/12/2026, horário do computador (UTC+9)"},
    };
    for (const auto& c : cases) {
        const SiteClock clock = SiteClockAt(QTimeZone(c.zone), c.computers, boaVistaEvening);
        EXPECT_EQ(clock.date, c.date) << c.zone;
        EXPECT_EQ(ZoneBiasMinutes(clock.zone, clock.date), c.bias) << c.zone;
        EXPECT_EQ(SunTimeCaption(clock, slash), QString::fromUtf8(c.caption)) << c.zone;
    }
    // A city of a state without a zone: the computer's clock, said so.
    const SiteClock none = SiteClockAt(QTimeZone(), false, boaVistaEvening);
    EXPECT_TRUE(none.computers);
    EXPECT_EQ(none.zone, QTimeZone::systemTimeZone());
}

} // namespace
