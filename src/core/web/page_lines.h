#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringView>
#include <cstring>
#include <memory>

class QIODevice;

namespace examora
{

// Ends the current line of a PageLines: out << "text"_L1 << crlf.
struct LineEnd {
};
inline constexpr LineEnd crlf{};

// Writes a page line by line to a device as UTF-8, each line ending with CR LF. Pieces are
// encoded as they come into a buffer that reaches the device in large blocks; a failed write
// throws the program's error for it (61 disk full, 57 any other). Whatever is still gathered
// when the writer is destroyed without finish() (a failure elsewhere) is written too, so the
// page keeps what it got.
class PageLines
{
public:
    explicit PageLines(QIODevice& device);
    ~PageLines();
    PageLines(const PageLines&) = delete;
    PageLines& operator=(const PageLines&) = delete;

    // Pieces of the current line.
    PageLines& operator<<(QStringView piece)
    {
        // At most three bytes of UTF-8 for each UTF-16 unit.
        if (limit_ - end_ >= 3 * piece.size()) {
            end_ = utf8_.appendToBuffer(end_, piece);
            return *this;
        }
        return append(piece);
    }
    PageLines& operator<<(const QString& piece) { return *this << QStringView(piece); }
    PageLines& operator<<(QLatin1StringView piece) // ASCII only
    {
        if (limit_ - end_ >= piece.size()) {
            std::memcpy(end_, piece.data(), size_t(piece.size()));
            end_ += piece.size();
            return *this;
        }
        return append(piece);
    }
    PageLines& operator<<(qint64 number); // in decimal
    PageLines& operator<<(int number) { return *this << qint64(number); }
    PageLines& operator<<(LineEnd);
    // A whole line: its text, then CR LF.
    PageLines& line(const QString& text = {}) { return *this << text << crlf; }

    // Writes raw bytes at the current place (the byte-order mark).
    void bytes(const char* data, qsizetype size);

    // Writes everything gathered; throws when the device refuses it.
    void finish();

private:
    // The pieces that do not fit in what is left of the buffer.
    PageLines& append(QStringView piece);
    PageLines& append(QLatin1StringView piece);
    // Room for `bytes` more at the end of the buffer, flushing what it holds when needed.
    char* room(qsizetype bytes);
    void flush();
    // Hands bytes to the device; throws when it refuses them.
    void writeAll(const char* data, qsizetype size);

    QIODevice& device_;
    std::unique_ptr<char[]> buffer_;
    char* end_;   // the end of what the buffer holds
    char* limit_; // the end of the buffer
    // Each piece is encoded whole: nothing of one piece waits for the next (a lone surrogate
    // at a piece's end is replaced at once), since ASCII pieces are copied past the encoder.
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    qint64 written_ = 0; // bytes handed to the device
    qint64 queued_ = 0;  // of those, the bytes the disk was asked to start writing
};

} // namespace examora
