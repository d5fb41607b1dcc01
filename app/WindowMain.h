// The program without a command: the window, until it is closed.
#ifndef PARVOLIN_WINDOWMAIN_H
#define PARVOLIN_WINDOWMAIN_H

// Opens the main window and runs it; the process's exit status.
int RunWindow(int argc, char** argv);

#endif
