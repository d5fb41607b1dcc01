// A second program on the same records file, for the tests that need
// another process: one killed part-way through a save, and two saving at
// once. Its phases are held by lines on its standard input, never by time.
//   records_child kill PATH ID          saves ID, killed inside the transaction
//   records_child hold PATH ID          saves ID, holding the transaction open
//                                       from "holding" until a line comes
//   records_child save PATH PREFIX N    after a line, saves PREFIX-1 .. PREFIX-N
#include "records/RecordStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

JobRecord Job(const QString& id)
{
    JobRecord r;
    r.id = id;
    r.when = QDateTime(QDate(2026, 12, 1), QTime(10, 0), QTimeZone(-3 * 3600));
    r.customer.name = QStringLiteral("Cliente ") + id;
    r.latitude = -23.5;
    r.longitude = -46.6;
    r.readings.levelPct = 80;
    return r;
}

void Say(const char* word)
{
    std::cout << word << std::endl;
}

void WaitForLine()
{
    std::string line;
    std::getline(std::cin, line);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    const QString mode = args.at(1);
    try {
        RecordStore store(args.at(2));
        if (mode == QLatin1String("kill")) {
            store.setSaveHook([] { std::raise(SIGKILL); });
            store.save(Job(args.at(3)));
            return 3;  // never reached: the hook kills the process
        }
        if (mode == QLatin1String("hold")) {
            store.setSaveHook([] {
                Say("holding");
                WaitForLine();
            });
            store.save(Job(args.at(3)));
            return 0;
        }
        if (mode == QLatin1String("save") && args.size() == 5) {
            Say("ready");
            WaitForLine();
            Say("saving");
            for (int i = 1; i <= args.at(4).toInt(); ++i)
                store.save(Job(QStringLiteral("%1-%2").arg(args.at(3)).arg(i)));
            return 0;
        }
    } catch (const RecordError& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    return 2;
}
