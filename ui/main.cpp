/*
 * Shows one empty titled window and runs the event loop.
 */
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Parvolin v. 0.5 beta"));
    w.resize(790, 504);
    w.show();
    return app.exec();
}
