#pragma once

#include "core/interchange/progress.h"
#include "platform/progress_box.h"

#include <QString>

namespace examora
{

// The progress box of one command, shown at the command's first report and closed however
// the command ends.
class ProgressOf
{
public:
    ProgressOf(ProgressBox& box, QString label) : box_(box), label_(std::move(label)) {}
    ~ProgressOf()
    {
        if (started_)
            box_.finish();
    }
    ProgressOf(const ProgressOf&) = delete;
    ProgressOf& operator=(const ProgressOf&) = delete;

    ProgressCallback callback()
    {
        return [this](qint64 done, qint64 total) {
            if (!started_) {
                box_.start(label_, total);
                started_ = true;
            }
            return box_.advance(done);
        };
    }
    // The same, but a task done at its first report (a small one) shows no box at all.
    ProgressCallback callbackUnlessQuick()
    {
        return [this, report = callback()](qint64 done, qint64 total) {
            return (!started_ && done >= total) || report(done, total);
        };
    }

private:
    ProgressBox& box_;
    QString label_;
    bool started_ = false;
};

} // namespace examora
