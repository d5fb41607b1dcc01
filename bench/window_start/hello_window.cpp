// The yardstick for the window's start: a Qt Widgets hello-world, a main
// window holding one label, shown. Built beside the benchmarks, never
// installed; window_start.py starts it and the program alike.
//
//   bench_hello_window [WIDTHxHEIGHT]
// With a size, the window is shown at that size (the program's own), so
// that what a larger window costs (its back buffer) is told apart from the
// rest.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Olá, mundo"), &window));
    if (argc > 1) {
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(QString::fromLocal8Bit(argv[1]));
        if (!size.hasMatch())
            return 2;
        window.resize(size.captured(1).toInt(), size.captured(2).toInt());
    }
    window.show();
    return app.exec();
}
