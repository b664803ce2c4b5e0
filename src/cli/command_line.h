#pragma once

namespace examora
{

// True when the program is started to move questions without a window: "examora import ...",
// "examora export ...", or to print its usage (--help) or version (--version).
bool isCommandLineRun(int argc, char* argv[]);

// Runs that command without a display, on the bank the program itself would open, holding the
// same lock (so it refuses while the program is open). Prints the report on standard error and
// returns the exit code: 0 when every question went in or out as it stands, 1 when some were
// adapted or skipped, 2 on an error.
int runCommandLine(int argc, char* argv[]);

} // namespace examora
