#pragma once

#include "platform/prompt.h"

#include <QString>

class QWidget;

namespace examora
{

// A check of a window's entries that failed: the message to show, its icon, the page that holds
// the faulty entry and the control that takes the focus.
struct CheckFailure {
    QString message;
    MessageIcon icon = MessageIcon::Information;
    QWidget* page = nullptr;  // any widget on the page; none leaves the pages as they are
    QWidget* focus = nullptr; // none leaves the focus where it is
};

// Brings the tab page that holds `widget` to the front, in every tab control around it.
void bring_page_to_front(QWidget* widget);

// Refuses a command as the windows do: the message in a box with the OK button and the program's
// title, then the page holding the faulty entry in front and the focus on it. Every entry stays.
void show_check_failure(Prompt& prompt, const CheckFailure& failure);

} // namespace examora
