#include "app/JpegSupport.h"

#include "app/Modules.h"

const char* const kJpegModuleName = PARVOLIN_JPEG_MODULE;
const char* const kJpegModuleEntry = "parvolin_jpeg_encoder";

JpegEncodeFunction LoadJpegModule(const QString& file)
{
    using Entry = JpegEncodeFunction (*)();
    const auto entry = reinterpret_cast<Entry>(LoadModuleEntry(
        file, kJpegModuleEntry, QStringLiteral("Não é possível gravar a imagem JPEG"), QStringLiteral("módulo de JPEG")));
    return entry();
}

QByteArray EncodeJpegInModule(const QImage& image, int dpiX, int dpiY)
{
    static JpegEncodeFunction encode = nullptr;
    if (!encode)
        encode = LoadJpegModule(ModuleBesideThisCode(kJpegModuleName));
    return encode(image, dpiX, dpiY);
}
