// "Grade": the look angles of one satellite over a grid of sites.
#include "batch/BatchExport.h"

#include "batch/AngleFields.h"
#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"
#include "batch/BatchRunner.h"
#include "batch/ByteArena.h"
#include "batch/Spares.h"
#include "formats/TableFile.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Points of the grid calculated as one item: enough that sharing them out
// costs nothing beside their arithmetic, few enough that a stop takes
// effect at once (a few milliseconds of work).
constexpr long long kGridRunPoints = 4096;

[[noreturn]] void refuse(const QString& message)
{
    throw BatchError(message.toStdString());
}

} // namespace

long double GridSatellitePosition(const Sheet& satellites, int satelliteRow, const NumberLocale& locale)
{
    const QString positionText = satellites.cell(SatelliteColumn::Position, satelliteRow);
    if (satelliteRow < 1 || positionText.isEmpty())
        refuse(QStringLiteral("Escolha na planilha de satélites a linha de um satélite com posição."));
    long double position = 0;
    if (!TryStrToFloat(positionText, position, locale))
        refuse(QStringLiteral("A posição \"%1\" do satélite \"%2\" não é um número.")
                   .arg(positionText, satellites.cell(SatelliteColumn::Name, satelliteRow)));
    return position;
}

BatchResult ExportGrid(const Sheet& satellites, int satelliteRow, const GridBounds& bounds,
                       const QString& folder, const BatchProgress& progress, const NumberLocale& locale,
                       const BatchRun& run)
{
    const QString name = satellites.cell(SatelliteColumn::Name, satelliteRow);
    const long double position = GridSatellitePosition(satellites, satelliteRow, locale);
    const LookAngles angles = LookAngles::Calc();
    const QString problem = GridBoundsProblem(bounds);
    if (!problem.isEmpty())
        refuse(problem);

    const QString fileName = BatchFileNames(QStringLiteral(".csv")).take(QStringLiteral("Grade - ") + name);
    const BatchFolder out(folder, fileName);
    BatchResult result;
    result.folder = out.displayPath();
    result.leftoversRemoved = out.leftoversRemoved();

    // The grid's points in row order, cut into runs of a few thousand: the
    // runs are shared out among the threads whatever the grid's shape (one
    // latitude of a million longitudes too), and a stop is seen before
    // each run starts.
    const long long lats = bounds.latCount();
    const long long lons = bounds.lonCount();
    const long long points = lats * lons;
    const int runs = static_cast<int>((points + kGridRunPoints - 1) / kGridRunPoints);
    const QChar delimiter = TableDelimiter(locale);
    // Progress is in latitude lines' worth of points, as the user counts it.
    const int latLines = static_cast<int>(lats);
    const BatchProgress inLines = [&](int done, int) {
        return progress(static_cast<int>(static_cast<long long>(done) * latLines / std::max(runs, 1)), latLines);
    };
    // Every latitude's and longitude's field once, for all the points on
    // its line.
    const std::optional<AngleFields> fields = AngleFields::forLocale(locale);
    LeadingFields latFields, lonFields;
    std::vector<long double> latitudes, longitudes;
    if (fields) {
        for (long long i = 0; i < lats; ++i) {
            latitudes.push_back(bounds.latAt(i));
            latFields.append(fields->leadingField(GridCoordinateText(latitudes.back(), locale)));
        }
        for (long long j = 0; j < lons; ++j) {
            longitudes.push_back(bounds.lonAt(j));
            lonFields.append(fields->leadingField(GridCoordinateText(longitudes.back(), locale)));
        }
    }
    latFields.finish();
    lonFields.finish();
    const calc::GridColumns columns(position, longitudes);
    // The runs' records in one arena, each run's piece of its own size: room
    // enough for the longest records, of which only what is written is
    // touched.
    std::unique_ptr<ByteArena> arena;
    if (fields)
        arena = std::make_unique<ByteArena>(
            static_cast<size_t>(points) * static_cast<size_t>(latFields.longest() + lonFields.longest() +
                                                              fields->maxAnglesSize())
            + static_cast<size_t>(runs) * static_cast<size_t>(kFieldBlock));
    // A run's figures, in a buffer handed on from run to run.
    Spares<std::vector<calc::LookFigures>> spares;
    std::vector<QByteArray> plainLines(fields ? 0 : static_cast<size_t>(runs));
    std::vector<QByteArrayView> slices(static_cast<size_t>(runs) + 1);
    const bool finished = RunBatchItems(
        runs,
        [&](int k) {
            const long long first = static_cast<long long>(k) * kGridRunPoints;
            const long long end = std::min(points, first + kGridRunPoints);
            if (!fields) {
                // The run's own buffer: the runs' buffers lie side by side,
                // and appending to them in place from several threads would
                // share their cache lines.
                QByteArray bytes;
                bytes.reserve(static_cast<qsizetype>((end - first) * 40));
                for (long long p = first; p < end; ++p) {
                    const long double lat = bounds.latAt(p / lons), lon = bounds.lonAt(p % lons);
                    const LookAngleCells cells = CalculatedLookAngleCells(position, Site{lat, lon, 0}, angles, locale);
                    const QString latText = GridCoordinateText(lat, locale), lonText = GridCoordinateText(lon, locale);
                    const QStringView texts[] = {latText, lonText, cells.azimuth, cells.elevation, cells.skew};
                    AppendTableLine(bytes, texts, std::size(texts), delimiter);
                }
                plainLines[static_cast<size_t>(k)] = std::move(bytes);
                slices[static_cast<size_t>(k) + 1] = plainLines[static_cast<size_t>(k)];
                return;
            }
            std::vector<calc::LookFigures> figures = spares.take();
            figures.resize(static_cast<size_t>(end - first));
            // The run's share of each row it crosses, a call for each.
            for (long long p = first; p < end;) {
                const long long i = p / lons, j = p % lons;
                const long long rowEnd = std::min(end, (i + 1) * lons);
                columns.lookFigures(latitudes[static_cast<size_t>(i)], 0, static_cast<size_t>(j),
                                    static_cast<size_t>(j + rowEnd - p), figures.data() + (p - first));
                p = rowEnd;
            }
            // The run's size first, then its records written into a piece
            // of exactly that size (and the blocks' slack).
            qsizetype size = 0;
            for (long long p = first; p < end; ++p)
                size += latFields[p / lons].size() + lonFields[p % lons].size()
                        + fields->anglesSize(figures[static_cast<size_t>(p - first)]);
            char* const start = arena->take(static_cast<size_t>(size + kFieldBlock));
            char* at = start;
            for (long long p = first; p < end;) {
                const long long i = p / lons;
                const QByteArrayView lat = latFields[i];
                for (long long j = p % lons; j < lons && p < end; ++j, ++p)
                    at = fields->write(at, lat, lonFields[j], figures[static_cast<size_t>(p - first)]);
            }
            slices[static_cast<size_t>(k) + 1] = QByteArrayView(start, at - start);
            spares.giveBack(std::move(figures));
        },
        inLines, run);
    // The grid is one file, written last: a cancel leaves nothing.
    if (!finished) {
        result.cancelled = true;
        return result;
    }
    QByteArray head;
    AppendTableLine(head,
                    {QStringLiteral("Latitude"), QStringLiteral("Longitude"), QStringLiteral("Azimute"),
                     QStringLiteral("Elevação"), QStringLiteral("Skew")},
                    delimiter);
    slices.front() = head;
    // The runs straight from where they were made, without joining them.
    out.write(fileName, slices);
    result.files << fileName;
    return result;
}
