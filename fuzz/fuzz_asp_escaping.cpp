// The server page's escaping, which tests four characters at a time for the ones it replaces,
// gives for any text what replacing them one character at a time gives, as a text and written
// into a page.
#include "core/web/asp_values.h"
#include "core/web/page_lines.h"
#include "fuzz_results.h"

#include <QBuffer>
#include <QStringEncoder>
#include <cstdint>

using namespace examora;

namespace
{

// The escaping as the head's comment states it, one character at a time.
QString plainlyEscaped(QString text, bool trim)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (trim) {
        qsizetype first = 0;
        qsizetype last = text.size();
        while (first < last && text[first] == QLatin1Char(' '))
            ++first;
        while (last > first && text[last - 1] == QLatin1Char(' '))
            --last;
        text = text.mid(first, last - first);
    }
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            out += QStringLiteral("\"\"");
        else if (c.isNull())
            out += QStringLiteral("\" & Chr(0) & \"");
        else if (c == QLatin1Char('%') && i + 1 < text.size() && text[i + 1] == QLatin1Char('>')) {
            out += QStringLiteral("%\" & \">");
            ++i;
        } else
            out += c;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes as UTF-16 units, so that every unit the escaping looks at can turn up anywhere,
    // at any offset from a group of four.
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    const QString expected = plainlyEscaped(text, true);
    if (aspEscaped(text) != expected)
        fuzz::fail("aspEscaped differs", aspEscaped(text) + "\n----\n" + expected);
    if (aspFileName(text) != plainlyEscaped(text, false))
        fuzz::fail("aspFileName differs", aspFileName(text));
    QBuffer page;
    page.open(QIODevice::WriteOnly);
    {
        PageLines out(page);
        writeAspEscaped(out, text);
        out.finish();
    }
    // A lone surrogate is written as U+FFFD, as Qt's encoder writes it.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray utf8 = encoder.encode(expected);
    if (page.data() != utf8) {
        qsizetype at = 0;
        while (at < utf8.size() && at < page.data().size() && utf8[at] == page.data()[at])
            ++at;
        fuzz::fail("writeAspEscaped differs",
                   QStringLiteral("at byte %1: %2 written, %3 expected")
                       .arg(at)
                       .arg(QString::fromLatin1(page.data().mid(at, 12).toHex(' ')),
                            QString::fromLatin1(utf8.mid(at, 12).toHex(' '))));
    }
    return 0;
}
