// The section "Interferência solar" without a window: the outage rows in the
// site's clock (rounded to cover the outage, across local midnight, over
// both years), the season nearest the page's date, and the sentences for
// what cannot be calculated.
#include "sky/OutageTable.h"

#include "calc/calc.h"

#include "calc/outage.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

std::int64_t Utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toSecsSinceEpoch();
}

const NumberLocale kComma{QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/')};

TEST(OutageSeason, IsTheNextEquinoxPeriodFromTheDate)
{
    // Around every month's turn: the season under way, then the coming one.
    const QDate febApr26{2026, 2, 1}, augOct26{2026, 8, 1}, febApr27{2027, 2, 1};
    const struct {
        QDate date, first;
    } cases[] = {
        {QDate(2026, 1, 1), febApr26},   {QDate(2026, 1, 31), febApr26},  {QDate(2026, 2, 1), febApr26},
        {QDate(2026, 3, 20), febApr26},  {QDate(2026, 4, 30), febApr26},  {QDate(2026, 5, 1), augOct26},
        {QDate(2026, 6, 25), augOct26},  {QDate(2026, 7, 31), augOct26},  {QDate(2026, 8, 1), augOct26},
        {QDate(2026, 9, 30), augOct26},  {QDate(2026, 10, 31), augOct26}, {QDate(2026, 11, 1), febApr27},
        {QDate(2026, 12, 25), febApr27}, {QDate(2026, 12, 31), febApr27},
    };
    for (const auto& c : cases) {
        const OutageSeason s = SeasonNear(c.date);
        EXPECT_EQ(s.first, c.first) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(s.last, c.first.addMonths(3).addDays(-1)) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(s.last >= c.date) << c.date.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(SeasonText(SeasonNear(QDate(2026, 12, 25))), QStringLiteral("fevereiro a abril de 2027"));
    EXPECT_EQ(SeasonText(SeasonNear(QDate(2027, 6, 25))), QStringLiteral("agosto a outubro de 2027"));
    EXPECT_EQ(SeasonAfter(SeasonNear(QDate(2027, 6, 25))).first, QDate(2028, 2, 1));
    EXPECT_EQ(SeasonAfter(SeasonNear(QDate(2027, 1, 2))).first, QDate(2027, 8, 1));
}

TEST(OutageRows, AreInTheSitesClockSortedRoundedOutwardAndMarkedBySeason)
{
    // Given out of order: the rows come sorted by start.
    const std::vector<calc::SunOutage> outages = {
        {Utc(2027, 3, 4, 16, 40, 0), Utc(2027, 3, 4, 16, 44, 0), Utc(2027, 3, 4, 16, 48, 0), 0.1},
        // Starts before local midnight in Manaus (UTC-4), peaks and ends after it.
        {Utc(2026, 3, 15, 3, 58, 10), Utc(2026, 3, 15, 4, 2, 0), Utc(2026, 3, 15, 4, 6, 30), 0.2},
        {Utc(2026, 9, 30, 16, 41, 59), Utc(2026, 9, 30, 16, 45, 29), Utc(2026, 9, 30, 16, 49, 1), 0.0},
        // Peaks before midnight and ends after it.
        {Utc(2026, 10, 1, 3, 50, 0), Utc(2026, 10, 1, 3, 57, 31), Utc(2026, 10, 1, 4, 5, 0), 0.0},
        {Utc(2026, 4, 30, 16, 0, 0), Utc(2026, 4, 30, 16, 3, 0), Utc(2026, 4, 30, 16, 6, 0), 0.0},
    };
    const struct {
        const char *date, *start, *peak, *end;
        bool marchSeason, septemberSeason;
    } expected[] = {
        {"15/03/2026", "14/03 23:58", "00:02", "00:07", true, false},
        {"30/04/2026", "12:00", "12:03", "12:06", true, false},
        {"30/09/2026", "12:41", "12:45", "12:50", false, true},
        {"30/09/2026", "23:50", "23:58", "01/10 00:05", false, true},
        {"04/03/2027", "12:40", "12:44", "12:48", false, false},
    };
    const QTimeZone manaus("America/Manaus");
    ASSERT_TRUE(manaus.isValid());
    const std::vector<OutageRow> march = OutageRows(outages, manaus, QDate(2026, 3, 20), kComma);
    const std::vector<OutageRow> september = OutageRows(outages, manaus, QDate(2026, 9, 10), kComma);
    ASSERT_EQ(march.size(), std::size(expected));
    ASSERT_EQ(september.size(), std::size(expected));
    for (size_t i = 0; i < march.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(march[i].date, QLatin1String(e.date)) << i;
        EXPECT_EQ(march[i].start, QLatin1String(e.start)) << i;
        EXPECT_EQ(march[i].peak, QLatin1String(e.peak)) << i;
        EXPECT_EQ(march[i].end, QLatin1String(e.end)) << i;
        EXPECT_EQ(march[i].inSeason, e.marchSeason) << i;
        EXPECT_EQ(september[i].inSeason, e.septemberSeason) << i;
    }

    // Another zone shifts the clock; the locale's date separator is used.
    const NumberLocale dashes{QLatin1Char(','), QLatin1Char('.'), QLatin1Char('-')};
    const std::vector<OutageRow> saoPaulo =
        OutageRows({outages[1]}, QTimeZone("America/Sao_Paulo"), QDate(2026, 3, 20), dashes);
    ASSERT_EQ(saoPaulo.size(), 1u);
    EXPECT_EQ(saoPaulo[0].date, QStringLiteral("15-03-2026"));
    EXPECT_EQ(saoPaulo[0].start, QStringLiteral("00:58"));
    EXPECT_EQ(saoPaulo[0].end, QStringLiteral("01:07"));
}

OutageInput Manaus(const char* position = "-70")
{
    OutageInput in;
    in.site = Site{-3.119L, -60.0217L, 92};
    long double lon = 0;
    if (TryStrToFloat(QString::fromLatin1(position), lon, kComma))
        in.satelliteLon = lon;
    in.diameterM = Entry<double>::of(0.60);
    in.frequencyGHz = Entry<double>::of(11.70);
    in.date = QDate(2026, 3, 20);
    in.zone = QTimeZone("America/Manaus");
    return in;
}

TEST(OutageTable, ManausHasBothYearsOutagesNearNoonWithTheSeasonMarked)
{
    const OutageTable t = ComputeOutageTable(Manaus(), kComma);
    const auto y2026 = calc::SunOutages(-70, -3.119, -60.0217, 0.092, 0.6, 11.7, 2026);
    const auto y2027 = calc::SunOutages(-70, -3.119, -60.0217, 0.092, 0.6, 11.7, 2027);
    ASSERT_FALSE(y2026.empty());
    ASSERT_FALSE(y2027.empty());
    ASSERT_EQ(t.rows.size(), y2026.size() + y2027.size());
    EXPECT_EQ(t.message, QStringLiteral("Antena de 0,60 m em 11,70 GHz; períodos de 2026 e 2027, em destaque os de "
                                        "fevereiro a abril de 2026."));
    const OutageSeason season{QDate(2026, 2, 1), QDate(2026, 4, 30)};
    int marked = 0;
    for (const OutageRow& r : t.rows) {
        const QDate d = QDate::fromString(r.date, QStringLiteral("dd/MM/yyyy"));
        ASSERT_TRUE(d.isValid()) << r.date.toStdString();
        EXPECT_EQ(r.inSeason, season.contains(d)) << r.date.toStdString();
        marked += r.inSeason;
        // The Sun is behind a satellite 10 degrees west of a site near the
        // equator a little after the site's noon.
        const QTime peak = QTime::fromString(r.peak, QStringLiteral("HH:mm"));
        EXPECT_GE(peak, QTime(11, 30)) << r.date.toStdString();
        EXPECT_LE(peak, QTime(13, 30)) << r.date.toStdString();
        EXPECT_LT(r.start, r.peak);
        EXPECT_LT(r.peak, r.end);
    }
    EXPECT_GT(marked, 0);
    EXPECT_LT(marked, static_cast<int>(t.rows.size()));
}

TEST(OutageTable, SaysWhyThereAreNoRows)
{
    const struct {
        const char *diameter, *frequency, *position;
        bool site;
        int year;
        const char* message;
    } cases[] = {
        {"abc", "11,70", "-70", true, 2026, "O diâmetro da antena \u201c""abc\u201d não é um número."},
        {"0", "11,70", "-70", true, 2026, "O diâmetro da antena deve ser maior que zero."},
        {"0,60", "", "-70", true, 2026, "A frequência \u201c\u201d não é um número."},
        {"0,60", "-4", "-70", true, 2026, "A frequência deve ser maior que zero."},
        {"0,10", "1,00", "-70", true, 2026, "Antena pequena demais para esta frequência: não há como calcular."},
        // The beam comes to 180 degrees exactly, as the outages' own rule
        // works it out, though a reordered product would give a bit less.
        {"0,1", "1,1658595588888891", "-70", true, 2026,
         "Antena pequena demais para esta frequência: não há como calcular."},
        // Slips of the keyboard: refused with the figure as it was typed,
        // never written out in full.
        {"0,60", "1e300", "-70", true, 2026, "A frequência 1e300 GHz está fora da faixa de 1 a 100 GHz."},
        {"0,60", "0,99", "-70", true, 2026, "A frequência 0,99 GHz está fora da faixa de 1 a 100 GHz."},
        {"0,60", "100,01", "-70", true, 2026, "A frequência 100,01 GHz está fora da faixa de 1 a 100 GHz."},
        {"0,09", "11,70", "-70", true, 2026, "O diâmetro da antena 0,09 m está fora da faixa de 0,1 a 20 m."},
        {"1e300", "1e300", "-70", true, 2026, "O diâmetro da antena 1e300 m está fora da faixa de 0,1 a 20 m."},
        {"25,000000000000000000000001", "11,70", "-70", true, 2026,
         "O diâmetro da antena 25,00000000000000000000… m está fora da faixa de 0,1 a 20 m."},
        {"0,60", "1,0e400", "-70", true, 2026, "A frequência \u201c""1,0e400\u201d não é um número."},
        {"0,60", "11,70", "120", true, 2026, "Satélite abaixo do horizonte: sem interferência solar."},
        {"0,60", "11,70", "", true, 2026, "Escolha um satélite para ver a interferência solar."},
        {"0,60", "11,70", "-70", false, 2026, "Sem local válido, sem interferência solar."},
        {"0,60", "11,70", "-70", true, 2051, "A interferência solar só é calculada para os anos de 1950 a 2050."},
    };
    for (const auto& c : cases) {
        OutageInput in = Manaus(c.position);
        in.diameterM = FigureEntry(QString::fromUtf8(c.diameter), QStringLiteral("O diâmetro da antena"), kDishDiameterRangeM, kComma);
        in.frequencyGHz = FigureEntry(QString::fromUtf8(c.frequency), QStringLiteral("A frequência"), kFrequencyRangeGHz, kComma);
        if (!c.site)
            in.site.reset();
        in.date = QDate(c.year, 3, 20);
        const OutageTable t = ComputeOutageTable(in, kComma);
        EXPECT_TRUE(t.rows.empty()) << c.message;
        EXPECT_EQ(t.message, QString::fromUtf8(c.message));
    }
}

// The dish's figures in the sentence at the precision they were typed,
// bounded; the defaults (never typed) with two decimals.
TEST(OutageTable, FiguresAreShownAsTypedBounded)
{
    const struct {
        const char *diameter, *frequency, *shown;
    } cases[] = {
        {nullptr, nullptr, "Antena de 0,60 m em 11,70 GHz;"},
        {"0,6", "11,7", "Antena de 0,6 m em 11,7 GHz;"},
        {" 1,200 ", "12", "Antena de 1,200 m em 12 GHz;"},
        {"0,6000000000000000000001", "11,70000000000001", "Antena de 0,600 m em 11,700 GHz;"},
        {"6e-1", "1,17e1", "Antena de 0,60 m em 11,70 GHz;"},
        {"20", "100", "Antena de 20 m em 100 GHz;"},
    };
    for (const auto& c : cases) {
        OutageInput in = Manaus();
        if (c.diameter)
            in.diameterM = FigureEntry(QString::fromUtf8(c.diameter), QStringLiteral("O diâmetro da antena"), kDishDiameterRangeM, kComma);
        if (c.frequency)
            in.frequencyGHz = FigureEntry(QString::fromUtf8(c.frequency), QStringLiteral("A frequência"), kFrequencyRangeGHz, kComma);
        const OutageTable t = ComputeOutageTable(in, kComma);
        EXPECT_FALSE(t.rows.empty()) << c.shown;
        EXPECT_TRUE(t.message.startsWith(QString::fromUtf8(c.shown))) << t.message.toStdString();
    }
}

// A satellite seen only through refraction (shown at 0,49 degrees from
// Manaus): the section searches it like the pointing fields show it.
TEST(OutageTable, ASatelliteLowOnlyThroughRefractionHasItsOutages)
{
    const OutageInput in = Manaus("-141,31");
    const long double shown = calc::SatelliteElevation(*in.satelliteLon, in.site->lat, in.site->lon,
                                                       calc::KilometresFromMetres(in.site->altMetres));
    ASSERT_EQ(FormatFixed2(shown, kComma), QStringLiteral("0,49"));
    const OutageTable t = ComputeOutageTable(in, kComma);
    EXPECT_FALSE(t.rows.empty()) << t.message.toStdString();
    EXPECT_TRUE(t.message.startsWith(QStringLiteral("Antena de 0,60 m em 11,70 GHz;"))) << t.message.toStdString();
}

TEST(OutageTable, LastYearOfTheSunsFormulaShowsItsOwnOutagesOnly)
{
    OutageInput in = Manaus();
    in.date = QDate(2050, 9, 1);
    const OutageTable t = ComputeOutageTable(in, kComma);
    ASSERT_FALSE(t.rows.empty());
    for (const OutageRow& r : t.rows)
        EXPECT_TRUE(r.date.endsWith(QStringLiteral("/2050"))) << r.date.toStdString();
    EXPECT_TRUE(t.message.contains(QStringLiteral("períodos de 2050, "))) << t.message.toStdString();
}

TEST(OutageTable, CBandsWiderBeamGivesLongerWindows)
{
    OutageInput in = Manaus();
    const OutageTable ku = ComputeOutageTable(in, kComma);
    in.frequencyGHz = Entry<double>::of(4.00);
    const OutageTable c = ComputeOutageTable(in, kComma);
    ASSERT_FALSE(ku.rows.empty());
    ASSERT_FALSE(c.rows.empty());
    EXPECT_GE(c.rows.size(), ku.rows.size());
    auto longest = [](const OutageTable& t) {
        std::int64_t most = 0;
        for (const OutageRow& r : t.rows)
            most = std::max(most, r.endUtc - r.startUtc);
        return most;
    };
    EXPECT_GT(longest(c), longest(ku));
}

} // namespace
