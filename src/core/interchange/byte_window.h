#pragma once

#include <QByteArray>
#include <QIODevice>

namespace examora
{

// The bytes of a device seen through a window that a scan moves forward: offsets are the
// device's own, blocks are read as the scan reaches them, and the bytes before a released
// offset are let go, so a file of any length is scanned in the memory of its longest part.
class ByteWindow
{
public:
    static constexpr qint64 kBlock = 1 << 20;

    explicit ByteWindow(QIODevice& device, qint64 block = kBlock) : device_(device), block_(block)
    {
    }

    // Whether the byte at `at` exists, reading blocks up to it.
    bool has(qsizetype at)
    {
        while (at >= end())
            if (!load())
                return false;
        return true;
    }
    // The byte at `at` (not before the released offset), 0 past the end.
    char operator[](qsizetype at) { return has(at) ? bytes_[at - base_] : char(0); }
    bool startsWith(qsizetype at, QByteArrayView text);
    // The first `c` or `text` from `from` on, or -1.
    qsizetype indexOf(char c, qsizetype from);
    qsizetype indexOf(QByteArrayView text, qsizetype from);
    // The first of any of the bytes `set` from `from` on, or -1.
    qsizetype indexOfAny(QByteArrayView set, qsizetype from);
    // The bytes from `from` (at most `length` of them); the view holds until the window moves.
    QByteArray mid(qsizetype from, qsizetype length) { return view(from, length).toByteArray(); }
    QByteArrayView view(qsizetype from, qsizetype length);
    // How many line breaks the bytes in [from, to) hold.
    qsizetype lineBreaks(qsizetype from, qsizetype to);
    // Lets go of the bytes before `offset`.
    void release(qsizetype offset);
    // Whether a carriage return not followed by a line feed was read (one at the end is known
    // once the end is reached).
    bool loneCarriageReturn() const { return loneCr_; }
    // Whether reading the device failed.
    bool failed() const { return failed_; }

private:
    qsizetype end() const { return base_ + bytes_.size(); }
    bool load();

    QIODevice& device_;
    qint64 block_;
    QByteArray bytes_;
    qsizetype base_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    bool crLast_ = false;
    bool loneCr_ = false;
};

} // namespace examora
