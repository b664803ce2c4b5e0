#include "core/error.h"
#include "core/interchange/export_feed.h"
#include "core/interchange/export_view.h"
#include "core/interchange/moodle_xml.h"
#include "core/interchange/write_buffer.h"
#include "core/interchange/xml_text.h"

namespace examora
{

namespace
{

// The file's layout is fixed, indented by two spaces a level as Moodle's own files are, so it
// is written as it stands: only the texts vary, and they go through appendCDataText(). Writing
// it so, not through QXmlStreamWriter, spares an escaping pass and a UTF-8 encoding of every
// tag and attribute: half the time of a long export.

// A category name in a path: a "/" inside it is doubled.
QString pathPart(const QString& name)
{
    QString part = name;
    part.replace(QLatin1Char('/'), QStringLiteral("//"));
    return part;
}

void writeText(WriteBuffer& out, const QString& text, QStringList& notes)
{
    out.append("      <text>");
    appendCDataText(out, xmlSafe(text, notes));
    out.append("</text>\n");
}

// <element format="html"><text>...</text></element>: the bank's texts are shown as HTML, and
// written as Moodle writes them, so that Moodle's reader takes them in unchanged.
void writeRich(WriteBuffer& out, QByteArrayView element, const QString& text, QStringList& notes)
{
    out.append("    <");
    out.append(element);
    out.append(" format=\"html\">\n");
    writeText(out, text, notes);
    out.append("    </");
    out.append(element);
    out.append(">\n");
}

void writeAnswer(WriteBuffer& out, const QString& fraction, const QString& text, QStringList& notes)
{
    out.append("    <answer fraction=\"");
    out.appendUtf8(fraction); // digits, a point and a sign: nothing to escape
    out.append("\" format=\"html\">\n");
    writeText(out, text, notes);
    out.append("    </answer>\n");
}

void writeQuestion(WriteBuffer& out, const Question& question, int number, QStringList& notes)
{
    const ExportedQuestion q = exportView(question, notes);
    const bool trueFalse = q.kind == ExportedQuestion::Kind::TrueFalse;
    out.append(trueFalse ? "  <question type=\"truefalse\">\n"
                         : "  <question type=\"multichoice\">\n");
    out.append("    <name>\n");
    writeText(out, questionName(q.text, number), notes);
    out.append("    </name>\n");
    writeRich(out, "questiontext", q.text, notes);
    writeRich(out, "generalfeedback", q.explanation, notes);
    if (trueFalse) {
        writeAnswer(out, q.responses[0].correct ? QStringLiteral("100") : QStringLiteral("0"),
                    QStringLiteral("true"), notes);
        writeAnswer(out, q.responses[1].correct ? QStringLiteral("100") : QStringLiteral("0"),
                    QStringLiteral("false"), notes);
    } else {
        const bool multiple = q.kind == ExportedQuestion::Kind::MultipleChoice;
        out.append(multiple ? "    <single>false</single>\n" : "    <single>true</single>\n");
        // The bank's pages keep the responses in their order and letter them A to E.
        out.append("    <shuffleanswers>false</shuffleanswers>\n"
                   "    <answernumbering>ABCD</answernumbering>\n");
        const int right = q.correctCount();
        const int wrong = int(q.responses.size()) - right;
        for (const ExportedQuestion::Response& r : q.responses) {
            const QString fraction = !multiple
                                         ? (r.correct ? QStringLiteral("100") : QStringLiteral("0"))
                                     : r.correct ? correctShare(right)
                                                 : wrongShare(wrong);
            writeAnswer(out, fraction, r.text, notes);
        }
    }
    out.append("  </question>\n");
}

Error writeFailed()
{
    return Error(ErrorNumber::FileAccess,
                 QStringLiteral("Path/File access error: the file cannot be written"));
}

} // namespace

void writeMoodleXml(ExportFeed& feed, QIODevice& out)
{
    WriteBuffer buffer(out);
    buffer.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n");
    int number = 0;
    for (const ExportSection& section : feed.sections()) {
        QStringList ignored;
        buffer.append("  <question type=\"category\">\n    <category>\n      <text>");
        appendCDataText(buffer, QStringLiteral("$course$/top/") +
                                    pathPart(xmlSafe(section.category.category, ignored)));
        buffer.append("</text>\n    </category>\n  </question>\n");
        for (qint64 i = 0; i < section.questions; ++i) {
            const Question& question = feed.next();
            writeQuestion(buffer, question, ++number, feed.notes());
            if (!buffer.handOnWhenFull())
                throw writeFailed();
        }
    }
    buffer.append("</quiz>\n");
    if (!buffer.flush())
        throw writeFailed();
}

} // namespace examora
