#include "tests/support/FakeDialogs.h"
#include "app/ImageView.h"
#include "app/NumEdit.h"
#include "tests/support/ProgramFolder.h"
#include "app/TableView.h"
#include "app/MainWindow.h"
#include "tests/app/WindowControls.h"
#include "app/UpDown.h"

#include "tests/support/CaseName.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class Window : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(QString::fromLatin1(GetParam()));
        form = std::make_unique<MainWindow>(folder.path());
        ui.emplace(*form);
        form->setSunTimeFunction(FixedDateSunTime(21, 6, 2025, 180));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QString n(const char* c) const
    {
        return QString::fromLatin1(c).replace(QLatin1Char('.'), CurrentNumberLocale().decimal);
    }

    // A click on a cell of a sheet, by sheet column and row.
    void clickCell(TableView* grid, int col, int row)
    {
        const QModelIndex i = grid->model()->index(row - 1, col);
        grid->scrollTo(i);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(i).center());
    }

    FakeDialogs dialogs;
    ProgramFolder folder;
    std::unique_ptr<MainWindow> form;
    std::optional<WindowControls> ui;
};

TEST_P(Window, CaptionPagesAndControlsWhereTheyBelong)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Parvolin v. 0.5 beta"));
    EXPECT_EQ(ui->pages->size(), QSize(790, 504));
    ASSERT_EQ(ui->pages->count(), 3);
    EXPECT_EQ(ui->pages->tabText(0), QStringLiteral("Planilhas"));
    EXPECT_EQ(ui->pages->tabText(1), QStringLiteral("Fita"));
    EXPECT_EQ(ui->pages->tabText(2), QStringLiteral("Apontamento"));
    EXPECT_EQ(ui->pages->currentWidget(), ui->sheetsPage);

    const struct {
        const char* name;
        QRect geometry;
        const char* text;  // nullptr: not a text control
    } controls[] = {
        {"Grid2", {0, 8, 545, 201}, nullptr},
        {"Grid1", {0, 221, 545, 260}, nullptr},
        {"Bevel1", {552, 13, 201, 150}, nullptr},
        {"Label3", {560, 16, 35, 13}, "Local : "},
        {"Label1", {560, 51, 38, 13}, "Latitude"},
        {"PBNumEdit1", {616, 48, 68, 21}, "-21"},
        {"Label2", {560, 75, 47, 13}, "Longitude"},
        {"PBNumEdit2", {616, 72, 68, 21}, "-45"},
        {"Label7", {560, 99, 35, 13}, "Altitude"},
        {"PBNumEdit3", {616, 96, 68, 21}, "0"},
        {"Button1", {592, 127, 121, 30}, "Calcular"},
        {"Button2", {552, 232, 75, 25}, "Imprimir"},
        {"Button3", {552, 264, 75, 25}, "Gravar"},
    };
    for (const auto& c : controls) {
        auto* w = form->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->parentWidget(), ui->sheetsPage) << c.name;
        if (qobject_cast<QLabel*>(w)) {
            // a caption keeps its place; it may be wider where this font needs it
            EXPECT_EQ(w->pos(), c.geometry.topLeft()) << c.name;
            EXPECT_EQ(w->height(), c.geometry.height()) << c.name;
            EXPECT_GE(w->width(), c.geometry.width()) << c.name;
            EXPECT_LE(w->width(), c.geometry.width() + 12) << c.name;
        } else {
            EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        }
        if (!c.text)
            continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text = e->text();
        else if (auto* b = qobject_cast<QPushButton*>(w))
            text = b->text();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
    }
    EXPECT_EQ(ui->cityLabel->pos(), QPoint(608, 16));
    EXPECT_EQ(ui->stateLabel->pos(), QPoint(608, 32));
    EXPECT_TRUE(ui->calculateButton->font().bold());
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    }
    EXPECT_EQ(ui->latitudeCaption->buddy(), ui->latitudeEdit);
    EXPECT_EQ(ui->longitudeCaption->buddy(), ui->longitudeEdit);
    EXPECT_EQ(ui->altitudeCaption->buddy(), ui->altitudeEdit);
    EXPECT_EQ(ui->perimeterCaption->buddy(), ui->perimeterEdit);
    EXPECT_EQ(ui->fontSizeCaption->buddy(), ui->fontSizeEdit);
}

TEST_P(Window, TheTapePage)
{
    ui->pages->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(ui->tapeScrollArea->parentWidget(), ui->tapePage);
    EXPECT_EQ(ui->tapeScrollArea->pos(), QPoint(0, 0));
    EXPECT_EQ(ui->tapeScrollArea->height(), 385);
    EXPECT_EQ(ui->tapeScrollArea->width(), ui->tapePage->width());
    EXPECT_EQ(ui->tapeScrollArea->widget(), ui->tapeView);
    EXPECT_EQ(ui->tapeView->objectName(), QStringLiteral("Image1"));

    EXPECT_EQ(ui->perimeterEdit->text(), n("239.389"));
    EXPECT_EQ(ui->perimeterCaption->text(), QStringLiteral("Perimetro"));
    EXPECT_EQ(ui->perimeterUnit->text(), QStringLiteral("Milimetros"));
    EXPECT_EQ(ui->fontSizeCaption->text(), QStringLiteral("Tamanho Fonte"));
    EXPECT_EQ(ui->boldCheck->text(), QStringLiteral("Negrito"));
    EXPECT_FALSE(ui->boldCheck->isChecked());
    EXPECT_EQ(ui->drawButton->text(), QStringLiteral("Executar"));
    EXPECT_EQ(ui->saveImageButton->text(), QStringLiteral("Gravar Imagem"));
    for (QWidget* w : {static_cast<QWidget*>(ui->resolutionCaption), static_cast<QWidget*>(ui->resolutionEdit),
                       static_cast<QWidget*>(ui->resolutionUnit)}) {
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_EQ(ui->resolutionCaption->text(), QStringLiteral("Resolução :"));
    EXPECT_EQ(ui->resolutionEdit->text(), QStringLiteral("300"));
    EXPECT_EQ(ui->resolutionUnit->text(), QStringLiteral("dpi"));
    // Every visible control lies on the page below the scroll box.
    for (QWidget* w : {static_cast<QWidget*>(ui->perimeterCaption), static_cast<QWidget*>(ui->perimeterEdit),
                       static_cast<QWidget*>(ui->perimeterUnit), static_cast<QWidget*>(ui->fontSizeCaption),
                       static_cast<QWidget*>(ui->fontSizeEdit), static_cast<QWidget*>(ui->fontSizeSpinner),
                       static_cast<QWidget*>(ui->boldCheck), static_cast<QWidget*>(ui->drawButton),
                       static_cast<QWidget*>(ui->saveImageButton)}) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_GE(w->y(), 385) << w->objectName().toStdString();
        EXPECT_TRUE(ui->tapePage->rect().contains(w->geometry())) << w->objectName().toStdString();
    }

    // The scroll box follows the window's width.
    form->resize(1000, 600);
    QApplication::processEvents();
    EXPECT_EQ(ui->tapeScrollArea->width(), ui->tapePage->width());
    EXPECT_EQ(ui->tapeScrollArea->height(), 385);
    EXPECT_EQ(ui->drawButton->pos(), QPoint(296, 394));
}

TEST_P(Window, TheSpinnerRewritesTheFontSize)
{
    EXPECT_EQ(ui->fontSizeEdit->text(), QStringLiteral("25"));
    EXPECT_EQ(ui->fontSizeSpinner->position(), 25);
    auto* up = ui->fontSizeSpinner->findChild<QToolButton*>(QStringLiteral("up"));
    auto* down = ui->fontSizeSpinner->findChild<QToolButton*>(QStringLiteral("down"));
    ASSERT_TRUE(up && down);
    up->click();
    EXPECT_EQ(ui->fontSizeEdit->text(), QStringLiteral("26"));
    ui->fontSizeEdit->setText(QStringLiteral("99"));  // typed text is not limited
    up->click();
    up->click();
    EXPECT_EQ(ui->fontSizeEdit->text(), QStringLiteral("100"));
    ui->fontSizeEdit->setText(QStringLiteral("3"));
    down->click();
    down->click();
    EXPECT_EQ(ui->fontSizeEdit->text(), QStringLiteral("2"));
    ui->fontSizeEdit->setText(QStringLiteral("500"));
    EXPECT_EQ(ui->fontSizeEdit->text(), QStringLiteral("500"));
}

TEST_P(Window, TabOrder)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QWidget* order[] = {ui->latitudeEdit, ui->longitudeEdit, ui->calculateButton, ui->satelliteSheet,
                              ui->citySheet,      ui->altitudeEdit, ui->printButton, ui->saveButton};
    ui->latitudeEdit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ui->latitudeEdit);
    for (size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "step " << i;
    }
}

TEST_P(Window, EnterInASiteEditStartsNothing)
{
    const Sheet before = ui->satelliteSheet->sheet();
    QSignalSpy calcular(ui->calculateButton, &QPushButton::clicked);
    QSignalSpy beeped(ui->latitudeEdit, &NumEdit::keyRefused);
    form->activateWindow();
    ui->latitudeEdit->setFocus();
    QTest::keyClick(ui->latitudeEdit, Qt::Key_Return);
    QTest::keyClick(ui->latitudeEdit, Qt::Key_Enter);
    EXPECT_EQ(beeped.count(), 2);
    EXPECT_EQ(calcular.count(), 0);
    EXPECT_EQ(ui->satelliteSheet->sheet(), before);
}

TEST_P(Window, ChoosingACityRowSetsTheSite)
{
    clickCell(ui->citySheet, 3, 1);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(ui->cityLabel->text(), QStringLiteral("São Paulo"));
    EXPECT_EQ(ui->stateLabel->text(), QStringLiteral("SP"));
    EXPECT_GE(ui->cityLabel->width(), ui->cityLabel->sizeHint().width());
    EXPECT_EQ(ui->latitudeEdit->text(), n("-23.5505"));
    EXPECT_EQ(ui->longitudeEdit->text(), n("-46.6333"));
    EXPECT_EQ(ui->altitudeEdit->text(), QStringLiteral("760"));

    // The keyboard moves to the next city and chooses it.
    ui->citySheet->setFocus();
    QTest::keyClick(ui->citySheet, Qt::Key_Down);
    EXPECT_EQ(ui->cityLabel->text(), QStringLiteral("Belém"));
    EXPECT_EQ(ui->latitudeEdit->text(), n("-1.4558"));
    EXPECT_EQ(ui->citySheet->currentRow(), 2);

    // Typing, then a click on the current row again puts its city back.
    ui->latitudeEdit->setText(QStringLiteral("5"));
    clickCell(ui->citySheet, 0, 2);
    EXPECT_EQ(ui->latitudeEdit->text(), n("-1.4558"));
}

TEST_P(Window, ACityWithoutAltitudeChangesNothing)
{
    clickCell(ui->citySheet, 0, 1);
    clickCell(ui->citySheet, 0, 3);  // Manaus: empty altitude cell
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("'' is not a valid floating point value."));
    EXPECT_EQ(ui->cityLabel->text(), QStringLiteral("São Paulo"));
    EXPECT_EQ(ui->latitudeEdit->text(), n("-23.5505"));
    EXPECT_EQ(ui->altitudeEdit->text(), QStringLiteral("760"));
    EXPECT_EQ(ui->citySheet->currentRow(), 1);
}

TEST_P(Window, ASatelliteRowOnlyMovesTheHighlight)
{
    const Sheet before = ui->satelliteSheet->sheet();
    clickCell(ui->satelliteSheet, 0, 2);
    EXPECT_EQ(ui->satelliteSheet->currentRow(), 2);
    EXPECT_EQ(ui->satelliteSheet->sheet(), before);
    EXPECT_EQ(ui->latitudeEdit->text(), QStringLiteral("-21"));
}

TEST_P(Window, ACityClickThenCalcularFillsTheSheet)
{
    clickCell(ui->citySheet, 0, 1);
    QTest::mouseClick(ui->calculateButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const TableView* g = ui->satelliteSheet;
    const QRegularExpression clock(QStringLiteral("^(\\d\\d:\\d\\d:\\d\\d)?$"));
    int filled = 0;
    int times = 0;
    for (int r = 1; r < g->rowCount(); ++r) {
        const QString position = g->cell(1, r);
        if (position.isEmpty()) {
            EXPECT_EQ(g->sheet().row(r), QStringList(7, QString())) << "the blank line stays blank";
            continue;
        }
        const long double satLon = StrToFloat(position);
        if (satLon > 100) {  // on the far side of the Earth from Sao Paulo
            EXPECT_EQ(g->sheet().row(r).mid(2, 5), QStringList(5, QStringLiteral("----")));
            continue;
        }
        long double az = 0, el = 0, skew = 0;
        EXPECT_TRUE(TryStrToFloat(g->cell(2, r), az)) << g->cell(2, r).toStdString();
        EXPECT_TRUE(TryStrToFloat(g->cell(3, r), el)) << g->cell(3, r).toStdString();
        EXPECT_TRUE(TryStrToFloat(g->cell(5, r), skew)) << g->cell(5, r).toStdString();
        EXPECT_GT(el, 0);
        EXPECT_EQ(g->cell(2, r).size() - g->cell(2, r).indexOf(CurrentNumberLocale().decimal), 3);
        // a clock time, or the empty text outside 06:00 to 18:59:59
        EXPECT_TRUE(clock.match(g->cell(4, r)).hasMatch()) << g->cell(4, r).toStdString();
        times += g->cell(4, r).isEmpty() ? 0 : 1;
        // West of the site a satellite lies west of north, east of it east of north.
        if (satLon < -46.6333L)
            EXPECT_GT(az, 270) << position.toStdString();
        else
            EXPECT_LT(az, 90) << position.toStdString();
        ++filled;
    }
    EXPECT_GE(filled, 4);
    EXPECT_GE(times, 3);
    // What the view shows is what the sheet holds.
    EXPECT_EQ(g->model()->index(0, 2).data().toString(), g->cell(2, 1));
}

TEST_P(Window, ABadSiteEditStopsTheCommandBeforeAnyRow)
{
    const Sheet before = ui->satelliteSheet->sheet();
    ui->longitudeEdit->setText(QStringLiteral("4x"));
    QTest::mouseClick(ui->calculateButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("'4x' is not a valid floating point value."));
    EXPECT_EQ(ui->satelliteSheet->sheet(), before);
}

TEST_P(Window, ACoordinatePairPastedIntoLatitudeFillsLatitudeAndLongitude)
{
    QApplication::clipboard()->setText(QStringLiteral("-3.1190, -60.0217"));
    if (QApplication::clipboard()->text() != QStringLiteral("-3.1190, -60.0217"))
        GTEST_SKIP() << "no clipboard on this platform";
    ui->latitudeEdit->setFocus();
    QTest::keyClick(ui->latitudeEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ui->latitudeEdit->text(), n("-3.119"));
    EXPECT_EQ(ui->longitudeEdit->text(), n("-60.0217"));
    // Into "Longitude" the same text is pasted as it is, and then refused
    // by "Calcular" as no number.
    ui->longitudeEdit->setText(QString());
    ui->longitudeEdit->setFocus();
    QTest::keyClick(ui->longitudeEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ui->longitudeEdit->text(), QStringLiteral("-3.1190, -60.0217"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_P(Window, ASiteOffTheEarthIsRefusedWithTheFieldAndItsRangeBeforeAnyRow)
{
    clickCell(ui->citySheet, 0, 1);
    QTest::mouseClick(ui->calculateButton, Qt::LeftButton);
    ASSERT_TRUE(dialogs.errors.isEmpty());
    const Sheet before = ui->satelliteSheet->sheet();
    const QString d(CurrentNumberLocale().decimal);
    const struct {
        NumEdit* edit;
        QString text, message;
    } cases[] = {
        {ui->latitudeEdit, QStringLiteral("91"), QStringLiteral("A latitude deve estar entre -90 e 90 graus (valor: 91).")},
        {ui->latitudeEdit, QStringLiteral("1E308"),
         QStringLiteral("A latitude deve estar entre -90 e 90 graus (valor: fora de qualquer medida).")},
        {ui->longitudeEdit, QStringLiteral("1000"),
         QStringLiteral("A longitude deve estar entre -360 e 360 graus (valor: 1000).")},
        {ui->altitudeEdit, QStringLiteral("-1E308"),
         QStringLiteral("A altitude deve estar entre -500 e 9000 metros (valor: fora de qualquer medida).")},
        {ui->altitudeEdit, QStringLiteral("9000") + d + QStringLiteral("5"),
         QStringLiteral("A altitude deve estar entre -500 e 9000 metros (valor: 9000") + d
             + QStringLiteral("5).")},
    };
    for (const auto& c : cases) {
        const QString kept = c.edit->text();
        c.edit->setText(c.text);
        dialogs.errors.clear();
        QTest::mouseClick(ui->calculateButton, Qt::LeftButton);
        ASSERT_EQ(dialogs.errors.size(), 1) << c.text.toStdString();
        EXPECT_EQ(dialogs.errors[0], c.message);
        EXPECT_EQ(ui->satelliteSheet->sheet(), before) << c.text.toStdString() << ": no row touched";
        c.edit->setText(kept);
    }
}

TEST_P(Window, Screenshot)
{
    clickCell(ui->citySheet, 0, 1);
    QTest::mouseClick(ui->calculateButton, Qt::LeftButton);
    QApplication::processEvents();
    const QString base = QStringLiteral(PARVOLIN_BINARY_DIR "/window_") + QString::fromLatin1(GetParam());
    EXPECT_TRUE(form->grab().save(base + QStringLiteral("_planilhas.png")));
    ui->pages->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(base + QStringLiteral("_fita.png")));
}

INSTANTIATE_TEST_SUITE_P(Locales, Window, ::testing::Values("pt_BR", "en_US"), TextCaseName());

} // namespace
