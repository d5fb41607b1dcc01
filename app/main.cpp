#include "app/WindowMain.h"
#include "cli/CommandLine.h"

int main(int argc, char** argv)
{
    // A command for scripts runs on Qt Core alone: no display needed.
    if (IsCommandLine(argc, argv))
        return RunCommandLine(argc, argv);
    return RunWindow(argc, argv);
}
