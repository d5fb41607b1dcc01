#include "app/PrintSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <stdexcept>

const char* const kPrintModuleName = PARVOLIN_PRINT_MODULE;
const char* const kPrintModuleEntry = "parvolin_print_support";

namespace {

std::runtime_error printingError(const QString& text)
{
    return std::runtime_error(
        (QStringLiteral("Não é possível imprimir: ") + text).toStdString());
}

// The folder of the file this code is in: the window module, installed
// beside the printing module, or the program a test links it into (whose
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

PrintSupport* g_loaded = nullptr;

} // namespace

PrintSupport& LoadPrintModule(const QString& file)
{
    if (!QFileInfo::exists(file))
        throw printingError(QStringLiteral("o módulo de impressão %1 não foi encontrado").arg(file));
    // Never closed: the printers it made live as long as the pages.
    void* module = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        throw printingError(QStringLiteral("o módulo de impressão %1 não pôde ser carregado: %2")
                                .arg(file, reason ? QString::fromLocal8Bit(reason) : QStringLiteral("motivo desconhecido")));
    }
    using Entry = PrintSupport* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, kPrintModuleEntry));
    if (!entry)
        throw printingError(QStringLiteral("o arquivo %1 não é o módulo de impressão do Parvolin").arg(file));
    return *entry();
}

PrintSupport& Printing()
{
    if (!g_loaded)
        g_loaded = &LoadPrintModule(folderOfThisCode() + QLatin1Char('/') + QString::fromLatin1(kPrintModuleName));
    return *g_loaded;
}
