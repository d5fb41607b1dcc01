#include "NumberText.h"
#include "PrintLayout.h"
#include "SheetAlignment.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// 10 units a character, 40 a line, 45 for a text that asks to be tall.
TextSize fixedMetrics(const QString& text)
{
    return TextSize{10 * static_cast<int>(text.size()), text.startsWith(QLatin1Char('^')) ? 45 : 40};
}

Sheet sheetWithWidths(const std::vector<int>& chars, int rows)
{
    Sheet s(static_cast<int>(chars.size()), rows);
    for (int c = 0; c < s.colCount(); ++c)
        s.setCell(c, rows - 1, QString(chars[static_cast<size_t>(c)], QLatin1Char('x')));
    return s;
}

std::vector<PrintPage> pages(std::initializer_list<PrintPage> p)
{
    return p;
}

} // namespace

void PrintTo(const PrintPage& p, std::ostream* os)
{
    *os << "{cols " << p.firstCol << ".." << p.endCol << " rows " << p.firstRow << ".." << p.endRow << "}";
}

namespace {

TEST(LayoutPrint, ColumnsAreTheWidestTextPlusTheGapRowsTheTallestText)
{
    Sheet s(3, 3);
    s.setCell(0, 0, QStringLiteral("Satelite"));
    s.setCell(0, 1, QStringLiteral("Star One C2"));
    s.setCell(1, 1, QStringLiteral("^-70,0"));
    s.setCell(2, 2, QStringLiteral("----"));
    const PrintLayout l = LayoutPrint(s, fixedMetrics, QStringLiteral("22/12/2026"), QSize(1000, 1000));
    EXPECT_EQ(l.colWidths, (std::vector<int>{130, 80, 60}));
    EXPECT_EQ(l.colLefts, (std::vector<int>{0, 130, 210}));
    EXPECT_EQ(l.rowHeights, (std::vector<int>{40, 45, 40}));
    EXPECT_EQ(l.dateHeight, 40);
    EXPECT_EQ(l.rowsTop, 40 + kPrintDateGap);
    EXPECT_EQ(l.pages, pages({{0, 3, 0, 3}}));
}

TEST(LayoutPrint, ColumnGroupsFillThePageWidthFromColumnZero)
{
    // Widths with the gap: 200, 150, 120, 300, 80, 520.
    const Sheet s = sheetWithWidths({18, 13, 10, 28, 6, 50}, 2);
    const PrintLayout l = LayoutPrint(s, fixedMetrics, QStringLiteral("22/12/2026"), QSize(400, 1000));
    // 200 + 150 fit and 120 more do not; 120 + 300 do not; 300 + 80 do;
    // the widest column stands alone, cut at the page edge.
    EXPECT_EQ(l.pages, pages({{0, 2, 0, 2}, {2, 3, 0, 2}, {3, 5, 0, 2}, {5, 6, 0, 2}}));
    EXPECT_EQ(l.colLefts, (std::vector<int>{0, 200, 0, 0, 300, 0}));
    // A page exactly as wide as two columns takes both.
    EXPECT_EQ(LayoutPrint(s, fixedMetrics, QString(), QSize(350, 1000)).pages.front(), (PrintPage{0, 2, 0, 2}));
}

TEST(LayoutPrint, AllRowsOfAGroupBeforeTheNextGroupHeaderOnlyOnItsFirstPage)
{
    // Rows of 40 below a date line of 40 and the gap: 300 - 60 leaves room
    // for 6 rows a page; 14 rows take three pages per group.
    const Sheet s = sheetWithWidths({25, 25}, 14);
    const PrintLayout l = LayoutPrint(s, fixedMetrics, QStringLiteral("22/12/2026"), QSize(300, 300));
    EXPECT_EQ(l.pages, pages({{0, 1, 0, 6}, {0, 1, 6, 12}, {0, 1, 12, 14},
                              {1, 2, 0, 6}, {1, 2, 6, 12}, {1, 2, 12, 14}}));
    int headers = 0;
    for (const PrintPage& p : l.pages)
        headers += p.firstRow == 0;
    EXPECT_EQ(headers, 2);
}

TEST(LayoutPrint, ARowThatNoLongerFitsStartsTheNextPage)
{
    Sheet s(1, 6);
    const char* texts[] = {"Satelite", "a", "^alto", "b", "^alto", "c"};
    for (int r = 0; r < 6; ++r)
        s.setCell(0, r, QString::fromLatin1(texts[r]));
    // 60 + 40 + 40 + 45 = 185 fits in 190; the next 40 does not.
    EXPECT_EQ(LayoutPrint(s, fixedMetrics, QStringLiteral("d"), QSize(500, 190)).pages,
              pages({{0, 1, 0, 3}, {0, 1, 3, 6}}));
    // A page lower than any row still prints one row on each page.
    EXPECT_EQ(LayoutPrint(s, fixedMetrics, QStringLiteral("d"), QSize(500, 50)).pages.size(), 6u);
}

TEST(LayoutPrint, AnEmptySheetPrintsOnePageWithTheDate)
{
    const PrintLayout l = LayoutPrint(Sheet(), fixedMetrics, QStringLiteral("22/12/2026"), QSize(500, 500));
    EXPECT_EQ(l.pages, pages({{0, 0, 0, 0}}));
}

TEST(PrintDateLine, DayMonthYearWithTheLocalesSeparator)
{
    NumberLocale l;
    l.dateSeparator = QLatin1Char('/');
    EXPECT_EQ(PrintDateLine(QDate(2026, 3, 5), l), QStringLiteral("05/03/2026"));
    l.dateSeparator = QLatin1Char('.');
    EXPECT_EQ(PrintDateLine(QDate(2026, 12, 22), l), QStringLiteral("22.12.2026"));
    l.dateSeparator = QLatin1Char('-');
    EXPECT_EQ(PrintDateLine(QDate(1999, 1, 31), l), QStringLiteral("31-01-1999"));
}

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
