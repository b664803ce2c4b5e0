#include "web/page_file.h"

#include "store/error.h"

namespace examora
{

namespace
{
[[noreturn]] void ioError()
{
    throw Error(57, QStringLiteral("Device I/O error"));
}
} // namespace

PageFile::PageFile(const QString& path) : file_(path)
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(75, QStringLiteral("Path/File access error"));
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
    if (file_.write(bytes) != bytes.size())
        ioError();
}

void PageFile::writeLine(const QString& line)
{
    write(line + QStringLiteral("\r\n"));
}

void PageFile::close()
{
    if (!file_.isOpen())
        return;
    const bool flushed = file_.flush();
    file_.close();
    if (!flushed)
        ioError();
}

} // namespace examora
