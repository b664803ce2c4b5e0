#include "core/web/page_lines.h"

#include "core/error.h"

#include <QFileDevice>
#include <QIODevice>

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

PageLines::PageLines(QIODevice& device) : device_(device)
{
    pending_.reserve(kBlockBytes + 16 * 1024);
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
    const qsizetype at = pending_.size();
    pending_.resize(at + utf8_.requiredSpace(piece.size()));
    char* end = utf8_.appendToBuffer(pending_.data() + at, piece);
    pending_.resize(end - pending_.constData());
    return *this;
}

PageLines& PageLines::operator<<(QLatin1StringView piece)
{
    pending_.append(piece.data(), piece.size());
    return *this;
}

PageLines& PageLines::operator<<(qint64 number)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const bool negative = number < 0;
    quint64 n = negative ? quint64(0) - quint64(number) : quint64(number);
    do {
        *--p = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (negative)
        *--p = '-';
    pending_.append(p, end - p);
    return *this;
}

PageLines& PageLines::operator<<(LineEnd)
{
    pending_.append("\r\n", 2);
    if (pending_.size() >= kBlockBytes)
        flush();
    return *this;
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
    if (pending_.isEmpty())
        return;
    // Gathered bytes are handed over once, whether the device takes them or not.
    struct Clear {
        QByteArray& bytes;
        ~Clear() { bytes.resize(0); }
    } clear{pending_};
    writeAll(device_, pending_.constData(), pending_.size());
}

} // namespace examora
