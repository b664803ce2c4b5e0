/*
 * Turns clicks on the four buttons into guarded moves and greys out the moves that lead nowhere.
 * All four pointers must be set before a method runs, as none is tested for null.
 */
#include "widgets/record_navigation.h"

#include "widgets/command_guard.h"

#include <QPushButton>

namespace examora
{

void RecordNavigation::connectTo(QObject* context, const CommandGuard& guard,
                                 std::function<int()> position, std::function<int()> count,
                                 std::function<void(int)> move) const
{
    // The slot holds copies of move and target, since this lambda's references end with connectTo.
    // The target row is worked out when the guarded action runs, not here.
    const auto to = [&](QPushButton* button, std::function<int()> target) {
        QObject::connect(button, &QPushButton::clicked, context,
                         guard.slot([move, target] { move(target()); }));
    };
    to(first, [] { return 1; });
    to(previous, [position] { return position() - 1; });
    to(next, [position] { return position() + 1; });
    to(last, count);
}

void RecordNavigation::follow(int position, int count) const
{
    // Row 1 of 1 is both first and last, which disables all four buttons.
    const bool atFirst = position == 1;
    first->setEnabled(!atFirst);
    previous->setEnabled(!atFirst);
    const bool atLast = position == count;
    next->setEnabled(!atLast);
    last->setEnabled(!atLast);
}

void RecordNavigation::setEnabled(bool enabled) const
{
    for (QPushButton* b : {first, previous, next, last})
        b->setEnabled(enabled);
}

} // namespace examora
