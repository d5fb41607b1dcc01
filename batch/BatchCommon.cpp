// What the three batch exports share: reading the city rows and the
// closing message.
#include "batch/BatchExport.h"

#include "batch/BatchFolder.h"
#include "sheet/SheetColumns.h"
#include "sheet/SiteLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool rowIsEmpty(const Sheet& sheet, int row)
{
    for (QStringView cell : sheet.heldCells(row)) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

// The cell as the reason for skipping a row names it.
QString cellName(int cityColumn)
{
    switch (cityColumn) {
    case CityColumn::Latitude: return QStringLiteral("a latitude");
    case CityColumn::Longitude: return QStringLiteral("a longitude");
    default: return QStringLiteral("a altitude");
    }
}

} // namespace

CitySites ReadCitySites(const Sheet& cities, const NumberLocale& locale)
{
    CitySites out;
    out.sites.reserve(static_cast<size_t>(std::max(cities.rowCount() - 1, 0)));
    for (int r = 1; r < cities.rowCount(); ++r) {
        SkippedRow skip{QStringLiteral("cidade"), r, cities.cell(CityColumn::City, r), QString()};
        if (rowIsEmpty(cities, r)) {
            skip.reason = QStringLiteral("linha vazia");
            out.skipped.push_back(skip);
            continue;
        }
        CitySite site;
        const int bad = ReadCitySite(cities, r, site, locale);
        if (bad >= 0) {
            skip.reason = QStringLiteral("%1 \"%2\" não é um número").arg(cellName(bad), cities.cell(bad, r));
            out.skipped.push_back(skip);
            continue;
        }
        // "Calcular" reads the site back from the edits that choosing the
        // city filled, so a value takes the road through their text too.
        for (long double* v : {&site.lat, &site.lon, &site.altMetres})
            *v = ValueThroughSiteEdit(*v, locale);
        // And refuses a site off the Earth, as for the edits.
        const QString problem = SiteProblem(Site{site.lat, site.lon, site.altMetres}, locale);
        if (!problem.isEmpty()) {
            // As a reason in the list: "a latitude deve estar entre ...".
            skip.reason = problem.left(1).toLower() + problem.mid(1).chopped(1);
            out.skipped.push_back(skip);
            continue;
        }
        out.sites.push_back(site);
    }
    return out;
}

long double ValueThroughSiteEdit(long double value, const NumberLocale& locale)
{
    // The edit shows the exact decimal expansion rounded to 14 decimals,
    // half to even, as the C library prints it; read back, that is the long
    // double nearest N / 10^14, where N is |value| * 10^14 so rounded. Below
    // 10^5, N has at most 64 bits: N and 10^14 are then exact long doubles
    // and their quotient is that nearest value, as the reading gives it.
    // Other values, and a long double of another make, take the texts.
#ifdef __SIZEOF_INT128__
    if (std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::radix == 2
        && std::fabs(value) < 1e5L) {
        int exponent = 0;
        const long double fraction = std::frexp(std::fabs(value), &exponent);
        // |value| = mantissa * 2^(exponent - 64), exactly.
        const std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 100000000000000ULL;
        const int shift = 64 - exponent; // at least 47; scaled is below 2^111
        std::uint64_t n = 0;
        if (shift < 128) {
            const unsigned __int128 one = 1;
            n = static_cast<std::uint64_t>(scaled >> shift);
            const unsigned __int128 rest = scaled - (static_cast<unsigned __int128>(n) << shift);
            const unsigned __int128 half = one << (shift - 1);
            n += rest > half || (rest == half && (n & 1) != 0);
        }
        // "-0" is shown as "0".
        if (n == 0)
            return 0;
        const long double magnitude = static_cast<long double>(n) / 1e14L;
        return value < 0 ? -magnitude : magnitude;
    }
#endif
    return NumEditValue(NumEditText(value, locale), locale);
}

bool ReadSatellitePosition(const Sheet& satellites, int row, long double& position,
                           std::vector<SkippedRow>& skipped, const NumberLocale& locale)
{
    const QString text = satellites.cell(SatelliteColumn::Position, row);
    if (text.isEmpty())
        return false;  // no position: not a satellite, as for "Calcular"
    if (TryStrToFloat(text, position, locale))
        return true;
    skipped.push_back({QStringLiteral("satélite"), row, satellites.cell(SatelliteColumn::Name, row),
                       QStringLiteral("a posição \"%1\" não é um número").arg(text)});
    return false;
}

void ThrowStoppedPartWay(const std::exception& failure, int filesWritten, const QString& folder)
{
    const QString kept = filesWritten == 1
        ? QStringLiteral("1 arquivo completo ficou gravado na pasta \"%1\".").arg(folder)
        : QStringLiteral("%1 arquivos completos ficaram gravados na pasta \"%2\".").arg(filesWritten).arg(folder);
    throw BatchError(QStringLiteral("%1\n\nA exportação parou: %2")
                         .arg(QString::fromUtf8(failure.what()), kept)
                         .toStdString());
}

QString BatchSummary(const BatchResult& result)
{
    const int n = static_cast<int>(result.files.size());
    QString text;
    if (result.cancelled)
        text = QStringLiteral("Exportação interrompida. ");
    text += n == 1 ? QStringLiteral("1 arquivo gravado na pasta \"%1\".").arg(result.folder)
                   : QStringLiteral("%1 arquivos gravados na pasta \"%2\".").arg(n).arg(result.folder);
    const int left = result.leftoversRemoved;
    if (left > 0)
        text += left == 1 ? QStringLiteral("\n\n1 arquivo oculto deixado por uma exportação interrompida foi apagado.")
                          : QStringLiteral("\n\n%1 arquivos ocultos deixados por uma exportação interrompida foram "
                                           "apagados.")
                                .arg(left);
    if (result.skipped.empty())
        return text;
    return text + QStringLiteral("\n\n") + SkippedRowsText(result.skipped);
}

QString SkippedRowsText(const std::vector<SkippedRow>& skipped)
{
    const int m = static_cast<int>(skipped.size());
    if (m == 0)
        return QString();
    QString text = m == 1 ? QStringLiteral("1 linha ignorada:") : QStringLiteral("%1 linhas ignoradas:").arg(m);
    // Enough to find the rows; the full list of a badly broken table would
    // not fit in a message box.
    constexpr int Shown = 15;
    for (int i = 0; i < m && i < Shown; ++i) {
        const SkippedRow& s = skipped[static_cast<size_t>(i)];
        text += QStringLiteral("\n- %1 \"%2\" (linha %3): %4").arg(s.kind, s.name).arg(s.row).arg(s.reason);
    }
    if (m > Shown)
        text += QStringLiteral("\n... e mais %1.").arg(m - Shown);
    return text;
}
