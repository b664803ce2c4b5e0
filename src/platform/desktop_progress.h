#pragma once

#include "platform/progress_box.h"

#include <memory>

class QProgressDialog;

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
    std::unique_ptr<QProgressDialog> dialog_;
    qint64 steps_ = 0;
};

} // namespace examora
