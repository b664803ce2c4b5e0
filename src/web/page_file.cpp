/*
 * A page is written through one QFile, and every failure becomes a thrown Error. The constructor
 * opens the file and writes the byte-order mark before any text can arrive. writeLine adds the
 * line ending and passes the line to write, which encodes it and checks the outcome.
 */
#include "web/page_file.h"

#include "store/error.h"

#include <QDir>
#include <QFileInfo>

namespace examora
{

namespace
{
[[noreturn]] void ioError()
{
    throw Error(57, QStringLiteral("Device I/O error"));
}
} // namespace

void open_page_file(QFile& file)
{
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return;
    const QFileInfo info(file.fileName());
    if (!info.isDir() && !info.absoluteDir().exists())
        throw Error(76, QStringLiteral("Path not found"));
    // An existing file is judged by its own permission, a new one by its folder's.
    if (!info.isDir() &&
        (info.exists() ? !info.isWritable() : !QFileInfo(info.absolutePath()).isWritable()))
        throw Error(70, QStringLiteral("Permission denied"));
    throw Error(75, QStringLiteral("Path/File access error"));
}

PageFile::PageFile(const QString& path) : file_(path)
{
    open_page_file(file_);
    if (file_.write("\xEF\xBB\xBF", 3) != 3)
        ioError();
}

PageFile::~PageFile()
{
    file_.close();
}

void PageFile::write(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Both sides count encoded bytes, not characters: "é" is one QChar but two bytes.
    if (file_.write(bytes) != bytes.size())
        ioError();
}

void PageFile::writeLine(const QString& line)
{
    write(line + QStringLiteral("\r\n"));
}

void PageFile::close()
{
    if (file_.isOpen())
        file_.close();
}

} // namespace examora
