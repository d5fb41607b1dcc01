// "Por satélite": a table per satellite of its look angles from every city.
#include "batch/BatchExport.h"

#include "batch/AngleFields.h"
#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"
#include "batch/BatchRunner.h"
#include "batch/BatchStaging.h"
#include "batch/Spares.h"
#include "calc/units.h"
#include "formats/TableFile.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// Satellites calculated together, city by city: a site's own share of the
// figures is worked out once for the group. At least a few, and not so
// many that a group's tables, open at once, take many of the files a
// process may hold open.
constexpr int kMinSatellitesPerGroup = 4;
constexpr int kMaxSatellitesPerGroup = 32;
// A table's bytes written at a time.
constexpr qsizetype kChunkBytes = 32 * 1024;
// Cities whose figures are worked out before their records are written:
// each table then takes its records of them one after the other, its
// place in its chunk at hand, rather than a record at a time in turn.
constexpr size_t kCitiesAtOnce = 8;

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
    // The sites' coordinates side by side, read for every group.
    struct Place {
        long double lat, lon, altKm;
    };
    std::vector<Place> places;
    if (fields) {
        places.reserve(cityCount);
        for (const CitySite& c : read.sites) {
            leading.append(fields->leadingField(c.city) + fields->leadingField(c.state));
            places.push_back({c.lat, c.lon, calc::KilometresFromMetres(c.altMetres)});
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
    // files, and a stop while the tables are calculated leaves none. Each
    // table goes under its hidden name as it is made, a chunk at a time, so
    // that a few buffers serve every table; the count then stages them one
    // by one.
    StagedFiles staged(out, sats);
    const calc::SatelliteSet set(positions);
    // The satellites of a group go city by city, so that what the figures
    // share for a site is worked out once for all of them: the more in a
    // group the better, as long as each thread still gets a few groups.
    // The tables are only written into the system's cache, the flushes
    // wait for the count.
    BatchRun calculating = run;
    calculating.threads = CalculatingBatchThreads(run);
    const int threads = calculating.threads;
    const int perGroup = std::clamp((sats + 3 * threads - 1) / (3 * threads), kMinSatellitesPerGroup,
                                    kMaxSatellitesPerGroup);
    const int groups = (sats + perGroup - 1) / perGroup;
    // A table goes into its file a chunk at a time; past a chunk's worth,
    // one more record still fits.
    const size_t chunkRoom =
        fields ? static_cast<size_t>(kChunkBytes + head.size() + kFieldBlock + leading.longest()
                                     + fields->maxAnglesSize())
               : 0;
    // A city's figures for each of a group's satellites, and a chunk of
    // each table, in buffers handed on from group to group.
    struct Scratch {
        std::vector<calc::LookFigures> figures;
        std::vector<std::unique_ptr<char[]>> chunks; // chunkRoom each, untouched until written
    };
    Spares<Scratch> spares;
    const auto group = [&](int g) {
        const int first = g * perGroup;
        const int end = std::min(sats, first + perGroup);
        if (!fields) {
            for (int k = first; k < end; ++k) {
                const QByteArray bytes = plainTableOf(k);
                const QByteArrayView table(bytes);
                staged.writeAside(k, fileNames[k], &table, 1);
            }
            return;
        }
        const size_t count = static_cast<size_t>(end - first);
        Scratch scratch = spares.take();
        scratch.figures.resize(count * kCitiesAtOnce);
        scratch.chunks.resize(std::max(scratch.chunks.size(), count));
        std::vector<char*> at(count);
        for (size_t s = 0; s < count; ++s) {
            if (!scratch.chunks[s])
                scratch.chunks[s].reset(new char[chunkRoom]);
            const int k = first + static_cast<int>(s);
            staged.openAside(k, fileNames[k]);
            at[s] = std::copy(head.cbegin(), head.cend(), scratch.chunks[s].get());
        }
        const auto flush = [&](size_t s) {
            char* const start = scratch.chunks[s].get();
            const QByteArrayView chunk(start, at[s] - start);
            staged.appendAside(first + static_cast<int>(s), &chunk, 1);
            at[s] = start;
        };
        // A few cities' figures, then their records in each table, while
        // the figures are at hand.
        calc::LookFigures* const figures = scratch.figures.data();
        for (size_t i0 = 0; i0 < cityCount; i0 += kCitiesAtOnce) {
            const size_t inBlock = std::min(kCitiesAtOnce, cityCount - i0);
            for (size_t b = 0; b < inBlock; ++b) {
                const Place& c = places[i0 + b];
                set.lookFigures(c.lat, c.lon, c.altKm, static_cast<size_t>(first), static_cast<size_t>(end),
                                figures + b * count);
            }
            for (size_t s = 0; s < count; ++s) {
                char* const start = scratch.chunks[s].get();
                char* p = at[s];
                for (size_t b = 0; b < inBlock; ++b) {
                    p = fields->write(p, leading[static_cast<qsizetype>(i0 + b)], {}, figures[b * count + s]);
                    if (p - start >= kChunkBytes) {
                        at[s] = p;
                        flush(s);
                        p = start;
                    }
                }
                at[s] = p;
            }
        }
        for (size_t s = 0; s < count; ++s) {
            flush(s);
            staged.closeAside(first + static_cast<int>(s));
        }
        spares.giveBack(std::move(scratch));
    };
    bool calculated = false;
    try {
        calculated = RunBatchItems(groups, group, [&](int, int) { return progress(0, sats); }, calculating);
    } catch (const BatchError& e) {
        StopStagingPartWay(staged, out, e);
    }
    if (!calculated) {
        result.cancelled = true;
        return result;
    }
    std::vector<char> named;
    const bool finished = RunStagingItems(
        staged, out, sats, [&](int k) { staged.stage(k); }, progress, run, named);
    for (int k = 0; k < sats; ++k) {
        if (named[static_cast<size_t>(k)])
            result.files << fileNames[k];
    }
    result.cancelled = !finished;
    return result;
}
