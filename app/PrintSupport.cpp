#include "app/PrintSupport.h"

#include "app/Modules.h"

const char* const kPrintModuleName = PARVOLIN_PRINT_MODULE;
const char* const kPrintModuleEntry = "parvolin_print_support";

namespace {

PrintSupport* g_loaded = nullptr;

} // namespace

PrintSupport& LoadPrintModule(const QString& file)
{
    using Entry = PrintSupport* (*)();
    const auto entry = reinterpret_cast<Entry>(LoadModuleEntry(file, kPrintModuleEntry, QStringLiteral("Não é possível imprimir"),
                                                               QStringLiteral("módulo de impressão")));
    return *entry();
}

PrintSupport& Printing()
{
    if (!g_loaded)
        g_loaded = &LoadPrintModule(ModuleBesideThisCode(kPrintModuleName));
    return *g_loaded;
}
