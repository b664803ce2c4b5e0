#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QStringEncoder>
#include <QStringView>

namespace examora
{

// Gathers the bytes of a file written in many small pieces, texts encoded to UTF-8 straight
// into it, and hands them on to `out` about 64 KB at a time, so that the file costs one write
// for each 64 KB and no piece is copied on its way. flush() hands on the rest; a write that
// `out` refuses fails here too, and one that `out` takes only in part is tried again from where
// it stopped, so that the refusal that follows leaves its error on `out`.
class WriteBuffer
{
public:
    explicit WriteBuffer(QIODevice& out) : out_(out) { bytes_.reserve(kHandOn + 4096); }

    void append(QByteArrayView bytes) { bytes_.append(bytes); }
    void append(char c) { bytes_.append(c); }
    void appendUtf8(QStringView text)
    {
        const qsizetype at = bytes_.size();
        bytes_.resize(at + encoder_.requiredSpace(text.size()));
        char* end = encoder_.appendToBuffer(bytes_.data() + at, text);
        bytes_.truncate(end - bytes_.constData());
    }

    // Hands on what is gathered once it is 64 KB or more; false once `out` has refused.
    bool handOnWhenFull() { return bytes_.size() < kHandOn ? !failed_ : flush(); }
    bool flush()
    {
        for (qsizetype done = 0; done < bytes_.size() && !failed_;) {
            const qint64 written = out_.write(bytes_.constData() + done, bytes_.size() - done);
            failed_ = written <= 0;
            done += qsizetype(written);
        }
        bytes_.truncate(0); // keeps its room for the next 64 KB
        return !failed_;
    }

private:
    static constexpr qsizetype kHandOn = 64 * 1024;
    QIODevice& out_;
    QByteArray bytes_;
    // Stateless: a text that ends in half a surrogate pair leaves nothing for the next.
    QStringEncoder encoder_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    bool failed_ = false;
};

} // namespace examora
