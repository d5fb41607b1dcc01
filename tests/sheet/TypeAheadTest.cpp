#include "sheet/TypeAhead.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

Sheet names()
{
    // In the order of an accent-blind collation, as the city table is:
    // accented and plain names lie side by side.
    const char* rows[][2] = {
        {"Abaeté", "MG"},       {"Águas Belas", "PE"}, {"Sabará", "MG"},  {"São Paulo", "SP"},
        {"Sao Tomé", "XX"},     {"São Pedro", "SP"},   {"SÃO PAULO", "YY"}, {"Ìndia", "ZZ"},
        {"Sa\xCC\x83o Roque", "SP"},  // with a combining tilde
    };
    Sheet s = Sheet::withTitles({QStringLiteral("Cidade"), QStringLiteral("Estado")}, 10);
    for (int r = 1; r < 10; ++r) {
        s.setCell(0, r, QString::fromUtf8(rows[r - 1][0]));
        s.setCell(1, r, QString::fromUtf8(rows[r - 1][1]));
    }
    return s;
}

struct PrefixCase {
    const char* prefix;  // UTF-8
    int column;
    int fromRow;
    int row;             // expected; -1: none
};

class FindRowByPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(FindRowByPrefixTest, FindsTheFirstRowFromTheGivenOne)
{
    const PrefixCase& c = GetParam();
    EXPECT_EQ(FindRowByPrefix(names(), c.column, QString::fromUtf8(c.prefix), c.fromRow), c.row) << c.prefix;
    // A list of the same names (a list widget's rows, from index 0) finds
    // the same one.
    if (c.column != 0 || c.fromRow < 1)
        return;
    QStringList list;
    const Sheet sheet = names();
    for (int r = 1; r < sheet.rowCount(); ++r)
        list << sheet.cell(0, r);
    EXPECT_EQ(FindTextByPrefix(list, QString::fromUtf8(c.prefix), c.fromRow - 1), c.row < 0 ? -1 : c.row - 1)
        << c.prefix;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindRowByPrefixTest,
    ::testing::Values(
        PrefixCase{"sao", 0, 1, 5},                 // the plain name, not São Paulo
        PrefixCase{"são", 0, 1, 4},
        PrefixCase{"SÃO P", 0, 1, 4},               // case does not matter, accents do
        PrefixCase{"são pe", 0, 1, 6},
        PrefixCase{"são paulo", 0, 5, 7},           // from a later row
        PrefixCase{"S\xC3\xA3o Paulo", 0, 8, -1},   // nothing from there on
        PrefixCase{"sa\xCC\x83o p", 0, 1, 4},       // a combining tilde finds the composed name
        PrefixCase{"São R", 0, 1, 9},               // a decomposed name found by the composed prefix
        PrefixCase{"sao r", 0, 1, -1},
        PrefixCase{"ág", 0, 1, 2},
        PrefixCase{"ag", 0, 1, -1},
        PrefixCase{"ìnd", 0, 1, 8},
        PrefixCase{"sabará ", 0, 1, -1},            // longer than the name
        PrefixCase{"", 0, 1, -1},
        PrefixCase{"cidade", 0, 0, -1},             // never the header row
        PrefixCase{"sp", 1, 1, 4},                  // another column
        PrefixCase{"a", 2, 1, -1}),                 // a column the sheet does not have
    [](const ::testing::TestParamInfo<PrefixCase>& info) {
        const PrefixCase& c = info.param;
        return CaseName(info.index, QStringLiteral("%1 in column %2 from row %3")
                                        .arg(QString::fromUtf8(c.prefix)).arg(c.column).arg(c.fromRow));
    });

TEST(TypedPrefix, KeysInQuickSuccessionAddUpAndAPauseStartsAnew)
{
    TypedPrefix typed;
    const struct {
        const char* key;
        qint64 atMs;
        bool fresh;
        const char* text;
    } steps[] = {
        {"c", 1000, true, "c"},        {"u", 1300, false, "cu"},   {"r", 1700, false, "cur"},  // 400: still in time
        {"s", 2101, true, "s"},        {"ã", 2200, false, "sã"},   {"", 2300, true, ""},       // empty: anew
        {"x", 2400, true, "x"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(typed.type(QString::fromUtf8(s.key), s.atMs, 400), s.fresh) << s.key << " at " << s.atMs;
        EXPECT_EQ(typed.text(), QString::fromUtf8(s.text)) << s.key << " at " << s.atMs;
    }
}

} // namespace
