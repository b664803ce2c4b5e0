/*
 * Turns twips into pixels, makes and lines up command buttons, and sets and takes back the busy
 * pointer. A fixed button width goes through twips, so it follows the screen's resolution.
 */
#include "widgets/window_parts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

namespace examora
{

int twips(const QWidget* widget, int value)
{
    // With 96 dots to the inch, 300 twips give 300 * 96 / 1440 = 20 pixels.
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

QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption,
                           const QString& tip, int widthTwips)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    if (widthTwips > 0)
        b->setFixedWidth(twips(b, widthTwips));
    return b;
}

BusyPointer::BusyPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::BusyPointer(QWidget* window) : window_(window)
{
    window_->setCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    // A null window_ means the program-wide constructor ran, whose override cursor has to be
    // popped.
    if (window_)
        window_->unsetCursor();
    else
        QApplication::restoreOverrideCursor();
}

} // namespace examora
