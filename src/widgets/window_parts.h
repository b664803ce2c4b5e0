#pragma once

// Small pieces the windows are built from.

#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace examora
{

// Places and sizes of the windows are kept in twips (1/1440 inch), as the windows were drawn.
int twips(const QWidget* widget, int value);

// The control with its objectName set, by which tests and the field tables find it.
template <typename Control> Control* named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A window's row of command buttons, at its right.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

// A command button that Enter in a box never presses of its own accord, with its objectName,
// its tip where it has one, and its width in twips where it has a fixed one (0: its own).
QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption,
                           const QString& tip = QString(), int widthTwips = 0);

// The busy pointer while a command works, back to the normal one when the scope ends, however
// it ends: over the whole program, or over one window only (where the command asks the author
// for something on the way, whose box keeps the normal pointer).
class BusyPointer
{
public:
    BusyPointer();
    explicit BusyPointer(QWidget* window);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QWidget* window_ = nullptr;
};

} // namespace examora
