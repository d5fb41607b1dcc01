// Shared main for the tests that need a Qt application object: the kind
// their layer uses (PARVOLIN_TEST_APP is 1 for Core, 2 for Gui, 3 for
// Widgets). Runs under Xvfb when a display is there, offscreen otherwise.
#if PARVOLIN_TEST_APP == 3
#include <QApplication>
using TestApplication = QApplication;
#elif PARVOLIN_TEST_APP == 2
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
#if PARVOLIN_TEST_APP == 3
    // The window's job records and tables are looked for in a data folder
    // of the tests' own, never in the user's.
    QTemporaryDir userData;
    qputenv("XDG_DATA_HOME", userData.path().toUtf8());
#endif
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
