// The program's command line: the exports and the calculation for scripts,
// without a window and without a display.
#ifndef PARVOLIN_COMMANDLINE_H
#define PARVOLIN_COMMANDLINE_H

// Exit statuses of the command line.
enum CommandLineExit : int {
    kExitOk = 0,
    kExitFailure = 1,       // the message is on standard error
    kExitBadArguments = 2,  // likewise
    kExitInterrupted = 130, // Ctrl+C stopped a batch; the files written are whole
};

// Whether the arguments ask for the command line ("exportar", "calcular",
// "--version", "--help", "-h", "-v" first) rather than the window.
bool IsCommandLine(int argc, char** argv);

// Runs the command line with a QCoreApplication of its own; returns the
// exit status.
int RunCommandLine(int argc, char** argv);

#endif
