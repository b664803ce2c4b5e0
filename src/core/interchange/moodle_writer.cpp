#include "core/error.h"
#include "core/interchange/export_feed.h"
#include "core/interchange/export_view.h"
#include "core/interchange/moodle_xml.h"
#include "core/interchange/write_buffer.h"
#include "core/interchange/xml_text.h"

#include <QXmlStreamWriter>

namespace examora
{

namespace
{

// A category name in a path: a "/" inside it is doubled.
QString pathPart(const QString& name)
{
    QString part = name;
    part.replace(QLatin1Char('/'), QStringLiteral("//"));
    return part;
}

// <element format="html"><text>...</text></element>: the bank's texts are shown as HTML, and
// written as Moodle writes them, so that Moodle's reader takes them in unchanged.
void writeRich(QXmlStreamWriter& xml, const char* element, const QString& text, QStringList& notes)
{
    xml.writeStartElement(QLatin1String(element));
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    writeCDataTextElement(xml, QStringLiteral("text"), xmlSafe(text, notes));
    xml.writeEndElement();
}

void writeAnswer(QXmlStreamWriter& xml, const QString& fraction, const QString& text,
                 QStringList& notes)
{
    xml.writeStartElement(QStringLiteral("answer"));
    xml.writeAttribute(QStringLiteral("fraction"), fraction);
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    writeCDataTextElement(xml, QStringLiteral("text"), xmlSafe(text, notes));
    xml.writeEndElement();
}

void writeQuestion(QXmlStreamWriter& xml, const Question& question, int number, QStringList& notes)
{
    const ExportedQuestion q = exportView(question, notes);
    const bool trueFalse = q.kind == ExportedQuestion::Kind::TrueFalse;
    xml.writeStartElement(QStringLiteral("question"));
    xml.writeAttribute(QStringLiteral("type"),
                       trueFalse ? QStringLiteral("truefalse") : QStringLiteral("multichoice"));
    xml.writeStartElement(QStringLiteral("name"));
    writeCDataTextElement(xml, QStringLiteral("text"),
                          xmlSafe(questionName(q.text, number), notes));
    xml.writeEndElement();
    writeRich(xml, "questiontext", q.text, notes);
    writeRich(xml, "generalfeedback", q.explanation, notes);
    if (trueFalse) {
        writeAnswer(xml, q.responses[0].correct ? QStringLiteral("100") : QStringLiteral("0"),
                    QStringLiteral("true"), notes);
        writeAnswer(xml, q.responses[1].correct ? QStringLiteral("100") : QStringLiteral("0"),
                    QStringLiteral("false"), notes);
    } else {
        const bool multiple = q.kind == ExportedQuestion::Kind::MultipleChoice;
        xml.writeTextElement(QStringLiteral("single"),
                             multiple ? QStringLiteral("false") : QStringLiteral("true"));
        // The bank's pages keep the responses in their order and letter them A to E.
        xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
        xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("ABCD"));
        const int right = q.correctCount();
        const int wrong = int(q.responses.size()) - right;
        for (const ExportedQuestion::Response& r : q.responses) {
            const QString fraction = !multiple
                                         ? (r.correct ? QStringLiteral("100") : QStringLiteral("0"))
                                     : r.correct ? correctShare(right)
                                                 : wrongShare(wrong);
            writeAnswer(xml, fraction, r.text, notes);
        }
    }
    xml.writeEndElement();
}

} // namespace

void writeMoodleXml(ExportFeed& feed, QIODevice& out)
{
    WriteBuffer buffer(out);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("quiz"));
    int number = 0;
    for (const ExportSection& section : feed.sections()) {
        QStringList ignored;
        xml.writeStartElement(QStringLiteral("question"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
        xml.writeStartElement(QStringLiteral("category"));
        writeCDataTextElement(xml, QStringLiteral("text"),
                              QStringLiteral("$course$/top/") +
                                  pathPart(xmlSafe(section.category.category, ignored)));
        xml.writeEndElement();
        xml.writeEndElement();
        for (qint64 i = 0; i < section.questions; ++i) {
            const Question& question = feed.next();
            writeQuestion(xml, question, ++number, feed.notes());
        }
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (!buffer.flush() || xml.hasError())
        throw Error(ErrorNumber::FileAccess,
                    QStringLiteral("Path/File access error: the file cannot be written"));
}

} // namespace examora
