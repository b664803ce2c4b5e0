/*
 * Reports a failed check in a fixed order: the message, then the tab page, then the focus, so that
 * the control's page is in front before the focus moves to it.
 */
#include "widgets/check_failure.h"

#include "core/version.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace examora
{

void bring_page_to_front(QWidget* widget)
{
    // A tab control keeps its pages in a stack of its own.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        // The walk goes on after a match, so with nested tab controls the outer page comes forward
        // too.
        if (tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
}

void show_check_failure(Prompt& prompt, const CheckFailure& failure)
{
    prompt.show(failure.message, kProgramTitle, failure.icon, MessageButtons::Ok);
    if (failure.page)
        bring_page_to_front(failure.page);
    if (failure.focus)
        failure.focus->setFocus(Qt::OtherFocusReason);
}

} // namespace examora
