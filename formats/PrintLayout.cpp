#include "formats/PrintLayout.h"


#include <algorithm>

PrintLayout LayoutPrint(const Sheet& sheet, const TextMetrics& metrics, const QString& dateLine, QSize pageSize)
{
    return LayoutPrint(sheet, metrics, QStringList{dateLine}, pageSize);
}

PrintLayout LayoutPrint(const Sheet& sheet, const TextMetrics& metrics, const QStringList& headerLines,
                        QSize pageSize)
{
    const int cols = sheet.colCount();
    const int rows = sheet.rowCount();
    PrintLayout l;
    l.colWidths.assign(static_cast<size_t>(cols), 0);
    l.colLefts.assign(static_cast<size_t>(cols), 0);
    l.rowHeights.assign(static_cast<size_t>(rows), 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const TextSize s = metrics(sheet.cell(c, r));
            l.colWidths[static_cast<size_t>(c)] = std::max(l.colWidths[static_cast<size_t>(c)], s.width);
            l.rowHeights[static_cast<size_t>(r)] = std::max(l.rowHeights[static_cast<size_t>(r)], s.height);
        }
    }
    for (int& w : l.colWidths)
        w += kPrintColumnGap;
    for (const QString& line : headerLines)
        l.dateHeight += metrics(line).height;
    l.rowsTop = l.dateHeight + kPrintDateGap;

    for (int c = 0; c < cols;) {
        const int firstCol = c;
        int used = 0;
        while (c < cols && (c == firstCol || used + l.colWidths[static_cast<size_t>(c)] <= pageSize.width())) {
            l.colLefts[static_cast<size_t>(c)] = used;
            used += l.colWidths[static_cast<size_t>(c)];
            ++c;
        }
        for (int r = 0; r < rows;) {
            PrintPage page{firstCol, c, r, r};
            int y = l.rowsTop;
            while (r < rows && (r == page.firstRow || y + l.rowHeights[static_cast<size_t>(r)] <= pageSize.height())) {
                y += l.rowHeights[static_cast<size_t>(r)];
                ++r;
            }
            page.endRow = r;
            l.pages.push_back(page);
        }
    }
    if (l.pages.empty())
        l.pages.push_back(PrintPage{});
    return l;
}

QString PrintDateLine(const QDate& date, const NumberLocale& locale)
{
    const QString sep(locale.dateSeparator);
    return date.toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy"));
}
