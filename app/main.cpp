#include "cli/CommandLine.h"
#include "cli/WindowModule.h"

int main(int argc, char** argv)
{
    // A command for scripts runs on Qt Core alone: no display needed, and
    // the window's libraries are never loaded.
    if (IsCommandLine(argc, argv))
        return RunCommandLine(argc, argv);
    return RunWindowModule(WindowModuleFolders(RunningProgramFolder()), argc, argv);
}
