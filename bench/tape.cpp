// The azimuth tape: drawing the default tape with 60 satellites, and
// writing it as JPEG, set against libjpeg encoding the same pixels with the
// same settings in the same process.
#include "tape/ImageExport.h"
#include "tape/TapeDrawing.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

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

// libjpeg's own encoder on the export's pixels with the export's settings
// (its defaults, quality 90 with forced baseline tables, the density in dots
// per inch), the rows and the output buffer made beforehand: the least an
// encoder through libjpeg can do, with no copy, conversion or allocation of
// the export's around it. A libjpeg error ends the benchmark (libjpeg's own
// error handler), which the export's pixels never cause.
class LibjpegFloor {
public:
    explicit LibjpegFloor(const QImage& image)
        : m_image(image.convertToFormat(QImage::Format_RGB888)), m_rows(static_cast<size_t>(m_image.height())),
          // Ample for a tape: a JPEG at quality 90 is far smaller than its pixels.
          m_buffer(static_cast<size_t>(m_image.sizeInBytes()) + 65536)
    {
        for (int y = 0; y < m_image.height(); ++y)
            m_rows[static_cast<size_t>(y)] = const_cast<JSAMPROW>(m_image.constScanLine(y));
    }

    // Encodes into the buffer; the bytes written.
    QByteArrayView encode(int dpiX, int dpiY)
    {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr errors;
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_compress(&cinfo);
        unsigned char* out = m_buffer.data();
        unsigned long size = m_buffer.size();
        jpeg_mem_dest(&cinfo, &out, &size);
        cinfo.image_width = static_cast<JDIMENSION>(m_image.width());
        cinfo.image_height = static_cast<JDIMENSION>(m_image.height());
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        cinfo.density_unit = 1;
        cinfo.X_density = static_cast<UINT16>(dpiX);
        cinfo.Y_density = static_cast<UINT16>(dpiY);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height)
            jpeg_write_scanlines(&cinfo, m_rows.data() + cinfo.next_scanline, cinfo.image_height - cinfo.next_scanline);
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        if (out != m_buffer.data()) {
            // libjpeg outgrew the buffer and made its own: not the floor any more.
            std::free(out);
            throw std::runtime_error("the JPEG floor's buffer is too small");
        }
        return QByteArrayView(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    }

private:
    QImage m_image;
    std::vector<JSAMPROW> m_rows;
    std::vector<unsigned char> m_buffer;
};

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The export and its floor timed in turn in each iteration, which goes
// first alternating, so that both see the same machine; medians, and
// ratio = export / floor.
struct Pairs {
    std::vector<double> exportSeconds;
    std::vector<double> floorSeconds;

    // False when the floor failed.
    template <typename Export, typename Floor>
    bool time(Export&& runExport, Floor&& runFloor)
    {
        const auto timed = [](auto&& run, std::vector<double>& into) {
            const auto start = std::chrono::steady_clock::now();
            const bool ok = run();
            into.push_back(SecondsSince(start));
            return ok;
        };
        if (exportSeconds.size() % 2 == 0) {
            timed(runExport, exportSeconds);
            return timed(runFloor, floorSeconds);
        }
        const bool ok = timed(runFloor, floorSeconds);
        timed(runExport, exportSeconds);
        return ok;
    }

    void report(benchmark::State& state, bool sameBytes) const
    {
        const double e = Median(exportSeconds);
        const double f = Median(floorSeconds);
        state.counters["export_ms"] = 1000 * e;
        state.counters["floor_ms"] = 1000 * f;
        state.counters["ratio"] = e / f;
        // 1 when both gave the same bytes: the settings are the same.
        state.counters["same_bytes"] = sameBytes ? 1 : 0;
    }
};

// The export's in-memory encoding (EncodeJpeg, as it writes a file) against
// libjpeg on the same pixels.
void BM_EncodeJpegVersusLibjpeg(benchmark::State& state)
{
    const QImage& image = DefaultTape();
    LibjpegFloor floor(image);
    Pairs pairs;
    bool same = true;
    for (auto _ : state) {
        QByteArray ours;
        QByteArrayView theirs;
        pairs.time([&] { ours = tape::EncodeJpeg(image, 300, 300); return true; },
                   [&] { theirs = floor.encode(300, 300); return true; });
        same = same && ours == theirs;
    }
    pairs.report(state, same);
}
BENCHMARK(BM_EncodeJpegVersusLibjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// Writes bytes to a new file under path and flushes it to the disk, the
// least a writer that keeps a file whole must do. False on a failure.
bool WriteDurably(const char* path, QByteArrayView bytes)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    const bool synced = done == bytes.size() && ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// The export's whole file (WriteTapeImage: encoding, then a QSaveFile
// written, flushed and put under its name) against libjpeg encoding the same
// pixels and the bytes written to a file and flushed. Both wait for the
// disk, so they vary with it; the pairs keep them on the same disk moment.
void BM_JpegFileVersusLibjpeg(benchmark::State& state)
{
    QTemporaryDir dir;
    const QImage& image = DefaultTape();
    LibjpegFloor floor(image);
    const QString ours = dir.filePath(QStringLiteral("fita.jpg"));
    const QByteArray theirs = QFile::encodeName(dir.filePath(QStringLiteral("libjpeg.jpg")));
    const int dpiX = tape::ImageResolutionDpi(image);
    const int dpiY = tape::ImageResolutionDpiY(image);
    Pairs pairs;
    for (auto _ : state) {
        const bool ok = pairs.time(
            [&] {
                tape::WriteTapeImage(image, ours, tape::ImageFileFormat::Jpeg);
                return true;
            },
            [&] { return WriteDurably(theirs.constData(), floor.encode(dpiX, dpiY)); });
        if (!ok) {
            state.SkipWithError("the floor's file cannot be written");
            return;
        }
    }
    QFile a(ours);
    QFile b(QFile::decodeName(theirs));
    pairs.report(state, a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll());
}
BENCHMARK(BM_JpegFileVersusLibjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

} // namespace
