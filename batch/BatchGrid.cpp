// "Grade": the look angles of one satellite over a grid of sites.
#include "batch/BatchExport.h"

#include "batch/AngleFields.h"
#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"
#include "batch/BatchRunner.h"
#include "batch/BatchStaging.h"
#include "batch/Spares.h"
#include "formats/TableFile.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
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
    // The grid is one file, under its hidden name until it is whole: a
    // cancel leaves nothing. The runs go into it in order as they are made,
    // each from a buffer that then serves a later run.
    StagedFiles staged(out, 1, 1);
    staged.openAside(0, fileName);
    QByteArray head;
    AppendTableLine(head,
                    {QStringLiteral("Latitude"), QStringLiteral("Longitude"), QStringLiteral("Azimute"),
                     QStringLiteral("Elevação"), QStringLiteral("Skew")},
                    delimiter);
    const QByteArrayView headView(head);
    staged.appendAside(0, &headView, 1);
    // A run's figures and bytes: room enough for its longest records, of
    // which only what is written is touched.
    struct Scratch {
        std::vector<calc::LookFigures> figures;
        std::unique_ptr<char[]> bytes;
        QByteArray plain;
        QByteArrayView written;
    };
    const size_t runRoom = fields ? static_cast<size_t>(kGridRunPoints)
                                            * static_cast<size_t>(latFields.longest() + lonFields.longest()
                                                                  + fields->maxAnglesSize())
                                        + static_cast<size_t>(kFieldBlock)
                                  : 0;
    Spares<Scratch> spares;
    // The runs made and not yet in the file, and which one is next; one
    // thread at a time writes, whichever finds the next run there.
    std::mutex order;
    std::vector<Scratch> made(static_cast<size_t>(runs));
    std::vector<char> isMade(static_cast<size_t>(runs), 0);
    int next = 0;
    bool writing = false;
    const auto writeInOrder = [&](int k, Scratch scratch) {
        {
            std::lock_guard<std::mutex> lock(order);
            made[static_cast<size_t>(k)] = std::move(scratch);
            isMade[static_cast<size_t>(k)] = 1;
            if (writing)
                return;
            writing = true;
        }
        for (;;) {
            Scratch run;
            {
                std::lock_guard<std::mutex> lock(order);
                if (next >= runs || !isMade[static_cast<size_t>(next)]) {
                    writing = false;
                    return;
                }
                run = std::move(made[static_cast<size_t>(next)]);
                ++next;
            }
            // A failed write ends the batch: no other run is written.
            staged.appendAside(0, &run.written, 1);
            spares.giveBack(std::move(run));
        }
    };
    // The file is flushed once, after every run: no run waits for the disk.
    BatchRun calculating = run;
    calculating.threads = CalculatingBatchThreads(run);
    const bool finished = RunBatchItems(
        runs,
        [&](int k) {
            const long long first = static_cast<long long>(k) * kGridRunPoints;
            const long long end = std::min(points, first + kGridRunPoints);
            Scratch scratch = spares.take();
            if (!fields) {
                QByteArray& bytes = scratch.plain;
                bytes.clear();
                for (long long p = first; p < end; ++p) {
                    const long double lat = bounds.latAt(p / lons), lon = bounds.lonAt(p % lons);
                    const LookAngleCells cells = CalculatedLookAngleCells(position, Site{lat, lon, 0}, angles, locale);
                    const QString latText = GridCoordinateText(lat, locale), lonText = GridCoordinateText(lon, locale);
                    const QStringView texts[] = {latText, lonText, cells.azimuth, cells.elevation, cells.skew};
                    AppendTableLine(bytes, texts, std::size(texts), delimiter);
                }
                scratch.written = bytes;
                writeInOrder(k, std::move(scratch));
                return;
            }
            std::vector<calc::LookFigures>& figures = scratch.figures;
            figures.resize(static_cast<size_t>(end - first));
            // The run's share of each row it crosses, a call for each.
            for (long long p = first; p < end;) {
                const long long i = p / lons, j = p % lons;
                const long long rowEnd = std::min(end, (i + 1) * lons);
                columns.lookFigures(latitudes[static_cast<size_t>(i)], 0, static_cast<size_t>(j),
                                    static_cast<size_t>(j + rowEnd - p), figures.data() + (p - first));
                p = rowEnd;
            }
            if (!scratch.bytes)
                scratch.bytes.reset(new char[runRoom]);
            char* const start = scratch.bytes.get();
            char* at = start;
            for (long long p = first; p < end;) {
                const long long i = p / lons;
                const QByteArrayView lat = latFields[i];
                for (long long j = p % lons; j < lons && p < end; ++j, ++p)
                    at = fields->write(at, lat, lonFields[j], figures[static_cast<size_t>(p - first)]);
            }
            scratch.written = QByteArrayView(start, at - start);
            writeInOrder(k, std::move(scratch));
        },
        inLines, calculating);
    if (!finished) {
        result.cancelled = true;
        return result;
    }
    staged.closeAside(0);
    staged.stage(0);
    staged.finish();
    result.files << fileName;
    return result;
}
