#include "widgets/command_guard.h"

#include "core/version.h"
#include "platform/prompt.h"
#include "widgets/shared_commands.h"

#include <new>

namespace examora
{

bool CommandGuard::run(const std::function<void()>& command) const
{
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
        // A file too large to hold: the command's own objects undo what it began as they go.
        report_(Error::outOfMemory());
        return false;
    } catch (const Error& error) {
        report_(error);
        return false;
    }
}

CommandGuard::Report recordWindowReport(Prompt& prompt)
{
    return [&prompt](const Error& error) {
        prompt.show(errorText(error), kProgramTitle, MessageIcon::Critical, MessageButtons::Ok);
    };
}

CommandGuard::Report examToolReport(Prompt& prompt)
{
    return [&prompt](const Error& error) { report_critical_error(prompt, error); };
}

CommandGuard::Report printCommandReport(Prompt& prompt)
{
    return [&prompt](const Error& error) {
        prompt.show(errorText(error), kCriticalCaption, MessageIcon::Critical, MessageButtons::Ok);
    };
}

} // namespace examora
