// "Gravar Imagem" on the page "Fita", through the real window and the
// dialog seam.
#include "tests/app/TapePageFixture.h"

#include "tape/ImageExport.h"
#include "tape/TapeDrawing.h"

#include <QDir>
#include <QFileInfo>

namespace {

int Byte(const QByteArray& data, int i)
{
    return static_cast<unsigned char>(data.at(i));
}

int Word(const QByteArray& data, int i)
{
    return Byte(data, i) << 8 | Byte(data, i + 1);
}

// The first frame header of a JPEG stream: its marker (0xC0 for a baseline
// stream) and size; marker 0 when there is none before the first scan.
struct JpegFrame {
    int marker = 0;
    int width = 0;
    int height = 0;
};

JpegFrame FirstFrame(const QByteArray& data)
{
    JpegFrame frame;
    int pos = 2;
    while (pos + 9 <= data.size() && Byte(data, pos) == 0xFF) {
        const int marker = Byte(data, pos + 1);
        if (marker == 0xDA)
            break;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            frame.marker = marker;
            frame.height = Word(data, pos + 5);
            frame.width = Word(data, pos + 7);
            break;
        }
        pos += 2 + Word(data, pos + 2);
    }
    return frame;
}

class TapePageExport : public TapePageBase {
protected:
    void SetUp() override { ASSERT_TRUE(out.isValid()); }

    QString outFile(const QString& name) const { return out.filePath(name); }
    QStringList outEntries() const { return QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    void answer(const QString& path, int type) { dialogs.saveAnswers.push_back(SaveFileAnswer{path, type}); }

    QTemporaryDir out;
};

TEST_F(TapePageExport, CancelWritesNothing)
{
    start("pt_BR");
    executar();
    WriteFileBytes(outFile(QStringLiteral("fita.jpg")), "old");

    gravarImagem();
    gravarImagem();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(ReadFileBytes(outFile(QStringLiteral("fita.jpg"))), QByteArray("old"));
    EXPECT_EQ(outEntries(), QStringList{QStringLiteral("fita.jpg")});

    // The dialog offers the three types written for real, JPEG selected, and
    // a cancelled dialog leaves nothing to remember.
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    QStringList filters;
    for (const tape::ImageFileType& t : tape::SaveImageFileTypes())
        filters << t.nameFilter();
    for (const SaveFileRequest& r : dialogs.saveRequests) {
        EXPECT_EQ(r.caption, QStringLiteral("Gravar Imagem"));
        EXPECT_EQ(r.filters, filters);
        EXPECT_TRUE(r.filters[0].startsWith(QStringLiteral("JPEG Bitmap (JPG;JPEG;JPE)")));
        EXPECT_EQ(r.selectedFilter, 0);
        EXPECT_TRUE(r.fileName.isEmpty());
    }
}

TEST_F(TapePageExport, EachTypeIsWrittenInItsOwnFormatAndOfferedAgain)
{
    start("pt_BR");
    executar();
    const QImage& tape = bitmap();
    // An existing file of the name is replaced without a question.
    WriteFileBytes(outFile(QStringLiteral("fita.jpg")), "old");

    // A name without an extension, the JPEG type selected.
    answer(outFile(QStringLiteral("fita")), 0);
    gravarImagem();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(outFile(QStringLiteral("fita"))));
    const QByteArray jpeg = ReadFileBytes(outFile(QStringLiteral("fita.jpg")));
    ASSERT_GT(jpeg.size(), 20);
    EXPECT_EQ(Word(jpeg, 0), 0xFFD8);  // start of image
    EXPECT_EQ(Word(jpeg, 2), 0xFFE0);  // JFIF APP0 first
    EXPECT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
    EXPECT_EQ(Byte(jpeg, 13), 1);      // density in dots per inch
    EXPECT_EQ(Word(jpeg, 14), 300);
    EXPECT_EQ(Word(jpeg, 16), 300);
    const JpegFrame frame = FirstFrame(jpeg);
    EXPECT_EQ(frame.marker, 0xC0);     // baseline
    EXPECT_EQ(frame.width, tape.width());
    EXPECT_EQ(frame.height, tape.height());

    // The next dialog offers the type and the name confirmed last; a PNG is
    // PNG data with the tape's resolution and every pixel.
    answer(outFile(QStringLiteral("fita2")), 1);
    gravarImagem();
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[1].selectedFilter, 0);
    EXPECT_EQ(dialogs.saveRequests[1].directory, QFileInfo(out.path()).absoluteFilePath());
    EXPECT_EQ(dialogs.saveRequests[1].fileName, QStringLiteral("fita.jpg"));
    const QByteArray png = ReadFileBytes(outFile(QStringLiteral("fita2.png")));
    EXPECT_TRUE(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    const QImage read = QImage::fromData(png);
    EXPECT_EQ(tape::ImageResolutionDpi(read), 300);
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB888), tape);

    // A ".bmp" name is BMP data whichever type is selected.
    answer(outFile(QStringLiteral("fita3.bmp")), 0);
    gravarImagem();
    EXPECT_EQ(dialogs.saveRequests[2].selectedFilter, 1);
    EXPECT_EQ(dialogs.saveRequests[2].fileName, QStringLiteral("fita2.png"));
    EXPECT_TRUE(ReadFileBytes(outFile(QStringLiteral("fita3.bmp"))).startsWith("BM"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(TapePageExport, BeforeAnyTapeNothingIsWritten)
{
    start("pt_BR");
    answer(outFile(QStringLiteral("fita.jpg")), 0);
    gravarImagem();
    const QString message =
        QStringLiteral("Não há fita para gravar: desenhe a fita com \"Executar\" antes de gravar a imagem.");
    EXPECT_EQ(dialogs.errors, QStringList{message});
    EXPECT_TRUE(dialogs.saveRequests.empty()) << "no name is asked for";
    EXPECT_TRUE(outEntries().isEmpty());
}

TEST_F(TapePageExport, AFileThatCannotBeCreatedIsReportedWithItsFullPath)
{
    start("pt_BR");
    executar();
    const QString path = outFile(QStringLiteral("sem pasta/fita.jpg"));
    answer(path, 0);
    gravarImagem();
    ASSERT_EQ(dialogs.errors.size(), 1);
    const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(path));
    EXPECT_TRUE(dialogs.errors[0].startsWith(prefix)) << dialogs.errors[0].toStdString();
    EXPECT_GT(dialogs.errors[0].size(), prefix.size() + 1) << "the system's reason follows";
    EXPECT_TRUE(outEntries().isEmpty());
}

TEST_F(TapePageExport, APartlyDrawnTapeIsWrittenAsDrawn)
{
    start("pt_BR");
    calcular();
    form->job().modifySatellites([](Sheet& s) { s.setCell(SatelliteColumn::Azimuth, 4, QStringLiteral("----x")); });
    executar();
    ASSERT_EQ(dialogs.errors.size(), 1);
    answer(outFile(QStringLiteral("parcial.png")), 1);
    gravarImagem();
    EXPECT_EQ(dialogs.errors.size(), 1);
    const QImage read(outFile(QStringLiteral("parcial.png")));
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB888), bitmap());
}

} // namespace
