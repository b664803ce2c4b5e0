/*
 * Checks, before a compaction, that the folder and the data file can be written and that no other
 * program is writing. The folder and file checks only ask the system and change nothing. The last
 * step opens the file and returns a handle whose open transaction is the lock, so the caller must
 * keep it until the file is replaced.
 */
#include "core/startup/store_access.h"

#include "core/error.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace examora
{

namespace
{

bool deniedByPermissions(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

void requireWritableFolder(const QString& folder, const QString& storePath)
{
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0)
        return;
    // Saved at once, since later calls may overwrite errno.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        throw Error(ErrorNumber::FileNotFound,
                    QStringLiteral("Could not find file '%1'.").arg(storePath));
    if (deniedByPermissions(error))
        throw Error(
            ErrorNumber::FileAccess,
            QStringLiteral("Path/File access error: the folder '%1' cannot be written (%2).")
                .arg(folder, QString::fromLocal8Bit(std::strerror(error))));
}

void requireWritableStore(const QString& storePath)
{
    const QByteArray name = QFile::encodeName(storePath);
    struct stat st = {};
    if (::stat(name.constData(), &st) != 0)
        return; // a missing file is reported when it is opened
    // The mode bits are tested as well because access() grants root writing even to a file of mode
    // 0444.
    const bool noWriteBit = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (noWriteBit || (::access(name.constData(), W_OK) != 0 && deniedByPermissions(errno)))
        throw Error(ErrorNumber::ReadOnly,
                    QStringLiteral("The file '%1' is read-only; it is left as it is and cannot be "
                                   "compacted or changed. Make it writable to work on it.")
                        .arg(storePath));
}

std::unique_ptr<Database> holdAgainstWriters(const QString& storePath)
{
    try {
        auto holder = Database::open(storePath);
        // IMMEDIATE takes the write lock now rather than at the first change, and others can still
        // read, as the compaction must.
        holder->execute(QStringLiteral("BEGIN IMMEDIATE"));
        return holder;
    } catch (const Error& e) {
        if (!e.is(ErrorNumber::Locked))
            throw;
        throw Error(ErrorNumber::FileInUse,
                    QStringLiteral("Could not use '%1'; another program is using the file.")
                        .arg(storePath));
    }
}

} // namespace examora
