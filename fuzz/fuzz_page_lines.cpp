// The page writer gathers pieces into blocks, copies short ones without a call and asks the
// disk to start on every megabyte it has written; whatever the pieces, the file holds their
// UTF-8 in order, each line ended by CR LF.
#include "core/web/page_lines.h"
#include "fuzz_results.h"

#include <QStringEncoder>
#include <QTemporaryFile>
#include <cstdint>

using namespace examora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryFile file;
    if (!file.open())
        return 0;
    // A lone surrogate is written as U+FFFD, as Qt's encoder writes it.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    QByteArray expected;
    {
        PageLines out(file);
        // Each step: what it writes, and how long its piece is, to past a whole block or a
        // megabyte; the piece's units come from the bytes that follow.
        size_t i = 0;
        while (i + 2 <= size && expected.size() < 8 * 1024 * 1024) {
            const uint8_t what = data[i] % 6;
            const qsizetype length = qsizetype(data[i + 1]) * data[i + 1] * (data[i] / 6 % 8 + 1);
            i += 2;
            QString piece(length, Qt::Uninitialized);
            for (qsizetype k = 0; k < length; ++k) {
                const uint8_t b = i < size ? data[(i + size_t(k)) % size] : uint8_t(k);
                piece[k] = what == 1 ? QChar(char16_t(0x20 + b % 0x5f))
                                     : QChar(char16_t(b < 0xd8 ? b * 0x101 : b));
            }
            switch (what) {
            case 0:
            case 5:
                out << QStringView(piece);
                expected += encoder.encode(piece);
                break;
            case 1: {
                const QByteArray ascii = piece.toLatin1();
                out << QLatin1StringView(ascii);
                expected += ascii;
                break;
            }
            case 2: {
                const qint64 number = qint64(length) * (data[i - 2] & 1 ? -1 : 1) * 1234567;
                out << number;
                expected += QByteArray::number(number);
                break;
            }
            case 3:
                out << crlf;
                expected += "\r\n";
                break;
            case 4: {
                const QByteArray raw = encoder.encode(piece);
                out.bytes(raw.constData(), raw.size());
                expected += raw;
                break;
            }
            }
        }
        out.finish();
    }
    file.seek(0);
    if (file.readAll() != expected)
        fuzz::fail("the page file differs from its pieces", QString::number(expected.size()));
    return 0;
}
