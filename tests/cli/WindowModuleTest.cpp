// The program's commands load no window library, and without a command the
// program loads the window module: beside it or where an installation puts
// it, and said in Portuguese when it is missing, damaged or not the
// window's. What a run loaded is the dynamic loader's own report
// (LD_DEBUG=files), which names every object, dlopen's included.
#include "cli/WindowModule.h"
#include "tests/support/BatchTestSupport.h"
#include "tests/support/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The file names of the shared objects the run loaded.
QSet<QString> loadedObjects(const ProgramRun& r)
{
    QSet<QString> names;
    static const QRegularExpression file(QStringLiteral("\\bfile=(\\S+)"));
    for (const QRegularExpressionMatch& m : file.globalMatch(QString::fromUtf8(r.err)))
        names << QFileInfo(m.captured(1)).fileName();
    return names;
}

ProgramRun runTraced(const QStringList& arguments, std::map<QString, QString> extra = {})
{
    extra[QStringLiteral("LD_DEBUG")] = QStringLiteral("files");
    return runProgram(arguments, "C.UTF-8", extra);
}

TEST(WindowModule, ACommandLoadsNoWidgetsGuiPrintingNorTheModule)
{
    const QStringList runs[] = {
        {QStringLiteral("--help")},
        {QStringLiteral("calcular"), QStringLiteral("--lat"), QStringLiteral("-23.55"), QStringLiteral("--lon"),
         QStringLiteral("-46.63"), QStringLiteral("--data"), QStringLiteral("2026-12-25")},
        {QStringLiteral("exportar")},  // refused: exit status 2
    };
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun r = runTraced(arguments);
        EXPECT_NE(r.exitCode, 1) << r.err.constData();
        const QSet<QString> loaded = loadedObjects(r);
        ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Core.so.6"))) << "no loader report: " << r.err.constData();
        for (const QString& name : loaded) {
            for (const char* window : {"libQt6Widgets", "libQt6Gui", "libQt6PrintSupport", "libQt6DBus", "parvolin_window"})
                EXPECT_FALSE(name.startsWith(QLatin1String(window))) << name.toStdString();
        }
    }
}

TEST(WindowModule, WithoutACommandTheProgramRunsTheWindowFromTheModule)
{
    // With no display, only the window's own code says so.
    const ProgramRun r = runTraced({});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Não há tela para abrir a janela do Parvolin")) << r.err.constData();
    const QSet<QString> loaded = loadedObjects(r);
    EXPECT_TRUE(loaded.contains(QStringLiteral(PARVOLIN_WINDOW_MODULE))) << r.err.constData();
    EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets.so.6")));
}

TEST(WindowModule, TheWindowOpensThroughTheModuleAndCloses)
{
    QTemporaryDir settings;  // where the window keeps its place
    ASSERT_TRUE(settings.isValid());
    const ProgramRun r = runProgram({}, "pt_BR.UTF-8",
                                    {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                                     {QStringLiteral("PARVOLIN_QUIT_WHEN_SHOWN"), QStringLiteral("1")},
                                     {QStringLiteral("XDG_CONFIG_HOME"), settings.path()}});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_FALSE(r.err.contains("janela do Parvolin")) << r.err.constData();
}

// A copy of the program in a folder of its own, whose module is what the
// test puts beside it.
struct ProgramCopy {
    QTemporaryDir dir;
    QString program() const { return dir.filePath(QStringLiteral("bin/parvolin")); }
    ProgramCopy()
    {
        EXPECT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
        EXPECT_TRUE(QFile::copy(ProgramPath(), program()));
    }
    ProgramRun run() const
    {
        return runProgram({}, "pt_BR.UTF-8", {}, [this](QProcess& p) { p.setProgram(program()); });
    }
};

// The path of a shared object this test itself loaded.
QString loadedLibraryPath(const QString& name)
{
    const QString maps = QString::fromUtf8(batchtest::readAll(QStringLiteral("/proc/self/maps")));
    for (const QString& line : maps.split(QLatin1Char('\n'))) {
        const int slash = line.indexOf(QLatin1Char('/'));
        if (slash >= 0 && QFileInfo(line.mid(slash)).fileName().startsWith(name))
            return line.mid(slash);
    }
    return QString();
}

TEST(WindowModule, AMovedInstallationFindsItsModuleRelativeToTheProgram)
{
    const ProgramCopy copy;
    const QString folder = QDir::cleanPath(copy.dir.filePath(QStringLiteral("bin/" PARVOLIN_MODULE_DIR_FROM_BIN)));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PARVOLIN_WINDOW_MODULE_FILE), folder + QStringLiteral("/" PARVOLIN_WINDOW_MODULE)));
    const ProgramRun r = copy.run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Não há tela para abrir a janela do Parvolin")) << r.err.constData();
}

TEST(WindowModule, AMissingDamagedOrForeignModuleIsSaidWithStatusOne)
{
    const QString foreign = loadedLibraryPath(QStringLiteral("libQt6Core.so"));
    ASSERT_FALSE(foreign.isEmpty());
    struct Case {
        const char* name;
        std::function<void(const QString& module)> put;
        QString said;
    };
    const Case cases[] = {
        {"missing", [](const QString&) {}, QStringLiteral("A janela do Parvolin (" PARVOLIN_WINDOW_MODULE ") não foi encontrada. Pastas procuradas:\n")},
        {"damaged", [](const QString& module) { batchtest::writeFile(module, "isto não é uma biblioteca\n"); },
         QStringLiteral("não pôde ser carregada: ")},
        {"another library", [&](const QString& module) { ASSERT_TRUE(QFile::copy(foreign, module)); },
         QStringLiteral("não é a janela do Parvolin: não tem a função parvolin_run_window.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramCopy copy;
        const QString module = copy.dir.filePath(QStringLiteral("bin/" PARVOLIN_WINDOW_MODULE));
        c.put(module);
        const std::vector<std::string> folders = WindowModuleFolders(QFileInfo(copy.program()).path().toStdString());
        if (QByteArray(c.name) == "missing") {
            for (const std::string& f : folders) {
                if (QFileInfo::exists(QString::fromStdString(f + "/" PARVOLIN_WINDOW_MODULE)))
                    GTEST_SKIP() << "an installed module is in " << f;
            }
        }
        const ProgramRun r = copy.run();
        EXPECT_EQ(r.exitCode, 1);
        const QString err = QString::fromUtf8(r.err);
        EXPECT_TRUE(err.contains(c.said)) << r.err.constData();
        EXPECT_TRUE(err.endsWith(QStringLiteral("Sem a janela, os comandos funcionam: parvolin --help\n"))) << r.err.constData();
        if (QByteArray(c.name) == "missing") {
            for (const std::string& f : folders)
                EXPECT_TRUE(err.contains(QStringLiteral("\n  %1\n").arg(QString::fromStdString(f)))) << f;
        }
    }
}

} // namespace
