#include "tape/ImageExport.h"

#include "tape/TapeDrawing.h"

#include "formats/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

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

QByteArray EncodeWithQt(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        throw std::runtime_error(std::string("Não foi possível codificar a imagem como ") + format + ".");
    return data;
}

[[noreturn]] void ThrowCannotCreate(const QString& fileName, const QString& reason)
{
    const QString path = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    throw FileCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason).toStdString());
}

// The offered type that has this extension, or none.
const ImageFileType* OfferedTypeWithExtension(const QString& extension)
{
    for (const ImageFileType& type : SaveImageFileTypes())
        if (type.extensions.contains(extension, Qt::CaseInsensitive))
            return &type;
    return nullptr;
}

} // namespace

QString ImageFileType::label() const
{
    return description + QStringLiteral(" (") + extensions.join(QLatin1Char(';')) + QLatin1Char(')');
}

QStringList ImageFileType::patterns() const
{
    QStringList list;
    for (const QString& e : extensions)
        list << QStringLiteral("*.") + e.toLower();
    return list;
}

QString ImageFileType::nameFilter() const
{
    return label() + QStringLiteral(" (") + patterns().join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString ImageFileType::defaultExtension() const
{
    return extensions.value(0).toLower();
}

const QList<ImageFileType>& SaveImageFileTypes()
{
    static const QList<ImageFileType> types = {
        {ImageFileFormat::Jpeg, QStringLiteral("JPEG Bitmap"), {QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("JPE")}},
        {ImageFileFormat::Png, QStringLiteral("Portable Network Graphics"), {QStringLiteral("PNG")}},
        {ImageFileFormat::Bmp, QStringLiteral("Windows Bitmap"), {QStringLiteral("BMP"), QStringLiteral("DIB"), QStringLiteral("RLE")}},
    };
    return types;
}

QString WithDefaultExtension(const QString& fileName, const ImageFileType& selected)
{
    const QString base = QFileInfo(fileName).fileName();
    // A dot that starts the name (".fita") or ends it ("fita.") gives no extension.
    // An extension of an offered type stays (its format is then written); any
    // other gets the selected type's, so the name never hides another format.
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && dot < base.size() - 1) {
        if (OfferedTypeWithExtension(base.mid(dot + 1)))
            return fileName;
        return fileName + QLatin1Char('.') + selected.defaultExtension();
    }
    QString name = fileName;
    if (base.endsWith(QLatin1Char('.')) && base.size() > 1)
        name.chop(1);
    return name + QLatin1Char('.') + selected.defaultExtension();
}

ImageFileFormat FormatForFileName(const QString& fileName, ImageFileFormat selected)
{
    const ImageFileType* type = OfferedTypeWithExtension(QFileInfo(fileName).suffix());
    return type ? type->format : selected;
}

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

void RequireTape(const QImage& image)
{
    if (image.isNull())
        throw NoTapeError("Não há fita para gravar: desenhe a fita com \"Executar\" antes de gravar a imagem.");
}

void WriteTapeImage(const QImage& image, const QString& fileName, ImageFileFormat format)
{
    RequireTape(image);

    QByteArray data;
    switch (format) {
    case ImageFileFormat::Jpeg: {
        data = EncodeJpeg(image, ImageResolutionDpi(image), ImageResolutionDpiY(image));
        break;
    }
    case ImageFileFormat::Png:
        data = EncodeWithQt(image, "PNG");
        break;
    case ImageFileFormat::Bmp:
        data = EncodeWithQt(image, "BMP");
        break;
    }

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotCreate(fileName, file.errorString());
    WriteAndCommit(file, data);
}

} // namespace tape
