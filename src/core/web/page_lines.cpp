#include "core/web/page_lines.h"

#include "core/error.h"

#include <QFileDevice>
#include <QIODevice>

namespace examora
{

namespace
{

constexpr qsizetype kBlockChars = 32 * 1024;

Error writeError(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (file && file->error() == QFileDevice::ResourceError)
        return Error(61, QStringLiteral("Disk full"));
    return Error(57, QStringLiteral("Device I/O error"));
}

void writeAll(QIODevice& device, const QByteArray& data)
{
    if (device.write(data) != data.size())
        throw writeError(device);
}

} // namespace

PageLines::PageLines(QIODevice& device) : device_(device)
{
    pending_.reserve(kBlockChars + 4096);
}

PageLines::~PageLines()
{
    try {
        flush();
    } catch (const Error&) {
        // The failure that ended the page is the one reported.
    }
}

PageLines& PageLines::operator<<(QStringView piece)
{
    pending_.append(piece);
    return *this;
}

PageLines& PageLines::operator<<(QLatin1StringView piece)
{
    pending_.append(piece);
    return *this;
}

PageLines& PageLines::operator<<(int number)
{
    pending_.append(QString::number(number));
    return *this;
}

PageLines& PageLines::operator<<(LineEnd)
{
    pending_.append(QLatin1StringView("\r\n"));
    if (pending_.size() >= kBlockChars)
        flush();
    return *this;
}

void PageLines::bytes(const char* data, qsizetype size)
{
    flush();
    writeAll(device_, QByteArray::fromRawData(data, size));
}

void PageLines::finish()
{
    flush();
}

void PageLines::flush()
{
    if (pending_.isEmpty())
        return;
    // Blocks end between whole pieces, so no character is split between two of them.
    const QByteArray block = pending_.toUtf8();
    pending_.resize(0);
    writeAll(device_, block);
}

} // namespace examora
