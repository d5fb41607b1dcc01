// The modules the window loads when a feature is first used (printing, the
// JPEG encoder), installed beside the window's own.
#ifndef PARVOLIN_APP_MODULES_H
#define PARVOLIN_APP_MODULES_H

#include <QString>

// The module name beside the code calling this: the window module, or the
// program a test links this code into.
QString ModuleBesideThisCode(const char* name);

// Loads the module file with dlopen (never closed: what it made may live as
// long as the window) and returns its entry. Throws std::runtime_error,
// "<failure>: " and what is wrong in Portuguese, naming the file and the
// module as kind says it ("módulo de impressão").
void* LoadModuleEntry(const QString& file, const char* entry, const QString& failure, const QString& kind);

#endif
