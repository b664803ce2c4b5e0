#pragma once

#include "core/error.h"

#include <QString>
#include <optional>

namespace examora
{

// Who of this program holds a bank's lock: the program with its windows, or a command of the
// command line (an import or an export).
enum class LockHolder { Program, Command };

// Keeps a second running copy of the program away from the data file for the whole run: an
// advisory lock on the lock file beside it (its name followed by ".lock"), which the system drops
// when the process ends, however it ends. A lock file left behind by a killed run, whatever it
// holds, is locked again at once. The holder writes into the file who it is, so that one refused
// can say what stands in its way.
class StoreLock
{
public:
    // Throws 3045 when another running copy holds the lock.
    explicit StoreLock(const QString& storePath, LockHolder holder = LockHolder::Program);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Who holds the lock of the data file now, as its lock file says; none when that is not
    // known (a lock file that cannot be read, or one whose holder has not written it yet).
    static std::optional<LockHolder> holderOf(const QString& storePath);

private:
    QString path_;
    int fd_ = -1;
};

// The error of a data file that a program other than Examora has locked (SQLite's own lock):
// 3260, naming the file, whatever statement met the lock.
Error lockedByAnotherProgram(const QString& storePath);

} // namespace examora
