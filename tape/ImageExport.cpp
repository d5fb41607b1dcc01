#include "tape/ImageExport.h"

#include "tape/TapeDrawing.h"

#include "formats/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tape {

namespace {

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

void RequireTape(const QImage& image)
{
    if (image.isNull())
        throw NoTapeError("Não há fita para gravar: desenhe a fita com \"Executar\" antes de gravar a imagem.");
}

void WriteTapeImage(const QImage& image, const QString& fileName, ImageFileFormat format, const JpegEncoder& encodeJpeg)
{
    RequireTape(image);

    QByteArray data;
    switch (format) {
    case ImageFileFormat::Jpeg: {
        data = encodeJpeg(image, ImageResolutionDpi(image), ImageResolutionDpiY(image));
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
