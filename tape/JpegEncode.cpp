// The tape's JPEG through libjpeg, in a file of its own: only what links
// EncodeJpeg (the JPEG module, the tests) takes libjpeg with it.
#include "tape/ImageExport.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace tape {

namespace {

constexpr int kJpegQuality = 90;
constexpr unsigned kMaxJfifDensity = 65535;

// libjpeg reports a fatal error by calling error_exit, which must not
// return; it jumps back to EncodeJpeg, where the error becomes an exception
// (libjpeg's C frames cannot be unwound by a C++ throw).
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

UINT16 JfifDensity(int dpi)
{
    return static_cast<UINT16>(std::clamp(dpi, 0, static_cast<int>(kMaxJfifDensity)));
}

// Runs the compressor over rows; false (with errors.message set) on a
// libjpeg error. Only plain C data lives between setjmp and longjmp.
bool Compress(JSAMPROW* rows, int width, int height, int dpiX, int dpiY, JpegErrors& errors,
              unsigned char** out, unsigned long* outSize)
{
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrorExit;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    cinfo.density_unit = 1; // dots per inch
    cinfo.X_density = JfifDensity(dpiX);
    cinfo.Y_density = JfifDensity(dpiY);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height)
        jpeg_write_scanlines(&cinfo, rows + cinfo.next_scanline, cinfo.image_height - cinfo.next_scanline);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

QByteArray EncodeJpeg(const QImage& image, int dpiX, int dpiY)
{
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    std::vector<JSAMPROW> rows(static_cast<size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        rows[static_cast<size_t>(y)] = const_cast<JSAMPROW>(rgb.constScanLine(y));

    JpegErrors errors{};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = Compress(rows.data(), rgb.width(), rgb.height(), dpiX, dpiY, errors, &out, &outSize);
    QByteArray data;
    if (ok)
        data = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
    std::free(out);
    if (!ok)
        throw std::runtime_error(std::string("JPEG: ") + errors.message);
    return data;
}

} // namespace tape
