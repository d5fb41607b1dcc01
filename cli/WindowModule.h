// The window as a module of its own, loaded only when the program starts
// without a command: the command line then never loads Qt Widgets, Gui or
// printing, which took half of a command's start.
#ifndef PARVOLIN_CLI_WINDOWMODULE_H
#define PARVOLIN_CLI_WINDOWMODULE_H

#include <string>
#include <vector>

// The module's file name and the function it exports:
//   extern "C" int parvolin_run_window(int argc, char** argv);
extern const char* const kWindowModuleName;
extern const char* const kWindowModuleEntry;

// The folders the module is looked for in, in order: the program's own (a
// build folder), the installed one relative to the program (a moved
// installation, the Debian package), and the one of the prefix the program
// was built for. Repeats are dropped.
std::vector<std::string> WindowModuleFolders(const std::string& programFolder);

// Loads the first module found in the folders and runs the window through
// it; the process's exit status. A module missing from every folder, one
// that does not load or one without the entry is said in Portuguese on
// standard error, status 1.
int RunWindowModule(const std::vector<std::string>& folders, int argc, char** argv);

// The folder of the running program's file, from /proc/self/exe (no
// QCoreApplication exists yet); empty when it cannot be read.
std::string RunningProgramFolder();

#endif
