#pragma once

#include <QByteArray>
#include <QIODevice>

namespace examora
{

// Gathers what is written to it and hands it on to `out` 64 KB at a time, so that a writer of
// many small pieces (QXmlStreamWriter writes each tag and attribute on its own) costs the file
// one write for each of them. flush() hands on the rest; a write that `out` refuses fails here
// too, and one that `out` takes only in part is tried again from where it stopped, so that the
// refusal that follows leaves its error on `out`.
class WriteBuffer : public QIODevice
{
public:
    explicit WriteBuffer(QIODevice& out) : out_(out) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    bool flush()
    {
        for (qsizetype done = 0; done < bytes_.size() && !failed_;) {
            const qint64 written = out_.write(bytes_.constData() + done, bytes_.size() - done);
            failed_ = written <= 0;
            done += qsizetype(written);
        }
        bytes_.clear();
        return !failed_;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        bytes_.append(data, qsizetype(length));
        if (bytes_.size() >= 64 * 1024 && !flush())
            return -1;
        return length;
    }

private:
    QIODevice& out_;
    QByteArray bytes_;
    bool failed_ = false;
};

} // namespace examora
