#include "sheet/NumberText.h"
#include "sheet/SheetSort.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using D = SortDirection;

struct Locale : ::testing::Test {
    void SetUp() override { SetCurrentNumberLocale(QStringLiteral("pt_BR")); }
};

Sheet sheetOf(const std::vector<QStringList>& rows)
{
    Sheet s(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int r = 0; r < s.rowCount(); ++r)
        for (int c = 0; c < s.colCount(); ++c)
            s.setCell(c, r, rows[static_cast<size_t>(r)][c]);
    return s;
}

QStringList column(const Sheet& s, int col)
{
    QStringList out;
    for (int r = 1; r < s.rowCount(); ++r)
        out << s.cell(col, r);
    return out;
}

TEST(CompareCells, NumbersByValueInTheLocalesNotationTextsByCode)
{
    const struct {
        const char* locale;
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"pt_BR", "95", "850", -1},
        {"pt_BR", "-70,0", "-43,5", -1},
        {"pt_BR", "1,5", "1,50", 0},
        {"pt_BR", "1.234,5", "999", 1},        // the thousands separator
        {"pt_BR", "-1.234", "-999,9", -1},
        {"pt_BR", "", "0", 0},                 // the empty cell counts as zero
        {"pt_BR", "", "-0,01", 1},
        {"pt_BR", "", "0,01", -1},
        {"pt_BR", " 12 ", "12", 0},
        {"pt_BR", "327,52", "----", -1},       // a number before any text
        {"pt_BR", "", "----", -1},
        {"pt_BR", "-", "0", 1},                // a lone minus is text
        {"pt_BR", "1,2,3", "99", 1},           // two decimal separators: text
        {"pt_BR", "1.5", "2", 1},              // 15 in a comma locale
        {"pt_BR", "14:32:10", "14:40:00", -1},
        {"pt_BR", "Zeta", "alpha", -1},        // upper case first
        {"pt_BR", "abc", "Abc", 1},
        {"pt_BR", "Rio", "Rio Branco", -1},
        {"pt_BR", "São Paulo", "Santos", 1},   // by code: 'ã' after 'n'
        {"en_US", "1,234.5", "999", 1},
        {"en_US", "-70.0", "-43.5", -1},
        {"en_US", "1,5", "2", 1},              // 15 in a point locale
        {"en_US", "2.5", "2,5", -1},
    };
    for (const auto& c : cases) {
        const NumberLocale l = NumberLocale::fromQLocale(QLocale(QString::fromLatin1(c.locale)));
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(CompareCells(a, b, l), c.order) << c.locale << " '" << c.a << "' '" << c.b << "'";
        EXPECT_EQ(CompareCells(b, a, l), -c.order) << c.locale << " '" << c.b << "' '" << c.a << "'";
    }
}

TEST(SortedDataRows, IsAStableSortByCompareCellsOverRandomCells)
{
    const NumberLocale l = NumberLocale::fromQLocale(QLocale(QStringLiteral("pt_BR")));
    const char* pool[] = {"", "0", "2", "10", "-3,5", "1.000", "10,0", "----", "abc", "Abc", "b", "-", "7,25"};
    std::mt19937 rng(7);
    Sheet s(2, 301);
    for (int r = 1; r < s.rowCount(); ++r) {
        s.setCell(0, r, QString::fromLatin1(pool[rng() % std::size(pool)]));
        s.setCell(1, r, QString::number(r));
    }
    for (D dir : {D::Ascending, D::Descending}) {
        const std::vector<int> order = SortedDataRows(s, {{0, dir}}, l);
        ASSERT_EQ(order.size(), 300u);
        std::vector<bool> seen(301, false);
        for (int r : order) {
            ASSERT_TRUE(r >= 1 && r <= 300 && !seen[static_cast<size_t>(r)]);
            seen[static_cast<size_t>(r)] = true;
        }
        for (size_t k = 1; k < order.size(); ++k) {
            int c = CompareCells(s.cell(0, order[k - 1]), s.cell(0, order[k]), l);
            if (dir == D::Descending)
                c = -c;
            ASSERT_LE(c, 0) << k;
            if (c == 0) {
                ASSERT_LT(order[k - 1], order[k]) << "ties keep their order";
            }
        }
    }
}

// A cell of one of three kinds: a number in the locale's notation, a text,
// or either, with repeats, prefixes of each other, accents, surrogates and
// code units above them so that the order by code is tested at its edges.
QString randomCell(std::mt19937& rng, int kind)
{
    static const char16_t units[] = {u'a', u'b', u'A', u'Z', u' ', u'-', u'0', u'9', u',', u'\u00e3',
                                     u'\u00c9', u'\u20ac', char16_t(0xD83D), char16_t(0xDE00), u'\ue000', u'\uffff'};
    static const char* numbers[] = {"", " ", "0", "-0", "2", "10", "-3,5", "1.000", "10,0", "7,25", "-1.234,5"};
    if (kind == 2)
        kind = static_cast<int>(rng() % 2);
    if (kind == 0) {
        if (rng() % 4 == 0)
            return QString::fromLatin1(numbers[rng() % std::size(numbers)]);
        return QString::number(static_cast<int>(rng() % 2001) - 1000);
    }
    // Some share a start longer than any quick first comparison.
    QString t = rng() % 3 == 0 ? QStringLiteral("Santa Cruz d") : QString();
    const int length = static_cast<int>(rng() % 7);
    for (int i = 0; i < length; ++i)
        t += QChar(units[rng() % std::size(units)]);
    return t;
}

// One sheet of random cells and keys, sorted as a plain stable sort by
// CompareCells on every key sorts it.
void expectStableSortOnEveryKey(std::mt19937& rng, int minRows, int moreRows, int trial)
{
    const NumberLocale l = NumberLocale::fromQLocale(QLocale(QStringLiteral("pt_BR")));
    const int cols = 1 + static_cast<int>(rng() % 4);
    const int rows = minRows + static_cast<int>(rng() % static_cast<unsigned>(moreRows));
    Sheet s(cols, rows + 1);
    std::vector<int> kinds(static_cast<size_t>(cols));
    for (int& k : kinds)
        k = static_cast<int>(rng() % 3);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < cols; ++c)
            s.setCell(c, r, randomCell(rng, kinds[static_cast<size_t>(c)]));
    }
    std::vector<SortKey> keys;
    const int nk = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < nk; ++k)
        keys.push_back({static_cast<int>(rng() % (cols + 1)), rng() % 2 ? D::Ascending : D::Descending});

    std::vector<int> expected(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        expected[static_cast<size_t>(r)] = r + 1;
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        for (const SortKey& k : keys) {
            int c = CompareCells(s.cell(k.column, a), s.cell(k.column, b), l);
            if (k.direction == D::Descending)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    ASSERT_EQ(SortedDataRows(s, keys, l), expected) << "trial " << trial;
}

TEST(SortedDataRows, MatchesAStableSortByCompareCellsOnEveryKey)
{
    std::mt19937 rng(2026);
    for (int trial = 0; trial < 60; ++trial)
        expectStableSortOnEveryKey(rng, 2, 400, trial);
}

// A sheet far beyond the real tables, where the sort takes another way.
TEST(SortedDataRows, MatchesAStableSortByCompareCellsOnEveryKeyOnALargeSheet)
{
    std::mt19937 rng(1927);
    for (int trial = 0; trial < 4; ++trial)
        expectStableSortOnEveryKey(rng, 40000, 2000, trial);
}

// A small city sheet: two cities at the same altitude, two of one state.
Sheet cities()
{
    return sheetOf({
        {"Cidade", "Estado", "Latitude", "Longitude", "Altitude"},
        {"São Paulo", "SP", "-23,55", "-46,63", "760"},
        {"Santos", "SP", "-23,96", "-46,33", "2"},
        {"Belo Horizonte", "MG", "-19,92", "-43,94", "850"},
        {"Manaus", "AM", "-3,10", "-60,02", "95"},
        {"Rio de Janeiro", "RJ", "-22,91", "-43,17", "2"},
        {"Campinas", "SP", "-22,91", "-47,06", "685"},
    });
}

using CitySort = Locale;

TEST_F(CitySort, AltitudeByValueThenReversedOnTheSecondClick)
{
    Sheet s = cities();
    CitySortState state;
    state.click(4);
    ASSERT_TRUE(SortSheet(s, state.keys(s.colCount())));
    EXPECT_EQ(column(s, 4), (QStringList{"2", "2", "95", "685", "760", "850"}));
    EXPECT_EQ(column(s, 0).mid(0, 2), (QStringList{"Santos", "Rio de Janeiro"}));

    state.click(4);
    EXPECT_EQ(state.direction(), D::Descending);
    ASSERT_TRUE(SortSheet(s, state.keys(s.colCount())));
    EXPECT_EQ(column(s, 4), (QStringList{"850", "760", "685", "95", "2", "2"}));
    // Equal on every key: the sort is stable, so they are not swapped.
    EXPECT_EQ(column(s, 0).mid(4), (QStringList{"Santos", "Rio de Janeiro"}));

    state.click(0);
    EXPECT_EQ(state.column(), 0);
    EXPECT_EQ(state.direction(), D::Ascending);
    ASSERT_TRUE(SortSheet(s, state.keys(s.colCount())));
    EXPECT_EQ(column(s, 0), (QStringList{"Belo Horizonte", "Campinas", "Manaus", "Rio de Janeiro", "Santos",
                                         "São Paulo"}));
}

TEST_F(CitySort, TiesAreBrokenByTheColumnsToTheRightInTheSameDirection)
{
    Sheet s = cities();
    CitySortState state;
    state.click(1);
    EXPECT_EQ(state.keys(5), (std::vector<SortKey>{{1, D::Ascending}, {2, D::Ascending}, {3, D::Ascending},
                                                   {4, D::Ascending}}));
    ASSERT_TRUE(SortSheet(s, state.keys(s.colCount())));
    // The three cities of SP by latitude, the value not the text.
    EXPECT_EQ(column(s, 0), (QStringList{"Manaus", "Belo Horizonte", "Rio de Janeiro", "Santos", "São Paulo",
                                         "Campinas"}));
    state.click(1);
    ASSERT_TRUE(SortSheet(s, state.keys(s.colCount())));
    EXPECT_EQ(column(s, 0), (QStringList{"Campinas", "São Paulo", "Santos", "Rio de Janeiro", "Belo Horizonte",
                                         "Manaus"}));
}

TEST(SatelliteSortState, PlainAndShiftClicksBuildTheRankedList)
{
    const struct {
        int col;
        bool shift;
        std::vector<SortKey> keys;
    } steps[] = {
        {2, false, {{2, D::Ascending}}},
        {2, false, {{2, D::Descending}}},                       // the only one: reversed
        {3, true, {{2, D::Descending}, {3, D::Ascending}}},     // appended
        {0, true, {{2, D::Descending}, {3, D::Ascending}, {0, D::Ascending}}},
        {3, true, {{2, D::Descending}, {3, D::Descending}, {0, D::Ascending}}},  // reversed in place
        {2, false, {{2, D::Ascending}}},                        // listed but not alone: a fresh list
        {5, false, {{5, D::Ascending}}},
        {5, true, {{5, D::Descending}}},
    };
    SatelliteSortState state;
    EXPECT_TRUE(state.keys().empty());
    int i = 0;
    for (const auto& s : steps) {
        state.click(s.col, s.shift);
        EXPECT_EQ(state.keys(), s.keys) << "step " << i++;
    }
    state.click(1, true);
    EXPECT_EQ(state.rank(5), 1);
    EXPECT_EQ(state.rank(1), 2);
    EXPECT_EQ(state.rank(0), 0);
}

// Satellite rows as the calculation leaves them: two-decimal texts in the
// locale's notation, "----" below the horizon.
Sheet satellites()
{
    auto f = [](long double v) { return FormatFixed2(v); };
    return sheetOf({
        {"Satelite", "Posição", "Azimute", "Elevação", "Hora Az.", "Polarização", ""},
        {"Star One C2", "-70,0", f(303.118), f(49.05), "15:58:01", f(-24.3), ""},
        {"Intelsat 11", "-43,0", f(2.6), f(64.71), "11:49:30", f(1.9), ""},
        {"Eutelsat 113", "-113,0", "----", "----", "----", "----", "----"},
        {"Amazonas 3", "-61,0", f(315.4), f(56.2), "16:33:14", f(-17.6), ""},
        {"SES 6", "-40,5", f(10.25), f(63.9), "12:20:45", f(6.0), ""},
        {"Galaxy 19", "-97,0", "----", "----", "----", "----", "----"},
        {"NSS 806", "-47,5", f(344.9), f(64.71), "12:48:03", f(-6.4), ""},
    });
}

using SatelliteSort = Locale;

TEST_F(SatelliteSort, ByAzimuthValueWithTheSatellitesBelowTheHorizonLast)
{
    Sheet s = satellites();
    SatelliteSortState state;
    state.click(2, false);
    ASSERT_TRUE(SortSheet(s, state.keys()));
    EXPECT_EQ(column(s, 2), (QStringList{"2,60", "10,25", "303,12", "315,40", "344,90", "----", "----"}));
    EXPECT_EQ(column(s, 0).mid(5), (QStringList{"Eutelsat 113", "Galaxy 19"}));
}

TEST_F(SatelliteSort, TwoRankedColumnsWithShift)
{
    Sheet s = satellites();
    SatelliteSortState state;
    state.click(3, false);  // Elevação ascending
    state.click(3, false);  // descending
    state.click(0, true);   // then the name, ascending
    ASSERT_TRUE(SortSheet(s, state.keys()));
    // Descending: the two texts first, then the elevations from the top;
    // the ties on "----" and on 64,71 ordered by name.
    EXPECT_EQ(column(s, 0), (QStringList{"Eutelsat 113", "Galaxy 19", "Intelsat 11", "NSS 806", "SES 6",
                                         "Amazonas 3", "Star One C2"}));
    state.click(0, true);   // the name reversed, its rank kept
    ASSERT_TRUE(SortSheet(s, state.keys()));
    EXPECT_EQ(column(s, 0), (QStringList{"Galaxy 19", "Eutelsat 113", "NSS 806", "Intelsat 11", "SES 6",
                                         "Amazonas 3", "Star One C2"}));
}

TEST_F(SatelliteSort, UpperCaseBeforeLowerCase)
{
    Sheet s = sheetOf({{"Satelite"}, {"alpha"}, {"Beta"}, {"beta"}, {"Alpha"}, {"ALPHA"}});
    ASSERT_TRUE(SortSheet(s, {{0, D::Ascending}}));
    EXPECT_EQ(column(s, 0), (QStringList{"ALPHA", "Alpha", "Beta", "alpha", "beta"}));
}

TEST_F(SatelliteSort, ASingleDataRowDoesNotSort)
{
    Sheet one = sheetOf({{"Satelite", "Azimute"}, {"Star One C2", "303,12"}});
    const Sheet before = one;
    EXPECT_FALSE(SortSheet(one, {{1, D::Descending}}));
    EXPECT_EQ(one, before);
    Sheet two = sheetOf({{"Satelite"}, {"b"}, {"a"}});
    EXPECT_FALSE(SortSheet(two, {}));
    EXPECT_TRUE(SortSheet(two, {{0, D::Ascending}}));
}

TEST(HeaderClickSorts, SameCellAwayFromTheBordersAndTwoDataRows)
{
    const struct {
        HeaderClick click;
        bool sorts;
    } cases[] = {
        {{2, 2, 30, 64, true, 5}, true},
        {{2, 2, 4, 64, true, 5}, true},     // the first pixel clear of the left grab
        {{2, 2, 3, 64, true, 5}, false},    // within 4 pixels of the left border
        {{2, 2, 0, 64, true, 5}, false},
        {{2, 2, 60, 64, true, 5}, true},    // the last pixel clear of the right grab
        {{2, 2, 61, 64, true, 5}, false},   // within 4 pixels of the right border
        {{2, 2, 63, 64, true, 5}, false},
        {{2, 2, 1, 64, false, 5}, true},    // city sheet: no resizing, no grab
        {{2, 2, 63, 64, false, 5}, true},
        {{2, 3, 30, 64, true, 5}, false},   // released on another cell
        {{2, -1, 30, 64, false, 5}, false}, // released off the header
        {{2, 2, 30, 64, true, 1}, false},   // a single data row
        {{2, 2, 30, 64, false, 2}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeaderClickSorts(c.click), c.sorts)
            << c.click.pressCol << "/" << c.click.releaseCol << " x " << c.click.x << " rows " << c.click.dataRows;
    }
}

} // namespace
