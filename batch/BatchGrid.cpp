// "Grade": the look angles of one satellite over a grid of sites.
#include "batch/BatchExport.h"

#include "batch/AngleFields.h"
#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"
#include "batch/BatchRunner.h"
#include "formats/TableFile.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Points of the grid calculated as one item: enough that sharing them out
// costs nothing beside their arithmetic, few enough that a stop takes
// effect at once (a few milliseconds of work).
constexpr long long kGridRunPoints = 4096;
// Room for one record: two coordinates of a few digits each and three
// angles.
constexpr qsizetype kGridRecordBytes = 256;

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
    std::vector<QByteArray> lines(static_cast<size_t>(runs));
    // Progress is in latitude lines' worth of points, as the user counts it.
    const int latLines = static_cast<int>(lats);
    const BatchProgress inLines = [&](int done, int) {
        return progress(static_cast<int>(static_cast<long long>(done) * latLines / std::max(runs, 1)), latLines);
    };
    // Every longitude's field once, for all the latitudes' lines.
    const std::optional<AngleFields> fields = AngleFields::forLocale(locale);
    QByteArray lonFields;
    std::vector<qsizetype> lonAt;
    if (fields) {
        lonAt.reserve(static_cast<size_t>(lons) + 1);
        for (long long j = 0; j < lons; ++j) {
            lonAt.push_back(lonFields.size());
            lonFields += fields->leadingField(GridCoordinateText(bounds.lonAt(j), locale));
        }
        lonAt.push_back(lonFields.size());
    }
    const bool finished = RunBatchItems(
        runs,
        [&](int k) {
            const long long first = static_cast<long long>(k) * kGridRunPoints;
            const long long end = std::min(points, first + kGridRunPoints);
            // The run's own buffer, moved into place when whole: the runs'
            // buffers lie side by side, and appending to them in place from
            // several threads would share their cache lines.
            QByteArray bytes;
            bytes.reserve(static_cast<qsizetype>((end - first) * 40));
            long long i = -1;
            long double lat = 0;
            QString latText;
            QByteArray leading;
            qsizetype latSize = 0;
            for (long long p = first; p < end; ++p) {
                if (p / lons != i) {
                    i = p / lons;
                    lat = bounds.latAt(i);
                    latText = GridCoordinateText(lat, locale);
                    if (fields) {
                        leading = fields->leadingField(latText);
                        latSize = leading.size();
                    }
                }
                const long long j = p % lons;
                const long double lon = bounds.lonAt(j);
                if (fields) {
                    const size_t at = static_cast<size_t>(j);
                    leading.resize(latSize);
                    leading.append(lonFields.constData() + lonAt[at], lonAt[at + 1] - lonAt[at]);
                    const calc::LookFigures look = calc::SatelliteLookFigures(position, lat, lon, 0);
                    char record[kGridRecordBytes];
                    std::vector<char> longer; // for coordinates no grid has
                    const qsizetype room = fields->recordBytes(leading.size());
                    char* start = room <= kGridRecordBytes ? record : (longer.resize(static_cast<size_t>(room)), longer.data());
                    bytes.append(start, fields->write(start, leading, look) - start);
                    continue;
                }
                const QString lonText = GridCoordinateText(lon, locale);
                const LookAngleCells cells = CalculatedLookAngleCells(position, Site{lat, lon, 0}, angles, locale);
                const QStringView texts[] = {latText, lonText, cells.azimuth, cells.elevation, cells.skew};
                AppendTableLine(bytes, texts, std::size(texts), delimiter);
            }
            lines[static_cast<size_t>(k)] = std::move(bytes);
        },
        inLines, run);
    // The grid is one file, written last: a cancel leaves nothing.
    if (!finished) {
        result.cancelled = true;
        return result;
    }
    QByteArray bytes;
    AppendTableLine(bytes,
                    {QStringLiteral("Latitude"), QStringLiteral("Longitude"), QStringLiteral("Azimute"),
                     QStringLiteral("Elevação"), QStringLiteral("Skew")},
                    delimiter);
    bytes.reserve(bytes.size() + static_cast<qsizetype>(runs) * (lines.empty() ? 0 : lines.front().size()));
    for (QByteArray& line : lines) {
        bytes += line;
        line = QByteArray();
    }
    out.write(fileName, bytes);
    result.files << fileName;
    return result;
}
