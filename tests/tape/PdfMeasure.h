// Measuring a PDF as a reader sees it, through poppler's pdfinfo and
// pdftotext: page sizes and where words lie, in millimetres.
#ifndef PARVOLIN_TESTS_PDFMEASURE_H
#define PARVOLIN_TESTS_PDFMEASURE_H

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

struct PdfWord {
    int page = 0;  // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // mm from the page's top-left corner
    QString text;
    double centreX() const { return (xMin + xMax) / 2; }
};

inline double PointsToMm(double points)
{
    return points * 25.4 / 72;
}

// The standard output of a poppler tool; empty when it could not run.
inline QString PopplerOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Each page's media box.
inline std::vector<QSizeF> PdfMediaBoxesMm(const QString& path)
{
    std::vector<QSizeF> boxes;
    const QString info =
        PopplerOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), QStringLiteral("-f"), QStringLiteral("1"),
                                                  QStringLiteral("-l"), QStringLiteral("1000"), path});
    static const QRegularExpression line(QStringLiteral(R"(Page\s+\d+\s+MediaBox:\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+))"));
    for (auto it = line.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        boxes.emplace_back(PointsToMm(m.captured(3).toDouble() - m.captured(1).toDouble()),
                           PointsToMm(m.captured(4).toDouble() - m.captured(2).toDouble()));
    }
    return boxes;
}

// A word as pdftotext -bbox writes it, its XML escapes read back.
inline QString PdfWordText(QString text)
{
    return text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

inline std::vector<PdfWord> PdfWords(const QString& path)
{
    std::vector<PdfWord> words;
    const QString html = PopplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>)re"));
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        words.push_back({page, PointsToMm(m.captured(1).toDouble()), PointsToMm(m.captured(2).toDouble()),
                         PointsToMm(m.captured(3).toDouble()), PointsToMm(m.captured(4).toDouble()), PdfWordText(m.captured(5))});
    }
    return words;
}

#endif
