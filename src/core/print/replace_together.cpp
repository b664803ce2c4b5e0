#include "core/print/replace_together.h"

#include "core/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace examora
{

namespace
{

Error fileAccessError()
{
    return Error(ErrorNumber::FileAccess, QStringLiteral("Path/File access error"));
}

void step(const ReplaceHook& hook, ReplaceStep which, const QString& path)
{
    if (hook)
        hook(which, path);
}

// A temporary file beside `path`, open for writing.
std::unique_ptr<QTemporaryFile> openBeside(const QString& path, const char* suffix)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw Error(ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    auto file =
        std::make_unique<QTemporaryFile>(path + QStringLiteral(".XXXXXX") + QLatin1String(suffix));
    if (file->open())
        return file;
    if (!QFileInfo(info.absolutePath()).isWritable())
        throw Error(ErrorNumber::PermissionDenied, QStringLiteral("Permission denied"));
    throw fileAccessError();
}

// Flushes a written temporary file to disk and closes it, keeping its name.
void finishFile(QTemporaryFile& file)
{
    if (!file.flush() || ::fsync(file.handle()) != 0)
        throw Error(ErrorNumber::DeviceError, QStringLiteral("Device I/O error"));
    file.close();
}

void syncFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return; // the files are in place; only their durability is less certain
    ::fsync(fd);
    ::close(fd);
}

// std::rename, unlike QFile::rename, replaces an existing file in one step.
bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

struct Pending {
    const FileToWrite& file;
    std::unique_ptr<QTemporaryFile> fresh; // the new text
    std::unique_ptr<QTemporaryFile> kept;  // a copy of the old file, while one is kept
    bool existed = false;
    bool placed = false;
};

void writeNew(Pending& p)
{
    p.fresh = openBeside(p.file.path, "");
    p.file.write(*p.fresh);
    finishFile(*p.fresh);
    const QFileInfo old(p.file.path);
    p.existed = old.exists();
    p.fresh->setPermissions(p.existed && old.isFile()
                                ? old.permissions()
                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

void keepOld(Pending& p)
{
    QFile old(p.file.path);
    if (!old.open(QIODevice::ReadOnly))
        throw fileAccessError();
    p.kept = openBeside(p.file.path, ".old");
    while (!old.atEnd()) {
        const QByteArray chunk = old.read(1 << 16);
        if (old.error() != QFileDevice::NoError)
            throw fileAccessError();
        if (p.kept->write(chunk) != chunk.size())
            throw Error(ErrorNumber::DeviceError, QStringLiteral("Device I/O error"));
    }
    finishFile(*p.kept);
}

void putInPlace(Pending& p)
{
    if (!renameOver(p.fresh->fileName(), p.file.path))
        throw fileAccessError();
    p.fresh->setAutoRemove(false); // it has the file's name now
    p.placed = true;
}

// Gives the files put in place so far their old text back, the last placed first.
void putBack(std::vector<Pending>& pending)
{
    for (auto p = pending.rbegin(); p != pending.rend(); ++p) {
        if (!p->placed)
            continue;
        if (p->kept && renameOver(p->kept->fileName(), p->file.path))
            p->kept->setAutoRemove(false);
        else if (!p->existed)
            QFile::remove(p->file.path);
    }
}

} // namespace

void replace_together(const std::vector<FileToWrite>& files, const ReplaceHook& hook)
{
    std::vector<Pending> pending;
    pending.reserve(files.size());
    for (const FileToWrite& file : files)
        pending.push_back(Pending{file, nullptr, nullptr});

    for (Pending& p : pending) {
        step(hook, ReplaceStep::WriteNew, p.file.path);
        writeNew(p);
    }
    // The last file needs no copy: when it cannot take its name it is left as it was, and
    // once it has, nothing remains that could fail.
    for (size_t i = 0; i + 1 < pending.size(); ++i) {
        if (!pending[i].existed)
            continue;
        step(hook, ReplaceStep::KeepOld, pending[i].file.path);
        keepOld(pending[i]);
    }
    try {
        for (Pending& p : pending) {
            step(hook, ReplaceStep::PutInPlace, p.file.path);
            putInPlace(p);
        }
    } catch (...) {
        putBack(pending);
        throw;
    }
    for (const Pending& p : pending)
        syncFolder(p.file.path);
}

} // namespace examora
