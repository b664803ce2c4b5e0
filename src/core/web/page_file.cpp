#include "core/web/page_file.h"

#include "core/error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace examora
{

namespace
{

Error fileAccessError()
{
    return Error(ErrorNumber::FileAccess, QStringLiteral("Path/File access error"));
}

} // namespace

void open_page_file(QSaveFile& file)
{
    const QFileInfo info(file.fileName());
    if (!info.isDir() && !info.absoluteDir().exists())
        throw Error(ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    // Only a plain file is replaced: the finished page is renamed over it.
    if (info.exists() && !info.isFile())
        throw fileAccessError();
    // Without the fallback a folder that cannot be written is refused rather than the page
    // being written straight into the old file.
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    if ((info.exists() && !info.isWritable()) || !QFileInfo(info.absolutePath()).isWritable())
        throw Error(ErrorNumber::PermissionDenied, QStringLiteral("Permission denied"));
    throw fileAccessError();
}

void commit_page_file(QSaveFile& file)
{
    if (file.commit())
        return;
    if (file.error() == QFileDevice::ResourceError)
        throw Error(ErrorNumber::DiskFull, QStringLiteral("Disk full"));
    if (file.error() == QFileDevice::RenameError)
        throw fileAccessError();
    throw Error(ErrorNumber::DeviceError, QStringLiteral("Device I/O error"));
}

} // namespace examora
