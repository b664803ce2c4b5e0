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

} // namespace examora
