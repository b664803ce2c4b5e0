#pragma once

#include "core/error.h"

#include <functional>

namespace examora
{

class Prompt;

// Runs every command of a window under one trap: whatever a command lets out is shown by the
// window's report and the program goes on with the window as the command left it, its typed
// texts kept. Commands are written so that they change nothing before the step that can fail has
// succeeded.
class CommandGuard
{
public:
    using Report = std::function<void(const Error&)>;
    explicit CommandGuard(Report report) : report_(std::move(report)) {}

    // Runs the command; false when it failed (and its error was shown).
    bool run(const std::function<void()>& command) const;

    // A slot for connect(): the command, run under the guard.
    template <typename Command> auto slot(Command command) const
    {
        return [this, command] { run(command); };
    }

private:
    Report report_;
};

// The error to show for the exception being handled: an Error as it is, anything else as the
// program's error for it. Call it inside a catch block only; a kind of failure that needs its own
// message gets its own case here.
Error caughtError();

// The record windows' box: the error's number, one blank and its description, with the
// critical icon and the program's title.
CommandGuard::Report recordWindowReport(Prompt& prompt);

// The exam tools' box: report_critical_error's text under "Critical Error:  Contact Technical
// Support".
CommandGuard::Report examToolReport(Prompt& prompt);

// The print command's box: the error's number, one blank and its description alone, with the
// critical icon under "Critical Error:  Contact Technical Support".
CommandGuard::Report printCommandReport(Prompt& prompt);

} // namespace examora
