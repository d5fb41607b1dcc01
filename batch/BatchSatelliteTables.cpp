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

namespace {

// Cities calculated together; their lines of every table are kept apart
// until the tables are written.
constexpr int CitiesPerPart = 64;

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

    // First every city's angles, in parts; the count the user sees is of
    // files, which follow.
    const QChar delimiter = TableDelimiter(locale);
    const LookAngles angles = LookAngles::Calc();
    const std::optional<AngleFields> fields = AngleFields::forLocale(locale);
    const int sats = static_cast<int>(fileNames.size());
    const int cityCount = static_cast<int>(read.sites.size());
    const int partCount = (cityCount + CitiesPerPart - 1) / CitiesPerPart;
    std::vector<std::vector<QByteArray>> parts(static_cast<size_t>(partCount),
                                               std::vector<QByteArray>(static_cast<size_t>(sats)));
    const bool calculated = RunBatchItems(
        partCount,
        [&](int p) {
            std::vector<QByteArray>& lines = parts[static_cast<size_t>(p)];
            for (int i = p * CitiesPerPart; i < std::min(cityCount, (p + 1) * CitiesPerPart); ++i) {
                const CitySite& c = read.sites[static_cast<size_t>(i)];
                if (fields) {
                    // The city's two fields encoded once for all its lines.
                    const QByteArray leading = fields->leadingField(c.city) + fields->leadingField(c.state);
                    const long double altKm = calc::KilometresFromMetres(c.altMetres);
                    for (int k = 0; k < sats; ++k) {
                        fields->append(lines[static_cast<size_t>(k)], leading,
                                       calc::SatelliteLookFigures(positions[static_cast<size_t>(k)], c.lat, c.lon,
                                                                  altKm));
                    }
                    continue;
                }
                const Site site{c.lat, c.lon, c.altMetres};
                for (int k = 0; k < sats; ++k) {
                    const LookAngleCells cells =
                        CalculatedLookAngleCells(positions[static_cast<size_t>(k)], site, angles, locale);
                    const QStringView fields[] = {c.city, c.state, cells.azimuth, cells.elevation, cells.skew};
                    AppendTableLine(lines[static_cast<size_t>(k)], fields, std::size(fields), delimiter);
                }
            }
        },
        [&](int, int) { return progress(0, sats); }, run);
    if (!calculated) {
        result.cancelled = true;
        return result;
    }

    std::vector<char> written(static_cast<size_t>(sats), 0);
    bool finished = false;
    try {
        finished = RunBatchItems(
            sats,
            [&](int k) {
                QByteArray bytes;
                AppendTableLine(bytes,
                                {QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Azimute"),
                                 QStringLiteral("Elevação"), QStringLiteral("Skew")},
                                delimiter);
                for (const std::vector<QByteArray>& lines : parts)
                    bytes += lines[static_cast<size_t>(k)];
                out.write(fileNames[k], bytes);
                written[static_cast<size_t>(k)] = 1;
            },
            progress, run);
    } catch (const BatchError& e) {
        ThrowStoppedPartWay(e, static_cast<int>(std::count(written.begin(), written.end(), 1)), result.folder);
    }
    for (int k = 0; k < sats; ++k) {
        if (written[static_cast<size_t>(k)])
            result.files << fileNames[k];
    }
    result.cancelled = !finished;
    return result;
}
