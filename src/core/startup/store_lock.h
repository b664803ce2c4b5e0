#pragma once

#include <QString>

namespace examora
{

// Keeps a second running copy of the program away from the data file for the whole run: an
// advisory lock on the lock file beside it (its name followed by ".lock"), which the system drops
// when the process ends, however it ends. A lock file left behind by a killed run, whatever it
// holds, is locked again at once.
class StoreLock
{
public:
    // Throws 3045 when another running copy holds the lock.
    explicit StoreLock(const QString& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    QString path_;
    int fd_ = -1;
};

} // namespace examora
