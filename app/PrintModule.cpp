// The printing module: everything that calls Qt Print Support, loaded at
// the first print (PrintSupport.h) so that the window starts without it.
#include "app/Dialogs.h"
#include "app/PrintSupport.h"
#include "app/SheetPrinting.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace {

// Creates printers, asks the user about them and paints sheets, so callers handle QPrinter objects
// only through the PrintSupport interface. The object holds no state: what the user chose lives in
// the QPrinter, which both dialogs change in place, so passing the same one again keeps those
// choices.
class QtPrintSupport final : public PrintSupport {
public:
    std::shared_ptr<QPrinter> newPrinter(PrinterUse use) override
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        if (use == PrinterUse::Tape) {
            printer->setPageOrientation(QPageLayout::Landscape);
        } else if (use == PrinterUse::JobSheet) {
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageOrientation(QPageLayout::Portrait);
        }
        return printer;
    }

    // Sets only the document name and, for a tape, the margin mode; paper and orientation come
    // from newPrinter, so calling this on a reused printer leaves the user's page choices alone.
    void prepare(QPrinter& printer, PrinterUse use) override
    {
        if (use == PrinterUse::Tape) {
            printer.setDocName(QStringLiteral("Fita"));
            // True size: the printer's own paper and margins, never fitted to them.
            printer.setFullPage(false);
        } else if (use == PrinterUse::JobSheet) {
            printer.setDocName(QStringLiteral("Ficha de instalação"));
        }
    }

    // Paints nothing itself: true means the dialog was accepted and the printer now carries the
    // choices to print with.
    bool askPrint(QWidget* parent, QPrinter& printer) override
    {
        offerPdf(printer);
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        return dialog.exec() == QDialog::Accepted;
    }

    // The preview calls paint each time it needs the pages, again after a change of page setup and
    // for the real print, so paint must be repeatable and take its page size from the printer it
    // is given.
    bool askPrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint) override
    {
        offerPdf(printer);
        QPrintPreviewDialog dialog(&printer, parent);
        // An error cannot leave through Qt's signal: it is shown there.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&](QPrinter* target) { RunHandler(&dialog, [&] { paint(*target); }); });
        return dialog.exec() == QDialog::Accepted;
    }

    void printSheet(const Sheet& sheet, QPrinter& printer, const std::function<bool(int row, int col)>& rightAligned,
                    const QDate& date, const QStringList& about) override
    {
        PrintSheet(sheet, printer, rightAligned, date, about);
    }

private:
    static void offerPdf(QPrinter& printer)
    {
        OfferPdfWithoutPrinters(printer, !QPrinterInfo::availablePrinters().isEmpty(),
                                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }
};

} // namespace

void OfferPdfWithoutPrinters(QPrinter& printer, bool printersInstalled, const QString& documentsFolder)
{
    // A file name already set is kept, so a second call on the same printer does not undo the
    // user's choice. With no printers and an empty documentsFolder, the first call gives
    // parvolin.pdf in the home folder.
    if (printersInstalled || !printer.outputFileName().isEmpty())
        return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(documentsFolder.isEmpty() ? QDir::homePath() : documentsFolder)
                                  .filePath(QStringLiteral("parvolin.pdf")));
}

// C linkage and default visibility keep this name findable when the module is loaded at run time.
extern "C" __attribute__((visibility("default"))) PrintSupport* parvolin_print_support()
{
    // Built on the first call and shared by later ones; the module owns it, so callers must not
    // delete it.
    static QtPrintSupport support;
    return &support;
}
