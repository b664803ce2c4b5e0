#include "core/startup/store_lock.h"

#include "core/error.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace examora
{

namespace
{

Error lockError(const QString& what, const QString& path, int error)
{
    return Error(ErrorNumber::FileAccess,
                 QStringLiteral("Path/File access error: %1 '%2' (%3)")
                     .arg(what, path, QString::fromLocal8Bit(std::strerror(error))));
}

// The lock file, opened for writing where possible; one left by another user may only be
// readable, which is enough to lock it. Not inherited by programs that this one starts.
int openLockFile(const QByteArray& name)
{
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

bool sameFile(int fd, const QByteArray& name)
{
    struct stat held = {};
    struct stat named = {};
    return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

StoreLock::StoreLock(const QString& storePath) : path_(storePath + QStringLiteral(".lock"))
{
    const QByteArray name = QFile::encodeName(path_);
    for (;;) {
        const int fd = openLockFile(name);
        if (fd < 0)
            throw lockError(QStringLiteral("cannot open"), path_, errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                throw Error(
                    ErrorNumber::FileInUse,
                    QStringLiteral("Could not use '%1'; file already in use.").arg(storePath));
            throw lockError(QStringLiteral("cannot lock"), path_, error);
        }
        // The copy that held it before may have removed the file since it was opened here:
        // only the file that is there now keeps others out.
        if (sameFile(fd, name)) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
}

StoreLock::~StoreLock()
{
    // Removed while still held: a copy that opened it meanwhile finds it gone and makes a new one.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

} // namespace examora
