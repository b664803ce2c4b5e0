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

// The lock file's text for each holder.
const char* holderText(LockHolder holder)
{
    return holder == LockHolder::Program ? "program\n" : "command\n";
}

// Says who holds the lock, over whatever an earlier holder left; a lock file only readable here
// says nothing.
void writeHolder(int fd, LockHolder holder)
{
    const char* text = holderText(holder);
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text, std::strlen(text), 0) < 0)
        return; // the holder is then not known to those refused
}

bool sameFile(int fd, const QByteArray& name)
{
    struct stat held = {};
    struct stat named = {};
    return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

StoreLock::StoreLock(const QString& storePath, LockHolder holder)
    : path_(storePath + QStringLiteral(".lock"))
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
            writeHolder(fd, holder);
            return;
        }
        ::close(fd);
    }
}

std::optional<LockHolder> StoreLock::holderOf(const QString& storePath)
{
    QFile file(storePath + QStringLiteral(".lock"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.read(64);
    for (LockHolder holder : {LockHolder::Program, LockHolder::Command})
        if (text == holderText(holder))
            return holder;
    return std::nullopt;
}

Error lockedByAnotherProgram(const QString& storePath)
{
    return Error(ErrorNumber::Locked,
                 QStringLiteral("The question bank '%1' is locked by another program; nothing was "
                                "changed. Close that program and try again.")
                     .arg(storePath));
}

StoreLock::~StoreLock()
{
    // Removed while still held: a copy that opened it meanwhile finds it gone and makes a new one.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

} // namespace examora
