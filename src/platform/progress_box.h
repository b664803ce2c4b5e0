#pragma once

#include <QString>

namespace examora
{

// The progress box of a long task: a label, a bar and a Cancel button.
class ProgressBox
{
public:
    virtual ~ProgressBox() = default;
    // Shows the box for a task of `steps` steps.
    virtual void start(const QString& label, qint64 steps) = 0;
    // Moves the bar to `done`; false once the author has pressed Cancel.
    virtual bool advance(qint64 done) = 0;
    // Closes the box.
    virtual void finish() = 0;
};

} // namespace examora
