#include "app/WindowMain.h"

#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "app/WindowPlace.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <malloc.h>
#include <memory>

int RunWindow(int argc, char** argv)
{
    // Without a display Qt would abort in its platform plugin.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Não há tela para abrir a janela do Parvolin (nem DISPLAY nem WAYLAND_DISPLAY).\n"
                   "Sem tela, use os comandos: parvolin --help\n",
                   stderr);
        return 1;
    }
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
    // Reading the tables leaves freed pieces all over the heap, which malloc
    // would keep for later: given back before the window is shown, they are
    // no part of its memory while it waits for the user (about 200 kB).
    malloc_trim(0);
    QSettings settings;
    RestoreWindowPlace(*window, settings);
    window->show();
    // For a test or a measurement of the start: the window shown and its
    // first events handled, then closed as the user would.
    if (qEnvironmentVariableIsSet("PARVOLIN_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int status = app.exec();
    SaveWindowPlace(*window, settings);
    return status;
}
