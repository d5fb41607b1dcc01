// "Por satélite": a table per satellite of its look angles from every city.
#include "batch/BatchExport.h"

#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"
#include "batch/BatchRunner.h"
#include "batch/BatchTableFile.h"

namespace {

// What one table needs, settled before the run starts so that the items only read it.
struct Satellite {
    QString name;
    long double position;
    QString fileName;
};

} // namespace

// Works in three stages: the satellites and cities are read and unusable rows noted in
// result.skipped, then each satellite's table is built and written as one batch item, and finally
// the files that were written are listed.
BatchResult ExportSatelliteTables(const Sheet& satellites, const Sheet& cities, const QString& folder,
                                  const BatchProgress& progress, const NumberLocale& locale, int threads)
{
    BatchResult result;
    BatchFileNames names(QStringLiteral(".csv"));
    std::vector<Satellite> sats;
    for (int r = 1; r < satellites.rowCount(); ++r) {
        const QString text = satellites.cell(1, r);
        if (text.isEmpty())
            continue;  // no position: not a satellite, as for "Calcular"
        long double position = 0;
        if (!TryStrToFloat(text, position, locale)) {
            result.skipped.push_back({QStringLiteral("satélite"), r, satellites.cell(0, r),
                                      QStringLiteral("a posição \"%1\" não é um número").arg(text)});
            continue;
        }
        // A file name is taken only for a row with a usable position, and in sheet order, so names
        // do not depend on which item finishes first.
        sats.push_back({satellites.cell(0, r), position, names.take(satellites.cell(0, r))});
    }
    CitySites read = ReadCitySites(cities, locale);
    result.skipped.insert(result.skipped.end(), read.skipped.begin(), read.skipped.end());

    const BatchFolder out(folder, sats.empty() ? QStringLiteral("_.csv") : sats.front().fileName);
    result.folder = out.displayPath();

    const QChar delimiter = TableDelimiter(locale);
    // One char per satellite rather than vector<bool>, whose packed bits share storage: items
    // running on different threads could then not set their own flags without a data race.
    std::vector<char> written(sats.size(), 0);
    // Each item fills its own buffer and sets its own flag. The shared sats and read.sites must
    // not change until RunBatchItems returns.
    const bool finished = RunBatchItems(
        static_cast<int>(sats.size()),
        [&](int i) {
            const Satellite& sat = sats[static_cast<size_t>(i)];
            QByteArray bytes;
            bytes.reserve(static_cast<qsizetype>(read.sites.size()) * 48 + 64);
            AppendTableLine(bytes,
                            {QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Azimute"),
                             QStringLiteral("Elevação"), QStringLiteral("Skew")},
                            delimiter);
            for (const CitySite& c : read.sites) {
                AppendTableLine(bytes,
                                QStringList{c.city, c.state}
                                    + LookAngleCells(sat.position, c.lat, c.lon, c.altMetres / 1000, locale),
                                delimiter);
            }
            out.write(sat.fileName, bytes);
            // Set only after the write returns, so a write that throws leaves the file unlisted.
            written[static_cast<size_t>(i)] = 1;
        },
        progress, threads);
    // Lists the files in sheet order, whatever order they were finished in. After a cancelled run,
    // the tables already written are still listed.
    for (size_t k = 0; k < sats.size(); ++k) {
        if (written[k])
            result.files << sats[k].fileName;
    }
    result.cancelled = !finished;
    return result;
}
