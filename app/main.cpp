#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "app/WindowPlace.h"
#include "cli/CommandLine.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <memory>

int main(int argc, char** argv)
{
    // A command for scripts runs on Qt Core alone: no display needed.
    if (IsCommandLine(argc, argv))
        return RunCommandLine(argc, argv);
    QApplication app(argc, argv);
    // Where QSettings keeps the window's place between runs.
    QCoreApplication::setOrganizationName(QStringLiteral("parvolin"));
    QCoreApplication::setApplicationName(QStringLiteral("parvolin"));

    // The standard dialogs (file, print, message boxes) in the user's language.
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslations);

    std::unique_ptr<MainWindow> window;
    RunHandler(nullptr, [&] { window = std::make_unique<MainWindow>(); });
    if (!window)
        return 1;
    QSettings settings;
    RestoreWindowPlace(*window, settings);
    window->show();
    const int status = app.exec();
    SaveWindowPlace(*window, settings);
    return status;
}
