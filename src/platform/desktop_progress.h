#pragma once

#include "platform/progress_box.h"

#include <QPointer>
#include <QProgressDialog>

namespace examora
{

// The progress box on QProgressDialog: modal, shown only when the task lasts a moment.
class DesktopProgress : public ProgressBox
{
public:
    DesktopProgress();
    ~DesktopProgress() override;
    void start(const QString& label, qint64 steps) override;
    bool advance(qint64 done) override;
    void finish() override;

private:
    // The window the box is shown over owns it (it goes with that window); finish() ends it
    // sooner. Without a window to show it over, the box is this object's own.
    QPointer<QProgressDialog> dialog_;
    qint64 steps_ = 0;
};

} // namespace examora
