// The printing module loaded from its file, as the window loads it at the
// first print, and what is said when it cannot be.
#include "app/PrintSupport.h"
#include "sheet/SheetAlignment.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <gtest/gtest.h>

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
    QTemporaryDir dir;
    const QString notALibrary = dir.filePath(QStringLiteral("parvolin_print.so"));
    QFile text(notALibrary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("não é uma biblioteca\n");
    text.close();
    const struct {
        QString file;
        const char* said;
    } cases[] = {
        {dir.filePath(QStringLiteral("falta/parvolin_print.so")), "não foi encontrado"},
        {notALibrary, "não pôde ser carregado"},
        // A library, but another one: the window module has no printing entry.
        {QStringLiteral(PARVOLIN_WINDOW_MODULE_FILE), "não é o módulo de impressão do Parvolin"},
    };
    for (const auto& c : cases) {
        try {
            LoadPrintModule(c.file);
            ADD_FAILURE() << "loaded " << c.file.toStdString();
        } catch (const std::runtime_error& e) {
            const QString said = QString::fromUtf8(e.what());
            EXPECT_TRUE(said.startsWith(QStringLiteral("Não é possível imprimir: "))) << e.what();
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << e.what();
            EXPECT_TRUE(said.contains(c.file)) << e.what();
        }
    }
}

} // namespace
