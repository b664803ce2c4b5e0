/*
 * Reads a device block by block into one buffer and searches it by the device's own offsets. The
 * byte at offset `at` lies at `at - base_` in the buffer; loading appends to its end, and
 * releasing cuts from its front and moves `base_` along. Callers must go forward, as an offset
 * before `base_` can no longer be reached.
 */
#include "core/interchange/byte_window.h"

#include <algorithm>
#include <cstring>

namespace examora
{

bool ByteWindow::load()
{
    if (atEnd_)
        return false;
    const QByteArray block = device_.read(block_);
    // An empty read ends the scan for good, and counts as a failure when the device does not say
    // it is at its end. A carriage return still waiting for its next byte is then a lone one.
    if (block.isEmpty()) {
        atEnd_ = true;
        failed_ = !device_.atEnd();
        loneCr_ = loneCr_ || crLast_;
        return false;
    }
    // A carriage return at the end of a block is told lone or not by the next one's first byte.
    if (crLast_ && block[0] != '\n')
        loneCr_ = true;
    for (qsizetype cr = block.indexOf('\r'); cr >= 0 && !loneCr_; cr = block.indexOf('\r', cr + 1))
        if (cr + 1 < block.size() && block[cr + 1] != '\n')
            loneCr_ = true;
    crLast_ = block.endsWith('\r');
    bytes_.append(block);
    return true;
}

bool ByteWindow::startsWith(qsizetype at, QByteArrayView text)
{
    if (!has(at + text.size() - 1))
        return false;
    return QByteArrayView(bytes_).sliced(at - base_, text.size()) == text;
}

qsizetype ByteWindow::indexOf(char c, qsizetype from)
{
    for (;;) {
        if (from < end()) {
            const char* data = bytes_.constData();
            const void* found = std::memchr(data + (from - base_), c, size_t(end() - from));
            if (found)
                return base_ + (static_cast<const char*>(found) - data);
            // The bytes so far are searched, so the next round looks only at the block loaded
            // after them.
            from = end();
        }
        if (!load())
            return -1;
    }
}

qsizetype ByteWindow::indexOf(QByteArrayView text, qsizetype from)
{
    for (;;) {
        if (from < end()) {
            const qsizetype found = QByteArrayView(bytes_).indexOf(text, from - base_);
            if (found >= 0)
                return base_ + found;
            // A match may start in the last bytes and end in the next block.
            from = std::max(from, end() - text.size() + 1);
        }
        if (!load())
            return -1;
    }
}

qsizetype ByteWindow::indexOfAny(QByteArrayView set, qsizetype from)
{
    bool wanted[256] = {};
    for (char c : set)
        wanted[uchar(c)] = true;
    for (;; from = end()) {
        const char* data = bytes_.constData();
        for (qsizetype i = from - base_; i < bytes_.size(); ++i)
            if (wanted[uchar(data[i])])
                return base_ + i;
        if (!load())
            return -1;
    }
}

QByteArrayView ByteWindow::view(qsizetype from, qsizetype length)
{
    // Loads as far as the device goes; near its end the view comes out shorter than `length`.
    // `from` itself must not lie past the end.
    has(from + length - 1);
    const qsizetype at = from - base_;
    return QByteArrayView(bytes_).sliced(
        at, std::max<qsizetype>(0, std::min(length, bytes_.size() - at)));
}

qsizetype ByteWindow::lineBreaks(qsizetype from, qsizetype to)
{
    has(to - 1);
    return QByteArrayView(bytes_).sliced(from - base_, std::min(to, end()) - from).count('\n');
}

void ByteWindow::release(qsizetype offset)
{
    // Moving the bytes kept pays once a good part of the window can go.
    if (offset - base_ < block_)
        return;
    // `base_` must grow by just the bytes cut, so `offset` may not lie past end().
    bytes_.remove(0, offset - base_);
    base_ = offset;
}

} // namespace examora
