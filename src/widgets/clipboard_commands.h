#pragma once

class QMenu;
class QMenuBar;
class QWidget;

namespace examora
{

// Cut, Copy and Paste of the Edit menus: they act on the focused control of the active window
// when it is one of the program's text boxes, and do nothing for any other control.
void cut_text(QWidget* focused);
void copy_text(QWidget* focused);
void paste_text(QWidget* focused);

// Adds the "&Edit" menu (Cut Ctrl+X, Copy Ctrl+C, Paste Ctrl+V) of the record windows.
QMenu* add_edit_menu(QMenuBar* bar);

} // namespace examora
