// Printing a sheet to a PDF file through the layout.
#include "app/SheetPrinting.h"
#include "sheet/NumberText.h"
#include "sheet/SheetAlignment.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The text of one page of a PDF file, as pdftotext reads it.
QString pdfPageText(const QString& pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), pdf,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPageCount(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000))
        return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

TEST(PrintSheet, PrintsEveryRowOnThePagesOfTheLayoutToAPdfFile)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("folha.pdf"));

    // Enough satellites for three A4 pages, each with its own results.
    const int satellites = 220;
    Sheet s = Sheet::withTitles({QStringLiteral("Satelite"), QStringLiteral("Posição"), QStringLiteral("Azimute"),
                                 QStringLiteral("Elevação"), QStringLiteral("Hora Az."),
                                 QStringLiteral("Polarização"), QString()},
                                satellites + 1);
    for (int r = 1; r <= satellites; ++r) {
        s.setCell(0, r, QStringLiteral("Sat%1").arg(r, 3, 10, QLatin1Char('0')));
        s.setCell(1, r, FormatFixed2(-r * 0.5L));
        if (r % 10 == 0) {
            for (int c = 2; c <= 6; ++c)
                s.setCell(c, r, QStringLiteral("----"));
        } else {
            s.setCell(2, r, FormatFixed2(100 + r * 1.25L));
            s.setCell(3, r, FormatFixed2(r * 0.37L));
            s.setCell(4, r, QStringLiteral("%1:%2:07").arg(6 + r % 12, 2, 10, QLatin1Char('0')).arg(r % 60, 2, 10, QLatin1Char('0')));
            s.setCell(5, r, FormatFixed2(-20 + r * 0.2L));
        }
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);  // the print imposes portrait
    printer.setDocName(QStringLiteral("outro trabalho"));
    const QDate date(2026, 12, 22);
    PrintSheet(s, printer, SatelliteCellRightAligned, date);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(printer.docName().isEmpty());

    const PrintLayout layout =
        LayoutPrint(s, PrinterTextMetrics(printer), PrintDateLine(date), PrintablePageSize(printer));
    ASSERT_GE(layout.pages.size(), 3u) << "seven narrow columns, 221 rows of 8 pt";
    ASSERT_EQ(pdfPageCount(pdf), static_cast<int>(layout.pages.size()));
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        const QString text = pdfPageText(pdf, static_cast<int>(i) + 1);
        const QStringList lines = text.split(QLatin1Char('\n'));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first().trimmed(), QStringLiteral("22/12/2026")) << "page " << i + 1;
        EXPECT_EQ(text.contains(QStringLiteral("Polarização")), i == 0) << "page " << i + 1;
        const PrintPage& page = layout.pages[i];
        for (int r = 1; r <= satellites; ++r) {
            const bool here = r >= page.firstRow && r < page.endRow;
            const QString name = s.cell(0, r);
            ASSERT_EQ(text.contains(name), here) << name.toStdString() << " on page " << i + 1;
            if (!here)
                continue;
            // The row's line: the name at the left, its results after it.
            const QString line = *std::find_if(lines.begin(), lines.end(),
                                               [&](const QString& l) { return l.contains(name); });
            EXPECT_TRUE(line.startsWith(name)) << line.toStdString();
            QStringList expected;
            for (int c = 1; c <= 6; ++c)
                if (!s.cell(c, r).isEmpty())
                    expected << s.cell(c, r);
            EXPECT_EQ(line.mid(name.size()).simplified(), expected.join(QLatin1Char(' '))) << line.toStdString();
        }
    }
}

TEST(PrintSheet, ColumnsWiderThanThePageContinueOnFurtherPages)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("larga.pdf"));
    // Three columns of about 9 cm each: two groups on an A4 page.
    Sheet s(3, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            s.setCell(c, r, QStringLiteral("C%1L%2 ").arg(c).arg(r) + QString(70, QLatin1Char('m')));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    PrintSheet(s, printer, SatelliteCellRightAligned, QDate(2026, 12, 22));
    const PrintLayout layout =
        LayoutPrint(s, PrinterTextMetrics(printer), QStringLiteral("22/12/2026"), PrintablePageSize(printer));
    ASSERT_GE(layout.pages.size(), 2u);
    ASSERT_EQ(pdfPageCount(pdf), static_cast<int>(layout.pages.size()));
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        const QString text = pdfPageText(pdf, static_cast<int>(i) + 1);
        for (int c = 0; c < 3; ++c) {
            const bool here = c >= layout.pages[i].firstCol && c < layout.pages[i].endCol;
            for (int r = 0; r < 4; ++r)
                EXPECT_EQ(text.contains(QStringLiteral("C%1L%2").arg(c).arg(r)), here) << "page " << i + 1;
        }
    }
}

} // namespace
