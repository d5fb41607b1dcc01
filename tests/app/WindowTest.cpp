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

#include <algorithm>
#include <cstdlib>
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

    // A control's rectangle on its page.
    QRect on(const QWidget* w) const
    {
        const QWidget* page = ui->pages->currentWidget();
        return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
    }

    // No two controls shown on the page cover each other, a box and what
    // it holds apart.
    void expectNoneOverlaps(QWidget* page) const
    {
        QList<const QWidget*> shown;
        for (const QWidget* w : page->findChildren<QWidget*>())
            if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                shown << w;
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j) {
                const QWidget* a = shown[i];
                const QWidget* b = shown[j];
                if (!a->isAncestorOf(b) && !b->isAncestorOf(a)) {
                    EXPECT_FALSE(on(a).intersects(on(b)))
                        << a->objectName().toStdString() << " covers " << b->objectName().toStdString();
                }
            }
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
    ASSERT_EQ(ui->pages->count(), 4);
    EXPECT_EQ(ui->pages->tabText(0), QStringLiteral("Planilhas"));
    EXPECT_EQ(ui->pages->tabText(1), QStringLiteral("Fita"));
    EXPECT_EQ(ui->pages->tabText(2), QStringLiteral("Apontamento"));
    EXPECT_EQ(ui->pages->tabText(3), QStringLiteral("Serviços"));
    EXPECT_EQ(ui->pages->currentWidget(), ui->sheetsPage);

    // The city sheet over the satellite sheet; right of them the site box
    // with the site, and under it the commands.
    const QRect city = on(ui->citySheet), satellites = on(ui->satelliteSheet), site = on(ui->siteFrame);
    EXPECT_LT(city.bottom(), satellites.top());
    EXPECT_EQ(city.left(), satellites.left());
    EXPECT_GE(city.height(), 190);
    EXPECT_GE(satellites.height(), 240);
    EXPECT_GE(satellites.width(), 545);
    EXPECT_LT(std::max(city.right(), satellites.right()), site.left());
    EXPECT_LT(site.top(), city.top() + 10);
    EXPECT_GE(site.width(), 201);
    const QRect print = on(ui->printButton), save = on(ui->saveButton);
    EXPECT_GT(print.top(), site.bottom());
    EXPECT_GT(save.top(), print.bottom());
    EXPECT_EQ(print.left(), site.left());
    EXPECT_EQ(save.left(), site.left());
    EXPECT_GE(print.width(), 75);

    const struct {
        QWidget* caption;
        QWidget* control;
        const char* text;  // the caption's, then the control's
        const char* value;
    } rows[] = {
        {ui->placeCaption, ui->cityLabel, "Local : ", ""},
        {ui->latitudeCaption, ui->latitudeEdit, "Latitude", "-21"},
        {ui->longitudeCaption, ui->longitudeEdit, "Longitude", "-45"},
        {ui->altitudeCaption, ui->altitudeEdit, "Altitude", "0"},
    };
    int above = site.top();
    for (const auto& r : rows) {
        const QRect caption = on(r.caption), control = on(r.control);
        // In the box, row under row, each caption left of its control.
        EXPECT_TRUE(site.contains(caption)) << r.text;
        EXPECT_TRUE(site.contains(control)) << r.text;
        EXPECT_GT(caption.top(), above) << r.text;
        EXPECT_LT(caption.right(), control.left()) << r.text;
        EXPECT_LE(std::abs(caption.center().y() - control.center().y()), 4) << r.text;
        EXPECT_GE(caption.width(), r.caption->sizeHint().width()) << r.text;
        EXPECT_EQ(qobject_cast<QLabel*>(r.caption)->text(), QString::fromUtf8(r.text));
        if (auto* e = qobject_cast<QLineEdit*>(r.control)) {
            EXPECT_EQ(e->text(), QString::fromUtf8(r.value)) << r.text;
        }
        above = std::max(caption.bottom(), control.bottom());
    }
    EXPECT_EQ(on(ui->stateLabel).left(), on(ui->cityLabel).left());
    EXPECT_GT(on(ui->stateLabel).top(), on(ui->cityLabel).bottom());
    const QRect calculate = on(ui->calculateButton);
    EXPECT_TRUE(site.contains(calculate));
    EXPECT_GT(calculate.top(), above);
    EXPECT_EQ(ui->calculateButton->text(), QStringLiteral("Calcular"));
    EXPECT_EQ(ui->printButton->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(ui->saveButton->text(), QStringLiteral("Gravar"));
    expectNoneOverlaps(ui->sheetsPage);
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
    EXPECT_GE(ui->tapeScrollArea->height(), 370);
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
    const auto expectControlsUnderTheTape = [&] {
        for (QWidget* w :
             {static_cast<QWidget*>(ui->perimeterCaption), static_cast<QWidget*>(ui->perimeterEdit),
              static_cast<QWidget*>(ui->perimeterUnit), static_cast<QWidget*>(ui->fontSizeCaption),
              static_cast<QWidget*>(ui->fontSizeEdit), static_cast<QWidget*>(ui->fontSizeSpinner),
              static_cast<QWidget*>(ui->boldCheck), static_cast<QWidget*>(ui->drawButton),
              static_cast<QWidget*>(ui->saveImageButton)}) {
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            EXPECT_GT(w->y(), ui->tapeScrollArea->geometry().bottom()) << w->objectName().toStdString();
            EXPECT_TRUE(ui->tapePage->rect().contains(w->geometry())) << w->objectName().toStdString();
        }
    };
    expectControlsUnderTheTape();
    expectNoneOverlaps(ui->tapePage);
    // Captions left of their edits, the commands in a column right of them.
    EXPECT_LT(ui->perimeterCaption->geometry().right(), ui->perimeterEdit->x());
    EXPECT_LT(ui->perimeterEdit->geometry().right(), ui->perimeterUnit->x());
    EXPECT_LT(ui->fontSizeEdit->geometry().right(), ui->fontSizeSpinner->x() + 1);
    EXPECT_EQ(ui->drawButton->x(), ui->saveImageButton->x());
    EXPECT_GT(ui->saveImageButton->y(), ui->drawButton->geometry().bottom());
    EXPECT_GT(ui->drawButton->x(), ui->boldCheck->geometry().right());

    // The scroll box takes what a larger window adds; the controls stay
    // under it.
    const QSize tape = ui->tapeScrollArea->size();
    const QPoint draw = ui->drawButton->pos();
    form->resize(form->width() + 210, form->height() + 96);
    QApplication::processEvents();
    EXPECT_EQ(ui->tapeScrollArea->width(), ui->tapePage->width());
    EXPECT_EQ(ui->tapeScrollArea->size(), tape + QSize(210, 96));
    EXPECT_EQ(ui->drawButton->pos(), draw + QPoint(0, 96));
    expectControlsUnderTheTape();

    // Once the tape has all the room it can use, the list of satellites
    // takes what a still taller window adds.
    const int list = ui->satelliteList->height();
    form->resize(form->width(), form->height() + 600);
    QApplication::processEvents();
    EXPECT_EQ(ui->tapeScrollArea->height(), ui->tapeScrollArea->maximumHeight());
    EXPECT_GE(ui->tapeScrollArea->height(), 600) << "a 50 mm tape at 300 dpi fits without scrolling";
    EXPECT_GE(ui->satelliteList->height(), list + 200);
    expectControlsUnderTheTape();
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
    const struct {
        NumEdit* edit;
        QString text, message, pointingLine;
    } cases[] = {
        {ui->longitudeEdit, QStringLiteral("4x"), QStringLiteral("'4x' is not a valid floating point value."),
         QStringLiteral("A longitude \u201c4x\u201d não é um número: corrija-a na página Planilhas.")},
        // Empty is no coordinate: it would be the equator or the meridian.
        {ui->latitudeEdit, QString(), QStringLiteral("Falta a latitude: digite-a na página Planilhas."), QString()},
        {ui->longitudeEdit, QStringLiteral("-"), QStringLiteral("Falta a longitude: digite-a na página Planilhas."),
         QString()},
        {ui->altitudeEdit, QStringLiteral(" "), QStringLiteral("Falta a altitude: digite-a na página Planilhas."),
         QString()},
    };
    for (const auto& c : cases) {
        const QString kept = c.edit->text();
        c.edit->setText(c.text);
        const Sheet before = ui->satelliteSheet->sheet();
        dialogs.errors.clear();
        QTest::mouseClick(ui->calculateButton, Qt::LeftButton);
        ASSERT_EQ(dialogs.errors.size(), 1) << c.text.toStdString();
        EXPECT_EQ(dialogs.errors[0], c.message);
        EXPECT_EQ(ui->satelliteSheet->sheet(), before) << c.text.toStdString();
        // The page "Apontamento" says it in its line.
        EXPECT_EQ(form->pointingPage().fields().line, c.pointingLine.isEmpty() ? c.message : c.pointingLine);
        c.edit->setText(kept);
    }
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
    // Into "Longitude" a pair in degrees, minutes and seconds fills both too.
    QApplication::clipboard()->setText(QString::fromUtf8("12°58'17.7\"S 38°30'05.9\"W"));
    ui->longitudeEdit->setFocus();
    QTest::keyClick(ui->longitudeEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ui->latitudeEdit->text(), n("-12.97158333333333"));
    EXPECT_EQ(ui->longitudeEdit->text(), n("-38.50163888888889"));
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
        const Sheet edited = ui->satelliteSheet->sheet();
        EXPECT_NE(edited, before) << c.text.toStdString() << ": the old site's numbers are gone";
        dialogs.errors.clear();
        QTest::mouseClick(ui->calculateButton, Qt::LeftButton);
        ASSERT_EQ(dialogs.errors.size(), 1) << c.text.toStdString();
        EXPECT_EQ(dialogs.errors[0], c.message);
        EXPECT_EQ(ui->satelliteSheet->sheet(), edited) << c.text.toStdString() << ": no row touched";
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
