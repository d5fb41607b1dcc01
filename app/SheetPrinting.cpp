#include "app/SheetPrinting.h"

#include "formats/SansFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

const char* const kPrintFailed = "Não foi possível imprimir a planilha";

} // namespace

QFont PrintFont()
{
    return SansFont(QStringLiteral("MS Sans Serif"), 8);
}

TextMetrics PrinterTextMetrics(const QPrinter& printer)
{
    auto fm = std::make_shared<QFontMetricsF>(PrintFont(), &printer);
    const double unitsPerPixel = kPrintUnitsPerInch / printer.resolution();
    return [fm, unitsPerPixel](const QString& text) {
        return TextSize{static_cast<int>(std::ceil(fm->horizontalAdvance(text) * unitsPerPixel)),
                        static_cast<int>(std::ceil(fm->height() * unitsPerPixel))};
    };
}

QSize PrintablePageSize(const QPrinter& printer)
{
    const double unitsPerPixel = kPrintUnitsPerInch / printer.resolution();
    return QSize(static_cast<int>(std::floor(printer.width() * unitsPerPixel)),
                 static_cast<int>(std::floor(printer.height() * unitsPerPixel)));
}

void PrintSheet(const Sheet& sheet, QPrinter& printer, const std::function<bool(int row, int col)>& rightAligned,
                const QDate& date, const QStringList& about)
{
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(QString());
    const QStringList header = QStringList{PrintDateLine(date)} + about;
    const TextMetrics metrics = PrinterTextMetrics(printer);
    const PrintLayout layout = LayoutPrint(sheet, metrics, header, PrintablePageSize(printer));

    // The painter's origin is the top left of the printable area.
    const double pixelsPerUnit = printer.resolution() / kPrintUnitsPerInch;
    const auto px = [pixelsPerUnit](int units) { return units * pixelsPerUnit; };
    const int textFlags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;

    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error(kPrintFailed);
    painter.setFont(PrintFont());
    painter.setPen(Qt::black);
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        if (i > 0 && !printer.newPage())
            throw std::runtime_error(kPrintFailed);
        const PrintPage& page = layout.pages[i];
        int y = 0;
        for (const QString& line : header) {
            const int h = metrics(line).height;
            painter.drawText(QRectF(0, px(y), printer.width(), px(h)), textFlags | Qt::AlignLeft, line);
            y += h;
        }
        y = layout.rowsTop;
        for (int r = page.firstRow; r < page.endRow; ++r) {
            const int h = layout.rowHeights[static_cast<size_t>(r)];
            for (int c = page.firstCol; c < page.endCol; ++c) {
                const int x = layout.colLefts[static_cast<size_t>(c)] + kPrintColumnGap / 2;
                const int w = layout.colWidths[static_cast<size_t>(c)] - kPrintColumnGap;
                const int align = rightAligned(r, c) ? Qt::AlignRight : Qt::AlignLeft;
                painter.drawText(QRectF(px(x), px(y), px(w), px(h)), textFlags | align, sheet.cell(c, r));
            }
            y += h;
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw std::runtime_error(kPrintFailed);
}
