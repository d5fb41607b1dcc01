#include "sheet/SheetSort.h"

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
    const QString* text = nullptr;
    double value = 0;
    bool number = false;
};

CellKey makeKey(const QString& cell, const NumberLocale& locale)
{
    CellKey k;
    k.text = &cell;
    k.number = SortNumberValue(cell, k.value, locale);
    return k;
}

int compareKeys(const CellKey& a, const CellKey& b)
{
    if (a.number && b.number)
        return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
    if (a.number != b.number)
        return a.number ? -1 : 1;
    return QString::compare(*a.text, *b.text, Qt::CaseSensitive);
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

bool SortNumberValue(const QString& cell, double& value, const NumberLocale& locale)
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

int CompareCells(const QString& a, const QString& b, const NumberLocale& locale)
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

    static const QString kEmpty;
    // Parsed once: parsed[(row - 1) * nk + k] is the key k of that row.
    std::vector<CellKey> parsed(static_cast<size_t>(dataRows) * nk);
    for (int r = 1; r <= dataRows; ++r) {
        const QStringList& line = sheet.heldCells(r);
        for (size_t k = 0; k < nk; ++k) {
            const int c = keys[k].column;
            const QString& cell = c >= 0 && c < line.size() ? line[c] : kEmpty;
            parsed[static_cast<size_t>(r - 1) * nk + k] = makeKey(cell, locale);
        }
    }
    std::vector<int> factor(nk);
    for (size_t k = 0; k < nk; ++k)
        factor[k] = keys[k].direction == SortDirection::Ascending ? 1 : -1;

    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const CellKey* ka = &parsed[static_cast<size_t>(a - 1) * nk];
        const CellKey* kb = &parsed[static_cast<size_t>(b - 1) * nk];
        for (size_t k = 0; k < nk; ++k) {
            const int c = compareKeys(ka[k], kb[k]);
            if (c != 0)
                return c * factor[k] < 0;
        }
        return false;
    });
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
