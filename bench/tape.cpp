// The azimuth tape: drawing the default tape with 60 satellites, and
// writing it as JPEG, set against the libjpeg command-line encoder (cjpeg)
// on the same pixels.
#include "tape/ImageExport.h"
#include "tape/TapeDrawing.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr int kScreenDpi = 96;
constexpr int kSatellites = 60;

const tape::TapeGeometry& DefaultGeometry()
{
    static const tape::TapeGeometry g = tape::ComputeTapeGeometry(239.389, 300);
    return g;
}

// A satellite sheet as the calculate command leaves it: names in column 0,
// azimuths with two decimals in column 2, a few below the horizon.
QString Cell(int column, int row)
{
    if (column == 0)
        return QStringLiteral("Satelite %1").arg(row);
    if (row % 13 == 0)
        return QStringLiteral("----");
    return QString::number(row * 359.0 / kSatellites, 'f', 2);
}

void DrawDefaultTape(QImage& image)
{
    const tape::TapeGeometry& g = DefaultGeometry();
    tape::BeginTape(image, g);
    tape::DrawScale(image, g, 25, false, kScreenDpi);
    tape::DrawMarkers(image, g, kSatellites + 1, Cell, [](const QString& s) { return s.toDouble(); }, kScreenDpi);
}

const QImage& DefaultTape()
{
    static const QImage image = [] {
        QImage i;
        DrawDefaultTape(i);
        return i;
    }();
    return image;
}

void BM_DrawTape(benchmark::State& state)
{
    QImage image;
    for (auto _ : state) {
        DrawDefaultTape(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawTape)->Unit(benchmark::kMillisecond);

void BM_EncodeJpegInMemory(benchmark::State& state)
{
    const QImage& image = DefaultTape();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray data = tape::EncodeJpeg(image, 300, 300);
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeJpegInMemory)->Unit(benchmark::kMillisecond);

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both in the same run: the export writing its file, and the cjpeg process
// reading the same pixels from a PPM and writing its file, each averaged
// over the iterations. ratio = export / cjpeg.
void BM_JpegFileVersusCjpeg(benchmark::State& state)
{
    QTemporaryDir dir;
    const QImage& image = DefaultTape();
    const QString ppm = dir.filePath(QStringLiteral("fita.ppm"));
    const QString ours = dir.filePath(QStringLiteral("fita.jpg"));
    const QString theirs = dir.filePath(QStringLiteral("cjpeg.jpg"));
    if (!image.save(ppm, "PPM")) {
        state.SkipWithError("cannot write the PPM");
        return;
    }
    const QByteArray command = QStringLiteral("cjpeg -quality 90 -outfile '%1' '%2'").arg(theirs, ppm).toLocal8Bit();
    if (std::system(command.constData()) != 0) {
        state.SkipWithError("cjpeg is not available");
        return;
    }

    double exportSeconds = 0;
    double cjpegSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        tape::WriteTapeImage(image, ours, tape::ImageFileFormat::Jpeg);
        exportSeconds += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("cjpeg failed");
            return;
        }
        cjpegSeconds += SecondsSince(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["export_ms"] = 1000 * exportSeconds / n;
    state.counters["cjpeg_ms"] = 1000 * cjpegSeconds / n;
    state.counters["ratio"] = exportSeconds / cjpegSeconds;
    state.counters["same_size"] = QFile(ours).size() == QFile(theirs).size() ? 1 : 0;
}
BENCHMARK(BM_JpegFileVersusCjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

} // namespace
