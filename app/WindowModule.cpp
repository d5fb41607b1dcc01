// The window module's one exported function, which the program calls when
// it starts without a command (cli/WindowModule.h).
#include "app/WindowMain.h"

extern "C" __attribute__((visibility("default"))) int parvolin_run_window(int argc, char** argv)
{
    return RunWindow(argc, argv);
}
