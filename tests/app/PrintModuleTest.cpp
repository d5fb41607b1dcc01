// The printing and JPEG modules loaded from their files, as the window loads
// them at the first print and the first JPEG, and what is said when they
// cannot be.
#include "app/JpegSupport.h"
#include "app/PrintSupport.h"
#include "sheet/SheetAlignment.h"
#include "tape/ImageExport.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

const QString kModuleFile = QStringLiteral(PARVOLIN_PRINT_MODULE_FILE);

TEST(PrintModule, LoadedFromItsFilePrintsASheetToAPdf)
{
    PrintSupport& support = LoadPrintModule(kModuleFile);
    // The code is the module's, not this program's copy of it.
    Dl_info info{};
    ASSERT_NE(dladdr(static_cast<void*>(&support), &info), 0);
    EXPECT_STREQ(info.dli_fname, QFile::encodeName(kModuleFile).constData());
    // Printing() finds the same module beside this program.
    EXPECT_EQ(&Printing(), &support);

    Sheet s = Sheet::withTitles({QStringLiteral("Satelite"), QStringLiteral("Elevação")}, 2);
    s.setCell(0, 1, QStringLiteral("Star One C2"));
    s.setCell(1, 1, QStringLiteral("51,28"));
    const std::shared_ptr<QPrinter> printer = support.newPrinter(PrinterUse::Sheet);
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->resolution(), QPrinter(QPrinter::HighResolution).resolution());
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("planilha.pdf"));
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    support.printSheet(s, *printer, SatelliteCellRightAligned, QDate(2026, 12, 26), {QStringLiteral("Local: X")});
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Star One C2"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Local: X"))) << printed.toStdString();
}

TEST(PrintModule, EachUseStartsWithItsPageAndDocumentName)
{
    PrintSupport& support = LoadPrintModule(kModuleFile);
    const std::shared_ptr<QPrinter> tape = support.newPrinter(PrinterUse::Tape);
    EXPECT_EQ(tape->pageLayout().orientation(), QPageLayout::Landscape);
    tape->setFullPage(true);
    support.prepare(*tape, PrinterUse::Tape);
    EXPECT_EQ(tape->docName(), QStringLiteral("Fita"));
    EXPECT_FALSE(tape->fullPage());

    const std::shared_ptr<QPrinter> jobSheet = support.newPrinter(PrinterUse::JobSheet);
    EXPECT_EQ(jobSheet->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(jobSheet->pageLayout().orientation(), QPageLayout::Portrait);
    support.prepare(*jobSheet, PrinterUse::JobSheet);
    EXPECT_EQ(jobSheet->docName(), QStringLiteral("Ficha de instalação"));

    // What the user chose in a dialog stays for the next print.
    jobSheet->setPageOrientation(QPageLayout::Landscape);
    support.prepare(*jobSheet, PrinterUse::JobSheet);
    EXPECT_EQ(jobSheet->pageLayout().orientation(), QPageLayout::Landscape);
}

TEST(PrintModule, AModuleThatCannotBeLoadedIsSaidInPortuguese)
{
    // The printing and the JPEG modules, loaded the same way, each said with
    // what could not be done.
    const struct {
        const char* name;
        std::function<void(const QString&)> load;
        const char* failure;
        const char* kind;
    } modules[] = {
        {"parvolin_print.so", [](const QString& file) { LoadPrintModule(file); }, "Não é possível imprimir: ",
         "módulo de impressão"},
        {"parvolin_jpeg.so", [](const QString& file) { LoadJpegModule(file); },
         "Não é possível gravar a imagem JPEG: ", "módulo de JPEG"},
    };
    for (const auto& m : modules) {
        QTemporaryDir dir;
        const QString notALibrary = dir.filePath(QString::fromLatin1(m.name));
        QFile text(notALibrary);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("não é uma biblioteca\n");
        text.close();
        const QString kind = QString::fromUtf8(m.kind);
        const struct {
            QString file;
            QString said;
        } cases[] = {
            {dir.filePath(QStringLiteral("falta/") + QString::fromLatin1(m.name)), QStringLiteral("o %1 ").arg(kind)},
            {dir.filePath(QStringLiteral("falta/") + QString::fromLatin1(m.name)), QStringLiteral("não foi encontrado")},
            {notALibrary, QStringLiteral("não pôde ser carregado")},
            // A library, but another one: the window module has no such entry.
            {QStringLiteral(PARVOLIN_WINDOW_MODULE_FILE), QStringLiteral("não é o %1 do Parvolin").arg(kind)},
        };
        for (const auto& c : cases) {
            try {
                m.load(c.file);
                ADD_FAILURE() << "loaded " << c.file.toStdString();
            } catch (const std::runtime_error& e) {
                const QString said = QString::fromUtf8(e.what());
                EXPECT_TRUE(said.startsWith(QString::fromUtf8(m.failure))) << e.what();
                EXPECT_TRUE(said.contains(c.said)) << e.what();
                EXPECT_TRUE(said.contains(c.file)) << e.what();
            }
        }
    }
}

TEST(JpegModule, LoadedFromItsFileEncodesAsTheTapeDoes)
{
    const JpegEncodeFunction encode = LoadJpegModule(QStringLiteral(PARVOLIN_JPEG_MODULE_FILE));
    ASSERT_TRUE(encode);
    // The code is the module's, not this program's copy of it.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(encode), &info), 0);
    EXPECT_STREQ(info.dli_fname, QFile::encodeName(QStringLiteral(PARVOLIN_JPEG_MODULE_FILE)).constData());

    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7, y * 11, (x + y) * 3));
    const QByteArray expected = tape::EncodeJpeg(image, 300, 150);
    ASSERT_TRUE(expected.startsWith("\xFF\xD8"));
    EXPECT_EQ(encode(image, 300, 150), expected);
    // The window's encoder finds the module beside this program.
    EXPECT_EQ(EncodeJpegInModule(image, 300, 150), expected);
}

} // namespace
