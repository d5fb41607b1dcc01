// The window's size and place kept between runs, in a settings file of the
// test's own: what one run saves the next one restores, fitted into the
// screen that is there now.
#include "app/MainWindow.h"
#include "app/WindowPlace.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/ProgramFolder.h"

#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class WindowPlace : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentNumberLocale(QStringLiteral("pt_BR")); }

    // The settings as a new run opens them.
    std::unique_ptr<QSettings> settings() const
    {
        return std::make_unique<QSettings>(dir.filePath(QStringLiteral("parvolin.conf")), QSettings::IniFormat);
    }

    // A place saved as a window at rect would save it.
    void savePlace(const QRect& rect) const
    {
        QWidget window;
        window.resize(rect.size());
        window.move(rect.topLeft());
        SaveWindowPlace(window, *settings());
    }

    // A run that shows the window at rect, in that state, and saves its place.
    void firstRun(const QRect& rect, Qt::WindowStates state = Qt::WindowNoState) const
    {
        MainWindow first(folder.path());
        first.resize(rect.size());
        first.move(rect.topLeft());
        first.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        first.setWindowState(state);
        SaveWindowPlace(first, *settings());
    }

    std::unique_ptr<MainWindow> nextRun() const
    {
        auto window = std::make_unique<MainWindow>(folder.path());
        EXPECT_TRUE(RestoreWindowPlace(*window, *settings()));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QTemporaryDir dir;
    FakeDialogs dialogs;
    ProgramFolder folder;
};

TEST_F(WindowPlace, WhatOneRunSavesTheNextRestores)
{
    firstRun(QRect(100, 80, 900, 600));
    const auto second = nextRun();
    EXPECT_EQ(second->size(), QSize(900, 600));
    EXPECT_EQ(second->pos(), QPoint(100, 80));
    EXPECT_FALSE(second->isMaximized());
}

TEST_F(WindowPlace, AMaximisedWindowComesBackMaximisedOverItsNormalPlace)
{
    firstRun(QRect(60, 40, 700, 450), Qt::WindowMaximized);
    const auto second = nextRun();
    EXPECT_TRUE(second->isMaximized());
    EXPECT_EQ(second->normalGeometry().size(), QSize(700, 450));
}

TEST_F(WindowPlace, APlaceOffTheScreenOrLargerThanItComesBackInsideIt)
{
    const QRect screen = available();
    const struct {
        const char* what;
        QRect saved;
        bool keepsSize;
    } cases[] = {
        {"far right and down, on a screen gone", QRect(screen.right() + 3000, screen.bottom() + 2000, 800, 500), true},
        {"far left and up", QRect(-4000, -3000, 800, 500), true},
        {"half off the bottom right corner", QRect(screen.right() - 300, screen.bottom() - 200, 800, 500), true},
        {"larger than the screen", QRect(0, 0, screen.width() * 2, screen.height() * 2), false},
    };
    for (const auto& c : cases) {
        savePlace(c.saved);
        const auto window = nextRun();
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << c.what;
        if (c.keepsSize) {
            EXPECT_EQ(window->size(), c.saved.size()) << c.what;
        } else {
            // Shrunk to the screen, room for a frame left.
            EXPECT_GT(window->width(), screen.width() - 40) << c.what;
            EXPECT_GT(window->height(), screen.height() - 60) << c.what;
        }
    }
}

TEST_F(WindowPlace, WithNothingSavedTheWindowKeepsItsOwnPlace)
{
    MainWindow window(folder.path());
    const QRect own = window.geometry();
    EXPECT_FALSE(RestoreWindowPlace(window, *settings()));
    EXPECT_EQ(window.geometry(), own);
    EXPECT_EQ(own.size(), QSize(790, 504));
}

} // namespace
