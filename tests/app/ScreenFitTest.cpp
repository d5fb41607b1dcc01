// The window on a screen of its own: CTest runs this binary under an Xvfb
// of 1920x1080, once as it is and once at QT_SCALE_FACTOR=2. The window
// opens inside the screen, every control inside the window, and a larger
// window shows more satellite rows.
#include "app/MainWindow.h"
#include "app/TableView.h"
#include "tests/app/WindowControls.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/ProgramFolder.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Rows of the sheet shown whole.
int WholeRowsShown(const TableView* sheet)
{
    const QRect viewport = sheet->viewport()->rect();
    int rows = 0;
    for (int r = 0; r < sheet->model()->rowCount(); ++r)
        if (viewport.contains(sheet->visualRect(sheet->model()->index(r, 0))))
            ++rows;
    return rows;
}

// Inside a scroll area's viewport a control may lie beyond the window: the
// area shows it when scrolled to.
bool InScrolledContents(const QWidget* w, const QWidget* page)
{
    for (const QWidget* a = w->parentWidget(); a && a != page; a = a->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(a->parentWidget());
        if (area && area->viewport() == a)
            return true;
    }
    return false;
}

class ScreenFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(QStringLiteral("pt_BR"));
        form = std::make_unique<MainWindow>(folder.path());
        ui.emplace(*form);
        // More rows than any screen shows: the built-in sheet's hundred.
        form->sheetsPage().setSatellites(MainWindow::BuiltInSatelliteSheet());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QRect available() const { return form->screen()->availableGeometry(); }

    // The size a window manager gives a maximised window; Xvfb has none.
    void fillScreen()
    {
        form->setGeometry(available());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->geometry() == available(); }));
        QApplication::processEvents();
    }

    // On each page, every named control shown lies inside the window.
    void expectEveryControlInside()
    {
        int checked = 0;
        for (int i = 0; i < ui->pages->count(); ++i) {
            ui->pages->setCurrentIndex(i);
            QApplication::processEvents();
            QWidget* page = ui->pages->widget(i);
            for (const QWidget* w : page->findChildren<QWidget*>()) {
                if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))
                    || InScrolledContents(w, page))
                    continue;
                const QRect r(w->mapTo(form.get(), QPoint(0, 0)), w->size());
                EXPECT_TRUE(form->rect().contains(r)) << w->objectName().toStdString() << " on page " << i;
                ++checked;
            }
        }
        EXPECT_GT(checked, 30);
        ui->pages->setCurrentIndex(0);
        QApplication::processEvents();
    }

    // Each page as it looks, saved beside the build.
    void saveScreenshots(const char* what)
    {
        const QString scale = QString::number(form->devicePixelRatioF());
        for (int i = 0; i < ui->pages->count(); ++i) {
            ui->pages->setCurrentIndex(i);
            QApplication::processEvents();
            form->grab().save(QStringLiteral(PARVOLIN_BINARY_DIR "/window_%1_scale%2_page%3.png")
                                  .arg(QLatin1String(what), scale, QString::number(i + 1)));
        }
        ui->pages->setCurrentIndex(0);
    }

    FakeDialogs dialogs;
    ProgramFolder folder;
    std::unique_ptr<MainWindow> form;
    std::optional<WindowControls> ui;
};

TEST_F(ScreenFit, TheWindowOpensInsideTheScreenFrameIncluded)
{
    EXPECT_TRUE(available().contains(form->frameGeometry()))
        << form->frameGeometry().x() << "," << form->frameGeometry().y() << " "
        << form->frameGeometry().width() << "x" << form->frameGeometry().height();
    EXPECT_TRUE(available().contains(form->geometry()));
    expectEveryControlInside();
    saveScreenshots("default");
}

TEST_F(ScreenFit, AWindowFillingTheScreenKeepsItsControlsInsideAndShowsMoreSatellites)
{
    const int rowsBefore = WholeRowsShown(ui->satelliteSheet);
    fillScreen();
    expectEveryControlInside();
    const int rows = WholeRowsShown(ui->satelliteSheet);
    EXPECT_GT(rows, rowsBefore);
    // A full HD screen at the scale it was made for.
    if (available().height() >= 1080) {
        EXPECT_GE(rows, 30);
    }
    saveScreenshots("filled");
}

} // namespace
