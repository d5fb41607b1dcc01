// The yardstick for the window's start: a Qt Widgets hello-world, a main
// window holding one label, shown. Built beside the benchmarks, never
// installed; window_start.py starts it and the program alike.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Olá, mundo"), &window));
    window.show();
    return app.exec();
}
