#pragma once

#include <QString>
#include <QStringList>

#include <sys/resource.h>

namespace examora::test
{

// What a run of a program left: its exit code (-1 when it crashed, did not start or never
// ended) and what it wrote on standard output and standard error.
struct ProgramRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs `program` with `args` as a script runs it from a terminal without a display of any kind
// (a command that made a window would fail), with its settings, data and session folders of its
// own under `home`, in `folder` when one is given. With `addressSpace`, the program may map no
// more than that many bytes.
ProgramRun runProgram(const QString& program, const QStringList& args, const QString& home,
                      const QString& folder = {}, rlim_t addressSpace = 0);

} // namespace examora::test
