#include "app/Modules.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <stdexcept>

namespace {

// The folder of the file this code is in: the window module, installed
// beside the other modules, or the program a test links it into (whose
// name dladdr gives as it was started, perhaps relative).
QString folderOfThisCode()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&folderOfThisCode), &info) && info.dli_fname) {
        const QFileInfo file(QString::fromLocal8Bit(info.dli_fname));
        if (file.isAbsolute())
            return file.absolutePath();
    }
    return QCoreApplication::applicationDirPath();
}

} // namespace

QString ModuleBesideThisCode(const char* name)
{
    return folderOfThisCode() + QLatin1Char('/') + QString::fromLatin1(name);
}

void* LoadModuleEntry(const QString& file, const char* entry, const QString& failure, const QString& kind)
{
    const auto error = [&](const QString& text) {
        return std::runtime_error((failure + QStringLiteral(": ") + text).toStdString());
    };
    if (!QFileInfo::exists(file))
        throw error(QStringLiteral("o %1 %2 não foi encontrado").arg(kind, file));
    void* module = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        throw error(QStringLiteral("o %1 %2 não pôde ser carregado: %3")
                        .arg(kind, file, reason ? QString::fromLocal8Bit(reason) : QStringLiteral("motivo desconhecido")));
    }
    void* found = dlsym(module, entry);
    if (!found)
        throw error(QStringLiteral("o arquivo %1 não é o %2 do Parvolin").arg(file, kind));
    return found;
}
