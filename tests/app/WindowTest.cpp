#include "tests/support/FakeDialogs.h"
#include "app/ImageView.h"
#include "app/NumEdit.h"
#include "tests/support/ProgramFolder.h"
#include "app/TableView.h"
#include "app/MainWindow.h"
#include "app/UpDown.h"

#include "tests/support/CaseName.h"

#include <QApplication>
#include <QCheckBox>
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

namespace {

class Window : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(QString::fromLatin1(GetParam()));
        form = std::make_unique<TForm1>(folder.path());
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
    std::unique_ptr<TForm1> form;
};

TEST_P(Window, CaptionPagesAndControlsWhereTheyBelong)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Parvolin v. 0.5 beta"));
    EXPECT_EQ(form->PageControl1->size(), QSize(790, 504));
    ASSERT_EQ(form->PageControl1->count(), 2);
    EXPECT_EQ(form->PageControl1->tabText(0), QStringLiteral("Planilhas"));
    EXPECT_EQ(form->PageControl1->tabText(1), QStringLiteral("Fita"));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);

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
        EXPECT_EQ(w->parentWidget(), form->TabSheet1) << c.name;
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
    EXPECT_EQ(form->Label4->pos(), QPoint(608, 16));
    EXPECT_EQ(form->Label21->pos(), QPoint(608, 32));
    EXPECT_TRUE(form->Button1->font().bold());
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    }
    EXPECT_EQ(form->Label1->buddy(), form->PBNumEdit1);
    EXPECT_EQ(form->Label2->buddy(), form->PBNumEdit2);
    EXPECT_EQ(form->Label7->buddy(), form->PBNumEdit3);
    EXPECT_EQ(form->Label5->buddy(), form->Edit1);
    EXPECT_EQ(form->Label9->buddy(), form->Edit3);
}

TEST_P(Window, TheTapePage)
{
    form->PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(form->ScrollBox1->parentWidget(), form->TabSheet2);
    EXPECT_EQ(form->ScrollBox1->pos(), QPoint(0, 0));
    EXPECT_EQ(form->ScrollBox1->height(), 385);
    EXPECT_EQ(form->ScrollBox1->width(), form->TabSheet2->width());
    EXPECT_EQ(form->ScrollBox1->widget(), form->Image1);
    EXPECT_EQ(form->Image1->objectName(), QStringLiteral("Image1"));

    EXPECT_EQ(form->Edit1->text(), n("239.389"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("Perimetro"));
    EXPECT_EQ(form->Label10->text(), QStringLiteral("Milimetros"));
    EXPECT_EQ(form->Label9->text(), QStringLiteral("Tamanho Fonte"));
    EXPECT_EQ(form->CheckBox1->text(), QStringLiteral("Negrito"));
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->Button5->text(), QStringLiteral("Executar"));
    EXPECT_EQ(form->Button6->text(), QStringLiteral("Gravar Imagem"));
    for (QWidget* w : {static_cast<QWidget*>(form->Label6), static_cast<QWidget*>(form->Edit2),
                       static_cast<QWidget*>(form->Label8)}) {
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_EQ(form->Label6->text(), QStringLiteral("Resolução :"));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("300"));
    EXPECT_EQ(form->Label8->text(), QStringLiteral("dpi"));
    // Every visible control lies on the page below the scroll box.
    for (QWidget* w : {static_cast<QWidget*>(form->Label5), static_cast<QWidget*>(form->Edit1),
                       static_cast<QWidget*>(form->Label10), static_cast<QWidget*>(form->Label9),
                       static_cast<QWidget*>(form->Edit3), static_cast<QWidget*>(form->UpDown1),
                       static_cast<QWidget*>(form->CheckBox1), static_cast<QWidget*>(form->Button5),
                       static_cast<QWidget*>(form->Button6)}) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_GE(w->y(), 385) << w->objectName().toStdString();
        EXPECT_TRUE(form->TabSheet2->rect().contains(w->geometry())) << w->objectName().toStdString();
    }

    // The scroll box follows the window's width.
    form->resize(1000, 600);
    QApplication::processEvents();
    EXPECT_EQ(form->ScrollBox1->width(), form->TabSheet2->width());
    EXPECT_EQ(form->ScrollBox1->height(), 385);
    EXPECT_EQ(form->Button5->pos(), QPoint(296, 394));
}

TEST_P(Window, TheSpinnerRewritesTheFontSize)
{
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("25"));
    EXPECT_EQ(form->UpDown1->position(), 25);
    auto* up = form->UpDown1->findChild<QToolButton*>(QStringLiteral("up"));
    auto* down = form->UpDown1->findChild<QToolButton*>(QStringLiteral("down"));
    ASSERT_TRUE(up && down);
    up->click();
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("26"));
    form->Edit3->setText(QStringLiteral("99"));  // typed text is not limited
    up->click();
    up->click();
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("100"));
    form->Edit3->setText(QStringLiteral("3"));
    down->click();
    down->click();
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("2"));
    form->Edit3->setText(QStringLiteral("500"));
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("500"));
}

TEST_P(Window, TabOrder)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QWidget* order[] = {form->PBNumEdit1, form->PBNumEdit2, form->Button1, form->Grid1,
                              form->Grid2,      form->PBNumEdit3, form->Button2, form->Button3};
    form->PBNumEdit1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->PBNumEdit1);
    for (size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "step " << i;
    }
}

TEST_P(Window, EnterInASiteEditStartsNothing)
{
    const Sheet before = form->Grid1->sheet();
    QSignalSpy calcular(form->Button1, &QPushButton::clicked);
    QSignalSpy beeped(form->PBNumEdit1, &NumEdit::keyRefused);
    form->activateWindow();
    form->PBNumEdit1->setFocus();
    QTest::keyClick(form->PBNumEdit1, Qt::Key_Return);
    QTest::keyClick(form->PBNumEdit1, Qt::Key_Enter);
    EXPECT_EQ(beeped.count(), 2);
    EXPECT_EQ(calcular.count(), 0);
    EXPECT_EQ(form->Grid1->sheet(), before);
}

TEST_P(Window, ChoosingACityRowSetsTheSite)
{
    clickCell(form->Grid2, 3, 1);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(form->Label4->text(), QStringLiteral("São Paulo"));
    EXPECT_EQ(form->Label21->text(), QStringLiteral("SP"));
    EXPECT_GE(form->Label4->width(), form->Label4->sizeHint().width());
    EXPECT_EQ(form->PBNumEdit1->text(), n("-23.5505"));
    EXPECT_EQ(form->PBNumEdit2->text(), n("-46.6333"));
    EXPECT_EQ(form->PBNumEdit3->text(), QStringLiteral("760"));

    // The keyboard moves to the next city and chooses it.
    form->Grid2->setFocus();
    QTest::keyClick(form->Grid2, Qt::Key_Down);
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Belém"));
    EXPECT_EQ(form->PBNumEdit1->text(), n("-1.4558"));
    EXPECT_EQ(form->Grid2->currentRow(), 2);

    // Typing, then a click on the current row again puts its city back.
    form->PBNumEdit1->setText(QStringLiteral("5"));
    clickCell(form->Grid2, 0, 2);
    EXPECT_EQ(form->PBNumEdit1->text(), n("-1.4558"));
}

TEST_P(Window, ACityWithoutAltitudeChangesNothing)
{
    clickCell(form->Grid2, 0, 1);
    clickCell(form->Grid2, 0, 3);  // Manaus: empty altitude cell
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("'' is not a valid floating point value."));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("São Paulo"));
    EXPECT_EQ(form->PBNumEdit1->text(), n("-23.5505"));
    EXPECT_EQ(form->PBNumEdit3->text(), QStringLiteral("760"));
    EXPECT_EQ(form->Grid2->currentRow(), 1);
}

TEST_P(Window, ASatelliteRowOnlyMovesTheHighlight)
{
    const Sheet before = form->Grid1->sheet();
    clickCell(form->Grid1, 0, 2);
    EXPECT_EQ(form->Grid1->currentRow(), 2);
    EXPECT_EQ(form->Grid1->sheet(), before);
    EXPECT_EQ(form->PBNumEdit1->text(), QStringLiteral("-21"));
}

TEST_P(Window, ACityClickThenCalcularFillsTheSheet)
{
    clickCell(form->Grid2, 0, 1);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const TableView* g = form->Grid1;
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
    const Sheet before = form->Grid1->sheet();
    form->PBNumEdit2->setText(QStringLiteral("4x"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("'4x' is not a valid floating point value."));
    EXPECT_EQ(form->Grid1->sheet(), before);
}

TEST_P(Window, Screenshot)
{
    clickCell(form->Grid2, 0, 1);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QApplication::processEvents();
    const QString base = QStringLiteral(PARVOLIN_BINARY_DIR "/window_") + QString::fromLatin1(GetParam());
    EXPECT_TRUE(form->grab().save(base + QStringLiteral("_planilhas.png")));
    form->PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(base + QStringLiteral("_fita.png")));
}

INSTANTIATE_TEST_SUITE_P(Locales, Window, ::testing::Values("pt_BR", "en_US"), TextCaseName());

} // namespace
