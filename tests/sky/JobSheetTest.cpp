// The job sheet as a PDF: one A4 portrait page whose text holds the site,
// the angles and the outage dates, the angles in the largest type, and a
// failed write that says where.
#include "sky/JobSheet.h"

#include "formats/SaveFile.h"
#include "tests/tape/PdfMeasure.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

JobSheetContent Content()
{
    JobSheetContent c;
    c.satellite = QStringLiteral("Star One C2 (-70,00°)");
    Place manaus;
    manaus.site.lat = -3.119;
    manaus.site.lon = -60.0217;
    manaus.city = SiteCity{QStringLiteral("Manaus"), QStringLiteral("AM"), QByteArrayLiteral("America/Manaus")};
    c.place = manaus;
    c.date = QDate(2026, 3, 20);
    c.zone = QTimeZone(QByteArrayLiteral("America/Manaus"));
    c.trueAzimuth = QStringLiteral("283,61°");
    c.magneticAzimuth = QStringLiteral("298,48°");
    c.declination = QStringLiteral("-14,87° (oeste)");
    c.elevation = QStringLiteral("79,23°");
    c.skew = QStringLiteral("-55,82°");
    c.shadowTime = QStringLiteral("14:23:05");
    c.line = QStringLiteral("Aponte a bússola para 298,48°.");
    c.sky.message = QStringLiteral("céu");
    for (int day = 1; day <= 20; ++day) {
        OutageRow r;
        r.date = QStringLiteral("%1/03/2026").arg(day, 2, 10, QLatin1Char('0'));
        r.start = QStringLiteral("12:40");
        r.peak = QStringLiteral("12:44");
        r.end = day == 3 ? QStringLiteral("04/03 00:02") : QStringLiteral("12:48");
        r.inSeason = true;
        r.startUtc = day * 86400;
        r.endUtc = r.startUtc + 480;
        c.outages.push_back(r);
    }
    c.outages = NextOutages(c.outages, 2 * 86400 + 100, kJobSheetOutageRows);
    c.outageNote = QStringLiteral("Antena de 0,60 m em 11,70 GHz.");
    return c;
}

TEST(JobSheet, NextOutagesAreThoseNotEndedAtMostAsManyAsAsked)
{
    const JobSheetContent c = Content();
    ASSERT_EQ(c.outages.size(), static_cast<size_t>(kJobSheetOutageRows));
    // Day 2's ends at 2 days + 480 s, after the moment: still shown.
    EXPECT_EQ(c.outages.front().date, QStringLiteral("02/03/2026"));
    EXPECT_EQ(c.outages.back().date, QStringLiteral("15/03/2026"));
}

// Rows peaking on day..day+n-1 of a month.
std::vector<OutageRow> DaysOf(int year, int month, int firstDay, int n)
{
    std::vector<OutageRow> rows;
    for (int i = 0; i < n; ++i) {
        OutageRow r;
        r.peakDate = QDate(year, month, firstDay + i);
        r.date = r.peakDate.toString(QStringLiteral("dd/MM/yyyy"));
        rows.push_back(r);
    }
    return rows;
}

TEST(JobSheet, ListsTheComingSeasonWholeThenTheNextWhileThereIsRoom)
{
    std::vector<OutageRow> rows;
    for (const auto& [year, month] : {std::pair{2026, 3}, {2026, 9}, {2027, 3}, {2027, 9}})
        for (const OutageRow& r : DaysOf(year, month, 1, 8))
            rows.push_back(r);
    // In December the coming season is next March: all of it, then
    // September's first six, only March's marked.
    const SeasonOutageRows december = SeasonOutages(rows, QDate(2026, 12, 25), kJobSheetOutageRows);
    ASSERT_EQ(december.rows.size(), static_cast<size_t>(kJobSheetOutageRows));
    EXPECT_EQ(december.rows.front().peakDate, QDate(2027, 3, 1));
    EXPECT_EQ(december.rows[7].peakDate, QDate(2027, 3, 8));
    EXPECT_EQ(december.rows[8].peakDate, QDate(2027, 9, 1));
    for (size_t i = 0; i < december.rows.size(); ++i)
        EXPECT_EQ(december.rows[i].inSeason, i < 8) << i;
    EXPECT_EQ(december.seasons,
              QStringLiteral("Períodos de fevereiro a abril de 2027 (em destaque) e de agosto a outubro de 2027."));
    // Within a season, all of it, the days already past included.
    const SeasonOutageRows september = SeasonOutages(rows, QDate(2026, 9, 5), kJobSheetOutageRows);
    EXPECT_EQ(september.rows.front().peakDate, QDate(2026, 9, 1));
    EXPECT_EQ(september.rows.back().peakDate, QDate(2027, 3, 6));
    // A season longer than the table: its first rows only, and said so.
    const SeasonOutageRows long_ = SeasonOutages(DaysOf(2027, 3, 1, 20), QDate(2027, 1, 10), kJobSheetOutageRows);
    ASSERT_EQ(long_.rows.size(), static_cast<size_t>(kJobSheetOutageRows));
    EXPECT_EQ(long_.seasons, QStringLiteral("Períodos de fevereiro a abril de 2027."));
    EXPECT_EQ(SeasonOutages({}, QDate(2027, 1, 10), kJobSheetOutageRows).seasons,
              QStringLiteral("Nenhum período de fevereiro a abril de 2027 nem de agosto a outubro de 2027."));
}

TEST(JobSheet, PdfIsOneA4PageHoldingThePlaceTheAnglesInLargeTypeAndTheOutages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ficha.pdf"));
    const JobSheetContent c = Content();
    WriteJobSheetPdf(path, c);

    const std::vector<QSizeF> pages = PdfMediaBoxesMm(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width(), 210, 0.5);
    EXPECT_NEAR(pages[0].height(), 297, 0.5);

    const QString text = PopplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    const QString sep(CurrentNumberLocale().dateSeparator);
    for (const QString& s : {QStringLiteral("Manaus - AM"), QStringList{QStringLiteral("20"), QStringLiteral("03"), QStringLiteral("2026")}.join(sep),
                             QStringLiteral("horário de Manaus, UTC\u22124"), c.trueAzimuth, c.magneticAzimuth, c.elevation, c.skew, c.shadowTime,
                             c.declination, QStringLiteral("04/03 00:02"), QStringLiteral("Ficha de instalação"),
                             QStringLiteral("Interferência solar")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    for (const OutageRow& r : c.outages)
        EXPECT_TRUE(text.contains(r.date)) << r.date.toStdString();

    // The angles are the largest words on the sheet, all within the page.
    const std::vector<PdfWord> words = PdfWords(path);
    ASSERT_FALSE(words.empty());
    auto height = [](const PdfWord& w) { return w.yMax - w.yMin; };
    const auto angle = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == c.elevation; });
    ASSERT_NE(angle, words.end());
    for (const PdfWord& w : words) {
        EXPECT_LE(height(w), height(*angle) + 0.01) << w.text.toStdString();
        EXPECT_GE(w.xMin, 0);
        EXPECT_LE(w.xMax, 210);
        EXPECT_LE(w.yMax, 297);
    }
    EXPECT_GT(height(*angle), 8);  // millimetres: read from a roof
}

TEST(JobSheet, ASavedJobsSheetAddsTheCustomerTheReadingsAndASignatureLineClearOfTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("servico.pdf"));
    JobSheetContent c = Content();
    c.aids = QStringList{QStringLiteral("Motor: 12,30° a leste"), QStringLiteral("Obstáculo: livra por 1,20 m"),
                         QStringLiteral("Alinhamento pelo Sol: 09:12 (Sol no azimute)")};
    JobSheetRecord r;
    r.customer = QStringLiteral("Maria Conceição");
    r.phone = QStringLiteral("(92) 99999-0000");
    r.address = QStringLiteral("Rua das Flores, 10\nCentro");
    r.installer = QStringLiteral("Joaquim");
    r.when = QStringLiteral("20/03/2026 11:30");
    r.readings = QStringLiteral("Nível 78 %, qualidade 65 %, MER 11,2 dB");
    r.notes = QStringLiteral("Antena no telhado.");
    c.record = r;
    WriteJobSheetPdf(path, c);
    ASSERT_EQ(PdfMediaBoxesMm(path).size(), 1u);

    const QString text = PopplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (const QString& s : {r.customer, r.phone, QStringLiteral("Rua das Flores, 10, Centro"), r.installer, r.when,
                             r.readings, r.notes, QStringLiteral("Assinatura do cliente"), c.aids.front(),
                             c.aids.back(), c.outages.front().date,
                             c.outages.at(kJobSheetOutageRowsWithRecord - 1).date})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(c.outages.at(kJobSheetOutageRowsWithRecord).date)) << "an outage row past the room";

    // No word covers another: the saved job's lines took room of their own.
    const std::vector<PdfWord> words = PdfWords(path);
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_LE(words[i].yMax, 297 - 12 + 0.5) << words[i].text.toStdString();
        for (size_t j = i + 1; j < words.size(); ++j) {
            const PdfWord &a = words[i], &b = words[j];
            const double dx = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double dy = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            EXPECT_FALSE(dx > 0.3 && dy > 0.3) << a.text.toStdString() << " covers " << b.text.toStdString();
        }
    }
}

TEST(JobSheet, FailedWriteSaysWhereAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("falta/ficha.pdf"));
    try {
        WriteJobSheetPdf(path, Content());
        FAIL() << "no error";
    } catch (const FileWriteError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
    }
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
