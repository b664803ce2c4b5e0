#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace examora::test
{

// Runs `act` on the next modal window once it is shown (for a window that a click opens with
// exec()); gives up after a few seconds so a test cannot hang.
inline void whenModal(std::function<void(QWidget*)> act, int triesLeft = 500)
{
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            act(w);
            return;
        }
        if (triesLeft > 0)
            whenModal(std::move(act), triesLeft - 1);
    });
}

} // namespace examora::test
