// "Grade": the look angles of one satellite over a grid of sites.
#include "batch/BatchExport.h"

#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"
#include "batch/BatchRunner.h"
#include "formats/TableFile.h"

#include <iterator>
#include <vector>

namespace {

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

    const int lats = static_cast<int>(bounds.latCount());
    const long long lons = bounds.lonCount();
    const QChar delimiter = TableDelimiter(locale);
    std::vector<QByteArray> lines(static_cast<size_t>(lats));
    const bool finished = RunBatchItems(
        lats,
        [&](int i) {
            const long double lat = bounds.latAt(i);
            const QString latText = GridCoordinateText(lat, locale);
            // The row's own buffer, moved into place when whole: the rows'
            // buffers lie side by side, and appending to them in place from
            // several threads would share their cache lines.
            QByteArray bytes;
            bytes.reserve(static_cast<qsizetype>(lons * 40));
            for (long long j = 0; j < lons; ++j) {
                const long double lon = bounds.lonAt(j);
                const QString lonText = GridCoordinateText(lon, locale);
                const LookAngleCells cells = CalculatedLookAngleCells(position, Site{lat, lon, 0}, angles, locale);
                const QStringView fields[] = {latText, lonText, cells.azimuth, cells.elevation, cells.skew};
                AppendTableLine(bytes, fields, std::size(fields), delimiter);
            }
            lines[static_cast<size_t>(i)] = std::move(bytes);
        },
        progress, run);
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
    bytes.reserve(bytes.size() + static_cast<qsizetype>(lats) * (lines.empty() ? 0 : lines.front().size()));
    for (QByteArray& line : lines) {
        bytes += line;
        line = QByteArray();
    }
    out.write(fileName, bytes);
    result.files << fileName;
    return result;
}
