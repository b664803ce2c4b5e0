#include "core/web/page_lines.h"

#include "core/error.h"

#include <QFileDevice>
#include <QIODevice>
#include <cstring>

namespace examora
{

namespace
{

constexpr qsizetype kBlockBytes = 64 * 1024;

Error writeError(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (file && file->error() == QFileDevice::ResourceError)
        return Error(ErrorNumber::DiskFull, QStringLiteral("Disk full"));
    return Error(ErrorNumber::DeviceError, QStringLiteral("Device I/O error"));
}

void writeAll(QIODevice& device, const char* data, qsizetype size)
{
    if (device.write(data, size) != size)
        throw writeError(device);
}

} // namespace

PageLines::PageLines(QIODevice& device)
    : device_(device), buffer_(new char[kBlockBytes]), end_(buffer_.get()),
      limit_(buffer_.get() + kBlockBytes)
{
}

PageLines::~PageLines()
{
    try {
        flush();
    } catch (const Error&) {
        // The failure that ended the page is the one reported.
    }
}

char* PageLines::room(qsizetype bytes)
{
    if (limit_ - end_ < bytes)
        flush();
    return limit_ - end_ < bytes ? nullptr : end_;
}

PageLines& PageLines::append(QStringView piece)
{
    const qsizetype most = utf8_.requiredSpace(piece.size());
    if (char* at = room(most)) {
        end_ = utf8_.appendToBuffer(at, piece);
        return *this;
    }
    // Larger than a whole block (the engine text): straight to the device.
    const QByteArray bytes = utf8_.encode(piece);
    writeAll(device_, bytes.constData(), bytes.size());
    return *this;
}

PageLines& PageLines::append(QLatin1StringView piece)
{
    if (char* at = room(piece.size())) {
        std::memcpy(at, piece.data(), size_t(piece.size()));
        end_ = at + piece.size();
        return *this;
    }
    writeAll(device_, piece.data(), piece.size());
    return *this;
}

PageLines& PageLines::operator<<(qint64 number)
{
    char digits[24];
    char* last = digits + sizeof digits;
    char* p = last;
    const bool negative = number < 0;
    quint64 n = negative ? quint64(0) - quint64(number) : quint64(number);
    do {
        *--p = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (negative)
        *--p = '-';
    return *this << QLatin1StringView(p, last - p);
}

PageLines& PageLines::operator<<(LineEnd)
{
    return *this << QLatin1StringView("\r\n", 2);
}

void PageLines::bytes(const char* data, qsizetype size)
{
    flush();
    writeAll(device_, data, size);
}

void PageLines::finish()
{
    flush();
}

void PageLines::flush()
{
    const qsizetype size = end_ - buffer_.get();
    if (size == 0)
        return;
    // Gathered bytes are handed over once, whether the device takes them or not.
    end_ = buffer_.get();
    writeAll(device_, buffer_.get(), size);
}

} // namespace examora
