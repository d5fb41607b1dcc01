// The satellite list, the pole's diameter, "Imprimir" and "Gravar PDF" on
// the page "Fita", through the real window and the dialog seam.
#include "tests/app/TapePageFixture.h"

#include "tests/tape/PdfMeasure.h"

#include "app/CheckList.h"
#include "app/Dialogs.h"
#include "sky/FieldAids.h"
#include "tape/TapeDrawing.h"
#include "tape/TapePrintLayout.h"

#include <QListWidget>
#include <QPrinter>
#include <QRegularExpression>

#include <vector>

namespace {

class TapePagePrint : public TapePageBase {
protected:
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < ui->satelliteList->count(); ++i)
            names << ui->satelliteList->item(i)->text();
        return names;
    }
    QListWidgetItem* item(const QString& name) const
    {
        const auto found = ui->satelliteList->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The marker of a sheet row: its disc's middle row is black.
    bool markerShown(int row) const
    {
        const tape::TapeGeometry g = initialGeometry();
        const int x = g.azimuthX(static_cast<double>(StrToFloat(ui->satelliteSheet->cell(2, row))));
        return bitmap().pixel(x, tape::TapeGeometry::markerY(row) + 10) == qRgb(0, 0, 0) &&
               bitmap().pixel(x - 8, tape::TapeGeometry::markerY(row) + 10) == qRgb(0, 0, 0);
    }
    QTemporaryDir out;
};

TEST_F(TapePagePrint, TheNewControlsSitBesideTheOldOnesCoveringNone)
{
    start("pt_BR");
    const std::vector<QWidget*> added = {ui->diameterCaption, ui->diameterEdit,        ui->tapePrintButton,
                                         ui->savePdfButton,   ui->satelliteListCaption, ui->satelliteList,
                                         ui->checkAllButton,  ui->uncheckAllButton};
    const std::vector<QWidget*> old = {ui->tapeScrollArea,  ui->perimeterCaption, ui->perimeterEdit,
                                       ui->perimeterUnit,   ui->fontSizeCaption,  ui->fontSizeEdit,
                                       ui->fontSizeSpinner, ui->boldCheck,        ui->drawButton,
                                       ui->saveImageButton, ui->resolutionCaption, ui->resolutionEdit,
                                       ui->resolutionUnit};
    for (QWidget* w : added) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_TRUE(ui->tapePage->rect().contains(w->geometry())) << w->objectName().toStdString();
        for (QWidget* o : old)
            EXPECT_FALSE(w->geometry().intersects(o->geometry()))
                << w->objectName().toStdString() << " covers " << o->objectName().toStdString();
    }
    EXPECT_EQ(ui->diameterCaption->text(), QStringLiteral("Diâmetro do tubo (mm)"));
    EXPECT_EQ(ui->tapePrintButton->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(ui->savePdfButton->text(), QStringLiteral("Gravar PDF"));
    EXPECT_EQ(ui->checkAllButton->text(), QStringLiteral("Marcar todos"));
    EXPECT_EQ(ui->uncheckAllButton->text(), QStringLiteral("Desmarcar todos"));
}

TEST_F(TapePagePrint, TheListHoldsTheSatellitesWithAnAzimuthAndOnlyTheCheckedOnesAreDrawn)
{
    start("pt_BR");
    calcular();
    executar();
    // Row 2 is below the horizon, row 3 blank.
    ASSERT_EQ(listed(), (QStringList{QStringLiteral("Star One C2"), QStringLiteral("SES-6"),
                                     QStringLiteral("Eutelsat 8 West B")}));
    for (int i = 0; i < ui->satelliteList->count(); ++i)
        EXPECT_EQ(ui->satelliteList->item(i)->checkState(), Qt::Checked);
    const QImage all = bitmap().copy();
    EXPECT_TRUE(markerShown(4));

    item(QStringLiteral("SES-6"))->setCheckState(Qt::Unchecked);
    executar();
    EXPECT_FALSE(markerShown(4));
    EXPECT_TRUE(markerShown(1));
    EXPECT_TRUE(markerShown(5));
    EXPECT_NE(bitmap(), all);

    // The uncheck lasts across a new calculation, while the name stays.
    calcular();
    executar();
    EXPECT_FALSE(markerShown(4));
    ASSERT_NE(item(QStringLiteral("SES-6")), nullptr);
    EXPECT_EQ(item(QStringLiteral("SES-6"))->checkState(), Qt::Unchecked);

    ui->checkAllButton->click();
    executar();
    EXPECT_EQ(bitmap(), all);

    ui->uncheckAllButton->click();
    executar();
    for (int row : {1, 4, 5})
        EXPECT_FALSE(markerShown(row)) << row;
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TapePagePrint, LettersFindASatelliteAndOnlySpaceTogglesIt)
{
    start("pt_BR");
    calcular();
    ui->checkAllButton->click();
    auto* list = qobject_cast<CheckList*>(ui->satelliteList);
    ASSERT_NE(list, nullptr);
    qint64 nowMs = 0;
    list->setTypingClock([&nowMs] { return nowMs += 10; });
    const auto checks = [&] {
        QStringList checked;
        for (const QString& name : listed())
            if (item(name)->checkState() == Qt::Checked)
                checked << name;
        return checked;
    };
    const QStringList all = listed();
    list->setFocus();
    list->setCurrentRow(2);

    // A name typed in one go, spaces and all: found, nothing toggled.
    QTest::keyClicks(list, QStringLiteral("Star One C2"));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Star One C2"));
    EXPECT_EQ(checks(), all);
    // After a pause, Space toggles the current row, and again.
    nowMs += 5000;
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(checks(), (QStringList{QStringLiteral("SES-6"), QStringLiteral("Eutelsat 8 West B")}));
    nowMs += 5000;
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(checks(), all);

    // Letters in either case, after a pause: a new search; a prefix that
    // matches nothing stays where it was.
    nowMs += 5000;
    QTest::keyClicks(list, QStringLiteral("ses"));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("SES-6"));
    nowMs += 5000;
    QTest::keyClicks(list, QStringLiteral("eu"));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Eutelsat 8 West B"));
    QTest::keyClicks(list, QStringLiteral("x"));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Eutelsat 8 West B"));
    EXPECT_EQ(checks(), all);
    // The arrows still move.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("SES-6"));
    EXPECT_EQ(checks(), all);
}

TEST_F(TapePagePrint, OnlyTheVisibleAboveTheTypedElevationAreChecked)
{
    start("pt_BR");
    calcular();
    EXPECT_EQ(ui->visibleAboveButton->text(), QStringLiteral("Só os visíveis acima de"));
    EXPECT_EQ(ui->visibleAboveEdit->text(), QStringLiteral("5"));
    // The sheet's elevations, from the initial site.
    std::vector<std::pair<QString, double>> elevations;
    for (int row : {1, 4, 5})
        elevations.emplace_back(ui->satelliteSheet->cell(SatelliteColumn::Name, row),
                                static_cast<double>(StrToFloat(ui->satelliteSheet->cell(SatelliteColumn::Elevation, row))));
    std::sort(elevations.begin(), elevations.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // Between the lowest and the next: all but the lowest; above all: none.
    const double between = (elevations[0].second + elevations[1].second) / 2;
    ui->visibleAboveEdit->setText(n(QString::number(between, 'f', 2).toLatin1().constData()));
    ui->visibleAboveButton->click();
    EXPECT_EQ(item(elevations[0].first)->checkState(), Qt::Unchecked);
    EXPECT_EQ(item(elevations[1].first)->checkState(), Qt::Checked);
    EXPECT_EQ(item(elevations[2].first)->checkState(), Qt::Checked);
    ui->visibleAboveEdit->setText(QStringLiteral("90"));
    ui->visibleAboveButton->click();
    for (const auto& e : elevations)
        EXPECT_EQ(item(e.first)->checkState(), Qt::Unchecked) << e.first.toStdString();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

    ui->visibleAboveEdit->setText(QStringLiteral("alto"));
    ui->visibleAboveButton->click();
    EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(TapePagePrint, ThePdfCarriesTheNorthMarkAndTheShadowTimesOfTheJobsDate)
{
    start("pt_BR");
    form->setNowClock([] { return QDateTime(QDate(2025, 6, 21), QTime(12, 0), QTimeZone::utc()); });
    calcular();
    ASSERT_TRUE(out.isValid());
    const QString path = out.filePath(QStringLiteral("fita.pdf"));
    dialogs.saveAnswers.push_back(SaveFileAnswer{path, 0});
    ui->savePdfButton->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

    QStringList words;
    for (const PdfWord& w : PdfWords(path))
        words << w.text;
    const QString all = words.join(QLatin1Char(' '));
    EXPECT_TRUE(all.contains(QStringLiteral("Data: 21/06/2025"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("N magn.: o norte magnético, na marca de"))) << all.toStdString();
    // Each satellite's time is the pole's shadow moment of the site and
    // date; one without a usable moment has none.
    int timed = 0;
    for (int row : {1, 4, 5}) {
        const QString name = ui->satelliteSheet->cell(SatelliteColumn::Name, row);
        const double azimuth = static_cast<double>(StrToFloat(ui->satelliteSheet->cell(SatelliteColumn::Azimuth, row)));
        const std::optional<SunMoment> moment =
            TapeShadowMoment(QDate(2025, 6, 21), QTimeZone::systemTimeZone(), azimuth, -21, -45);
        if (!moment) {
            EXPECT_FALSE(all.contains(QRegularExpression(QRegularExpression::escape(name) + QStringLiteral(" \\d\\d:"))));
            continue;
        }
        ++timed;
        QString label = name + QLatin1Char(' ') + moment->time.toString(QStringLiteral("HH:mm"));
        if (moment->kind == calc::SunAlignmentKind::Sun)
            label += QStringLiteral(" sol");
        EXPECT_TRUE(all.contains(label)) << label.toStdString() << " in " << all.toStdString();
    }
    EXPECT_GE(timed, 2);
}

TEST_F(TapePagePrint, TheDiameterFillsThePerimeterAndTypingThePerimeterClearsIt)
{
    const struct {
        const char* locale;
        const char* diameter;
        const char* perimeter;
    } cases[] = {
        {"pt_BR", "76,2", "239,389"},  // π × 76.2 = 239.389...
        {"en_US", "76.2", "239.389"},
        {"pt_BR", "50", "157,080"},
        {"pt_BR", "1", "3,142"},
    };
    for (const auto& c : cases) {
        start(c.locale);
        ui->perimeterEdit->setText(QStringLiteral("1"));
        ui->diameterEdit->setFocus();
        QTest::keyClicks(ui->diameterEdit, QString::fromLatin1(c.diameter));
        EXPECT_EQ(ui->perimeterEdit->text(), QString::fromLatin1(c.perimeter)) << c.diameter;
        QTest::keyClick(ui->diameterEdit, Qt::Key_Return);
        EXPECT_TRUE(dialogs.errors.isEmpty()) << c.diameter;

        QTest::keyClick(ui->perimeterEdit, Qt::Key_9);
        EXPECT_TRUE(ui->diameterEdit->text().isEmpty()) << c.diameter;
    }
}

TEST_F(TapePagePrint, ABadDiameterShowsTheConversionMessage)
{
    start("pt_BR");
    ui->diameterEdit->setFocus();
    QTest::keyClicks(ui->diameterEdit, QStringLiteral("76.2"));
    QTest::keyClick(ui->diameterEdit, Qt::Key_Return);
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'76.2' is not a valid floating point value.")});
    // Pressed again, the same text gives no second box.
    QTest::keyClick(ui->diameterEdit, Qt::Key_Return);
    EXPECT_EQ(dialogs.errors.size(), 1);

    dialogs.errors.clear();
    ui->diameterEdit->setText(QStringLiteral("0"));
    executar();
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("O diâmetro do tubo deve ser um número maior que zero.")});
}

// The centres of the scale labels "355" and "5" on the tape band, as
// positions along the tape ("360" and "0" sit inside the ends, whole).
struct ScaleEnds {
    double first = -1, last = -1;
};

ScaleEnds MeasureScaleEnds(const QString& pdf, double marginLeftMm, double marginTopMm, double printableWidthMm,
                           double printableHeightMm, double perimeter)
{
    const tape::TapePrintLayout layout = tape::LayoutTapePrint(perimeter, printableWidthMm, printableHeightMm);
    ScaleEnds ends;
    for (const PdfWord& w : PdfWords(pdf)) {
        const tape::TapePrintStrip& strip = layout.pages.at(static_cast<size_t>(w.page - 1));
        const double top = marginTopMm + strip.topMm;
        if (w.yMin < top || w.yMax > top + tape::kPrintTapeHeightMm)
            continue;
        const double along = w.centreX() - marginLeftMm - strip.leftMm + strip.tapeFromMm;
        if (w.text == QLatin1String("355"))
            ends.first = along;
        if (w.text == QLatin1String("5"))
            ends.last = along;
    }
    return ends;
}

TEST_F(TapePagePrint, GravarPdfWritesA4LandscapeAtTrueSize)
{
    start("pt_BR");
    calcular();
    ASSERT_TRUE(out.isValid());
    const QString path = out.filePath(QStringLiteral("fita.pdf"));
    dialogs.saveAnswers.push_back(SaveFileAnswer{out.filePath(QStringLiteral("fita")), 0});
    ui->savePdfButton->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].caption, QStringLiteral("Gravar PDF"));
    EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, QStringLiteral("pdf"));

    const std::vector<QSizeF> boxes = PdfMediaBoxesMm(path);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].width(), 297, 0.1);
    EXPECT_NEAR(boxes[0].height(), 210, 0.1);
    const double margin = PointsToMm(28);
    const ScaleEnds ends = MeasureScaleEnds(path, margin, margin, 297 - 2 * margin, 210 - 2 * margin, 239.389);
    EXPECT_NEAR(ends.last - ends.first, 239.389 * 70 / 72, 0.1);

    // A cancelled dialog writes nothing.
    QFile::remove(path);
    ui->savePdfButton->click();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(TapePagePrint, ImprimirPrintsThroughThePreviewAtTrueSizeOnAsManyPagesAsNeeded)
{
    start("pt_BR");
    calcular();
    ASSERT_TRUE(out.isValid());
    ui->perimeterEdit->setText(QStringLiteral("400"));
    // Closing the preview prints nothing.
    ui->tapePrintButton->click();
    EXPECT_EQ(dialogs.previewDialogs, 1);

    const QString path = out.filePath(QStringLiteral("impressa.pdf"));
    dialogs.previewPdfFile = path;
    dialogs.previewAnswers.push_back(true);
    ui->tapePrintButton->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

    // The printer's own paper and margins: whatever they are, 1 mm stays 1 mm.
    QPrinter reference(QPrinter::HighResolution);
    reference.setOutputFormat(QPrinter::PdfFormat);
    reference.setPageOrientation(QPageLayout::Landscape);
    const QRectF paper = reference.pageLayout().fullRect(QPageLayout::Millimeter);
    const QRectF printable = reference.pageLayout().paintRect(QPageLayout::Millimeter);
    const std::vector<QSizeF> boxes = PdfMediaBoxesMm(path);
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_NEAR(boxes[0].width(), paper.width(), 0.1);
    const ScaleEnds ends =
        MeasureScaleEnds(path, printable.left(), printable.top(), printable.width(), printable.height(), 400);
    EXPECT_NEAR(ends.last - ends.first, 400.0 * 70 / 72, 0.1);
}

TEST(TapePrintDialog, WithoutPrintersThePrinterPrintsToAPdfInTheDocumentsFolder)
{
    QPrinter printer;
    OfferPdfWithoutPrinters(printer, false, QStringLiteral("docs"));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), QDir(QStringLiteral("docs")).filePath(QStringLiteral("parvolin.pdf")));

    // A file the user chose before stays.
    printer.setOutputFileName(QStringLiteral("outra.pdf"));
    OfferPdfWithoutPrinters(printer, false, QStringLiteral("docs"));
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("outra.pdf"));

    QPrinter withPrinters;
    OfferPdfWithoutPrinters(withPrinters, true, QStringLiteral("docs"));
    EXPECT_TRUE(withPrinters.outputFileName().isEmpty());
}

} // namespace
