// Printing a sheet on a printer, with the layout of formats/PrintLayout.
#ifndef PARVOLIN_APP_SHEETPRINTING_H
#define PARVOLIN_APP_SHEETPRINTING_H

#include "formats/PrintLayout.h"
#include "sheet/Sheet.h"

#include <QDate>
#include <QFont>
#include <QSize>
#include <QStringList>

#include <functional>

class QPrinter;

// The cell and page header font: MS Sans Serif 8 pt, or the system's sans
// serif where that font is missing (see SansFont).
QFont PrintFont();

// The metrics of the print font on printer's device, in layout units
// (rounded up), and its printable area in layout units (rounded down):
// what PrintSheet lays the sheet out with.
TextMetrics PrinterTextMetrics(const QPrinter& printer);
QSize PrintablePageSize(const QPrinter& printer);

// Prints the whole sheet, header row included, as one job on printer:
// portrait imposed, an empty job name, the layout above at the left edge of
// the printable area, each cell aligned left or right by rightAligned(row,
// col). Under the date line, on every page, the lines of about (the place,
// the clock). Throws std::runtime_error when the printing system fails.
void PrintSheet(const Sheet& sheet, QPrinter& printer, const std::function<bool(int row, int col)>& rightAligned,
                const QDate& date, const QStringList& about = QStringList());

#endif
