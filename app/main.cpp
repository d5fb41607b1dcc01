#include "app/Dialogs.h"
#include "app/MainWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // The standard dialogs (file, print, message boxes) in the user's language.
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslations);

    std::unique_ptr<TForm1> Form1;
    RunHandler(nullptr, [&] { Form1 = std::make_unique<TForm1>(); });
    if (!Form1)
        return 1;
    Form1->show();
    return app.exec();
}
