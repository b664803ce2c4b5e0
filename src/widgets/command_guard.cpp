/*
 * Whatever a command throws becomes one Error, which goes to the report the guard was built with.
 * run catches it and caughtError sorts it by type, while the report makers at the end differ in
 * the text and caption they show.
 */
#include "widgets/command_guard.h"

#include "core/version.h"
#include "platform/prompt.h"
#include "widgets/shared_commands.h"

namespace examora
{

bool CommandGuard::run(const std::function<void()>& command) const
{
    try {
        command();
        return true;
    } catch (...) {
        report_(caughtError());
        return false;
    }
}

Error caughtError()
{
    try {
        // Throws the caller's current exception again to sort it by type; with none being handled,
        // this would end the program.
        throw;
    } catch (const Error& error) {
        return error;
    } catch (const std::exception& e) {
        return Error(ErrorNumber::InternalError,
                     QStringLiteral("Internal error: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return Error(ErrorNumber::InternalError, QStringLiteral("Internal error"));
    }
}

CommandGuard::Report recordWindowReport(Prompt& prompt)
{
    // The report holds a reference, so the prompt must outlive it.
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
