#include "sheet/SheetSort.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// A double's bits turned so that they order as the values do (the two
// zeros as one), for a sort by digits.
std::uint64_t orderedBits(double v)
{
    if (v == 0)
        v = 0;  // -0 equals 0
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits >> 63 ? ~bits : bits | (std::uint64_t(1) << 63);
}

// A row to sort (counted as its caller counts it) by one key.
struct KeyedRow {
    std::uint64_t key = 0;
    int row = 0;
};

// A stable sort by key, eleven bits at a time from the lowest: linear in
// the rows where a comparison sort is not, which a large sheet's many equal
// keys make slow. A digit that every key shares costs no pass.
void radixSort(std::vector<KeyedRow>& items)
{
    constexpr int kBits = 11;
    constexpr int kDigits = (64 + kBits - 1) / kBits;
    constexpr size_t kBins = size_t(1) << kBits;
    std::vector<std::array<size_t, kBins>> count(kDigits);
    for (auto& c : count)
        c.fill(0);
    for (const KeyedRow& it : items) {
        for (int d = 0; d < kDigits; ++d)
            ++count[static_cast<size_t>(d)][(it.key >> (d * kBits)) & (kBins - 1)];
    }
    std::vector<KeyedRow> out(items.size());
    for (int d = 0; d < kDigits; ++d) {
        std::array<size_t, kBins>& c = count[static_cast<size_t>(d)];
        if (std::find(c.begin(), c.end(), items.size()) != c.end())
            continue;
        size_t at = 0;
        for (size_t& bin : c) {
            const size_t n = bin;
            bin = at;
            at += n;
        }
        for (const KeyedRow& it : items)
            out[c[(it.key >> (d * kBits)) & (kBins - 1)]++] = it;
        items.swap(out);
    }
}

// A cell as the sort of a small sheet compares it: a number by its value,
// or a text by its first eight code units and then in full.
struct SortCell {
    std::uint64_t lead[2] = {0, 0};
    QStringView text;
    bool number = false;
};

SortCell sortCell(QStringView cell, const NumberLocale& locale)
{
    SortCell k;
    double v = 0;
    if (SortNumberValue(cell, v, locale)) {
        k.number = true;
        k.lead[0] = orderedBits(v);
        return k;
    }
    k.text = cell;
    const TextEntry e = textEntry(cell, 0);
    k.lead[0] = e.lead[0];
    k.lead[1] = e.lead[1];
    return k;
}

// The order of compareKeys.
int compareSortCells(const SortCell& a, const SortCell& b)
{
    if (a.number != b.number)
        return a.number ? -1 : 1;
    for (int i = 0; i < 2; ++i) {
        if (a.lead[i] != b.lead[i])
            return a.lead[i] < b.lead[i] ? -1 : 1;
    }
    if (a.number)
        return 0;
    // Equal leads of texts no longer than them: the shorter starts the longer.
    if (a.text.size() <= 8 && b.text.size() <= 8)
        return a.text.size() < b.text.size() ? -1 : (a.text.size() > b.text.size() ? 1 : 0);
    const int c = a.text.compare(b.text, Qt::CaseSensitive);
    return (c > 0) - (c < 0);
}

// Up to this many rows a comparison sort of the rows, reading each cell
// only when a comparison needs it, beats ranking the texts first.
constexpr int kSmallSheet = 1 << 14;

std::vector<int> sortSmall(const Sheet& sheet, const std::vector<SortKey>& keys, const NumberLocale& locale,
                           std::vector<int> order)
{
    const size_t nk = keys.size();
    const size_t n = order.size();
    std::vector<int> factor(nk);
    for (size_t k = 0; k < nk; ++k)
        factor[k] = keys[k].direction == SortDirection::Ascending ? 1 : -1;
    std::vector<SortCell> first(n);
    for (size_t i = 0; i < n; ++i)
        first[i] = sortCell(sheet.cellView(keys[0].column, static_cast<int>(i) + 1), locale);
    // The other keys of a row, read at its first tie.
    std::vector<SortCell> rest(nk > 1 ? n * (nk - 1) : 0);
    std::vector<char> read(n, 0);
    const auto restOf = [&](int row) {
        const size_t i = static_cast<size_t>(row - 1);
        SortCell* cells = &rest[i * (nk - 1)];
        if (!read[i]) {
            for (size_t k = 1; k < nk; ++k)
                cells[k - 1] = sortCell(sheet.cellView(keys[k].column, row), locale);
            read[i] = 1;
        }
        return cells;
    };
    // Numbers and texts apart, in the order of their kind: the numbers by
    // the digits of their values, the texts by comparison.
    const bool ascending = factor[0] > 0;
    std::vector<KeyedRow> numbers;
    std::vector<int> texts;
    for (size_t i = 0; i < n; ++i) {
        if (first[i].number)
            numbers.push_back({ascending ? first[i].lead[0] : ~first[i].lead[0], static_cast<int>(i) + 1});
        else
            texts.push_back(static_cast<int>(i) + 1);
    }
    radixSort(numbers);
    std::stable_sort(texts.begin(), texts.end(), [&](int a, int b) {
        return compareSortCells(first[static_cast<size_t>(a - 1)], first[static_cast<size_t>(b - 1)]) * factor[0] < 0;
    });
    order.clear();
    const auto appendNumbers = [&] {
        for (const KeyedRow& it : numbers)
            order.push_back(it.row);
    };
    if (ascending)
        appendNumbers();
    order.insert(order.end(), texts.begin(), texts.end());
    if (!ascending)
        appendNumbers();
    if (nk == 1)
        return order;

    // Then each run of rows tied on the first key by the others, which a
    // row reads at its first tie.
    for (size_t i = 0; i < n;) {
        const SortCell& head = first[static_cast<size_t>(order[i] - 1)];
        size_t j = i + 1;
        while (j < n && compareSortCells(head, first[static_cast<size_t>(order[j] - 1)]) == 0)
            ++j;
        if (j - i > 1) {
            std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j),
                             [&](int a, int b) {
                                 const SortCell* ka = restOf(a);
                                 const SortCell* kb = restOf(b);
                                 for (size_t k = 1; k < nk; ++k) {
                                     const int d = compareSortCells(ka[k - 1], kb[k - 1]);
                                     if (d != 0)
                                         return d * factor[k] < 0;
                                 }
                                 return false;
                             });
        }
        i = j;
    }
    return order;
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
    if (dataRows <= kSmallSheet)
        return sortSmall(sheet, keys, locale, std::move(order));

    // Every key becomes a class (number or text) and a value: the number,
    // or the rank of the text among the column's distinct texts. The sort
    // then compares plain values side by side and never follows a pointer
    // to a text, which kept it slow once the sheet left the cache. The
    // first key's go straight into the rows to sort, by class; the others'
    // into flat, for the ties.
    const size_t rest = nk - 1;
    std::vector<FlatKey> flat(static_cast<size_t>(dataRows) * rest);
    std::vector<KeyedRow> byKind[2];
    byKind[0].reserve(static_cast<size_t>(dataRows));
    std::vector<QHash<QStringView, int>> ids(nk);
    std::vector<std::vector<QStringView>> texts(nk);
    for (int r = 1; r <= dataRows; ++r) {
        FlatKey* key = flat.data() + static_cast<size_t>(r - 1) * rest;
        for (size_t k = 0; k < nk; ++k) {
            const QStringView cell = sheet.cellView(keys[k].column, r);
            double v = 0;
            const bool number = SortNumberValue(cell, v, locale);
            if (!number) {
                auto it = ids[k].constFind(cell);
                if (it == ids[k].constEnd()) {
                    it = ids[k].insert(cell, static_cast<int>(texts[k].size()));
                    texts[k].push_back(cell);
                }
                v = it.value();  // its index in texts[k] until ranked
            }
            if (k > 0)
                key[k - 1] = {v, number ? 0 : 1};
            else if (number)
                byKind[0].push_back({orderedBits(v), r - 1});
            else
                byKind[1].push_back({static_cast<std::uint64_t>(v), r - 1});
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
        if (k == 0) {
            for (KeyedRow& it : byKind[1])
                it.key = static_cast<std::uint64_t>(rank[static_cast<size_t>(it.key)]);
            continue;
        }
        for (int r = 0; r < dataRows; ++r) {
            FlatKey& key = flat[static_cast<size_t>(r) * rest + k - 1];
            if (key.kind == 1)
                key.value = rank[static_cast<size_t>(key.value)];
        }
    }
    std::vector<int> factor(nk);
    for (size_t k = 0; k < nk; ++k)
        factor[k] = keys[k].direction == SortDirection::Ascending ? 1 : -1;

    // First by the first key: numbers and texts apart, in the order of
    // their kind, each by the digits of its value.
    const bool ascending = factor[0] > 0;
    order.clear();
    for (int kind : {ascending ? 0 : 1, ascending ? 1 : 0}) {
        std::vector<KeyedRow>& part = byKind[kind];
        if (!ascending) {
            for (KeyedRow& it : part)
                it.key = ~it.key;
        }
        radixSort(part);

        // Then each run of rows tied on it by the other keys, their keys
        // first gathered side by side, so that a large sheet is not read at
        // random at every comparison. The runs stay in their order, as does
        // a tie on every key: the whole is a stable sort by all keys.
        std::vector<FlatKey> local;
        std::vector<int> within;
        for (size_t i = 0; i < part.size();) {
            size_t j = i + 1;
            while (rest > 0 && j < part.size() && part[j].key == part[i].key)
                ++j;
            const size_t m = j - i;
            if (m > 1) {
                local.resize(m * rest);
                within.resize(m);
                for (size_t x = 0; x < m; ++x) {
                    const FlatKey* src = &flat[static_cast<size_t>(part[i + x].row) * rest];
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
                    order.push_back(part[i + static_cast<size_t>(within[x])].row + 1);
            } else {
                order.push_back(part[i].row + 1);
            }
            i = j;
        }
        std::vector<KeyedRow>().swap(part);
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
