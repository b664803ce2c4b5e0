#include "widgets/window_parts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

namespace examora
{

int twips(const QWidget* widget, int value)
{
    return qRound(value * widget->logicalDpiX() / 1440.0);
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace examora
