// "Por satélite": a table per satellite of its look angles from every city.
#include "batch/BatchExport.h"

#include "batch/AngleFields.h"
#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"
#include "batch/BatchRunner.h"
#include "batch/ByteArena.h"
#include "calc/units.h"
#include "formats/TableFile.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// Satellites calculated together, city by city: a site's own share of the
// figures is worked out once for the group; 165 satellites still make 42
// items to share out among the threads.
constexpr int kSatellitesPerGroup = 4;

} // namespace

BatchResult ExportSatelliteTables(const Sheet& satellites, const Sheet& cities, const QString& folder,
                                  const BatchProgress& progress, const NumberLocale& locale, const BatchRun& run)
{
    BatchResult result;
    BatchFileNames names(QStringLiteral(".csv"));
    // The satellites with a position that is a number.
    using namespace SatelliteColumn;
    QStringList fileNames;
    std::vector<long double> positions;  // read once, as CalculateSheet reads them
    for (int r = 1; r < satellites.rowCount(); ++r) {
        long double position = 0;
        if (!ReadSatellitePosition(satellites, r, position, result.skipped, locale))
            continue;
        positions.push_back(position);
        fileNames << names.take(satellites.cell(Name, r));
    }
    const CitySites read = ReadCitySites(cities, locale);
    result.skipped.insert(result.skipped.end(), read.skipped.begin(), read.skipped.end());

    const BatchFolder out(folder, fileNames.isEmpty() ? QStringLiteral("_.csv") : fileNames.front());
    result.folder = out.displayPath();
    result.leftoversRemoved = out.leftoversRemoved();

    // Each city's two leading fields encoded once, for all its lines.
    const QChar delimiter = TableDelimiter(locale);
    const LookAngles angles = LookAngles::Calc();
    const std::optional<AngleFields> fields = AngleFields::forLocale(locale);
    const int sats = static_cast<int>(fileNames.size());
    const size_t cityCount = read.sites.size();
    LeadingFields leading;
    std::vector<long double> altKm;
    if (fields) {
        for (const CitySite& c : read.sites) {
            leading.append(fields->leadingField(c.city) + fields->leadingField(c.state));
            altKm.push_back(calc::KilometresFromMetres(c.altMetres));
        }
    }
    leading.finish();
    // A table is its satellite's lines from every city.
    QByteArray head;
    AppendTableLine(head,
                    {QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Azimute"),
                     QStringLiteral("Elevação"), QStringLiteral("Skew")},
                    delimiter);
    const auto plainTableOf = [&](int k) {
        QByteArray bytes = head;
        const long double position = positions[static_cast<size_t>(k)];
        for (const CitySite& c : read.sites) {
            const LookAngleCells cells = CalculatedLookAngleCells(position, Site{c.lat, c.lon, c.altMetres}, angles,
                                                                  locale);
            const QStringView texts[] = {c.city, c.state, cells.azimuth, cells.elevation, cells.skew};
            AppendTableLine(bytes, texts, std::size(texts), delimiter);
        }
        return bytes;
    };

    // First every table, then the files: the count the user sees is of
    // files, and a stop while the tables are calculated leaves none.
    std::vector<QByteArray> plainTables(fields ? 0 : static_cast<size_t>(sats));
    std::vector<QByteArrayView> tables(static_cast<size_t>(sats));
    // Every table in one arena, each of its own size: room enough for the
    // longest records, of which only what is written is touched.
    const size_t tableRoom = static_cast<size_t>(head.size() + leading.total() + kFieldBlock)
                             + (fields ? static_cast<size_t>(fields->maxAnglesSize()) : 0) * cityCount;
    std::unique_ptr<ByteArena> arena;
    if (fields)
        arena = std::make_unique<ByteArena>(tableRoom * static_cast<size_t>(sats));
    const calc::SatelliteSet set(positions);
    // A group's figures, every city's for each of its satellites, in a
    // buffer handed on from group to group rather than made for each.
    std::mutex spareMutex;
    std::vector<std::vector<calc::LookFigures>> spare;
    // The satellites of a group go city by city, so that what the figures
    // share for a site is worked out once for all of them; groups are small
    // enough to share the tables out among the threads.
    const int groups = (sats + kSatellitesPerGroup - 1) / kSatellitesPerGroup;
    const auto group = [&](int g) {
        const int first = g * kSatellitesPerGroup;
        const int end = std::min(sats, first + kSatellitesPerGroup);
        if (!fields) {
            for (int k = first; k < end; ++k)
                plainTables[static_cast<size_t>(k)] = plainTableOf(k);
            return;
        }
        const size_t count = static_cast<size_t>(end - first);
        std::vector<calc::LookFigures> figures;
        {
            std::lock_guard<std::mutex> lock(spareMutex);
            if (!spare.empty()) {
                figures = std::move(spare.back());
                spare.pop_back();
            }
        }
        figures.resize(cityCount * count);
        for (size_t i = 0; i < cityCount; ++i) {
            const CitySite& c = read.sites[i];
            set.lookFigures(c.lat, c.lon, altKm[i], static_cast<size_t>(first), static_cast<size_t>(end),
                            figures.data() + i * count);
        }
        // Each table's size first, then its records written into a piece of
        // exactly that size (and the blocks' slack).
        for (size_t s = 0; s < count; ++s) {
            qsizetype size = head.size() + leading.total();
            for (size_t i = 0; i < cityCount; ++i)
                size += fields->anglesSize(figures[i * count + s]);
            char* const start = arena->take(static_cast<size_t>(size + kFieldBlock));
            char* at = std::copy(head.cbegin(), head.cend(), start);
            for (size_t i = 0; i < cityCount; ++i)
                at = fields->write(at, leading[static_cast<qsizetype>(i)], {}, figures[i * count + s]);
            tables[static_cast<size_t>(first) + s] = QByteArrayView(start, at - start);
        }
        std::lock_guard<std::mutex> lock(spareMutex);
        spare.push_back(std::move(figures));
    };
    const bool calculated = RunBatchItems(groups, group, [&](int, int) { return progress(0, sats); }, run);
    if (!calculated) {
        result.cancelled = true;
        return result;
    }
    if (!fields) {
        for (int k = 0; k < sats; ++k)
            tables[static_cast<size_t>(k)] = plainTables[static_cast<size_t>(k)];
    }
    std::vector<char> named;
    const bool finished = RunStagedFiles(
        out, sats, [&](int k) { return fileNames[k]; },
        [&](int k) {
            const QByteArrayView table = tables[static_cast<size_t>(k)];
            return QByteArray::fromRawData(table.data(), table.size());
        }, progress, run, named);
    for (int k = 0; k < sats; ++k) {
        if (named[static_cast<size_t>(k)])
            result.files << fileNames[k];
    }
    result.cancelled = !finished;
    return result;
}
