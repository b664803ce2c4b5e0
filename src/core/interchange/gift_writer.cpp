#include "core/interchange/export_feed.h"
#include "core/interchange/export_view.h"
#include "core/interchange/gift.h"

#include <QIODevice>
#include <algorithm>

namespace examora
{

namespace
{

// The text with its special characters escaped and its line breaks written as "\n", so that it
// stays on one line and no blank line ends the question early.
QString escaped(const QString& text)
{
    const auto special = [](QChar c) {
        if (c == QLatin1Char('\r'))
            return true;
        for (const GiftEscape& e : kGiftEscapes)
            if (e.meant == c)
                return true;
        return false;
    };
    // Most texts have nothing to escape: they go as they are, uncopied.
    if (std::none_of(text.begin(), text.end(), special))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\\n");
            continue;
        }
        bool special = false;
        for (const GiftEscape& e : kGiftEscapes)
            if (e.meant == c) {
                out += QLatin1Char('\\');
                out += e.written;
                special = true;
                break;
            }
        if (!special)
            out += c;
    }
    return out;
}

// A tag starts: "<" before a letter, "/" or "!".
bool hasMarkup(const QString& text)
{
    for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0 && at + 1 < text.size();
         at = text.indexOf(QLatin1Char('<'), at + 1)) {
        const char16_t next = text[at + 1].unicode();
        if ((next >= u'A' && next <= u'Z') || (next >= u'a' && next <= u'z') || next == u'/' ||
            next == u'!')
            return true;
    }
    return false;
}

bool startsLikeFormat(const QString& text)
{
    for (const char* format : kGiftFormats)
        if (text.startsWith(QLatin1String(format), Qt::CaseInsensitive))
            return true;
    return false;
}

// A part's text as written: a format mark goes first when the text holds markup, and when the
// text would otherwise be read as starting with a mark, a comment or a weight.
QString part(const QString& text, bool question)
{
    const QString trimmed = text.trimmed();
    QString mark;
    if (question && hasMarkup(trimmed))
        mark = QStringLiteral("[html]");
    else if (startsLikeFormat(trimmed) || (question && trimmed.startsWith(QLatin1String("//"))))
        mark = hasMarkup(trimmed) ? QStringLiteral("[html]") : QStringLiteral("[moodle]");
    return mark + escaped(trimmed);
}

QString response(QChar marker, const QString& weight, const QString& text)
{
    QString written = part(text, false);
    // A response that starts with "%" would be read as a weight: give it one.
    const QString w =
        !weight.isEmpty() ? weight
        : written.startsWith(QLatin1Char('%'))
            ? (marker == QLatin1Char('=') ? QStringLiteral("100") : QStringLiteral("0"))
            : QString();
    return QStringLiteral("    ") + marker +
           (w.isEmpty() ? QString() : QLatin1Char('%') + w + QLatin1Char('%')) + written +
           QLatin1Char('\n');
}

QString question(const Question& stored, QStringList& notes)
{
    const ExportedQuestion q = exportView(stored, notes);
    QString out = part(q.text, true) + QStringLiteral(" {");
    if (q.kind == ExportedQuestion::Kind::TrueFalse) {
        out += q.responses[0].correct || !q.responses[1].correct ? QStringLiteral("TRUE")
                                                                 : QStringLiteral("FALSE");
        if (q.correctCount() == 0)
            notes << QStringLiteral("it is written with True as the answer");
        out += QLatin1Char('\n');
    } else {
        out += QLatin1Char('\n');
        const int right = q.correctCount();
        const int wrong = int(q.responses.size()) - right;
        for (const ExportedQuestion::Response& r : q.responses) {
            if (q.kind == ExportedQuestion::Kind::SingleChoice)
                out += response(r.correct ? QLatin1Char('=') : QLatin1Char('~'), {}, r.text);
            else
                out += response(QLatin1Char('~'),
                                r.correct ? correctShare(right) : wrongShare(wrong), r.text);
        }
    }
    if (!q.explanation.trimmed().isEmpty())
        out += QStringLiteral("    ####") + part(q.explanation, false) + QLatin1Char('\n');
    return out + QStringLiteral("}\n\n");
}

} // namespace

void writeGift(ExportFeed& feed, QIODevice& out)
{
    out.write("// Questions written by Examora in GIFT\n\n");
    for (const ExportSection& section : feed.sections()) {
        QString name = section.category.category;
        name.replace(QLatin1Char('/'), QStringLiteral("//"));
        name.replace(QLatin1Char('\n'), QLatin1Char(' '));
        out.write(
            (QStringLiteral("$CATEGORY: $course$/top/") + name + QStringLiteral("\n\n")).toUtf8());
        for (qint64 i = 0; i < section.questions; ++i) {
            const Question& stored = feed.next();
            out.write(question(stored, feed.notes()).toUtf8());
        }
    }
}

} // namespace examora
