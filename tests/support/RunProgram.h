// The program run as a user runs it from a shell, for the command line's
// tests: in a locale, with no display and a user data folder of its own, so
// that neither the machine's tables nor its screen count.
#ifndef PARVOLIN_TESTS_RUNPROGRAM_H
#define PARVOLIN_TESTS_RUNPROGRAM_H

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

inline QString ProgramPath()
{
    return QStringLiteral(PARVOLIN_BINARY_DIR "/parvolin");
}

struct ProgramRun {
    int exitCode = -1;
    QByteArray out, err;
};

// extra: more of the environment (TZ), by name; setUp may send the output
// elsewhere or start the program another way.
inline ProgramRun runProgram(const QStringList& arguments, const char* locale = "pt_BR.UTF-8",
                             const std::map<QString, QString>& extra = {},
                             const std::function<void(QProcess&)>& setUp = {})
{
    static QTemporaryDir userData;
    QProcess p;
    p.setProgram(ProgramPath());
    p.setArguments(arguments);
    if (setUp)
        setUp(p);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    env.insert(QStringLiteral("XDG_DATA_HOME"), userData.path());
    for (const auto& [name, value] : extra)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start();
    EXPECT_TRUE(p.waitForFinished(120000)) << arguments.join(QLatin1Char(' ')).toStdString();
    ProgramRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

#endif
