#pragma once

namespace examora
{

// True when the program is started with arguments: then it runs one command of the command
// line and never opens a window. Only a start without arguments opens the main window.
bool isCommandLineRun(int argc, char* argv[]);

// Runs the command the arguments name (one of verbs(), or --help, or --version) without a
// window: a verb that draws gets a QGuiApplication on the offscreen platform, the others a
// QCoreApplication. Commands that use the bank open the one the program itself would, under
// the same lock. An unknown command prints the usage on standard error. Returns the exit code:
// 0 when the work was done as it stands, 1 when some of it was adapted, skipped or refused by
// a check, 2 on an error.
int runCommandLine(int argc, char* argv[]);

} // namespace examora
