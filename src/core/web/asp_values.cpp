#include "core/web/asp_values.h"

#include "core/web/page_lines.h"
#include "platform/random_source.h"

#include <QCryptographicHash>
#include <cmath>
#include <cstring>

namespace examora
{

namespace
{

bool isBlankOrBreak(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The characters that escaping looks at, all below '&': NUL, the line breaks, '"' and '%'.
constexpr quint64 kSpecial =
    (1ull << 0) | (1ull << '\n') | (1ull << '\r') | (1ull << '"') | (1ull << '%');

bool isSpecial(char16_t c)
{
    return c < u'&' && ((kSpecial >> c) & 1u);
}

// Whether any of the four UTF-16 units of `word` is below `n` (at most 0x8000): subtracting n
// from every unit borrows into the top bit of a unit that had it clear exactly then.
constexpr bool hasUnitBelow(quint64 word, char16_t n)
{
    constexpr quint64 kUnits = 0x0001000100010001ull;
    constexpr quint64 kTops = 0x8000800080008000ull;
    return ((word - kUnits * n) & ~word & kTops) != 0;
}

constexpr bool hasUnit(quint64 word, char16_t c)
{
    return hasUnitBelow(word ^ (0x0001000100010001ull * c), 1);
}

static_assert(hasUnit(0x0041'0022'0041'0041ull, u'"') && !hasUnit(0x0041'0041'0041'0041ull, u'"'));
static_assert(hasUnitBelow(0xFFFF'0041'000D'8C46ull, u'\r' + 1));
static_assert(!hasUnitBelow(0xFFFF'0041'0020'8C46ull, u'\r' + 1));

// The first character from `i` on that escaping looks at, or `last`. Most text has none, so
// four UTF-16 units are tested at a time: for the control characters (a tab passes the test
// and is then let through), '"' and '%'.
qsizetype nextSpecial(const char16_t* chars, qsizetype i, qsizetype last)
{
    for (; i + 4 <= last; i += 4) {
        quint64 word;
        std::memcpy(&word, chars + i, sizeof word);
        if (!hasUnitBelow(word, u'\r' + 1) && !hasUnit(word, u'"') && !hasUnit(word, u'%'))
            continue;
        for (qsizetype j = i; j < i + 4; ++j)
            if (isSpecial(chars[j]))
                return j;
    }
    for (; i < last; ++i)
        if (isSpecial(chars[i]))
            return i;
    return last;
}

// Feeds the text in its escaped form to `sink`, in runs of unchanged text and replacements, so
// that a long value is copied once and never searched twice.
template <typename Emit> void escapeRuns(QStringView text, bool trim, Emit&& sink)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    if (trim) {
        // Line breaks count as the blanks they become.
        while (first < last && isBlankOrBreak(text[first]))
            ++first;
        while (last > first && isBlankOrBreak(text[last - 1]))
            --last;
    }
    qsizetype run = first;
    const char16_t* chars = text.utf16();
    for (qsizetype i = nextSpecial(chars, first, last); i < last;
         i = nextSpecial(chars, i + 1, last)) {
        const QChar c = text[i];
        QLatin1StringView replacement;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            replacement = QLatin1StringView(" ");
        else if (c == QLatin1Char('"'))
            replacement = QLatin1StringView("\"\"");
        else if (c.isNull())
            // A raw NUL stops the script from compiling; joined in, it stays in the value.
            replacement = QLatin1StringView("\" & Chr(0) & \"");
        else if (c == QLatin1Char('%') && i + 1 < last && text[i + 1] == QLatin1Char('>'))
            // ASP ends a script block at the first "%>", even inside a VBScript string.
            replacement = QLatin1StringView("%\" & \">");
        else
            continue;
        sink(text.mid(run, i - run));
        sink(replacement);
        if (c == QLatin1Char('%'))
            ++i;
        run = i + 1;
    }
    sink(text.mid(run, last - run));
}

QString escapedText(QStringView text, bool trim)
{
    QString out;
    out.reserve(text.size());
    escapeRuns(text, trim, [&](auto piece) { out.append(piece); });
    return out;
}

// The long time format without its time zone: Windows' long time has none.
QString longTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.trimmed();
}

} // namespace

QString aspEscaped(const QString& text)
{
    return escapedText(text, true);
}

void writeAspEscaped(PageLines& out, QStringView text)
{
    escapeRuns(text, true, [&](auto piece) { out << piece; });
}

QString aspFileName(const QString& fileTitle)
{
    return escapedText(fileTitle, false);
}

QString examStamp(const QDateTime& time, const QLocale& locale)
{
    QString stamp = locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                    locale.toString(time.time(), longTimeFormat(locale));
    return stamp.replace(QLatin1Char(' '), QLatin1Char('*'));
}

qint64 examNumber(double r)
{
    return qint64(std::floor(r * 990000.0)) + 100000;
}

QString passwordSalt(RandomSource& random)
{
    QString salt;
    for (int i = 0; i < 4; ++i) {
        const auto word = quint32(std::floor(random.next() * 4294967296.0));
        salt += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    }
    return salt;
}

QString passwordHash(const QString& password, const QString& salt)
{
    const QByteArray digest =
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("sha256:") + salt + QLatin1Char(':') +
           QString::fromLatin1(digest.toHex());
}

} // namespace examora
