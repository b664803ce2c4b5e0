#include "core/web/page_file.h"

#include "core/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace examora
{

void open_page_file(QFile& file)
{
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return;
    const QFileInfo info(file.fileName());
    if (!info.isDir() && !info.absoluteDir().exists())
        throw Error(ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    if (!info.isDir() &&
        (info.exists() ? !info.isWritable() : !QFileInfo(info.absolutePath()).isWritable()))
        throw Error(ErrorNumber::PermissionDenied, QStringLiteral("Permission denied"));
    throw Error(ErrorNumber::FileAccess, QStringLiteral("Path/File access error"));
}

} // namespace examora
