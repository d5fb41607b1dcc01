#include "tape/TapePrinting.h"
#include "tape/TapePrintLayout.h"

#include "tests/tape/PdfMeasure.h"

#include "sheet/NumberText.h"
#include "sheet/SheetColumns.h"

#include "calc/calc.h"
#include "formats/TableFile.h"
#include "sheet/Sheet.h"

#include "tests/support/CaseName.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

tape::TapePrintContent Content(double perimeter)
{
    tape::TapePrintContent c;
    c.perimeterMm = perimeter;
    c.markers = {{1, QStringLiteral("Alfa"), 300, QTime(), false}, {4, QStringLiteral("Beta"), 10, QTime(), false}};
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
    // True size: from the 355 line to the 5 line is 350/360 of the perimeter.
    const std::vector<Label> first = ScaleLabels(words, QStringLiteral("355"), layout, margin);
    const std::vector<Label> last = ScaleLabels(words, QStringLiteral("5"), layout, margin);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(first[0].page, 1);
    EXPECT_EQ(last[0].page, static_cast<int>(layout.pages.size()));
    EXPECT_NEAR(first[0].tapeMm, perimeter / 72, 0.1);
    EXPECT_NEAR(last[0].tapeMm - first[0].tapeMm, perimeter * 70 / 72, 0.1);

    // The labels of the ends, 360 and 0, are whole inside their ends.
    const auto along = [&](const PdfWord& w, double x) {
        const tape::TapePrintStrip& strip = layout.pages.at(static_cast<size_t>(w.page - 1));
        return x - margin - strip.leftMm + strip.tapeFromMm;
    };
    bool sawStart = false, sawEnd = false;
    for (const PdfWord& w : words) {
        const tape::TapePrintStrip& strip = layout.pages.at(static_cast<size_t>(w.page - 1));
        if (w.yMin < margin + strip.topMm || w.yMax > margin + strip.topMm + tape::kPrintTapeHeightMm)
            continue;
        if (w.text == QLatin1String("360")) {
            sawStart = true;
            EXPECT_NEAR(along(w, w.xMin), 0, 0.2);
        }
        if (w.text == QLatin1String("0")) {
            sawEnd = true;
            EXPECT_NEAR(along(w, w.xMax), perimeter, 0.2);
        }
    }
    EXPECT_TRUE(sawStart);
    EXPECT_TRUE(sawEnd);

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

// --- The names under the tape, the seam, and the marks to set it by ---

constexpr double kMarginMm = 28 * 25.4 / 72;

struct PrintedTape {
    std::vector<PdfWord> words;
    double tapeLeft = kMarginMm, tapeTop = kMarginMm + tape::kPrintTapeTopMm;
    double tapeBottom = tapeTop + tape::kPrintTapeHeightMm;
    double notesTop = 0;  // the calibration ruler's caption
    double along(double x) const { return x - tapeLeft; }
    // Words of page 1 between the scale and the notes: the names' rows.
    std::vector<PdfWord> bandWords() const
    {
        std::vector<PdfWord> band;
        for (const PdfWord& w : words)
            if (w.page == 1 && w.yMin >= tapeBottom && w.yMax <= notesTop)
                band.push_back(w);
        return band;
    }
    std::vector<PdfWord> tapeWords(const QString& text) const
    {
        std::vector<PdfWord> found;
        for (const PdfWord& w : words)
            if (w.page == 1 && w.text == text && w.yMin >= tapeTop && w.yMax <= tapeBottom)
                found.push_back(w);
        return found;
    }
    QString allText() const
    {
        QStringList text;
        for (const PdfWord& w : words)
            text << w.text;
        return text.join(QLatin1Char(' '));
    }
};

class TapePdfMarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(QStringLiteral("pt_BR"));
        ASSERT_TRUE(dir.isValid());
    }
    PrintedTape print(const tape::TapePrintContent& c)
    {
        const QString path = dir.filePath(QStringLiteral("fita.pdf"));
        tape::WriteTapePdf(path, c);
        PrintedTape p;
        p.words = PdfWords(path);
        EXPECT_FALSE(p.words.empty()) << "pdftotext (poppler-utils) must be installed";
        p.notesTop = 1e9;
        for (const PdfWord& w : p.words)
            if (w.page == 1 && w.text == QStringLiteral("Régua"))
                p.notesTop = std::min(p.notesTop, w.yMin);
        return p;
    }
    QTemporaryDir dir;
};

// Every satellite of the real table that São Paulo sees, at its azimuth:
// those the list "Satélites na fita" holds, all checked.
std::vector<tape::TapeMarkerSpec> RealTableMarkers()
{
    Sheet sheet;
    LoadTableFile(sheet, QStringLiteral(PARVOLIN_SOURCE_DIR "/data/satelite.csv"));
    std::vector<tape::TapeMarkerSpec> markers;
    for (int row = 1; row < sheet.rowCount(); ++row) {
        long double lon = 0;
        if (!TryStrToFloat(sheet.cell(SatelliteColumn::Position, row), lon, NumberLocale{}))
            continue;
        if (calc::SatelliteElevation(lon, -23.55L, -46.63L, 0.76L) < 0)
            continue;
        const double az = static_cast<double>(calc::SatelliteAzimuth(lon, -23.55L, -46.63L, 0.76L));
        markers.push_back({row, sheet.cell(SatelliteColumn::Name, row), az, QTime(), false});
    }
    return markers;
}

bool Overlap(const PdfWord& a, const PdfWord& b)
{
    constexpr double kTouch = 0.01;
    return a.xMin < b.xMax - kTouch && b.xMin < a.xMax - kTouch && a.yMin < b.yMax - kTouch && b.yMin < a.yMax - kTouch;
}

struct NameSizeCase {
    int fontPoints;
    int markers;   // taken from the real table's first rows
    int printedPoints;  // the size the names must have at least
};

class TapePdfNames : public TapePdfMarks, public ::testing::WithParamInterface<NameSizeCase> {};

TEST_P(TapePdfNames, AreReadableAndNoneOverlaps)
{
    const NameSizeCase k = GetParam();
    tape::TapePrintContent c = Content(239.389);
    c.fontPoints = k.fontPoints;
    c.markers = RealTableMarkers();
    ASSERT_GE(c.markers.size(), 140u);
    if (k.markers < static_cast<int>(c.markers.size()))
        c.markers.resize(static_cast<size_t>(k.markers));
    const PrintedTape p = print(c);
    const std::vector<PdfWord> band = p.bandWords();

    // Every name is there whole, in words no shorter than the size asked.
    QStringList bandText;
    for (const PdfWord& w : band)
        bandText << w.text;
    for (const tape::TapeMarkerSpec& m : c.markers)
        for (const QString& word : m.name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(bandText.contains(word)) << m.name.toStdString();
    const double minHeight = PointsToMm(k.printedPoints);
    for (const PdfWord& w : band)
        EXPECT_GE(w.yMax - w.yMin, minHeight) << w.text.toStdString();
    for (size_t i = 0; i < band.size(); ++i)
        for (size_t j = i + 1; j < band.size(); ++j)
            EXPECT_FALSE(Overlap(band[i], band[j])) << band[i].text.toStdString() << " / " << band[j].text.toStdString();
    // Whole on the tape, not past its ends.
    for (const PdfWord& w : band) {
        EXPECT_GE(p.along(w.xMin), -0.05) << w.text.toStdString();
        EXPECT_LE(p.along(w.xMax), 239.389 + 0.05) << w.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TapePdfNames,
                         ::testing::Values(NameSizeCase{2, 1000, tape::kMinNamePoints},  // the whole table at 7 pt
                                           NameSizeCase{7, 1000, 7},
                                           NameSizeCase{12, 12, 12},   // a few names at the page's size
                                           NameSizeCase{25, 6, 25}),
                         [](const ::testing::TestParamInfo<NameSizeCase>& info) {
                             return CaseName(info.index, QStringLiteral("font %1, %2 names")
                                                             .arg(info.param.fontPoints)
                                                             .arg(info.param.markers));
                         });

TEST_F(TapePdfMarks, TheWholeTableAtTheDefaultSizeShrinksToFitAndSaysSo)
{
    tape::TapePrintContent c = Content(239.389);
    c.markers = RealTableMarkers();
    const int points = tape::PrintedNamePoints(c, 210 - 2 * kMarginMm);
    EXPECT_GE(points, tape::kMinNamePoints);
    EXPECT_LT(points, 25);
    const PrintedTape p = print(c);
    EXPECT_TRUE(p.allText().contains(QStringLiteral("nomes em %1 pt (em 25 pt não caberiam na página)").arg(points)))
        << p.allText().toStdString();
}

TEST_F(TapePdfMarks, ALabelCutAtAnEndIsWholeAtBothEnds)
{
    tape::TapePrintContent c = Content(239.389);
    c.fontPoints = 7;
    // SES-14 just short of 360: its name starts right of its mark, whole.
    // Omega at 0.3 degrees, at the right end: moved inside it and printed
    // again at the left end, where the mark continues.
    c.markers = {{1, QStringLiteral("SES-14"), 357.68, QTime(), false},
                 {2, QStringLiteral("Omega"), 0.3, QTime(), false}};
    const PrintedTape p = print(c);
    std::vector<PdfWord> ses, omega;
    for (const PdfWord& w : p.bandWords()) {
        if (w.text == QLatin1String("SES-14"))
            ses.push_back(w);
        if (w.text == QLatin1String("Omega"))
            omega.push_back(w);
    }
    ASSERT_EQ(ses.size(), 1u);
    EXPECT_NEAR(p.along(ses[0].xMin), 2.32 / 360 * 239.389 + 0.5, 0.2);
    ASSERT_EQ(omega.size(), 2u);
    std::sort(omega.begin(), omega.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    EXPECT_GE(p.along(omega[0].xMin), -0.05);
    EXPECT_LT(p.along(omega[0].xMax), 20);
    EXPECT_LE(p.along(omega[1].xMax), 239.389 + 0.05);
    EXPECT_GT(p.along(omega[1].xMin), 239.389 - 20);
}

class TapePdfNorth : public TapePdfMarks, public ::testing::WithParamInterface<double> {};

TEST_P(TapePdfNorth, TheMagneticNorthMarkSitsAtTheTrueAzimuthOfTheDeclination)
{
    const double declination = GetParam();
    tape::TapePrintContent c = Content(239.389);
    c.declinationDeg = declination;
    const PrintedTape p = print(c);
    const std::vector<PdfWord> n = p.tapeWords(QStringLiteral("N"));
    const std::vector<PdfWord> magn = p.tapeWords(QStringLiteral("magn."));
    ASSERT_EQ(n.size(), 1u);
    ASSERT_EQ(magn.size(), 1u);
    const double azimuth = std::fmod(declination + 360, 360);
    EXPECT_NEAR(p.along((n[0].xMin + magn[0].xMax) / 2), (360 - azimuth) / 360 * 239.389, 0.2);
    // The notes say where it is and how to set the tape by it or by the shadow.
    const QString all = p.allText();
    EXPECT_TRUE(all.contains(QStringLiteral("na marca de %1°").arg(FormatFixed2(azimuth)))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Como colocar:")));
    EXPECT_TRUE(all.contains(QStringLiteral("bússola")));
    EXPECT_TRUE(all.contains(QStringLiteral("sombra do tubo")));
}

// West (Brazil's), east, and one given past a whole turn.
INSTANTIATE_TEST_SUITE_P(Declinations, TapePdfNorth, ::testing::Values(-21.5, 15.25, 375.25),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return CaseName(info.index, QStringLiteral("D %1").arg(info.param));
                         });

TEST_F(TapePdfMarks, WithoutADeclinationThereIsNoNorthMarkAndTheNotesSaySo)
{
    const PrintedTape p = print(Content(239.389));
    EXPECT_TRUE(p.tapeWords(QStringLiteral("magn.")).empty());
    EXPECT_TRUE(p.allText().contains(QStringLiteral("a fita não traz a marca N magn.: acerte-a pela sombra")));
}

TEST_F(TapePdfMarks, AShadowTimeFollowsItsSatellitesName)
{
    tape::TapePrintContent c = Content(239.389);
    c.markers = {{1, QStringLiteral("Alfa"), 300, QTime(9, 41, 30), false},
                 {4, QStringLiteral("Beta"), 120, QTime(15, 2), true},
                 {5, QStringLiteral("Gama"), 200, QTime(), false}};
    const PrintedTape p = print(c);
    QStringList band;
    for (const PdfWord& w : p.bandWords())
        band << w.text;
    EXPECT_EQ(band.join(QLatin1Char(' ')).count(QStringLiteral("Alfa 09:41")), 1) << band.join(' ').toStdString();
    EXPECT_EQ(band.join(QLatin1Char(' ')).count(QStringLiteral("Beta 15:02 sol")), 1);
    EXPECT_TRUE(band.contains(QStringLiteral("Gama")));
    EXPECT_EQ(band.filter(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$"))).size(), 2);
}

} // namespace
