#pragma once

#include <functional>

class QObject;
class QPushButton;

namespace examora
{

class CommandGuard;

// The four buttons that step through a record window's rows.
struct RecordNavigation {
    QPushButton* first = nullptr;
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
    QPushButton* last = nullptr;

    // Each button moves, under the window's guard, to the position it names: 1, the shown
    // position less one or plus one, or the count of rows.
    void connectTo(QObject* context, const CommandGuard& guard, std::function<int()> position,
                   std::function<int()> count, std::function<void(int)> move) const;
    // Enables the moves the position allows: none back from the first row, none on from the
    // last.
    void follow(int position, int count) const;
    void setEnabled(bool enabled) const;
};

} // namespace examora
