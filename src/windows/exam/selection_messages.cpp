/*
 * Turns the outcome of an exam selection into at most one message box, worded and captioned
 * according to that outcome.
 */
#include "windows/exam/selection_messages.h"

#include "core/exam/create_outbin.h"
#include "core/version.h"
#include "platform/prompt.h"

namespace examora
{

void show_selection_report(Prompt& prompt, const SelectionReport& report)
{
    switch (report.outcome) {
    case SelectionReport::Outcome::Chosen:
        return;
    case SelectionReport::Outcome::Failed:
        // The error is dereferenced unchecked, so a report with this outcome must carry one.
        prompt.show(errorText(*report.error), kCriticalCaption, MessageIcon::Critical,
                    MessageButtons::Ok);
        return;
    case SelectionReport::Outcome::NothingChosen:
        prompt.show(QStringLiteral("The create_outbin subroutine errored out because the initial "
                                   "sql statement was not set."),
                    kProgramTitle, MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
}

} // namespace examora
