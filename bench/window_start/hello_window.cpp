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
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Olá, mundo"), &window));
    if (argc > 1) {
        // Read without QRegularExpression, whose library would count
        // against the yardstick's memory.
        const QStringList size = QString::fromLocal8Bit(argv[1]).split(QLatin1Char('x'));
        bool wide = false;
        bool high = false;
        const int width = size.value(0).toInt(&wide);
        const int height = size.value(1).toInt(&high);
        if (size.size() != 2 || !wide || !high || width <= 0 || height <= 0)
            return 2;
        window.resize(width, height);
    }
    window.show();
    return app.exec();
}
