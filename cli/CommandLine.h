// The program's command line: the exports and the calculation for scripts,
// without a window and without a display.
#ifndef PARVOLIN_COMMANDLINE_H
#define PARVOLIN_COMMANDLINE_H

#include <QStringList>

#include <functional>

// Exit statuses of the command line.
enum CommandLineExit : int {
    kExitOk = 0,
    // The message is on standard error. Also a run that could not write
    // all of its standard output or standard error.
    kExitFailure = 1,
    kExitBadArguments = 2,  // likewise
    // A signal stopped a batch (Ctrl+C, SIGTERM, SIGHUP): 128 plus its
    // number, as a shell reports a program that signal ended (130, 143,
    // 129). The files written are whole and no hidden file is left.
    kExitSignalBase = 128,
};

// Whether the arguments go to the command line rather than the window:
// any argument at all. Only "parvolin" alone opens the window, so that a
// mistyped command never needs a display.
bool IsCommandLine(int argc, char** argv);

// Runs the command line with a QCoreApplication of its own; returns the
// exit status. An argument whose bytes are not text in the system's
// encoding is refused, so that no file is written under another name.
int RunCommandLine(int argc, char** argv);

// What a test puts around a run: beforeItem is called on the worker thread
// before each item of an export's batch (to raise a signal at a known
// point of it).
struct CommandLineSeams {
    std::function<void(int item)> beforeItem;
};

// The command line on decoded arguments (the program's name first), in the
// application object the caller made; RunCommandLine's second half.
int RunCommand(const QStringList& arguments, const CommandLineSeams& seams = CommandLineSeams());

#endif
