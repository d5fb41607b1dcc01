// "Por satélite": a table per satellite of its look angles from every city.
#include "batch/BatchExport.h"

#include "batch/AngleFields.h"
#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"
#include "batch/BatchRunner.h"
#include "calc/units.h"
#include "formats/TableFile.h"

#include <algorithm>
#include <iterator>
#include <memory>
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
    std::vector<QByteArray> leading;
    std::vector<long double> altKm;
    qsizetype leadingBytes = 0;
    if (fields) {
        for (const CitySite& c : read.sites) {
            leading.push_back(fields->leadingField(c.city) + fields->leadingField(c.state));
            altKm.push_back(calc::KilometresFromMetres(c.altMetres));
            leadingBytes += leading.back().size();
        }
    }
    // A table is its satellite's lines from every city.
    const auto header = [&] {
        QByteArray bytes;
        AppendTableLine(bytes,
                        {QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Azimute"),
                         QStringLiteral("Elevação"), QStringLiteral("Skew")},
                        delimiter);
        return bytes;
    };
    const auto plainTableOf = [&](int k) {
        QByteArray bytes = header();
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
    std::vector<QByteArray> tables(static_cast<size_t>(sats));
    // The satellites of a group go city by city, so that what the figures
    // share for a site is worked out once for all of them; groups are small
    // enough to share the tables out among the threads.
    const int groups = (sats + kSatellitesPerGroup - 1) / kSatellitesPerGroup;
    const auto group = [&](int g) {
        const int first = g * kSatellitesPerGroup;
        const int end = std::min(sats, first + kSatellitesPerGroup);
        if (!fields) {
            for (int k = first; k < end; ++k)
                tables[static_cast<size_t>(k)] = plainTableOf(k);
            return;
        }
        // The records straight into each table's bytes, sized for the
        // longest records, then cut to what was written.
        const QByteArray head = header();
        const qsizetype room = head.size() + fields->recordBytes(0) * static_cast<qsizetype>(read.sites.size())
                               + leadingBytes;
        char* at[kSatellitesPerGroup];
        for (int k = first; k < end; ++k) {
            QByteArray& bytes = tables[static_cast<size_t>(k)];
            bytes.resize(room);
            std::copy(head.begin(), head.end(), bytes.data());
            at[k - first] = bytes.data() + head.size();
        }
        for (size_t i = 0; i < read.sites.size(); ++i) {
            const CitySite& c = read.sites[i];
            for (int k = first; k < end; ++k)
                at[k - first] = fields->write(at[k - first], leading[i],
                                              calc::SatelliteLookFigures(positions[static_cast<size_t>(k)], c.lat,
                                                                         c.lon, altKm[i]));
        }
        for (int k = first; k < end; ++k) {
            QByteArray& bytes = tables[static_cast<size_t>(k)];
            bytes.truncate(at[k - first] - bytes.constData());
        }
    };
    const bool calculated = RunBatchItems(groups, group, [&](int, int) { return progress(0, sats); }, run);
    if (!calculated) {
        result.cancelled = true;
        return result;
    }
    std::vector<char> named;
    const bool finished = RunStagedFiles(
        out, sats, [&](int k) { return fileNames[k]; },
        [&](int k) { return std::exchange(tables[static_cast<size_t>(k)], QByteArray()); }, progress, run, named);
    for (int k = 0; k < sats; ++k) {
        if (named[static_cast<size_t>(k)])
            result.files << fileNames[k];
    }
    result.cancelled = !finished;
    return result;
}
