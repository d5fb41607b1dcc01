#include "tape/TapePrinting.h"
#include "tape/TapePrintLayout.h"

#include "tests/tape/PdfMeasure.h"

#include "sheet/NumberText.h"
#include "sheet/SheetColumns.h"

#include "tests/support/CaseName.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

tape::TapePrintContent Content(double perimeter)
{
    tape::TapePrintContent c;
    c.perimeterMm = perimeter;
    c.markers = {{1, QStringLiteral("Alfa"), 300}, {4, QStringLiteral("Beta"), 10}};
    Place belem;
    belem.site.lat = -1.4558;
    belem.site.lon = -48.5039;
    belem.city = SiteCity{QStringLiteral("Belém"), QStringLiteral("PA"), QByteArrayLiteral("America/Belem")};
    c.place = belem;
    c.date = QDate(2025, 6, 21);
    return c;
}

// The centre of the scale's label `text` on the tape band of its page,
// as a position along the tape (mm from its 360-degree end): the page's
// strip tells where the tape lies on that page.
struct Label {
    int page = 0;
    double tapeMm = 0;
};

std::vector<Label> ScaleLabels(const std::vector<PdfWord>& words, const QString& text,
                               const tape::TapePrintLayout& layout, double marginMm)
{
    std::vector<Label> found;
    for (const PdfWord& w : words) {
        const tape::TapePrintStrip& strip = layout.pages.at(static_cast<size_t>(w.page - 1));
        const double top = marginMm + strip.topMm;
        if (w.text != text || w.yMin < top || w.yMax > top + tape::kPrintTapeHeightMm)
            continue;
        found.push_back({w.page, w.centreX() - marginMm - strip.leftMm + strip.tapeFromMm});
    }
    return found;
}

class TapePdf : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(QStringLiteral("pt_BR"));
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_P(TapePdf, IsA4LandscapeAndTheScaleIsAtTrueSize)
{
    const double perimeter = GetParam();
    const QString path = dir.filePath(QStringLiteral("fita.pdf"));
    tape::WriteTapePdf(path, Content(perimeter));

    const std::vector<QSizeF> boxes = PdfMediaBoxesMm(path);
    ASSERT_FALSE(boxes.empty()) << "pdfinfo (poppler-utils) must be installed";
    const double margin = PointsToMm(28);
    const tape::TapePrintLayout layout =
        tape::LayoutTapePrint(perimeter, boxes.at(0).width() - 2 * margin, boxes.at(0).height() - 2 * margin);
    ASSERT_EQ(boxes.size(), layout.pages.size());
    EXPECT_EQ(layout.pages.size(), perimeter > 277 ? 2u : 1u);
    for (const QSizeF& box : boxes) {
        EXPECT_NEAR(box.width(), 297, 0.1);
        EXPECT_NEAR(box.height(), 210, 0.1);
    }

    const std::vector<PdfWord> words = PdfWords(path);
    const std::vector<Label> first = ScaleLabels(words, QStringLiteral("360"), layout, margin);
    const std::vector<Label> last = ScaleLabels(words, QStringLiteral("0"), layout, margin);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(first[0].page, 1);
    EXPECT_EQ(last[0].page, static_cast<int>(layout.pages.size()));
    EXPECT_NEAR(first[0].tapeMm, 0, 0.1);
    EXPECT_NEAR(last[0].tapeMm - first[0].tapeMm, perimeter, 0.1);

    // A label in an overlap shows on both strips at the same tape position.
    const std::vector<Label> middle = ScaleLabels(words, QStringLiteral("180"), layout, margin);
    ASSERT_FALSE(middle.empty());
    for (const Label& l : middle)
        EXPECT_NEAR(l.tapeMm, perimeter / 2, 0.1);

    // The notes beside the tape.
    QStringList text;
    for (const PdfWord& w : words)
        text << w.text;
    const QString all = text.join(QLatin1Char(' '));
    EXPECT_TRUE(all.contains(QStringLiteral("Belém - PA"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("21/06/2025")));
    EXPECT_TRUE(all.contains(QString::fromStdString(FixedPointC(perimeter, 3)).replace('.', ',')));
    EXPECT_TRUE(all.contains(QStringLiteral("Alfa")));
    EXPECT_TRUE(all.contains(QStringLiteral("Beta")));
}

// The window's default tape (a 76.2 mm pole), and one that needs two A4 pages.
INSTANTIATE_TEST_SUITE_P(Perimeters, TapePdf, ::testing::Values(239.389, 400.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return CaseName(info.index, QStringLiteral("P %1 mm").arg(info.param));
                         });

TEST(TapePrinting, TheMarkersAreThoseDrawMarkersDraws)
{
    SetCurrentNumberLocale(QStringLiteral("pt_BR"));
    const QStringList names = {QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("D")};
    const QStringList azimuths = {QString(), QStringLiteral("12,5"), QStringLiteral("----"), QString(),
                                  QStringLiteral("300")};
    const auto cell = [&](int col, int row) { return col == SatelliteColumn::Name ? names[row] : azimuths[row]; };
    const auto parse = [](const QString& t) { return static_cast<double>(StrToFloat(t)); };
    const std::vector<tape::TapeMarkerSpec> markers = tape::CollectMarkers(5, cell, parse);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].row, 1);
    EXPECT_EQ(markers[0].name, QStringLiteral("A"));
    EXPECT_EQ(markers[0].azimuthDegrees, 12.5);
    EXPECT_EQ(markers[1].row, 4);
    EXPECT_EQ(markers[1].azimuthDegrees, 300);
}

} // namespace
