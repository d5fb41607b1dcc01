// The nearest city of a typed site, from the compact list the window keeps
// and from the full one, and which rows of the city sheet take part.
#include "sheet/Place.h"
#include "sheet/SheetColumns.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const NumberLocale kComma = NumberLocale::fromQLocale(QLocale(QStringLiteral("pt_BR")));

Sheet citySheet(const std::vector<QStringList>& rows)
{
    Sheet s = Sheet::withTitles({"Cidade", "Estado", "Latitude", "Longitude", "Altitude"},
                                static_cast<int>(rows.size()) + 1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[static_cast<size_t>(r)].size(); ++c)
            s.setCell(c, r + 1, rows[static_cast<size_t>(r)][c]);
    return s;
}

std::optional<NearbyCity> compactNearest(const Sheet& cities, const Site& site)
{
    return NearestCity(NearbyCities(cities, kComma), site);
}

TEST(NearestCity, SkipsRowsThatAreNoCitiesAndKeepsTheFirstOfEquals)
{
    // Each bad row lies on the site itself, so taking it would show.
    const Sheet cities = citySheet({
        {"Perto", "BA", "-12,97", "x", "8"},          // longitude no number
        {"Sem altitude", "BA", "-12,97", "-38,5", ""},  // an empty altitude is no number
        {"  ", "BA", "-12,97", "-38,5", "8"},         // a blank name
        {"Salvador", "BA", "-12,9714", "-38,5014", "8"},
        {"Gêmea", "", "-12,9714", "-38,5014", "8"},   // as near, later, without a state
        {"Lauro de Freitas", "BA", "-12,8978", "-38,3271", "14"},
    });
    const struct {
        long double lat, lon;
        const char* text;
    } cases[] = {
        {-12.97L, -38.5L, "a menos de 1 km de Salvador - BA"},
        {-12.8978L, -38.3271L, "a menos de 1 km de Lauro de Freitas - BA"},
        {-12.9905L, -38.521L, "a 3 km a sudoeste de Salvador - BA"},
    };
    for (const auto& c : cases) {
        const Site site{c.lat, c.lon, 0};
        const std::optional<NearbyCity> compact = compactNearest(cities, site);
        ASSERT_TRUE(compact) << c.text;
        EXPECT_EQ(NearbyText(*compact), QString::fromUtf8(c.text));
        EXPECT_EQ(compact, NearestCity(ReadableCities(cities, kComma), site)) << c.text;
    }
    // Only the city without a state left: its name alone, as the table
    // writes it.
    const Sheet stateless = citySheet({{"Gêmea ", "", "-12,9714", "-38,5014", "8"}, {"Perto", "BA", "-12,97", "x", "8"}});
    const std::optional<NearbyCity> alone = compactNearest(stateless, Site{-12.97L, -38.5L, 0});
    ASSERT_TRUE(alone);
    EXPECT_EQ(NearbyText(*alone), QStringLiteral("a menos de 1 km de Gêmea "));
    EXPECT_FALSE(compactNearest(citySheet({{"Perto", "BA", "-12,97", "x", "8"}}), Site{}));
    EXPECT_FALSE(compactNearest(Sheet(), Site{}));
}

TEST(NearestCity, CompactListFindsWhatTheFullOneFinds)
{
    // Many cities with names of every length, some rows no city, and sites
    // all over: the same city, distance and direction from both lists.
    std::mt19937_64 rng(20261226);
    std::vector<QStringList> rows;
    for (int k = 0; k < 3000; ++k) {
        const double lat = -33.8 + 39.0 * static_cast<double>(rng() % 100000) / 100000;
        const double lon = -74.0 + 39.2 * static_cast<double>(rng() % 100000) / 100000;
        QString name = QStringLiteral("Cidade %1").arg(k) + QString(static_cast<int>(rng() % 20), QChar(u'á'));
        QString state = rng() % 10 == 0 ? QString() : QStringLiteral("U%1").arg(k % 27);
        QString latText = QString::number(lat, 'f', 1 + static_cast<int>(rng() % 6)).replace('.', ',');
        if (rng() % 50 == 0)
            latText = QStringLiteral("?");
        rows.push_back({name, state, latText, QString::number(lon, 'f', 4).replace('.', ','), QStringLiteral("100")});
    }
    const Sheet cities = citySheet(rows);
    const std::vector<CitySite> full = ReadableCities(cities, kComma);
    const NearbyCities compact(cities, kComma);
    ASSERT_EQ(compact.size(), full.size());
    for (int i = 0; i < 500; ++i) {
        const Site site{-34.0L + 40.0L * static_cast<long double>(rng() % 1000000) / 1000000,
                        -75.0L + 41.0L * static_cast<long double>(rng() % 1000000) / 1000000, 0};
        const std::optional<NearbyCity> a = NearestCity(compact, site), b = NearestCity(full, site);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(*a, *b) << a->name.toStdString() << " / " << b->name.toStdString();
        ASSERT_EQ(NearbyText(*a), NearbyText(*b));
    }
}

} // namespace
