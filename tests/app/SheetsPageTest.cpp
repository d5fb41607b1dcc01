#include "formats/Cp1252.h"
#include "tests/support/FakeDialogs.h"
#include "app/NumEdit.h"
#include "formats/PrintLayout.h"
#include "sheet/SheetAlignment.h"
#include "sheet/SheetColumns.h"
#include "formats/SheetHtml.h"
#include "app/SheetLook.h"
#include "app/TableView.h"
#include "app/MainWindow.h"
#include "tests/app/WindowControls.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTimeZone>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

void writeCp1252(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(EncodeCp1252(text));
}

// A print dialog that sends the job to a PDF file instead of a printer.
struct PdfDialogs : FakeDialogs {
    QString pdf;
    bool askPrint(QWidget* parent, QPrinter& printer) override
    {
        const bool ok = FakeDialogs::askPrint(parent, printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return ok;
    }
};

// The window over small table files of a decimal-comma system.
struct Form : ::testing::Test {
    QTemporaryDir dir;
    PdfDialogs dialogs;
    std::unique_ptr<MainWindow> form;
    std::optional<WindowControls> ui;

    void SetUp() override
    {
        SetCurrentNumberLocale(QStringLiteral("pt_BR"));
        writeCp1252(dir.filePath(QStringLiteral("satelite_vg.csv")),
                    QStringLiteral("Satelite;Posição;Azimute;Elevação;Hora Az.;Polarização\r\n"
                                   "Star One C2;-70,0\r\nEutelsat 36B;36,0\r\nIntelsat 11;-43,0\r\nEutelsat 113 West A;-113,0\r\n"
                                   "Amazonas 3;-61,0\r\nSES 6;-40,5\r\nGalaxy 19;-97,0\r\nNSS 806;-47,5\r\n"));
        writeCp1252(dir.filePath(QStringLiteral("municipios_vg.csv")),
                    QStringLiteral("Cidade;Estado;Latitude;Longitude;Altitude\r\n"
                                   "São Paulo;SP;-23,55;-46,63;760\r\nSantos;SP;-23,96;-46,33;2\r\n"
                                   "Belo Horizonte;MG;-19,92;-43,94;850\r\nManaus;AM;-3,10;-60,02;95\r\n"
                                   "Campinas;SP;-22,91;-47,06;685\r\n"));
        dialogs.pdf = dir.filePath(QStringLiteral("impresso.pdf"));
        form = std::make_unique<MainWindow>(dir.path());
        ui.emplace(*form);
        form->setSunTimeFunction(FixedDateSunTime(22, 12, 2026, 180));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    }

    // The columns, in the proportions of their own widths and never
    // narrower, fill the sheet's width to the pixel each.
    static void expectColumnsFill(const TableView* grid, const QList<int>& own)
    {
        const double factor = double(grid->columnWidth(0)) / own[0];
        EXPECT_GE(factor, 1.0);
        int total = 0;
        for (int c = 0; c < own.size(); ++c) {
            EXPECT_NEAR(grid->columnWidth(c), own[c] * factor, 1.0) << c;
            total += grid->columnWidth(c);
        }
        EXPECT_LE(total, grid->viewport()->width());
        EXPECT_GT(total, grid->viewport()->width() - int(own.size()) - 2);
    }

    // A click on the cell (col, row) of a sheet, as the user chooses a city.
    static void clickCell(TableView* grid, int col, int row)
    {
        const QModelIndex i = grid->model()->index(row - 1, col);
        grid->scrollTo(i);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(i).center());
    }

    static SheetHeader* header(TableView* grid) { return static_cast<SheetHeader*>(grid->horizontalHeader()); }

    // A click on the title of column col, x pixels from its left border.
    static void clickTitleAt(TableView* grid, int col, int x, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QHeaderView* h = grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, QPoint(h->sectionViewportPosition(col) + x, 10));
    }
    static void clickTitle(TableView* grid, int col, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        clickTitleAt(grid, col, grid->horizontalHeader()->sectionSize(col) / 2, mods);
    }

    static QStringList column(const TableView* grid, int col)
    {
        QStringList out;
        for (int r = 1; r < grid->rowCount(); ++r)
            out << grid->cell(col, r);
        return out;
    }
};

TEST_F(Form, BothSheetsHaveTheirLookWidthsAndAlignment)
{
    ASSERT_NE(qobject_cast<SheetHeader*>(ui->satelliteSheet->horizontalHeader()), nullptr);
    ASSERT_NE(qobject_cast<SheetHeader*>(ui->citySheet->horizontalHeader()), nullptr);
    EXPECT_EQ(header(ui->satelliteSheet)->kind(), SheetKind::Satellite);
    EXPECT_EQ(header(ui->citySheet)->kind(), SheetKind::City);
    expectColumnsFill(ui->satelliteSheet, {128, 64, 64, 64, 64, 64, 64});
    expectColumnsFill(ui->citySheet, {192, 128, 64, 61, 67});
    EXPECT_EQ(ui->satelliteSheet->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(ui->citySheet->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    for (TableView* g : {ui->satelliteSheet, ui->citySheet}) {
        EXPECT_EQ(g->horizontalHeader()->height(), kSheetRowHeight);
        EXPECT_EQ(g->rowHeight(0), kSheetRowHeight);
        EXPECT_EQ(g->rowHeight(g->model()->rowCount() - 1), kSheetRowHeight);
        // The sheets' own font, not the window's it was built in.
        EXPECT_EQ(g->font(), SheetFont());
        EXPECT_EQ(g->horizontalHeader()->font(), SheetFont());
        EXPECT_EQ(g->viewport()->font(), SheetFont());
    }

    // The view asks the window's handlers, the header row included.
    const struct {
        TableView* grid;
        int row, col;
        Qt::Alignment expected;
    } cases[] = {
        {ui->satelliteSheet, 0, 0, Qt::AlignLeft | Qt::AlignTop},
        {ui->satelliteSheet, 0, 1, Qt::AlignRight | Qt::AlignTop},
        {ui->satelliteSheet, 0, 6, Qt::AlignRight | Qt::AlignTop},
        {ui->satelliteSheet, 3, 2, Qt::AlignRight | Qt::AlignTop},
        {ui->citySheet, 0, 1, Qt::AlignLeft | Qt::AlignTop},  {ui->citySheet, 2, 1, Qt::AlignLeft | Qt::AlignTop},
        {ui->citySheet, 0, 2, Qt::AlignRight | Qt::AlignTop}, {ui->citySheet, 4, 4, Qt::AlignRight | Qt::AlignTop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.grid->sheetModel()->alignment(c.row, c.col), c.expected) << c.row << "," << c.col;
}

TEST_F(Form, TheWindowOpensOnItsStartSiteNamingTheNearestCity)
{
    // 21° S, 45° W, typed: of the tables' cities Belo Horizonte is nearest.
    EXPECT_EQ(ui->latitudeEdit->text(), QStringLiteral("-21"));
    EXPECT_EQ(ui->longitudeEdit->text(), QStringLiteral("-45"));
    EXPECT_EQ(ui->cityLabel->text(), QStringLiteral("Local digitado"));
    EXPECT_EQ(ui->stateLabel->text(), QStringLiteral("a 163 km a sudoeste de Belo Horizonte - MG"));
    EXPECT_TRUE(ui->siteWarning->text().isEmpty());
}

TEST_F(Form, TheColumnsWidenWithTheWindowAndKeepAWidthTheUserDragged)
{
    const int cityColumn = ui->citySheet->columnWidth(CityColumn::City);
    const int satelliteColumn = ui->satelliteSheet->columnWidth(0);
    form->resize(1600, 900);
    QApplication::processEvents();
    EXPECT_GT(ui->citySheet->columnWidth(CityColumn::City), cityColumn * 3 / 2);
    expectColumnsFill(ui->citySheet, {192, 128, 64, 61, 67});
    expectColumnsFill(ui->satelliteSheet, {128, 64, 64, 64, 64, 64, 64});

    // A satellite column dragged wider stays so, and keeps its share as the
    // window changes.
    QHeaderView* titles = ui->satelliteSheet->horizontalHeader();
    const int dragged = titles->sectionSize(0) + 150;
    titles->resizeSection(0, dragged);
    EXPECT_EQ(titles->sectionSize(0), dragged);
    form->resize(790, 504);
    QApplication::processEvents();
    EXPECT_GT(titles->sectionSize(0), satelliteColumn + 30);
    EXPECT_GE(titles->sectionSize(1), 64);
}

TEST_F(Form, RowsAreSelectedWholeWithShiftAndByDragging)
{
    TableView* grid = ui->satelliteSheet;
    auto centre = [&](int row) { return grid->visualRect(grid->sheetModel()->index(row - 1, 3)).center(); };
    auto selectedRows = [&] {
        QList<int> rows;
        for (const QModelIndex& i : grid->selectionModel()->selectedRows())
            rows << i.row() + 1;
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(4));
    EXPECT_EQ(selectedRows(), (QList<int>{2, 3, 4}));
    EXPECT_EQ(grid->currentRow(), 4);

    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(5));
    QTest::mouseMove(grid->viewport(), centre(6));
    QTest::mouseMove(grid->viewport(), centre(7));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(7));
    EXPECT_EQ(selectedRows(), (QList<int>{5, 6, 7}));
}

TEST_F(Form, CitySheetSortsByAltitudeValueWithoutChangingTheSiteOrTheCurrentRow)
{
    TableView* grid = ui->citySheet;
    // Choose Santos (row 2) by a click.
    const QRect santos = grid->visualRect(grid->sheetModel()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, santos.center());
    ASSERT_EQ(ui->cityLabel->text(), QStringLiteral("Santos"));
    ASSERT_EQ(grid->currentRow(), 2);
    const QString lat = ui->latitudeEdit->text();

    ui->cityLabel->setText(QStringLiteral("sem evento"));
    clickTitle(grid, 4);
    EXPECT_EQ(column(grid, 4), (QStringList{"2", "95", "685", "760", "850"}));
    EXPECT_EQ(grid->currentRow(), 2) << "the current row keeps its number";
    EXPECT_EQ(ui->cityLabel->text(), QStringLiteral("sem evento")) << "no selection event";
    EXPECT_EQ(ui->latitudeEdit->text(), lat);
    EXPECT_EQ(header(grid)->sortMarks(), (std::vector<SortKey>{{4, SortDirection::Ascending}}));

    clickTitle(grid, 4);
    EXPECT_EQ(column(grid, 4), (QStringList{"850", "760", "685", "95", "2"}));
    EXPECT_EQ(header(grid)->sortMarks(), (std::vector<SortKey>{{4, SortDirection::Descending}}));
    clickTitle(grid, 1);  // the state, ties by latitude
    EXPECT_EQ(column(grid, 0), (QStringList{"Manaus", "Belo Horizonte", "Santos", "São Paulo", "Campinas"}));
}

TEST_F(Form, SatelliteSheetSortsByAzimuthAfterACalculation)
{
    ui->latitudeEdit->setValue(-23.55L);
    ui->longitudeEdit->setValue(-46.63L);
    ui->calculateButton->click();
    ASSERT_TRUE(dialogs.errors.isEmpty());
    TableView* grid = ui->satelliteSheet;
    std::map<QString, QStringList> rowsByName;
    for (int r = 1; r < grid->rowCount(); ++r)
        rowsByName[grid->cell(0, r)] = grid->sheet().row(r);

    ASSERT_EQ(rowsByName[QStringLiteral("Eutelsat 36B")].value(2), QStringLiteral("----"));

    clickTitle(grid, 2);
    const QStringList az = column(grid, 2);
    ASSERT_EQ(az.size(), 8);
    // Values rising, then the satellite below the horizon.
    double previous = -1;
    for (int i = 0; i < 7; ++i) {
        double v = 0;
        ASSERT_TRUE(SortNumberValue(az[i], v)) << az[i].toStdString();
        EXPECT_GE(v, previous) << az[i].toStdString();
        previous = v;
    }
    EXPECT_EQ(az[7], QStringLiteral("----"));
    for (int r = 1; r < grid->rowCount(); ++r)
        EXPECT_EQ(grid->sheet().row(r), rowsByName[grid->cell(0, r)]) << "rows move whole";

    // Shift adds the name as the second key; the header shows both ranks.
    clickTitle(grid, 0, Qt::ShiftModifier);
    EXPECT_EQ(header(grid)->sortMarks(),
              (std::vector<SortKey>{{2, SortDirection::Ascending}, {0, SortDirection::Ascending}}));
}

TEST_F(Form, NoSortNearAColumnBorderOrWithASingleDataRow)
{
    TableView* grid = ui->satelliteSheet;
    const Sheet before = grid->sheet();
    clickTitleAt(grid, 0, 2);
    clickTitleAt(grid, 0, grid->horizontalHeader()->sectionSize(0) - 2);
    EXPECT_EQ(grid->sheet(), before);
    EXPECT_TRUE(header(grid)->sortMarks().empty());

    Sheet one = MainWindow::BuiltInSatelliteSheet();
    one.setRowCount(2);
    one.setCell(0, 1, QStringLiteral("Star One C2"));
    grid->setSheet(one);
    clickTitle(grid, 0);
    EXPECT_EQ(grid->sheet(), one);
    EXPECT_TRUE(header(grid)->sortMarks().empty());
}

TEST_F(Form, GravarWritesTheSheetAsHtmlUnderTheNameWithTheDefaultExtension)
{
    // Not calculated for the site: said, and nothing asked or written.
    ui->saveButton->click();
    EXPECT_TRUE(dialogs.saveRequests.empty());
    ASSERT_EQ(dialogs.informations.size(), 1);
    EXPECT_EQ(dialogs.informations[0], QStringLiteral("A planilha de satélites ainda não foi calculada para este "
                                                      "local: clique em \"Calcular\" antes de gravar."));
    dialogs.informations.clear();

    ui->calculateButton->click();
    const QString existing = dir.filePath(QStringLiteral("folha.htm"));
    writeCp1252(existing, QStringLiteral("antigo"));
    dialogs.saveAnswers.push_back(SaveFileAnswer{dir.filePath(QStringLiteral("folha")), 0});
    ui->saveButton->click();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].filters, QStringList{QStringLiteral("Arquivo htm (*.htm)")});
    EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, QStringLiteral("htm"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.informations.isEmpty());
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    // The character set of the bytes, the caption, then the table's cells
    // as they always were.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.takeFirst(), QByteArray("<meta charset=\"windows-1252\">\r"));
    const QByteArray caption = lines.takeAt(1);
    EXPECT_TRUE(caption.startsWith("<caption>Local: Local digitado (latitude -21, longitude -45), a ")) << caption.constData();
    EXPECT_TRUE(caption.contains("<br>Hora Az. em ")) << caption.constData();
    EXPECT_EQ(lines.join('\n'), SheetToHtml(ui->satelliteSheet->sheet(), SatelliteCellRightAligned,
                                            HtmlColours::fromPalette(ui->satelliteSheet->palette())));

    // Cancelled: nothing happens.
    ui->saveButton->click();
    EXPECT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(Form, GravarIntoAFolderThatDoesNotExistShowsTheError)
{
    ui->calculateButton->click();
    const QString path = dir.filePath(QStringLiteral("nao/existe/folha.htm"));
    dialogs.saveAnswers.push_back(SaveFileAnswer{path, 0});
    ui->saveButton->click();
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Cannot Create file ") + path + QLatin1Char('.')});
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("nao"))).exists());
}

// The text of a PDF file, its blanks and line breaks as single spaces.
QString PdfText(const QString& pdf, bool layout = false)
{
    QProcess p;
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    p.start(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    if (!p.waitForFinished(30000))
        return QString();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    return layout ? text : text.simplified();
}

TEST_F(Form, ImprimirPrintsTheSatelliteSheetAfterThePrintDialog)
{
    ui->printButton->click();  // not calculated: said, no dialog
    EXPECT_EQ(dialogs.printDialogs, 0);
    ASSERT_EQ(dialogs.informations.size(), 1);
    EXPECT_TRUE(dialogs.informations[0].endsWith(QStringLiteral("antes de imprimir.")));

    form->setSunTimeFunction(SunTimeFunction());  // the site's own clock, as the caption says
    form->setNowClock([] { return QDateTime(QDate(2026, 12, 22), QTime(15, 0), QTimeZone::utc()); });
    clickCell(ui->citySheet, 0, 4);  // Manaus: calculated at once
    ui->printButton->click();  // cancelled
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_FALSE(QFile::exists(dialogs.pdf));

    dialogs.printAnswers.push_back(true);
    ui->printButton->click();
    EXPECT_EQ(dialogs.printDialogs, 2);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    const QString text = PdfText(dialogs.pdf, true);
    const QStringList header = text.split(QLatin1Char('\n')).mid(0, 3);
    ASSERT_EQ(header.size(), 3) << text.toStdString();
    // The date of the sheet, the place and the clock of its numbers.
    EXPECT_EQ(header[0].trimmed(), QStringLiteral("22/12/2026"));
    EXPECT_EQ(header[1].trimmed(), QStringLiteral("Local: Manaus - AM (latitude -3,1, longitude -60,02)"));
    EXPECT_EQ(header[2].trimmed(), QStringLiteral("Hora Az. em 22/12/2026, horário de Manaus (UTC\u22124)"));
    for (int r = 0; r < ui->satelliteSheet->rowCount(); ++r)
        EXPECT_TRUE(text.contains(ui->satelliteSheet->cell(0, r))) << r;
}

TEST_F(Form, EveryOutputNamesThePlaceItsNumbersAreFor)
{
    const QString manaus = QStringLiteral("Manaus - AM (latitude -3,1, longitude -60,02)");
    // 0,05° of meridian north of São Paulo's row.
    const QString typed = QStringLiteral("Local digitado (latitude -23,5, longitude -46,63), a 6 km ao norte de São Paulo - SP");
    const struct {
        const char* what;
        bool chooseManausFirst, type;
        QString place, label, state;
    } cases[] = {
        {"a chosen city", true, false, manaus, QStringLiteral("Manaus"), QStringLiteral("AM")},
        {"a typed site", false, true, typed, QStringLiteral("Local digitado"), QStringLiteral("a 6 km ao norte de São Paulo - SP")},
        {"a site typed after a city", true, true, typed, QStringLiteral("Local digitado"),
         QStringLiteral("a 6 km ao norte de São Paulo - SP")},
    };
    int n = 0;
    for (const auto& c : cases) {
        if (c.chooseManausFirst)
            clickCell(ui->citySheet, 0, 4);
        if (c.type) {
            ui->latitudeEdit->setText(QStringLiteral("-23,5"));
            ui->longitudeEdit->setText(QStringLiteral("-46,63"));
        }
        ui->calculateButton->click();
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ui->cityLabel->text(), c.label) << c.what;
        EXPECT_EQ(ui->stateLabel->text(), c.state) << c.what;

        const QString base = dir.filePath(QStringLiteral("saida%1").arg(++n));
        dialogs.saveAnswers.push_back(SaveFileAnswer{base + QStringLiteral(".htm"), 0});
        ui->saveButton->click();
        QFile html(base + QStringLiteral(".htm"));
        ASSERT_TRUE(html.open(QIODevice::ReadOnly)) << c.what;
        const QString page = DecodeCp1252(html.readAll());
        EXPECT_TRUE(page.contains(QStringLiteral("<caption>Local: ") + c.place + QStringLiteral("<br>"))) << c.what;

        dialogs.pdf = base + QStringLiteral("-planilha.pdf");
        dialogs.printAnswers.push_back(true);
        ui->printButton->click();
        EXPECT_TRUE(PdfText(dialogs.pdf).contains(QStringLiteral("Local: ") + c.place)) << c.what;

        dialogs.saveAnswers.push_back(SaveFileAnswer{base + QStringLiteral("-ficha.pdf"), 0});
        form->pointingPage().saveJobSheetPdf();
        const QString jobSheet = PdfText(base + QStringLiteral("-ficha.pdf"));
        EXPECT_TRUE(jobSheet.contains(QStringLiteral("Local: ") + c.place)) << c.what << ": " << jobSheet.toStdString();

        dialogs.saveAnswers.push_back(SaveFileAnswer{base + QStringLiteral("-fita.pdf"), 0});
        form->tapePage().savePdf();
        EXPECT_TRUE(PdfText(base + QStringLiteral("-fita.pdf")).contains(QStringLiteral("Local: ") + c.place)) << c.what;
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
        if (c.type) {
            for (const QString& out : {page, jobSheet})
                EXPECT_FALSE(out.contains(QStringLiteral("Manaus"))) << c.what;
        }
    }
}

TEST_F(Form, TheSheetNeverShowsTheNumbersOfAnotherSite)
{
    const auto results = [this] {
        QStringList cells;
        for (int r = 1; r < ui->satelliteSheet->rowCount(); ++r)
            for (int col = SatelliteColumn::Azimuth; col <= SatelliteColumn::Skew; ++col)
                cells << ui->satelliteSheet->cell(col, r);
        return cells;
    };
    const QStringList empty(results().size(), QString());

    clickCell(ui->citySheet, 0, 1);  // São Paulo: calculated at once
    const QStringList saoPaulo = results();
    EXPECT_NE(saoPaulo, empty);
    EXPECT_EQ(ui->clockCaption->text().left(12), QStringLiteral("Hora Az. em "));

    ui->latitudeEdit->setText(QStringLiteral("-23,6"));  // edited: no numbers until "Calcular"
    EXPECT_EQ(results(), empty);
    EXPECT_FALSE(ui->clockCaption->text().startsWith(QStringLiteral("Hora Az.")));

    clickCell(ui->citySheet, 0, 4);  // Manaus
    const QStringList manaus = results();
    EXPECT_NE(manaus, empty);
    EXPECT_NE(manaus, saoPaulo);

    clickCell(ui->citySheet, 0, 1);  // São Paulo again: its own numbers again
    EXPECT_EQ(results(), saoPaulo);
    ui->calculateButton->click();
    EXPECT_EQ(results(), saoPaulo);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

} // namespace
