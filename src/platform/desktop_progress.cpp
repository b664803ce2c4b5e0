#include "platform/desktop_progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace examora
{

namespace
{

// QProgressDialog counts in int: long tasks are shown in thousandths.
constexpr int kScale = 1000;

} // namespace

DesktopProgress::DesktopProgress() = default;
DesktopProgress::~DesktopProgress()
{
    finish();
}

void DesktopProgress::start(const QString& label, qint64 steps)
{
    steps_ = steps;
    finish();
    dialog_ = new QProgressDialog(label, QStringLiteral("Cancel"), 0, kScale,
                                  QApplication::activeWindow());
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(500);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

bool DesktopProgress::advance(qint64 done)
{
    if (!dialog_)
        return true;
    // Setting the value lets a modal dialog take its events, the Cancel click among them.
    dialog_->setValue(steps_ > 0 ? int(done * kScale / steps_) : kScale);
    return !dialog_->wasCanceled();
}

void DesktopProgress::finish()
{
    delete dialog_.data();
}

} // namespace examora
