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
    const auto tableOf = [&](int k) {
        QByteArray bytes;
        AppendTableLine(bytes,
                        {QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Azimute"),
                         QStringLiteral("Elevação"), QStringLiteral("Skew")},
                        delimiter);
        const long double position = positions[static_cast<size_t>(k)];
        if (fields) {
            // The records straight into a buffer of room for the longest,
            // then into the file's bytes at once.
            const std::unique_ptr<char[]> records(new char[static_cast<size_t>(fields->recordBytes(0))
                                                               * read.sites.size()
                                                           + static_cast<size_t>(leadingBytes)]);
            char* at = records.get();
            for (size_t i = 0; i < read.sites.size(); ++i) {
                const CitySite& c = read.sites[i];
                at = fields->write(at, leading[i], calc::SatelliteLookFigures(position, c.lat, c.lon, altKm[i]));
            }
            bytes.append(records.get(), at - records.get());
            return bytes;
        }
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
    const bool calculated = RunBatchItems(
        sats, [&](int k) { tables[static_cast<size_t>(k)] = tableOf(k); }, [&](int, int) { return progress(0, sats); },
        run);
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
