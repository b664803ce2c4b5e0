#include "core/web/page_lines.h"

#include "core/error.h"

#include <QFileDevice>
#include <QIODevice>
#include <cstring>
#include <fcntl.h>

namespace examora
{

namespace
{

constexpr qsizetype kBlockBytes = 64 * 1024;
constexpr qint64 kWritebackBytes = 1024 * 1024;

Error writeError(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (file && file->error() == QFileDevice::ResourceError)
        return Error(ErrorNumber::DiskFull, QStringLiteral("Disk full"));
    return Error(ErrorNumber::DeviceError, QStringLiteral("Device I/O error"));
}

} // namespace

void PageLines::writeAll(const char* data, qsizetype size)
{
    if (device_.write(data, size) != size)
        throw writeError(device_);
    written_ += size;
    // A page file is flushed to the disk before it replaces the old page. Starting the disk's
    // work on each megabyte as it is written lets it overlap with composing the rest, so that
    // the final flush waits for the last part only.
    if (written_ - queued_ < kWritebackBytes)
        return;
#ifdef Q_OS_LINUX
    if (const auto* file = qobject_cast<const QFileDevice*>(&device_); file && file->handle() >= 0)
        ::sync_file_range(file->handle(), queued_, written_ - queued_, SYNC_FILE_RANGE_WRITE);
#endif
    queued_ = written_;
}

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
    writeAll(bytes.constData(), bytes.size());
    return *this;
}

PageLines& PageLines::append(QLatin1StringView piece)
{
    if (char* at = room(piece.size())) {
        std::memcpy(at, piece.data(), size_t(piece.size()));
        end_ = at + piece.size();
        return *this;
    }
    writeAll(piece.data(), piece.size());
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
    writeAll(data, size);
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
    writeAll(buffer_.get(), size);
}

} // namespace examora
