#include "formats/SaveFile.h"
#include "tape/ImageExport.h"
#include "tape/TapeDrawing.h"

#include "tests/support/CaseName.h"
#include "tests/support/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include <jpeglib.h>
#include <sys/resource.h>

namespace {

using tape::ImageFileFormat;
using tape::ImageFileType;

using QuantTable = std::array<unsigned, DCTSIZE2>;

// What a libjpeg decoder sees in a JPEG file.
struct DecodedJpeg {
    bool ok = false;
    bool jfif = false;
    int densityUnit = -1, xDensity = -1, yDensity = -1;
    int width = 0, height = 0, components = 0;
    J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
    bool progressive = true;
    int quantTables = 0;
    QuantTable luma{}, chroma{};
    QImage pixels;
};

struct TestJpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void TestJpegErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<TestJpegErrors*>(cinfo->err)->jump, 1);
}

QuantTable Table(const JQUANT_TBL* table)
{
    QuantTable t{};
    for (int i = 0; i < DCTSIZE2; ++i)
        t[i] = table->quantval[i];
    return t;
}

void Decode(const QByteArray& data, DecodedJpeg& out)
{
    jpeg_decompress_struct cinfo;
    TestJpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = TestJpegErrorExit;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out.ok = false;
        return;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    out.jfif = cinfo.saw_JFIF_marker;
    out.densityUnit = cinfo.density_unit;
    out.xDensity = cinfo.X_density;
    out.yDensity = cinfo.Y_density;
    out.width = static_cast<int>(cinfo.image_width);
    out.height = static_cast<int>(cinfo.image_height);
    out.components = cinfo.num_components;
    out.colorSpace = cinfo.jpeg_color_space;
    out.progressive = cinfo.progressive_mode;
    for (int i = 0; i < NUM_QUANT_TBLS; ++i)
        out.quantTables += cinfo.quant_tbl_ptrs[i] != nullptr;
    if (cinfo.quant_tbl_ptrs[0])
        out.luma = Table(cinfo.quant_tbl_ptrs[0]);
    if (cinfo.quant_tbl_ptrs[1])
        out.chroma = Table(cinfo.quant_tbl_ptrs[1]);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.pixels = QImage(out.width, out.height, QImage::Format_RGB888);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.pixels.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out.ok = true;
}

// libjpeg's own tables for quality 90 with baseline limits.
void ReferenceTables(QuantTable& luma, QuantTable& chroma)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    cinfo.in_color_space = JCS_RGB;
    cinfo.input_components = 3;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    luma = Table(cinfo.quant_tbl_ptrs[0]);
    chroma = Table(cinfo.quant_tbl_ptrs[1]);
    jpeg_destroy_compress(&cinfo);
}

// The frame markers of a JPEG stream up to its first scan.
QList<int> FrameMarkers(const QByteArray& data)
{
    QList<int> markers;
    int at = 2; // after SOI
    while (at + 4 <= data.size() && static_cast<uchar>(data[at]) == 0xFF) {
        const int marker = static_cast<uchar>(data[at + 1]);
        if (marker == 0xDA)
            break;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            markers << marker;
        at += 2 + (static_cast<uchar>(data[at + 2]) << 8 | static_cast<uchar>(data[at + 3]));
    }
    return markers;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

const ImageFileType& TypeOf(ImageFileFormat format)
{
    for (const ImageFileType& t : tape::SaveImageFileTypes())
        if (t.format == format)
            return t;
    throw std::logic_error("type not offered");
}

class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        tape::BeginTape(image, g);
        tape::DrawScale(image, g, 25, false, 96);
        for (int row = 1; row <= 10; ++row)
            tape::DrawMarker(image, g, row, QStringLiteral("Sat %1").arg(row), 30.0 * row, 96);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    const tape::TapeGeometry g = tape::ComputeTapeGeometry(239.389, 300);
    QImage image;
    QTemporaryDir dir;
};

TEST_F(Export, JpegIsBaselineJfifAtQuality90WithTheTapesDensity)
{
    // A name typed without an extension while the JPEG type is selected.
    const QString name = tape::WithDefaultExtension(path("fita"), tape::SaveImageFileTypes()[tape::kDefaultImageFileType]);
    ASSERT_EQ(QFileInfo(name).fileName(), QStringLiteral("fita.jpg"));
    tape::WriteTapeImage(image, name, tape::FormatForFileName(name, ImageFileFormat::Jpeg));

    const QByteArray data = ReadAll(name);
    ASSERT_TRUE(data.startsWith("\xFF\xD8"));
    DecodedJpeg jpeg;
    Decode(data, jpeg);
    ASSERT_TRUE(jpeg.ok);
    EXPECT_TRUE(jpeg.jfif);
    EXPECT_EQ(jpeg.densityUnit, 1);
    EXPECT_EQ(jpeg.xDensity, 300);
    EXPECT_EQ(jpeg.yDensity, 300);
    EXPECT_EQ(jpeg.width, 2827);
    EXPECT_EQ(jpeg.height, 591);
    EXPECT_EQ(jpeg.components, 3);
    EXPECT_EQ(jpeg.colorSpace, JCS_YCbCr);
    EXPECT_FALSE(jpeg.progressive);
    EXPECT_EQ(FrameMarkers(data), QList<int>{0xC0}); // SOF0: baseline
    QuantTable luma, chroma;
    ReferenceTables(luma, chroma);
    EXPECT_EQ(jpeg.quantTables, 2);
    EXPECT_EQ(jpeg.luma, luma);
    EXPECT_EQ(jpeg.chroma, chroma);

    // The pixels are the tape's, up to the loss of the compression.
    long long difference = 0;
    for (int y = 0; y < g.H; ++y) {
        const uchar* a = image.constScanLine(y);
        const uchar* b = jpeg.pixels.constScanLine(y);
        for (int i = 0; i < 3 * g.W; ++i)
            difference += std::abs(a[i] - b[i]);
    }
    EXPECT_LT(difference / (3.0 * g.W * g.H), 3.0);
    EXPECT_LT(qGray(jpeg.pixels.pixel(500, g.r)), 96);
}

TEST_F(Export, ExistingFileIsReplaced)
{
    const QString name = path("fita.jpg");
    WriteAll(name, "not an image");
    tape::WriteTapeImage(image, name, ImageFileFormat::Jpeg);
    EXPECT_TRUE(ReadAll(name).startsWith("\xFF\xD8\xFF"));
}

struct LosslessCase {
    const char* fileName;
    ImageFileFormat selected;
    QByteArray signature;
    const char* readerFormat;
};

void PrintTo(const LosslessCase& c, std::ostream* os)
{
    *os << c.fileName;
}

std::string LosslessCaseName(const ::testing::TestParamInfo<LosslessCase>& info)
{
    const char* types[] = {"JPEG", "PNG", "BMP"};  // in ImageFileFormat's order
    return CaseName(info.index, QStringLiteral("%1 with %2 selected")
                                    .arg(QString::fromLatin1(info.param.fileName),
                                         QString::fromLatin1(types[static_cast<int>(info.param.selected)])));
}

class LosslessExport : public Export, public ::testing::WithParamInterface<LosslessCase> {};

TEST_P(LosslessExport, IsWrittenInItsOwnFormatWithTheResolution)
{
    const LosslessCase& c = GetParam();
    const QString name = path(QString::fromLatin1(c.fileName));
    tape::WriteTapeImage(image, name, tape::FormatForFileName(name, c.selected));

    EXPECT_TRUE(ReadAll(name).startsWith(c.signature));
    // Read as the format named, since Qt takes ".dib" for headerless clipboard data.
    QImageReader reader(name, c.readerFormat);
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(tape::ImageResolutionDpi(back), 300);
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB888), image);
}

INSTANTIATE_TEST_SUITE_P(
    Types, LosslessExport,
    ::testing::Values(LosslessCase{"fita.png", ImageFileFormat::Png, QByteArray("\x89PNG\r\n\x1A\n"), "png"},
                      LosslessCase{"fita.bmp", ImageFileFormat::Bmp, QByteArray("BM"), "bmp"},
                      // The extension decides over the type left selected.
                      LosslessCase{"fita.PNG", ImageFileFormat::Jpeg, QByteArray("\x89PNG\r\n\x1A\n"), "png"},
                      LosslessCase{"fita.dib", ImageFileFormat::Jpeg, QByteArray("BM"), "bmp"}),
    LosslessCaseName);

TEST_F(Export, NothingIsWrittenBeforeATapeIsDrawn)
{
    const QString name = path("fita.jpg");
    try {
        tape::WriteTapeImage(QImage(), name, ImageFileFormat::Jpeg);
        FAIL() << "no error";
    } catch (const tape::NoTapeError& e) {
        EXPECT_STREQ(e.what(), "Não há fita para gravar: desenhe a fita com \"Executar\" antes de gravar a imagem.");
    }
    EXPECT_FALSE(QFileInfo::exists(name));
}

TEST_F(Export, FileInAMissingFolderCannotBeCreated)
{
    const QString name = path("falta/fita.jpg");
    try {
        tape::WriteTapeImage(image, name, ImageFileFormat::Jpeg);
        FAIL() << "no error";
    } catch (const tape::FileCreateError& e) {
        const QString message = QString::fromUtf8(e.what());
        const QString start = QStringLiteral("Cannot create file \"%1\". ")
                                  .arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()));
        ASSERT_TRUE(message.startsWith(start)) << e.what();
        EXPECT_TRUE(SystemReasonTexts(ENOENT).contains(message.mid(start.size()))) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(name).path()));
}

TEST_F(Export, FailedWriteLeavesTheExistingFileAsItWas)
{
    // A file size limit makes the write fail midway, as a full disk would,
    // for any user (root included).
    const QString name = path("fita.jpg");
    WriteAll(name, "old tape");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        tape::WriteTapeImage(image, name, ImageFileFormat::Jpeg);
    } catch (const FileWriteError& e) {
        failed = true;
        // Where and why, not Qt's "Unknown error".
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QStringLiteral("Não foi possível gravar o arquivo \"%1\": arquivo grande demais.")
                      .arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath())));
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadAll(name), QByteArray("old tape"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("fita.jpg")});
}

TEST_F(Export, TheJpegEncoderIsAskedOnlyForAJpegAndItsFailureLeavesTheFile)
{
    // The window's encoder is a module loaded at its first call: a PNG or a
    // BMP must not load it, and a module that cannot be loaded (the encoder
    // throwing) must leave the file as it was.
    int calls = 0;
    const tape::JpegEncoder failing = [&](const QImage&, int, int) -> QByteArray {
        ++calls;
        throw std::runtime_error("sem o módulo");
    };
    for (const char* file : {"fita.png", "fita.bmp"}) {
        const QString name = path(QString::fromLatin1(file));
        tape::WriteTapeImage(image, name, tape::FormatForFileName(name, ImageFileFormat::Jpeg), failing);
        EXPECT_TRUE(QFileInfo::exists(name)) << file;
    }
    EXPECT_EQ(calls, 0);

    const QString name = path("fita.jpg");
    WriteAll(name, "old tape");
    EXPECT_THROW(tape::WriteTapeImage(image, name, ImageFileFormat::Jpeg, failing), std::runtime_error);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReadAll(name), QByteArray("old tape"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("fita.j*")}, QDir::Files), QStringList{QStringLiteral("fita.jpg")});
}

TEST(ImageFileTypes, OfferJpegFirstThenPngAndBmp)
{
    const auto& types = tape::SaveImageFileTypes();
    ASSERT_EQ(types.size(), 3);
    EXPECT_EQ(tape::kDefaultImageFileType, 0);
    struct Expected {
        ImageFileFormat format;
        const char* label;
        QStringList patterns;
        const char* nameFilter;
        const char* extension;
    };
    const Expected expected[] = {
        {ImageFileFormat::Jpeg, "JPEG Bitmap (JPG;JPEG;JPE)", {"*.jpg", "*.jpeg", "*.jpe"},
         "JPEG Bitmap (JPG;JPEG;JPE) (*.jpg *.jpeg *.jpe)", "jpg"},
        {ImageFileFormat::Png, "Portable Network Graphics (PNG)", {"*.png"},
         "Portable Network Graphics (PNG) (*.png)", "png"},
        {ImageFileFormat::Bmp, "Windows Bitmap (BMP;DIB;RLE)", {"*.bmp", "*.dib", "*.rle"},
         "Windows Bitmap (BMP;DIB;RLE) (*.bmp *.dib *.rle)", "bmp"},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(types[i].format, expected[i].format);
        EXPECT_EQ(types[i].label(), QString::fromLatin1(expected[i].label));
        EXPECT_EQ(types[i].patterns(), expected[i].patterns);
        EXPECT_EQ(types[i].nameFilter(), QString::fromLatin1(expected[i].nameFilter));
        EXPECT_EQ(types[i].defaultExtension(), QString::fromLatin1(expected[i].extension));
    }
}

TEST(ImageFileTypes, NameWithoutExtensionGetsTheSelectedOne)
{
    struct Case {
        const char* typed;
        ImageFileFormat selected;
        const char* confirmed;
    };
    const Case cases[] = {
        {"fita", ImageFileFormat::Jpeg, "fita.jpg"},
        {"/home/ana/fita", ImageFileFormat::Png, "/home/ana/fita.png"},
        {"fita", ImageFileFormat::Bmp, "fita.bmp"},
        {"fita.", ImageFileFormat::Jpeg, "fita.jpg"},
        {".fita", ImageFileFormat::Jpeg, ".fita.jpg"},
        {"fotos.2024/fita", ImageFileFormat::Jpeg, "fotos.2024/fita.jpg"},
        {"fita.jpeg", ImageFileFormat::Jpeg, "fita.jpeg"},
        {"fita.png", ImageFileFormat::Jpeg, "fita.png"},
        {"fita.PNG", ImageFileFormat::Jpeg, "fita.PNG"},
        {"fita.v2", ImageFileFormat::Png, "fita.v2.png"},   // not an offered type's extension
        {"fita.tif", ImageFileFormat::Jpeg, "fita.tif.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tape::WithDefaultExtension(QString::fromLatin1(c.typed), TypeOf(c.selected)),
                  QString::fromLatin1(c.confirmed))
            << c.typed;
}

TEST(ImageFileTypes, ExtensionOfAnOfferedTypeDecidesTheFormat)
{
    struct Case {
        const char* name;
        ImageFileFormat selected;
        ImageFileFormat written;
    };
    const Case cases[] = {
        {"fita.jpg", ImageFileFormat::Png, ImageFileFormat::Jpeg},
        {"fita.JPE", ImageFileFormat::Bmp, ImageFileFormat::Jpeg},
        {"fita.png", ImageFileFormat::Jpeg, ImageFileFormat::Png},
        {"fita.rle", ImageFileFormat::Jpeg, ImageFileFormat::Bmp},
        {"fita.tif", ImageFileFormat::Jpeg, ImageFileFormat::Jpeg},
        {"fita.tif", ImageFileFormat::Png, ImageFileFormat::Png},
        {"fita", ImageFileFormat::Bmp, ImageFileFormat::Bmp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tape::FormatForFileName(QString::fromLatin1(c.name), c.selected), c.written) << c.name;
}

TEST(EncodeJpeg, ConvertsOtherFormatsAndClampsTheDensity)
{
    QImage argb(40, 30, QImage::Format_ARGB32);
    argb.fill(qRgb(200, 30, 30));
    DecodedJpeg jpeg;
    Decode(tape::EncodeJpeg(argb, 100000, 72), jpeg);
    ASSERT_TRUE(jpeg.ok);
    EXPECT_EQ(jpeg.width, 40);
    EXPECT_EQ(jpeg.height, 30);
    EXPECT_EQ(jpeg.xDensity, 65535);
    EXPECT_EQ(jpeg.yDensity, 72);
    EXPECT_NEAR(qRed(jpeg.pixels.pixel(20, 15)), 200, 6);
    EXPECT_NEAR(qGreen(jpeg.pixels.pixel(20, 15)), 30, 6);
}

} // namespace
