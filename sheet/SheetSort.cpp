#include "sheet/SheetSort.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <string>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A cell parsed for one sort: a number, or a text compared by code.
struct CellKey {
    QStringView text;
    double value = 0;
    bool number = false;
};

CellKey makeKey(QStringView cell, const NumberLocale& locale)
{
    CellKey k;
    k.text = cell;
    k.number = SortNumberValue(cell, k.value, locale);
    return k;
}

int compareKeys(const CellKey& a, const CellKey& b)
{
    if (a.number && b.number)
        return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
    if (a.number != b.number)
        return a.number ? -1 : 1;
    return a.text.compare(b.text, Qt::CaseSensitive);
}

// A key ready for sorting: a number (kind 0) by its value, or a text
// (kind 1) by its rank among the texts of its column.
struct FlatKey {
    double value = 0;
    int kind = 0;
};

struct SortItem {
    FlatKey key;
    int row = 0;  // from 0, the first data row
};

int compareFlat(const FlatKey& a, const FlatKey& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
}

// A text's first eight UTF-16 code units, the first in the high bits of
// lead[0], a missing one as 0: a shorter text that starts a longer one comes
// out not greater, so that unequal leads order two texts as their full
// comparison does.
struct TextEntry {
    quint64 lead[2] = {0, 0};
    int id = 0;
};

TextEntry textEntry(QStringView t, int id)
{
    TextEntry e;
    e.id = id;
    for (qsizetype i = 0; i < 8; ++i)
        e.lead[i / 4] = (e.lead[i / 4] << 16) | (i < t.size() ? t[i].unicode() : 0u);
    return e;
}

SortDirection opposite(SortDirection d)
{
    return d == SortDirection::Ascending ? SortDirection::Descending : SortDirection::Ascending;
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

bool SortNumberValue(QStringView cell, double& value, const NumberLocale& locale)
{
    const QChar* p = cell.constData();
    qsizetype begin = 0;
    qsizetype end = cell.size();
    while (begin < end && isBlank(p[begin]))
        ++begin;
    while (end > begin && isBlank(p[end - 1]))
        --end;
    if (begin == end) {
        value = 0;
        return true;
    }
    // Rewritten in C notation for from_chars, which ignores the C locale.
    char small[64];
    std::string large;
    char* out = small;
    if (end - begin >= static_cast<qsizetype>(sizeof small)) {
        large.resize(static_cast<size_t>(end - begin));
        out = large.data();
    }
    char* o = out;
    qsizetype i = begin;
    if (p[i] == u'-') {
        *o++ = '-';
        ++i;
    }
    int digits = 0;
    bool decimal = false;
    for (; i < end; ++i) {
        const QChar c = p[i];
        if (c >= u'0' && c <= u'9') {
            *o++ = static_cast<char>(c.unicode());
            ++digits;
        } else if (c == locale.decimal && !decimal) {
            *o++ = '.';
            decimal = true;
        } else if (c == locale.thousands && !decimal) {
            continue;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    double v = 0;
    const auto r = std::from_chars(out, o, v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != o)
        return false;
    value = v;
    return true;
}

int CompareCells(QStringView a, QStringView b, const NumberLocale& locale)
{
    return sign(compareKeys(makeKey(a, locale), makeKey(b, locale)));
}

std::vector<int> SortedDataRows(const Sheet& sheet, const std::vector<SortKey>& keys, const NumberLocale& locale)
{
    const int dataRows = std::max(0, sheet.rowCount() - 1);
    std::vector<int> order(static_cast<size_t>(dataRows));
    for (int k = 0; k < dataRows; ++k)
        order[static_cast<size_t>(k)] = k + 1;
    const size_t nk = keys.size();
    if (dataRows < 2 || nk == 0)
        return order;

    // Every key becomes a class (number or text) and a double: the number's
    // value, or the rank of the text among the column's distinct texts. The
    // sort then compares plain values in one array and never follows a
    // pointer to a text, which kept it slow once the sheet left the cache.
    std::vector<FlatKey> flat(static_cast<size_t>(dataRows) * nk);
    std::vector<QHash<QStringView, int>> ids(nk);
    std::vector<std::vector<QStringView>> texts(nk);
    for (int r = 1; r <= dataRows; ++r) {
        FlatKey* key = &flat[static_cast<size_t>(r - 1) * nk];
        for (size_t k = 0; k < nk; ++k) {
            const QStringView cell = sheet.cellView(keys[k].column, r);
            double v = 0;
            if (SortNumberValue(cell, v, locale)) {
                key[k] = {v, 0};
                continue;
            }
            auto it = ids[k].constFind(cell);
            if (it == ids[k].constEnd()) {
                it = ids[k].insert(cell, static_cast<int>(texts[k].size()));
                texts[k].push_back(cell);
            }
            key[k] = {static_cast<double>(it.value()), 1};  // its index in texts[k] until ranked
        }
    }
    for (size_t k = 0; k < nk; ++k) {
        if (texts[k].empty())
            continue;
        // Texts compare by code exactly as QString::compare does; their first
        // eight code units, side by side with them, settle most comparisons.
        const std::vector<QStringView>& t = texts[k];
        std::vector<TextEntry> byText(t.size());
        for (size_t i = 0; i < byText.size(); ++i)
            byText[i] = textEntry(t[i], static_cast<int>(i));
        std::sort(byText.begin(), byText.end(), [&](const TextEntry& a, const TextEntry& b) {
            if (a.lead[0] != b.lead[0])
                return a.lead[0] < b.lead[0];
            if (a.lead[1] != b.lead[1])
                return a.lead[1] < b.lead[1];
            return t[static_cast<size_t>(a.id)].compare(t[static_cast<size_t>(b.id)], Qt::CaseSensitive) < 0;
        });
        std::vector<int> rank(t.size());
        for (size_t i = 0; i < byText.size(); ++i)
            rank[static_cast<size_t>(byText[i].id)] = static_cast<int>(i);
        for (int r = 0; r < dataRows; ++r) {
            FlatKey& key = flat[static_cast<size_t>(r) * nk + k];
            if (key.kind == 1)
                key.value = rank[static_cast<size_t>(key.value)];
        }
    }
    std::vector<int> factor(nk);
    for (size_t k = 0; k < nk; ++k)
        factor[k] = keys[k].direction == SortDirection::Ascending ? 1 : -1;

    // First by the first key, which travels with its row so that the sort
    // reads only the array it sorts.
    std::vector<SortItem> items(static_cast<size_t>(dataRows));
    for (int r = 0; r < dataRows; ++r)
        items[static_cast<size_t>(r)] = {flat[static_cast<size_t>(r) * nk], r};
    std::stable_sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
        return compareFlat(a.key, b.key) * factor[0] < 0;
    });
    for (int i = 0; i < dataRows; ++i)
        order[static_cast<size_t>(i)] = items[static_cast<size_t>(i)].row + 1;

    // Then each run of rows tied on it by the other keys, their keys first
    // gathered side by side, so that a large sheet is not read at random
    // at every comparison. The runs stay in their order, as does a tie on
    // every key: the whole is a stable sort by all keys.
    const size_t rest = nk - 1;
    std::vector<FlatKey> local;
    std::vector<int> within;
    std::vector<int> rows;
    for (size_t i = 0; rest > 0 && i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && compareFlat(items[i].key, items[j].key) == 0)
            ++j;
        const size_t m = j - i;
        if (m > 1) {
            local.resize(m * rest);
            within.resize(m);
            rows.assign(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
            for (size_t x = 0; x < m; ++x) {
                const FlatKey* src = &flat[static_cast<size_t>(rows[x] - 1) * nk + 1];
                std::copy(src, src + rest, local.begin() + static_cast<std::ptrdiff_t>(x * rest));
                within[x] = static_cast<int>(x);
            }
            std::stable_sort(within.begin(), within.end(), [&](int a, int b) {
                const FlatKey* ka = &local[static_cast<size_t>(a) * rest];
                const FlatKey* kb = &local[static_cast<size_t>(b) * rest];
                for (size_t k = 0; k < rest; ++k) {
                    const int c = compareFlat(ka[k], kb[k]);
                    if (c != 0)
                        return c * factor[k + 1] < 0;
                }
                return false;
            });
            for (size_t x = 0; x < m; ++x)
                order[i + x] = rows[static_cast<size_t>(within[x])];
        }
        i = j;
    }
    return order;
}

bool SortSheet(Sheet& sheet, const std::vector<SortKey>& keys, const NumberLocale& locale)
{
    if (sheet.rowCount() < 3 || keys.empty())
        return false;
    sheet.reorderDataRows(SortedDataRows(sheet, keys, locale));
    return true;
}

void CitySortState::click(int col)
{
    if (m_column == col) {
        m_direction = opposite(m_direction);
        return;
    }
    m_column = col;
    m_direction = SortDirection::Ascending;
}

std::vector<SortKey> CitySortState::keys(int colCount) const
{
    std::vector<SortKey> k;
    if (!m_column)
        return k;
    for (int c = *m_column; c < std::max(colCount, *m_column + 1); ++c)
        k.push_back({c, m_direction});
    return k;
}

void SatelliteSortState::click(int col, bool shift)
{
    auto listed = std::find_if(m_keys.begin(), m_keys.end(), [col](const SortKey& k) { return k.column == col; });
    const auto reverse = [](SortKey& k) { k.direction = opposite(k.direction); };
    if (shift) {
        if (listed != m_keys.end())
            reverse(*listed);
        else
            m_keys.push_back({col, SortDirection::Ascending});
        return;
    }
    if (m_keys.size() == 1 && listed != m_keys.end()) {
        reverse(*listed);
        return;
    }
    m_keys.assign(1, SortKey{col, SortDirection::Ascending});
}

int SatelliteSortState::rank(int col) const
{
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].column == col)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

bool HeaderClickSorts(const HeaderClick& click)
{
    if (click.dataRows < 2 || click.pressCol < 0 || click.pressCol != click.releaseCol)
        return false;
    if (click.resizableColumns && (click.x < kColumnBorderGrab || click.x > click.width - kColumnBorderGrab))
        return false;
    return true;
}
