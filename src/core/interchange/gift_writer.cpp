#include "core/error.h"
#include "core/interchange/export_feed.h"
#include "core/interchange/export_view.h"
#include "core/interchange/gift.h"
#include "core/interchange/write_buffer.h"

#include <QIODevice>
#include <array>

namespace examora
{

namespace
{

// Whether GIFT gives the character a meaning: it goes escaped (a line break as "\n").
bool special(char16_t c)
{
    if (c == u'\r')
        return true;
    for (const GiftEscape& e : kGiftEscapes)
        if (e.meant == c)
            return true;
    return false;
}

// The characters special() names, looked up at once: the writer asks for every character.
const std::array<bool, 128> kSpecial = [] {
    std::array<bool, 128> table{};
    for (char16_t c = 0; c < 128; ++c)
        table[c] = special(c);
    return table;
}();

// Writes the text with its special characters escaped and its line breaks written as "\n",
// so that it stays on one line and no blank line ends the question early; the runs between
// them go to UTF-8 straight into the buffer.
void writeEscaped(WriteBuffer& out, QStringView text)
{
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 128 || !kSpecial[c])
            continue;
        out.appendUtf8(text.sliced(run, i - run));
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out.append("\\n");
        } else {
            out.append('\\');
            out.append(char(c));
        }
        run = i + 1;
    }
    out.appendUtf8(text.sliced(run));
}

// A tag starts: "<" before a letter, "/" or "!".
bool hasMarkup(QStringView text)
{
    for (qsizetype at = text.indexOf(u'<'); at >= 0 && at + 1 < text.size();
         at = text.indexOf(u'<', at + 1)) {
        const char16_t next = text[at + 1].unicode();
        if ((next >= u'A' && next <= u'Z') || (next >= u'a' && next <= u'z') || next == u'/' ||
            next == u'!')
            return true;
    }
    return false;
}

bool startsLikeFormat(QStringView text)
{
    for (const char* format : kGiftFormats)
        if (text.startsWith(QLatin1String(format), Qt::CaseInsensitive))
            return true;
    return false;
}

// A part's text as written: a format mark goes first when the text holds markup, and when the
// text would otherwise be read as starting with a mark, a comment or a weight.
struct Part {
    const char* mark = "";
    QStringView text; // trimmed, not yet escaped
    // The written part starts with "%" (escaping leaves a "%" as it is).
    bool startsWithPercent() const { return !*mark && text.startsWith(u'%'); }
};

Part partOf(const QString& raw, bool question)
{
    Part p;
    p.text = QStringView(raw).trimmed();
    if (question && hasMarkup(p.text))
        p.mark = "[html]";
    else if (startsLikeFormat(p.text) || (question && p.text.startsWith(u"//")))
        p.mark = hasMarkup(p.text) ? "[html]" : "[moodle]";
    return p;
}

void writePart(WriteBuffer& out, const Part& p)
{
    out.append(p.mark);
    writeEscaped(out, p.text);
}

void writeResponse(WriteBuffer& out, char marker, const QString& weight, const QString& text)
{
    const Part written = partOf(text, false);
    out.append("    ");
    out.append(marker);
    // A response that starts with "%" would be read as a weight: give it one.
    if (!weight.isEmpty() || written.startsWithPercent()) {
        out.append('%');
        if (!weight.isEmpty())
            out.appendUtf8(weight);
        else
            out.append(marker == '=' ? "100" : "0");
        out.append('%');
    }
    writePart(out, written);
    out.append('\n');
}

void writeQuestion(WriteBuffer& out, const Question& stored, QStringList& notes)
{
    const ExportedQuestion q = exportView(stored, notes);
    writePart(out, partOf(q.text, true));
    out.append(" {");
    if (q.kind == ExportedQuestion::Kind::TrueFalse) {
        out.append(q.responses[0].correct || !q.responses[1].correct ? "TRUE" : "FALSE");
        if (q.correctCount() == 0)
            notes << QStringLiteral("it is written with True as the answer");
        out.append('\n');
    } else {
        out.append('\n');
        const int right = q.correctCount();
        const int wrong = int(q.responses.size()) - right;
        for (const ExportedQuestion::Response& r : q.responses) {
            if (q.kind == ExportedQuestion::Kind::SingleChoice)
                writeResponse(out, r.correct ? '=' : '~', {}, r.text);
            else
                writeResponse(out, '~', r.correct ? correctShare(right) : wrongShare(wrong),
                              r.text);
        }
    }
    const Part explanation = partOf(q.explanation, false);
    if (!explanation.text.isEmpty()) {
        out.append("    ####");
        writePart(out, explanation);
        out.append('\n');
    }
    out.append("}\n\n");
}

Error writeFailed()
{
    return Error(ErrorNumber::FileAccess,
                 QStringLiteral("Path/File access error: the file cannot be written"));
}

} // namespace

void writeGift(ExportFeed& feed, QIODevice& out)
{
    WriteBuffer buffer(out);
    buffer.append("// Questions written by Examora in GIFT\n\n");
    for (const ExportSection& section : feed.sections()) {
        QString name = section.category.category;
        name.replace(QLatin1Char('/'), QStringLiteral("//"));
        name.replace(QLatin1Char('\n'), QLatin1Char(' '));
        buffer.append("$CATEGORY: $course$/top/");
        buffer.appendUtf8(name);
        buffer.append("\n\n");
        for (qint64 i = 0; i < section.questions; ++i) {
            writeQuestion(buffer, feed.next(), feed.notes());
            if (!buffer.handOnWhenFull())
                throw writeFailed();
        }
    }
    if (!buffer.flush())
        throw writeFailed();
}

} // namespace examora
