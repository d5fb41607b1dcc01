// Printing goes through Qt Print Support, which the window's start never
// needs: its code lives in a module of its own (PrintModule.cpp), loaded at
// the first print. Everything the pages do with a QPrinter beyond holding
// it goes through here.
#ifndef PARVOLIN_APP_PRINTSUPPORT_H
#define PARVOLIN_APP_PRINTSUPPORT_H

#include "sheet/Sheet.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// What a printer is made for: each kind starts with its own page and keeps
// its own document name.
enum class PrinterUse { Sheet, Tape, JobSheet };

class PrintSupport {
public:
    virtual ~PrintSupport() = default;
    // A high-resolution printer set up for use (the tape in landscape, the
    // job sheet on A4 in portrait).
    virtual std::shared_ptr<QPrinter> newPrinter(PrinterUse use) = 0;
    // Before each print: the document's name and page mode for use.
    virtual void prepare(QPrinter& printer, PrinterUse use) = 0;
    // Qt's print dialog and print preview (DialogSeam's real ones).
    virtual bool askPrint(QWidget* parent, QPrinter& printer) = 0;
    virtual bool askPrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint) = 0;
    // PrintSheet (SheetPrinting.h).
    virtual void printSheet(const Sheet& sheet, QPrinter& printer,
                            const std::function<bool(int row, int col)>& rightAligned, const QDate& date,
                            const QStringList& about) = 0;
};

// The printing module's file name, and its entry, which returns the one
// PrintSupport of the module.
extern const char* const kPrintModuleName;
extern const char* const kPrintModuleEntry;

// The printing module beside the code calling this (the window module, or a
// test's program), loaded at the first call. Throws std::runtime_error,
// saying in Portuguese what is missing, when it cannot be loaded; a later
// call tries again.
PrintSupport& Printing();

// Loads the printing module from file (for Printing and its tests).
PrintSupport& LoadPrintModule(const QString& file);

#endif
