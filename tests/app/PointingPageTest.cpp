// The page "Apontamento" in the real window: its fields for Manaus against
// the sheet's own calculation and the magnetic model, following the site,
// the chosen city and the current satellite as they change, the sky chart's
// dot where the angles put it, and the figure saved through the dialog seam.
#include "app/MainWindow.h"
#include "batch/BatchExport.h"
#include "sheet/CitySite.h"
#include "calc/magnetic.h"
#include "sheet/SheetColumns.h"
#include "formats/Contrast.h"
#include "sky/OutageShade.h"
#include "tests/support/Palettes.h"
#include "sky/OutageTable.h"
#include "sky/SkyView.h"
#include "tests/app/WindowControls.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/ProgramFolder.h"
#include "tests/sky/ColourCentroid.h"
#include "tests/tape/PdfMeasure.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kDegree(QChar(0x00B0));

class PointingWindow : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(QString::fromLatin1(GetParam()));
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        m_savedTz = qgetenv("TZ");
        // The computer's zone, for a typed site: far from Brazil, so that a
        // city's zone cannot be mistaken for it.
        qputenv("TZ", "Asia/Tokyo");
        putModel();
        form = std::make_unique<MainWindow>(folder.path());
        ui.emplace(*form);
        form->setSunTimeFunction(FixedDateSunTime(20, 3, 2026, 240));
        form->pointingPage().setClock([] { return QDate(2026, 3, 20); });
        form->sheetsPage().setCities(ManausCities());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The model file beside the tables: the official one.
    virtual void putModel()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(PARVOLIN_SOURCE_DIR "/data/WMM2025.COF"),
                                folder.file(QStringLiteral("WMM2025.COF"))));
    }

    void TearDown() override
    {
        if (m_hadTz)
            qputenv("TZ", m_savedTz);
        else
            qunsetenv("TZ");
    }

    QString n(const char* c) const
    {
        return QString::fromLatin1(c).replace(QLatin1Char('.'), CurrentNumberLocale().decimal);
    }

    // The city sheet of the rows (city, state, latitude, longitude,
    // altitude), from row 1, the numbers in the locale's notation.
    Sheet CitiesOf(const std::vector<std::array<const char*, 5>>& rows) const
    {
        Sheet cities = MainWindow::BuiltInCitySheet();
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const auto& row = rows[static_cast<size_t>(r)];
            cities.setCell(CityColumn::City, r + 1, QString::fromUtf8(row[0]));
            cities.setCell(CityColumn::State, r + 1, QString::fromUtf8(row[1]));
            for (int c = CityColumn::Latitude; c <= CityColumn::Altitude; ++c)
                cities.setCell(c, r + 1, n(row[static_cast<size_t>(c)]));
        }
        return cities;
    }

    // The city sheet with Manaus at 92 m in row 1 and São Paulo in row 2.
    Sheet ManausCities() const
    {
        return CitiesOf({{"Manaus", "AM", "-3.119", "-60.0217", "92"}, {"São Paulo", "SP", "-23.5505", "-46.6333", "760"}});
    }

    // A city in each of Brazil's four zones.
    Sheet FourZones() const
    {
        return CitiesOf({{"Fernando de Noronha", "PE", "-3.8547", "-32.4244", "45"},  // UTC-2
                         {"Salvador", "BA", "-12.9714", "-38.5014", "8"},             // UTC-3
                         {"Boa Vista", "RR", "2.8235", "-60.6758", "85"},             // UTC-4
                         {"Rio Branco", "AC", "-9.9747", "-67.81", "153"}});          // UTC-5
    }

    void clickCell(TableView* grid, int col, int row)
    {
        const QModelIndex i = grid->model()->index(row - 1, col);
        grid->scrollTo(i);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(i).center());
    }

    void showPointingPage()
    {
        ui->pages->setCurrentWidget(ui->pointingPage);
        QApplication::processEvents();
    }

    // The sheet's result cell of a satellite row, with the degree sign.
    QString sheetDegrees(int column, int row) const { return ui->satelliteSheet->cell(column, row) + kDegree; }

    double declinationAtManaus() const
    {
        QFile cof(QStringLiteral(PARVOLIN_SOURCE_DIR "/data/WMM2025.COF"));
        EXPECT_TRUE(cof.open(QIODevice::ReadOnly));
        const calc::MagneticModel model = calc::MagneticModel::Parse(cof.readAll().toStdString());
        return model.at(-3.119, -60.0217, 0.092, calc::DecimalYear(2026, 3, 20)).declination;
    }

    // Until the outage section shows the result of the page's newest input;
    // false when none came within the bound.
    bool waitForOutages()
    {
        QSignalSpy shown(ui->pointingPage, &PointingPage::outagesShown);
        while (ui->pointingPage->outagesPending())
            if (!shown.wait(20000))
                return false;
        return true;
    }

    // Manaus, the first satellite row, the page shown with its outage rows.
    bool showManausOutages()
    {
        clickCell(ui->citySheet, 0, 1);
        ui->satelliteSheet->setCurrentRowSilently(1);
        showPointingPage();
        return waitForOutages();
    }

    // The table's rows as the user reads them: date, start, peak, end.
    std::vector<QStringList> outageCells() const
    {
        std::vector<QStringList> rows;
        for (int r = 0; r < ui->outageTable->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < ui->outageTable->columnCount(); ++c)
                cells << ui->outageTable->item(r, c)->text();
            rows.push_back(cells);
        }
        return rows;
    }

    bool rowMarked(int r) const { return ui->outageTable->item(r, 0)->background().color() == OutageSeasonShade(ui->outageTable->palette()); }

    QDate rowDate(int r) const
    {
        const QString sep(CurrentNumberLocale().dateSeparator);
        return QDate::fromString(ui->outageTable->item(r, 0)->text(), QStringLiteral("dd%1MM%1yyyy").arg(sep));
    }

    FakeDialogs dialogs;
    ProgramFolder folder;
    std::unique_ptr<MainWindow> form;
    std::optional<WindowControls> ui;

private:
    bool m_hadTz = false;
    QByteArray m_savedTz;
};

TEST_P(PointingWindow, ThirdPageReachedByCtrlTabWithItsCaptionsAsBuddies)
{
    ASSERT_EQ(ui->pages->count(), 4);
    EXPECT_EQ(ui->pages->tabText(2), QStringLiteral("Apontamento"));
    ui->pages->setCurrentIndex(1);
    ui->perimeterEdit->setFocus();
    QTest::keyClick(ui->perimeterEdit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ui->pages->currentWidget(), ui->pointingPage);

    const struct {
        const char* caption;
        QWidget* field;
        const char* text;
    } fields[] = {
        {"DateCaption", ui->dateEdit, "Data"},
        {"SatelliteCaption", ui->satelliteField, "Satélite"},
        {"TrueAzimuthCaption", ui->trueAzimuthField, "Azimute verdadeiro"},
        {"DeclinationCaption", ui->declinationField, "Declinação magnética"},
        {"MagneticAzimuthCaption", ui->magneticAzimuthField, "Azimute magnético"},
        {"ElevationCaption", ui->elevationField, "Elevação"},
        {"SkewCaption", ui->skewField, "Polarização"},
        {"ShadowTimeCaption", ui->shadowTimeField, "Hora da sombra"},
    };
    for (const auto& f : fields) {
        const QLabel* caption = ui->find<QLabel>(f.caption);
        EXPECT_EQ(caption->text(), QString::fromUtf8(f.text));
        EXPECT_EQ(caption->buddy(), f.field) << f.caption;
        EXPECT_EQ(f.field->accessibleName(), QString::fromUtf8(f.text));
        EXPECT_TRUE(f.field->isVisible()) << f.caption;
        if (auto* line = qobject_cast<QLineEdit*>(f.field)) {
            EXPECT_TRUE(line->isReadOnly()) << f.caption;
        }
    }
    EXPECT_EQ(ui->skyView->accessibleName(), QStringLiteral("Céu"));
    EXPECT_EQ(ui->dateEdit->date(), QDate(2026, 3, 20));
    const QString sep(CurrentNumberLocale().dateSeparator);
    EXPECT_EQ(ui->dateEdit->text(), QStringLiteral("20") + sep + QStringLiteral("03") + sep + QStringLiteral("2026"));
}

TEST_P(PointingWindow, ManausFieldsAgreeWithTheSheetTheModelAndTheCitysClock)
{
    clickCell(ui->citySheet, 0, 1);  // Manaus, 92 m
    ui->satelliteSheet->setCurrentRowSilently(1);  // Star One C2, 70 W
    QTest::mouseClick(ui->calculateButton, Qt::LeftButton);
    showPointingPage();

    EXPECT_EQ(ui->satelliteField->text(),
              ui->satelliteSheet->cell(SatelliteColumn::Name, 1) + QStringLiteral(" (") + n("-70.00") + kDegree + ")");
    EXPECT_EQ(ui->trueAzimuthField->text(), sheetDegrees(SatelliteColumn::Azimuth, 1));
    EXPECT_EQ(ui->elevationField->text(), sheetDegrees(SatelliteColumn::Elevation, 1));
    EXPECT_EQ(ui->skewField->text(), sheetDegrees(SatelliteColumn::Skew, 1));
    // The sheet's clock here is fixed at UTC-4, Manaus's.
    EXPECT_EQ(ui->shadowTimeField->text(), ui->satelliteSheet->cell(SatelliteColumn::SunTime, 1));

    const double d = declinationAtManaus();
    EXPECT_EQ(ui->declinationField->text(), FormatFixed2(d) + kDegree + QStringLiteral(" (oeste)"));
    const double trueAz = static_cast<double>(StrToFloat(ui->satelliteSheet->cell(SatelliteColumn::Azimuth, 1)));
    QString magnetic = ui->magneticAzimuthField->text();
    EXPECT_NEAR(static_cast<double>(StrToFloat(magnetic.remove(kDegree))), trueAz - d, 0.011);
    EXPECT_EQ(ui->pointingLine->text(), QStringLiteral("Aponte a bússola para %1 (%2%3 a leste do azimute verdadeiro).")
                                            .arg(ui->magneticAzimuthField->text(), FormatFixed2(-d), kDegree));
    EXPECT_EQ(ui->zoneLine->text(), QStringLiteral("Horas do local: horário de Manaus, UTC\u22124"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

    // A corrected altitude keeps the city's zone; a typed longitude is a
    // site of its own, in the computer's zone.
    ui->altitudeEdit->setText(QStringLiteral("100"));
    EXPECT_EQ(ui->zoneLine->text(), QStringLiteral("Horas do local: horário de Manaus, UTC\u22124"));
    ui->longitudeEdit->setText(n("-60.5"));
    EXPECT_EQ(ui->zoneLine->text(), QStringLiteral("Horas do local: horário de Tokyo, UTC+9"));
    // Typing the city's own longitude back does not choose the city again:
    // only choosing it does.
    ui->longitudeEdit->setText(n("-60.0217"));
    EXPECT_EQ(ui->zoneLine->text(), QStringLiteral("Horas do local: horário de Tokyo, UTC+9"));
    clickCell(ui->citySheet, 0, 1);
    EXPECT_EQ(ui->zoneLine->text(), QStringLiteral("Horas do local: horário de Manaus, UTC\u22124"));
}

TEST_P(PointingWindow, FollowsTheSiteAndTheCurrentSatelliteWithoutCalcular)
{
    showPointingPage();
    const struct {
        const char *lat, *lon, *alt;
        int row;
    } steps[] = {
        {"-3.119", "-60.0217", "92", 1},
        {"-3.119", "-60.0217", "92", 2},
        {"-23.5505", "-46.6333", "760", 2},
        {"-23.5505", "-46.6333", "760", 1},
    };
    for (const auto& s : steps) {
        ui->latitudeEdit->setText(n(s.lat));
        ui->longitudeEdit->setText(n(s.lon));
        ui->altitudeEdit->setText(QString::fromLatin1(s.alt));
        ui->satelliteSheet->setCurrentRowSilently(s.row);
        // What "Calcular" would write for this site, on a copy of the sheet.
        Sheet expected = ui->satelliteSheet->sheet();
        const QString name = expected.cell(SatelliteColumn::Name, s.row);
        CalculateSheet(expected, Site{StrToFloat(n(s.lat)), StrToFloat(n(s.lon)), StrToFloat(QString::fromLatin1(s.alt))},
                       FixedDateSunTime(20, 3, 2026, 240));
        EXPECT_TRUE(ui->satelliteField->text().startsWith(name)) << name.toStdString();
        EXPECT_EQ(ui->trueAzimuthField->text(), expected.cell(SatelliteColumn::Azimuth, s.row) + kDegree) << name.toStdString();
        EXPECT_EQ(ui->elevationField->text(), expected.cell(SatelliteColumn::Elevation, s.row) + kDegree) << name.toStdString();
        // The chart's current satellite moves with it.
        const auto& sats = ui->skyView->scene().satellites;
        const auto current = std::find_if(sats.begin(), sats.end(), [](const SkySatellite& x) { return x.current; });
        ASSERT_NE(current, sats.end());
        EXPECT_EQ(current->name, name);
    }
    // A click on a row of the sheet moves it too.
    ui->pages->setCurrentWidget(ui->sheetsPage);
    clickCell(ui->satelliteSheet, 0, 1);
    EXPECT_TRUE(ui->satelliteField->text().startsWith(ui->satelliteSheet->cell(SatelliteColumn::Name, 1)));
}

TEST_P(PointingWindow, WrongEditsAndOldDatesAreSaidOnThePageWithoutErrorBoxes)
{
    showPointingPage();
    ui->satelliteSheet->setCurrentRowSilently(1);
    ui->latitudeEdit->setText(n("-3.119"));
    ui->longitudeEdit->setText(n("-60.0217"));

    ui->dateEdit->setDate(QDate(2031, 6, 1));
    EXPECT_EQ(ui->pointingLine->text(),
              QStringLiteral("Modelo magnético WMM2025 válido de 2025 a 2030: substitua o arquivo do modelo (WMM*.COF) pelo atual."));
    EXPECT_TRUE(ui->declinationField->text().isEmpty());
    EXPECT_TRUE(ui->magneticAzimuthField->text().isEmpty());
    EXPECT_FALSE(ui->trueAzimuthField->text().isEmpty());
    ui->dateEdit->setDate(QDate(2026, 3, 20));
    EXPECT_FALSE(ui->declinationField->text().isEmpty());

    // Typing through a half-written number, key by key.
    ui->latitudeEdit->clear();
    ui->latitudeEdit->setFocus();
    QTest::keyClicks(ui->latitudeEdit, n("-3.1.1"));
    EXPECT_TRUE(ui->pointingLine->text().startsWith(QStringLiteral("A latitude"))) << ui->pointingLine->text().toStdString();
    EXPECT_TRUE(ui->trueAzimuthField->text().isEmpty());
    ui->latitudeEdit->setText(QStringLiteral("95"));
    EXPECT_TRUE(ui->pointingLine->text().contains(QStringLiteral("atitude")));
    EXPECT_TRUE(ui->trueAzimuthField->text().isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(PointingWindow, ChartShowsTheCurrentSatelliteWhereItsAnglesPutIt)
{
    clickCell(ui->citySheet, 0, 1);
    ui->satelliteSheet->setCurrentRowSilently(1);
    showPointingPage();
    ASSERT_TRUE(ui->pointingPage->fields().satelliteDirection);
    const SkyDirection d = *ui->pointingPage->fields().satelliteDirection;
    // Within a pixel: the dot is a filled circle drawn at that point.
    auto expectDotOnItsPoint = [&] {
        const QImage shot = ui->skyView->grab().toImage();
        int count = 0;
        const QPointF found = ColourCentroid(shot, kCurrentSatelliteColour, count) / shot.devicePixelRatio();
        ASSERT_GT(count, 12);
        const QPointF at = SkyPoint(SkyChartDisc(QRectF(ui->skyView->rect())), d.azimuth, d.elevation);
        EXPECT_NEAR(found.x(), at.x(), 1.0) << ui->skyView->width();
        EXPECT_NEAR(found.y(), at.y(), 1.0) << ui->skyView->width();
    };
    expectDotOnItsPoint();
    // A larger window gives a larger chart, the dot still on its point.
    form->resize(1100, 800);
    QApplication::processEvents();
    EXPECT_GT(ui->skyView->height(), 700);
    expectDotOnItsPoint();
}

TEST_P(PointingWindow, FigureIsSavedAsPngByTheButtonAndByARightClick)
{
    clickCell(ui->citySheet, 0, 1);
    showPointingPage();
    const QString first = folder.file(QStringLiteral("ceu"));
    const QString second = folder.file(QStringLiteral("outro.png"));
    dialogs.saveAnswers.push_back(SaveFileAnswer{first, 0});
    dialogs.saveAnswers.push_back(SaveFileAnswer{second, 0});
    QTest::mouseClick(ui->saveFigureButton, Qt::LeftButton);
    // A right-click as the platform reports it: a context-menu event.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, ui->skyView->rect().center(),
                                 ui->skyView->mapToGlobal(ui->skyView->rect().center()));
    QApplication::sendEvent(ui->skyView, &rightClick);
    QApplication::processEvents();
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[0].filters, QStringList{QStringLiteral("Imagem PNG (*.png)")});
    EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, QStringLiteral("png"));
    EXPECT_EQ(dialogs.saveRequests[1].fileName, QStringLiteral("ceu.png"));  // opens on the last one
    for (const QString& path : {first + QStringLiteral(".png"), second}) {
        const QImage saved(path);
        ASSERT_FALSE(saved.isNull()) << path.toStdString();
        EXPECT_EQ(saved.size(), ui->skyView->size() * 2);
    }
    // A cancelled dialog writes nothing and says nothing.
    QTest::mouseClick(ui->saveFigureButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.saveRequests.size(), 3u);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_P(PointingWindow, Screenshot)
{
    clickCell(ui->citySheet, 0, 1);
    ui->satelliteSheet->setCurrentRowSilently(1);
    showPointingPage();
    const QString base = QStringLiteral(PARVOLIN_BINARY_DIR "/window_") + QString::fromLatin1(GetParam());
    EXPECT_TRUE(form->grab().save(base + QStringLiteral("_apontamento.png")));
}

TEST_P(PointingWindow, OutageSectionListsBothYearsInTheCitysClockWithTheSeasonMarked)
{
    ASSERT_TRUE(showManausOutages());  // Manaus: its clock, not the computer's Tokyo

    EXPECT_EQ(ui->dishDiameterEdit->text(), n("0.60"));
    EXPECT_EQ(ui->frequencyEdit->text(), n("11.70"));
    EXPECT_EQ(ui->bandChoice->currentText(), QStringLiteral("Banda Ku"));
    EXPECT_EQ(ui->find<QLabel>("OutageCaption")->text(), QStringLiteral("Interferência solar"));
    EXPECT_EQ(ui->find<QLabel>("DishDiameterCaption")->buddy(), ui->dishDiameterEdit);
    EXPECT_EQ(ui->find<QLabel>("FrequencyCaption")->buddy(), ui->frequencyEdit);
    const QStringList heads{QStringLiteral("Data"), QStringLiteral("Início"), QStringLiteral("Máximo"),
                            QStringLiteral("Fim")};
    for (int c = 0; c < heads.size(); ++c)
        EXPECT_EQ(ui->outageTable->horizontalHeaderItem(c)->text(), heads[c]);
    EXPECT_EQ(ui->outageTable->editTriggers(), QAbstractItemView::NoEditTriggers);

    OutageInput in;
    in.site = Site{StrToFloat(n("-3.119")), StrToFloat(n("-60.0217")), 92};
    in.satelliteLon = StrToFloat(ui->satelliteSheet->cell(SatelliteColumn::Position, 1));
    in.diameterM = Entry<double>::of(0.60);
    in.frequencyGHz = Entry<double>::of(11.70);
    in.date = QDate(2026, 3, 20);
    in.zone = QTimeZone("America/Manaus");
    const OutageTable expected = ComputeOutageTable(in);
    ASSERT_GT(expected.rows.size(), 4u);
    EXPECT_EQ(ui->outageLine->text(), expected.message);
    const std::vector<QStringList> cells = outageCells();
    ASSERT_EQ(cells.size(), expected.rows.size());
    int marked = 0;
    for (int r = 0; r < static_cast<int>(cells.size()); ++r) {
        const OutageRow& e = expected.rows[r];
        EXPECT_EQ(cells[r], (QStringList{e.date, e.start, e.peak, e.end})) << r;
        EXPECT_EQ(rowMarked(r), e.inSeason) << r;
        const QDate d = rowDate(r);
        EXPECT_EQ(rowMarked(r), d.year() == 2026 && d.month() >= 2 && d.month() <= 4) << r;
        if (r > 0) {
            EXPECT_LE(rowDate(r - 1), d) << r;
        }
        marked += rowMarked(r);
    }
    EXPECT_GT(marked, 0);
    EXPECT_EQ(rowDate(static_cast<int>(cells.size()) - 1).year(), 2027);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(PointingWindow, UnderADarkPaletteTheSeasonsRowsAndTheChartRead)
{
    const QPalette dark = DarkerPalette();
    form->setPalette(dark);
    ASSERT_TRUE(showManausOutages());
    int marked = 0;
    for (int r = 0; r < ui->outageTable->rowCount(); ++r) {
        if (!rowMarked(r))
            continue;
        ++marked;
        EXPECT_GE(ContrastRatio(ui->outageTable->item(r, 0)->background().color(), dark.color(QPalette::Text)),
                  kBodyTextContrast);
    }
    EXPECT_GT(marked, 0);
    // The chart on the page takes the palette's ground; the figure stays
    // white paper.
    const QImage shot = ui->skyView->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, shot.height() - 1), dark.color(QPalette::Window));
    EXPECT_EQ(SkyImage(ui->skyView->scene(), ui->skyView->size()).pixelColor(0, ui->skyView->height() - 1),
              QColor(Qt::white));
    const QString base = QStringLiteral(PARVOLIN_BINARY_DIR "/window_") + QString::fromLatin1(GetParam());
    EXPECT_TRUE(form->grab().save(base + QStringLiteral("_apontamento_escuro.png")));
}

// "Hora Az." keeps its text; its tooltip names the kind of moment, the same
// as the Sun section's moment at that time.
TEST_P(PointingWindow, SunTimeCellsTipSaysWhichWayTheShadowPoints)
{
    clickCell(ui->citySheet, 0, 1);  // Manaus
    QTest::mouseClick(ui->calculateButton, Qt::LeftButton);
    int tipped = 0;
    for (int row = 1; row < ui->satelliteSheet->sheet().rowCount(); ++row) {
        const QString time = ui->satelliteSheet->cell(SatelliteColumn::SunTime, row);
        const QModelIndex cell = ui->satelliteSheet->sheetModel()->index(row - 1, SatelliteColumn::SunTime);
        const QString tip = ui->satelliteSheet->sheetModel()->data(cell, Qt::ToolTipRole).toString();
        const QString otherTip = ui->satelliteSheet->sheetModel()
                                     ->data(cell.siblingAtColumn(SatelliteColumn::Azimuth), Qt::ToolTipRole)
                                     .toString();
        EXPECT_TRUE(otherTip.isEmpty());
        if (QTime::fromString(time, QStringLiteral("HH:mm:ss")).isValid() == false) {
            EXPECT_TRUE(tip.isEmpty()) << row;
            continue;
        }
        ui->satelliteSheet->setCurrentRowSilently(row);
        const FieldAids& aids = ui->pointingPage->fieldAids();
        const QTime at = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
        const SunMoment* nearest = nullptr;
        for (const SunMoment& m : aids.sunMoments)
            if (!nearest || std::abs(m.time.secsTo(at)) < std::abs(nearest->time.secsTo(at)))
                nearest = &m;
        ASSERT_TRUE(nearest) << row;
        EXPECT_LE(std::abs(nearest->time.secsTo(at)), 60) << row;
        EXPECT_TRUE(tip.startsWith(nearest->kind == calc::SunAlignmentKind::Sun ? QStringLiteral("Sol no azimute")
                                                                                : QStringLiteral("Sol oposto")))
            << row << " " << tip.toStdString();
        if (++tipped == 6)
            break;
    }
    EXPECT_GT(tipped, 0);
}

TEST_P(PointingWindow, HandSetAnglesFollowTheirEditsAndReachTheJobSheet)
{
    ASSERT_TRUE(showManausOutages());
    PointingPage& page = *ui->pointingPage;
    auto edit = [&](const char* name) { return page.findChild<QLineEdit*>(QString::fromLatin1(name)); };
    auto label = [&](const char* name) { return page.findChild<QLabel*>(QString::fromLatin1(name)); };
    QLineEdit* offset = edit("OffsetEdit");
    QLineEdit* distance = edit("ObstacleDistanceEdit");
    QLineEdit* height = edit("ObstacleHeightEdit");
    QLineEdit* focal = edit("FocalEdit");
    auto* second = page.findChild<QComboBox*>(QStringLiteral("SecondSatelliteChoice"));
    ASSERT_TRUE(offset && distance && height && focal && second);
    EXPECT_EQ(offset->accessibleName(), QStringLiteral("Ângulo de offset (°)"));
    EXPECT_EQ(distance->accessibleName(), QStringLiteral("Distância do obstáculo (m)"));

    // The skew's instruction beside its value.
    EXPECT_EQ(label("SkewInstruction")->text(), page.fieldAids().skewInstruction);
    EXPECT_TRUE(label("SkewInstruction")->text().startsWith(QStringLiteral("Gire o LNB ")));
    EXPECT_EQ(ui->skewField->text(), page.fieldAids().skew);
    EXPECT_FALSE(edit("MotorAngleField")->text().isEmpty());

    QTest::keyClicks(offset, n("22.5"));
    EXPECT_EQ(edit("ReflectorInclinationField")->text(), page.fieldAids().reflectorInclination);
    EXPECT_FALSE(edit("ReflectorInclinationField")->text().isEmpty());
    offset->setText(QStringLiteral("90"));
    EXPECT_TRUE(edit("ReflectorInclinationField")->text().isEmpty());
    EXPECT_TRUE(label("ReflectorLine")->text().contains(QStringLiteral("fora da faixa")));

    QTest::keyClicks(distance, QStringLiteral("-3"));
    QTest::keyClicks(height, QStringLiteral("2"));
    EXPECT_EQ(label("ObstacleLine")->text(), QStringLiteral("A distância do obstáculo deve ser maior que zero."));
    distance->setText(QStringLiteral("4"));
    EXPECT_EQ(edit("ObstacleVerdictField")->text(), QStringLiteral("livre"));
    ASSERT_TRUE(ui->skyView->scene().obstacle);
    EXPECT_EQ(ui->skyView->scene().obstacle->azimuth, page.fieldAids().azimuthDeg);
    height->setText(QStringLiteral("40"));
    EXPECT_EQ(edit("ObstacleVerdictField")->text(), QStringLiteral("obstruído"));

    // The second satellite among those above the horizon, by the keyboard.
    ASSERT_GE(second->count(), 2);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Down);
    EXPECT_EQ(page.fieldAids().secondName, second->currentText());
    EXPECT_EQ(edit("SeparationField")->text(), page.fieldAids().separationText);
    EXPECT_FALSE(edit("SeparationField")->text().isEmpty());
    QTest::keyClicks(focal, QStringLiteral("450"));
    EXPECT_TRUE(edit("SecondFeedField")->text().endsWith(QStringLiteral(" mm à esquerda"))
                || edit("SecondFeedField")->text().endsWith(QStringLiteral(" mm à direita")))
        << edit("SecondFeedField")->text().toStdString();
    EXPECT_FALSE(label("SunAlignmentLines")->text().isEmpty());

    const JobSheetContent sheet = page.jobSheetContent();
    EXPECT_EQ(sheet.aids, FieldAidsSheetLines(page.fieldAids()));
    const QString aids = sheet.aids.join(QLatin1Char(' '));
    ASSERT_TRUE(page.fieldAids().lnbTurn);
    EXPECT_TRUE(aids.contains(QStringLiteral("LNB: gire ") + FormatFixed2(page.fieldAids().lnbTurn->degrees) + kDegree))
        << aids.toStdString();
    EXPECT_TRUE(aids.contains(QStringLiteral(": obstruído."))) << aids.toStdString();
    EXPECT_TRUE(aids.contains(edit("SecondFeedField")->text())) << aids.toStdString();
    // Printed whole under the chart.
    const QString pdf = folder.file(QStringLiteral("ajustes.pdf"));
    WriteJobSheetPdf(pdf, sheet);
    const QString text = PopplerOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    for (const QString& line : sheet.aids)
        EXPECT_TRUE(text.contains(line.simplified())) << line.toStdString() << " in\n" << text.toStdString();
    const QString base = QStringLiteral(PARVOLIN_BINARY_DIR "/window_") + QString::fromLatin1(GetParam());
    QFile::remove(base + QStringLiteral("_ficha_ajustes.pdf"));
    QFile::copy(pdf, base + QStringLiteral("_ficha_ajustes.pdf"));
}

TEST_P(PointingWindow, OutageSectionFollowsItsInputsAndSaysWhatIsWrongOnThePage)
{
    ASSERT_TRUE(showManausOutages());
    const std::vector<QStringList> ku = outageCells();

    // "Banda C" as a user picks it, by the keyboard.
    ui->bandChoice->setFocus();
    QTest::keyClick(ui->bandChoice, Qt::Key_Down);
    EXPECT_EQ(ui->frequencyEdit->text(), n("4.00"));
    ASSERT_TRUE(waitForOutages());
    EXPECT_TRUE(ui->outageLine->text().contains(n("4.00") + QStringLiteral(" GHz"))) << ui->outageLine->text().toStdString();
    EXPECT_NE(outageCells(), ku);
    // The band brings its usual dish while no diameter was typed.
    EXPECT_EQ(ui->dishDiameterEdit->text(), n("1.70"));
    QTest::keyClick(ui->bandChoice, Qt::Key_Up);
    EXPECT_EQ(ui->frequencyEdit->text(), n("11.70"));
    EXPECT_EQ(ui->dishDiameterEdit->text(), n("0.60"));
    ASSERT_TRUE(waitForOutages());
    EXPECT_EQ(outageCells(), ku);
    // Typing a band's frequency names it.
    ui->frequencyEdit->setText(n("4.00"));
    EXPECT_EQ(ui->bandChoice->currentText(), QStringLiteral("Banda C"));
    ui->frequencyEdit->setText(n("11.70"));
    EXPECT_EQ(ui->bandChoice->currentText(), QStringLiteral("Banda Ku"));
    // "Banda Ka" at 20 GHz; a diameter the user typed stays.
    ui->dishDiameterEdit->selectAll();
    QTest::keyClicks(ui->dishDiameterEdit, n("0.60"));
    ui->bandChoice->setFocus();
    QTest::keyClick(ui->bandChoice, Qt::Key_End);
    EXPECT_EQ(ui->bandChoice->currentText(), QStringLiteral("Banda Ka"));
    EXPECT_EQ(ui->frequencyEdit->text(), n("20.00"));
    EXPECT_EQ(ui->dishDiameterEdit->text(), n("0.60"));
    ui->frequencyEdit->setText(n("11.70"));
    ASSERT_TRUE(waitForOutages());
    EXPECT_EQ(outageCells(), ku);

    // Inputs given faster than the worker: only the newest one's result stays.
    for (const char* d : {"1.20", "2.40", "0.90"})
        ui->dishDiameterEdit->setText(n(d));
    ASSERT_TRUE(waitForOutages());
    EXPECT_TRUE(ui->outageLine->text().startsWith(QStringLiteral("Antena de ") + n("0.90") + QStringLiteral(" m")))
        << ui->outageLine->text().toStdString();

    const struct {
        std::function<void()> act;
        const char* line;  // the start of what the section says
        bool rows;
    } steps[] = {
        {[&] { ui->dishDiameterEdit->setText(QStringLiteral("abc")); },
         "O diâmetro da antena \u201c""abc\u201d não é um número.", false},
        {[&] { ui->dishDiameterEdit->setText(n("0.60")); }, "Antena de ", true},
        {[&] { ui->frequencyEdit->setText(QStringLiteral("0")); }, "A frequência deve ser maior que zero.", false},
        {[&] { ui->frequencyEdit->setText(n("11.70")); }, "Antena de ", true},
        // A typed site in the far east: the satellite over the Americas sets.
        {[&] { ui->longitudeEdit->setText(QStringLiteral("100")); }, "Satélite abaixo do horizonte", false},
        {[&] { ui->longitudeEdit->setText(n("-60.0217")); }, "Antena de ", true},
    };
    for (const auto& s : steps) {
        s.act();
        ASSERT_TRUE(waitForOutages()) << s.line;
        EXPECT_TRUE(ui->outageLine->text().startsWith(QString::fromUtf8(s.line)))
            << ui->outageLine->text().toStdString();
        EXPECT_EQ(ui->outageTable->rowCount() > 0, s.rows) << s.line;
    }

    // Another date's season: August to October.
    ui->dateEdit->setDate(QDate(2026, 9, 10));
    ASSERT_TRUE(waitForOutages());
    int marked = 0;
    for (int r = 0; r < ui->outageTable->rowCount(); ++r) {
        const QDate d = rowDate(r);
        EXPECT_EQ(rowMarked(r), d.year() == 2026 && d.month() >= 8 && d.month() <= 10) << r;
        marked += rowMarked(r);
    }
    EXPECT_GT(marked, 0);

    // Another satellite row, another sky position, other windows.
    const std::vector<QStringList> before = outageCells();
    ui->satelliteSheet->setCurrentRowSilently(2);
    ASSERT_TRUE(waitForOutages());
    EXPECT_NE(outageCells(), before);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(PointingWindow, JobSheetIsOneA4PageWithThePagesAnglesAndTheNextOutages)
{
    ASSERT_TRUE(showManausOutages());
    EXPECT_EQ(ui->jobSheetButton->text(), QStringLiteral("Ficha de instalação"));
    EXPECT_TRUE(ui->jobSheetButton->menu()->actions().contains(ui->jobSheetPdfAction));
    EXPECT_TRUE(ui->jobSheetButton->menu()->actions().contains(ui->jobSheetPrintAction));

    const QString saved = folder.file(QStringLiteral("ficha"));
    const QString printed = folder.file(QStringLiteral("impressa.pdf"));
    dialogs.saveAnswers.push_back(SaveFileAnswer{saved, 0});
    ui->jobSheetPdfAction->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].filters, QStringList{QStringLiteral("Arquivo PDF (*.pdf)")});
    dialogs.previewAnswers.push_back(true);
    dialogs.previewPdfFile = printed;
    ui->jobSheetPrintAction->trigger();
    EXPECT_EQ(dialogs.previewDialogs, 1);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

    // The coming season is listed whole, its days before the page's date
    // included; the season after next is not.
    int next = -1, later = -1;
    for (int r = 0; r < ui->outageTable->rowCount(); ++r) {
        if (next < 0 && rowDate(r) >= QDate(2026, 2, 1))
            next = r;
        if (later < 0 && rowDate(r) >= QDate(2027, 2, 1))
            later = r;
    }
    ASSERT_GE(next, 0);
    ASSERT_GE(later, 0);
    ASSERT_LT(rowDate(next), QDate(2026, 3, 20));
    for (const QString& path : {saved + QStringLiteral(".pdf"), printed}) {
        const std::vector<QSizeF> pages = PdfMediaBoxesMm(path);
        ASSERT_EQ(pages.size(), 1u) << path.toStdString();
        EXPECT_NEAR(pages[0].width(), 210, 1);
        EXPECT_NEAR(pages[0].height(), 297, 1);
        const QString text = PopplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        const QString expected[] = {QStringLiteral("Manaus"), ui->dateEdit->text(),
                                    QStringLiteral("horário de Manaus"), ui->trueAzimuthField->text(),
                                    ui->magneticAzimuthField->text(), ui->elevationField->text(),
                                    ui->skewField->text(), ui->shadowTimeField->text(),
                                    ui->outageTable->item(next, 0)->text(), ui->outageTable->item(next, 2)->text()};
        for (const QString& s : expected)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << " in\n" << text.toStdString();
        EXPECT_FALSE(text.contains(ui->outageTable->item(later, 0)->text())) << text.toStdString();
        EXPECT_TRUE(text.simplified().contains(QStringLiteral("fevereiro a abril de 2026 (em destaque)")))
            << text.toStdString();
    }
    const QString base = QStringLiteral(PARVOLIN_BINARY_DIR "/window_") + QString::fromLatin1(GetParam());
    QFile::remove(base + QStringLiteral("_ficha.pdf"));
    EXPECT_TRUE(QFile::copy(saved + QStringLiteral(".pdf"), base + QStringLiteral("_ficha.pdf")));
    // The section as a user scrolls down to it.
    ui->pointingColumn->verticalScrollBar()->setValue(ui->pointingColumn->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(base + QStringLiteral("_interferencia.png")));
}

// The sun-time column of a satellite sheet, a line a row.
QString SunTimeColumn(const Sheet& s)
{
    QStringList column;
    for (int r = 1; r < s.rowCount(); ++r)
        column << s.cell(SatelliteColumn::SunTime, r);
    return column.join(QLatin1Char('\n'));
}

TEST_P(PointingWindow, TheSheetThePageAndPorCidadeGiveOneShadowTimeInTheCitysClock)
{
    // 01:00 UTC on 21/03, the equinox's next day: 10:00 of 21/03 on the
    // computer (Tokyo), the evening of 20/03 in every Brazilian zone; near
    // the equinox the Sun crosses the azimuths of both sides of the sky.
    const QDateTime now(QDate(2026, 3, 21), QTime(1, 0), QTimeZone::utc());
    form->setSunTimeFunction(SunTimeFunction());  // the sheet's own clock
    form->setNowClock([now] { return now; });
    form->sheetsPage().setCities(FourZones());
    const struct {
        const char* zone;
        const char* caption;
    } cities[] = {
        {"America/Noronha", "Hora Az. em 20/03/2026, horário de Fernando de Noronha (UTC\u22122)"},
        {"America/Bahia", "Hora Az. em 20/03/2026, horário de Bahia (UTC\u22123)"},
        {"America/Boa_Vista", "Hora Az. em 20/03/2026, horário de Boa Vista (UTC\u22124)"},
        {"America/Rio_Branco", "Hora Az. em 20/03/2026, horário de Rio Branco (UTC\u22125)"},
    };
    const CityPage porCidade =
        CalculatedCityPageInCityTime(form->sheetsPage().satellites(), QDate(2026, 3, 20),
                                     [](const Sheet& s) { return SunTimeColumn(s).toUtf8(); });
    for (int row = 1; row <= 4; ++row) {
        const auto& c = cities[row - 1];
        clickCell(ui->citySheet, 0, row);  // calculated at once
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(form->job().zone().id(), QByteArray(c.zone));
        EXPECT_EQ(ui->clockCaption->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(ui->dateEdit->date(), QDate(2026, 3, 20)) << c.zone << ": the site's today";
        EXPECT_EQ(QString::fromUtf8(porCidade(CitySiteOfRow(form->sheetsPage().cities(), row))),
                  SunTimeColumn(ui->satelliteSheet->sheet()))
            << c.zone;
        // Every satellite with a time in the sheet: the same on the page.
        int times = 0;
        for (int r = 1; r < ui->satelliteSheet->rowCount(); ++r) {
            const QString sheet = ui->satelliteSheet->cell(SatelliteColumn::SunTime, r);
            if (!QTime::fromString(sheet, QStringLiteral("HH:mm:ss")).isValid())
                continue;
            ++times;
            form->job().setCurrentSatelliteRow(r);
            EXPECT_EQ(ui->shadowTimeField->text(), sheet) << c.zone << " row " << r;
        }
        // In Tokyo's clock every time would fall outside 06:00 to 19:00.
        EXPECT_GT(times, 0) << c.zone;
    }
}

TEST_P(PointingWindow, TodayIsTheSitesTodayUntilADateIsTyped)
{
    // 21:00 of 25/12 in Boa Vista is 10:00 of 26/12 in Tokyo.
    const QDateTime now(QDate(2026, 12, 25), QTime(21, 0), QTimeZone("America/Boa_Vista"));
    form->setNowClock([now] { return now; });
    form->sheetsPage().setCities(FourZones());
    EXPECT_EQ(ui->dateEdit->date(), QDate(2026, 12, 26)) << "a typed site: the computer's today";
    clickCell(ui->citySheet, 0, 3);  // Boa Vista
    EXPECT_EQ(ui->dateEdit->date(), QDate(2026, 12, 25));
    EXPECT_EQ(form->pointingPage().jobSheetContent().date, QDate(2026, 12, 25));
    EXPECT_TRUE(ui->clockCaption->text().startsWith(QStringLiteral("Hora Az. em 25/12/2026, horário de Boa Vista")))
        << ui->clockCaption->text().toStdString();

    // A date typed into "Data", field by field as dd/mm/aaaa, is taken and
    // kept when the site changes.
    showPointingPage();
    ui->dateEdit->setFocus();
    const QChar sep = CurrentNumberLocale().dateSeparator;
    const QString typed = QStringLiteral("01") + sep + QStringLiteral("07") + sep + QStringLiteral("2027");
    const struct {
        const char* how;
        std::function<void()> start;
    } starts[] = {
        {"from the start of the text", [this] { QTest::keyClick(ui->dateEdit, Qt::Key_Home); }},
        {"over the whole text", [this] { ui->dateEdit->selectAll(); }},
        {"over the day", [this] { ui->dateEdit->setSelectedSection(QDateTimeEdit::DaySection); }},
    };
    for (const auto& s : starts) {
        ui->dateEdit->setDate(QDate(2026, 12, 25));
        s.start();
        QTest::keyClicks(ui->dateEdit, typed);
        EXPECT_EQ(ui->dateEdit->date(), QDate(2027, 7, 1)) << s.how << ": " << ui->dateEdit->text().toStdString();
    }
    EXPECT_EQ(ui->dateEdit->date(), QDate(2027, 7, 1));
    EXPECT_EQ(form->job().date(), QDate(2027, 7, 1));
    EXPECT_TRUE(ui->dateEdit->calendarPopup());
    clickCell(ui->citySheet, 0, 1);
    EXPECT_EQ(form->job().date(), QDate(2027, 7, 1));
}

TEST_P(PointingWindow, ASiteBeyondBrazilIsWarnedAboutOnBothPagesAndStillCalculated)
{
    ui->latitudeEdit->setText(n("23.55"));
    ui->longitudeEdit->setText(n("46.63"));
    const QString warning = QStringLiteral("Este local fica fora do Brasil. Faltou o sinal de menos?");
    EXPECT_EQ(ui->siteWarning->text(), warning);
    EXPECT_TRUE(ui->zoneLine->text().endsWith(QLatin1Char('\n') + warning)) << ui->zoneLine->text().toStdString();
    QTest::mouseClick(ui->calculateButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_FALSE(ui->satelliteSheet->cell(SatelliteColumn::Azimuth, 1).isEmpty());
    ui->latitudeEdit->setText(n("-23.55"));
    ui->longitudeEdit->setText(n("-46.63"));
    EXPECT_TRUE(ui->siteWarning->text().isEmpty());
    EXPECT_FALSE(ui->zoneLine->text().contains(warning));
}

// The program folder's model file with finite but huge coefficients: the
// window stays up while a satellite above the horizon becomes current on the
// page "Planilhas", and the page "Apontamento" says what is wrong with the
// file, its other fields standing.
class PointingWindowHostileModel : public PointingWindow {
protected:
    void putModel() override
    {
        QFile official(QStringLiteral(PARVOLIN_SOURCE_DIR "/data/WMM2025.COF"));
        ASSERT_TRUE(official.open(QIODevice::ReadOnly));
        QFile damaged(folder.file(QStringLiteral("WMM2025.COF")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(official.readAll().replace("-29351.8", "1e308"));
    }
};

TEST_P(PointingWindowHostileModel, PageSaysTheFileIsDamagedAndTheWindowStays)
{
    clickCell(ui->citySheet, 0, 1);
    ui->satelliteSheet->setCurrentRowSilently(1);
    QApplication::processEvents();
    showPointingPage();
    EXPECT_EQ(ui->pointingLine->text(),
              QStringLiteral("O arquivo do modelo magnético WMM2025.COF está danificado (linha 2): seus valores não "
                             "são os de um modelo do campo da Terra; substitua-o pelo atual (WMM*.COF)."));
    EXPECT_TRUE(ui->declinationField->text().isEmpty());
    EXPECT_TRUE(ui->magneticAzimuthField->text().isEmpty());
    EXPECT_FALSE(ui->trueAzimuthField->text().isEmpty());
    EXPECT_FALSE(ui->elevationField->text().isEmpty());
    ASSERT_TRUE(waitForOutages());
    EXPECT_FALSE(ui->outageTable->rowCount() == 0) << ui->outageLine->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, PointingWindowHostileModel, ::testing::Values("pt_BR"), TextCaseName());

INSTANTIATE_TEST_SUITE_P(Locales, PointingWindow, ::testing::Values("pt_BR", "en_US"), TextCaseName());

} // namespace
