// What the three batch exports share: reading the city rows and the
// closing message.
#include "batch/BatchExport.h"

namespace {

bool rowIsEmpty(const Sheet& sheet, int row)
{
    for (const QString& cell : sheet.row(row)) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

CitySites ReadCitySites(const Sheet& cities, const NumberLocale& locale)
{
    struct Column {
        int index;
        const char* name;
    };
    // In the order in which choosing a city reads them.
    static const Column columns[] = {{2, "a latitude"}, {3, "a longitude"}, {4, "a altitude"}};

    CitySites out;
    for (int r = 1; r < cities.rowCount(); ++r) {
        SkippedRow skip{QStringLiteral("cidade"), r, cities.cell(0, r), QString()};
        if (rowIsEmpty(cities, r)) {
            skip.reason = QStringLiteral("linha vazia");
            out.skipped.push_back(skip);
            continue;
        }
        long double values[3] = {0, 0, 0};
        for (int k = 0; k < 3 && skip.reason.isEmpty(); ++k) {
            const QString text = cities.cell(columns[k].index, r);
            if (!TryStrToFloat(text, values[k], locale))
                skip.reason = QStringLiteral("%1 \"%2\" não é um número")
                                  .arg(QString::fromUtf8(columns[k].name), text);
        }
        if (!skip.reason.isEmpty()) {
            out.skipped.push_back(skip);
            continue;
        }
        // "Calcular" reads the site back from the edits that choosing the
        // city filled, so a value takes the road through their text too.
        for (long double& v : values)
            v = NumEditValue(NumEditText(v, locale), locale);
        out.sites.push_back({r, cities.cell(0, r), cities.cell(1, r), values[0], values[1], values[2]});
    }
    return out;
}

QString BatchSummary(const BatchResult& result)
{
    const int n = static_cast<int>(result.files.size());
    QString text;
    if (result.cancelled)
        text = QStringLiteral("Exportação interrompida. ");
    text += n == 1 ? QStringLiteral("1 arquivo gravado na pasta \"%1\".").arg(result.folder)
                   : QStringLiteral("%1 arquivos gravados na pasta \"%2\".").arg(n).arg(result.folder);
    const int m = static_cast<int>(result.skipped.size());
    if (m == 0)
        return text;
    text += m == 1 ? QStringLiteral("\n\n1 linha ignorada:")
                   : QStringLiteral("\n\n%1 linhas ignoradas:").arg(m);
    // Enough to find the rows; the full list of a badly broken table would
    // not fit in a message box.
    constexpr int Shown = 15;
    for (int i = 0; i < m && i < Shown; ++i) {
        const SkippedRow& s = result.skipped[static_cast<size_t>(i)];
        text += QStringLiteral("\n- %1 \"%2\" (linha %3): %4").arg(s.kind, s.name).arg(s.row).arg(s.reason);
    }
    if (m > Shown)
        text += QStringLiteral("\n... e mais %1.").arg(m - Shown);
    return text;
}
