/*
 * Writes a feed of questions to a device as a zipped QTI 2.1 package: a manifest, a test and one
 * XML file for each question. writeQtiPackage drives the rest. It takes the question count from
 * the feed's sections, writes the manifest and the test from that, and only then reads the
 * questions one by one and has item turn each into XML. The three kinds of file refer to each
 * other by numbered names alone, so the numbering must run the same way in all of them, and the
 * feed must hand out its questions in the order of its sections.
 */
#include "core/interchange/export_feed.h"
#include "core/interchange/qti.h"
#include "core/interchange/xml_text.h"
#include "core/interchange/zip_package.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace examora
{

namespace
{

const QString kQtiNamespace = QStringLiteral("http://www.imsglobal.org/xsd/imsqti_v2p1");
// An xsi:schemaLocation value is a pair, the namespace and then where its schema lies, parted by a
// space, so the first half must stay equal to kQtiNamespace.
const QString kQtiSchema = QStringLiteral(
    "http://www.imsglobal.org/xsd/imsqti_v2p1 http://www.imsglobal.org/xsd/qti/qtiv2p1/"
    "imsqti_v2p1.xsd");
const QString kCpNamespace = QStringLiteral("http://www.imsglobal.org/xsd/imscp_v1p1");
const QString kCpSchema = QStringLiteral(
    "http://www.imsglobal.org/xsd/imscp_v1p1 http://www.imsglobal.org/xsd/imscp_v1p1.xsd");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Starts one of the package's XML files: its root element in `ns`, tied to its schema.
void startDocument(QXmlStreamWriter& xml, const QString& ns, const QString& schema,
                   const QString& root)
{
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    // Both namespace declarations come before the root's start tag, as QXmlStreamWriter then
    // places them on that element. The root is left open: callers first add their own attributes,
    // then the children, and close it themselves. An attribute written after the first child would
    // no longer reach the root.
    xml.writeDefaultNamespace(ns);
    xml.writeNamespace(kXsi, QStringLiteral("xsi"));
    xml.writeStartElement(ns, root);
    xml.writeAttribute(kXsi, QStringLiteral("schemaLocation"), schema);
}

// Finds the QTI settings for a kind of question by a search through kQtiKinds. A kind that is not
// in the table gets the first entry, so the order of the table matters and a new kind needs a row
// of its own. The result refers into the table and is not a copy.
const QtiKind& kindOf(ExportedQuestion::Kind kind)
{
    for (const QtiKind& k : kQtiKinds)
        if (k.kind == kind)
            return k;
    return kQtiKinds[0];
}

// Builds one question's assessmentItem in memory, in the order declarations, body, response
// processing, feedback. RESPONSE, SCORE and FEEDBACK are declared first and then referred to by
// name, so a renamed identifier has to change at each place. What has to be altered on the way is
// reported through notes.
QByteArray item(const QString& identifier, const Question& question, int number, QStringList& notes)
{
    const ExportedQuestion q = exportView(question, notes);
    const QtiKind& kind = kindOf(q.kind);
    // Decides three separate parts below: the FEEDBACK declaration, the step that sets it and the
    // modalFeedback that shows it. They must come or go together, or one would refer to an
    // identifier that does not exist.
    const bool explained = !q.explanation.trimmed().isEmpty();
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startDocument(xml, kQtiNamespace, kQtiSchema, QStringLiteral("assessmentItem"));
    xml.writeAttribute(QStringLiteral("identifier"), identifier);
    xml.writeAttribute(QStringLiteral("title"), xmlSafe(questionName(q.text, number), notes));
    xml.writeAttribute(QStringLiteral("adaptive"), QStringLiteral("false"));
    xml.writeAttribute(QStringLiteral("timeDependent"), QStringLiteral("false"));

    xml.writeStartElement(QStringLiteral("responseDeclaration"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("RESPONSE"));
    xml.writeAttribute(QStringLiteral("cardinality"), QLatin1String(kind.cardinality));
    xml.writeAttribute(QStringLiteral("baseType"), QStringLiteral("identifier"));
    // Without a correct response the element is left out, as it would have no value in it. The
    // match below then has nothing to equal, and the score keeps its default of 0.
    if (q.correctCount() > 0) {
        xml.writeStartElement(QStringLiteral("correctResponse"));
        // These letters must be the same as the simpleChoice identifiers written in the body,
        // since a response is compared by identifier and not by its text.
        for (const ExportedQuestion::Response& r : q.responses)
            if (r.correct)
                xml.writeTextElement(QStringLiteral("value"), QString(r.letter));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("outcomeDeclaration"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("SCORE"));
    xml.writeAttribute(QStringLiteral("cardinality"), QStringLiteral("single"));
    xml.writeAttribute(QStringLiteral("baseType"), QStringLiteral("float"));
    // The score starts at 0 and processing only ever sets it to 1, so a wrong answer needs no
    // branch of its own.
    xml.writeStartElement(QStringLiteral("defaultValue"));
    xml.writeTextElement(QStringLiteral("value"), QStringLiteral("0"));
    xml.writeEndElement();
    xml.writeEndElement();
    if (explained) {
        // Attributes written after writeEmptyElement still belong to that element until the next
        // element starts, so no end call follows here. An extra writeEndElement would close
        // assessmentItem instead.
        xml.writeEmptyElement(QStringLiteral("outcomeDeclaration"));
        xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("FEEDBACK"));
        xml.writeAttribute(QStringLiteral("cardinality"), QStringLiteral("single"));
        xml.writeAttribute(QStringLiteral("baseType"), QStringLiteral("identifier"));
    }

    xml.writeStartElement(QStringLiteral("itemBody"));
    xml.writeStartElement(QStringLiteral("div"));
    writeQtiFlow(xml, q.text, notes);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("choiceInteraction"));
    xml.writeAttribute(QStringLiteral("responseIdentifier"), QStringLiteral("RESPONSE"));
    // The responses keep their order, so a text that mentions a response by its letter still fits
    // what the student sees.
    xml.writeAttribute(QStringLiteral("shuffle"), QStringLiteral("false"));
    xml.writeAttribute(QStringLiteral("maxChoices"), QString::number(kind.maxChoices));
    for (const ExportedQuestion::Response& r : q.responses) {
        xml.writeStartElement(QStringLiteral("simpleChoice"));
        xml.writeAttribute(QStringLiteral("identifier"), QString(r.letter));
        writeQtiFlow(xml, r.text, notes);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // choiceInteraction
    xml.writeEndElement(); // itemBody

    // Full marks for exactly the correct responses; the explanation shows in any case.
    xml.writeStartElement(QStringLiteral("responseProcessing"));
    xml.writeStartElement(QStringLiteral("responseCondition"));
    xml.writeStartElement(QStringLiteral("responseIf"));
    // Match compares the whole response with the whole correct response. With A and C correct,
    // choosing both gives 1, while A alone, or A, B and C, leaves the score at 0.
    xml.writeStartElement(QStringLiteral("match"));
    xml.writeEmptyElement(QStringLiteral("variable"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("RESPONSE"));
    xml.writeEmptyElement(QStringLiteral("correct"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("RESPONSE"));
    xml.writeEndElement(); // match
    xml.writeStartElement(QStringLiteral("setOutcomeValue"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("SCORE"));
    xml.writeStartElement(QStringLiteral("baseValue"));
    xml.writeAttribute(QStringLiteral("baseType"), QStringLiteral("float"));
    xml.writeCharacters(QStringLiteral("1"));
    xml.writeEndElement();
    xml.writeEndElement(); // setOutcomeValue
    xml.writeEndElement(); // responseIf
    xml.writeEndElement(); // responseCondition
    if (explained) {
        // This stands beside the responseCondition and not inside it, so it runs whether or not
        // the match held.
        xml.writeStartElement(QStringLiteral("setOutcomeValue"));
        xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("FEEDBACK"));
        xml.writeStartElement(QStringLiteral("baseValue"));
        xml.writeAttribute(QStringLiteral("baseType"), QStringLiteral("identifier"));
        xml.writeCharacters(QStringLiteral("EXPLANATION"));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement(); // responseProcessing

    if (explained) {
        xml.writeStartElement(QStringLiteral("modalFeedback"));
        xml.writeAttribute(QStringLiteral("outcomeIdentifier"), QStringLiteral("FEEDBACK"));
        // The feedback is shown when the outcome FEEDBACK equals this identifier, so it must be
        // spelled like the value set in the response processing.
        xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("EXPLANATION"));
        xml.writeAttribute(QStringLiteral("showHide"), QStringLiteral("show"));
        writeQtiFlow(xml, q.explanation, notes);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // assessmentItem
    xml.writeEndDocument();
    return bytes;
}

// The name of the n-th question's item (from 1) and of its file in the package.
QString itemIdentifier(qint64 number)
{
    // Pads to four digits but does not cut longer numbers: 7 gives Q0007 and 12345 gives Q12345.
    // The leading letter is needed because a QTI identifier may not begin with a digit.
    return QStringLiteral("Q%1").arg(number, 4, 10, QLatin1Char('0'));
}

// The path serves both as the name of the zip entry and as the href in the manifest and the test.
// Those two lie at the package's root, so the same relative path holds for each.
QString itemFile(qint64 number)
{
    return QStringLiteral("items/") + itemIdentifier(number) + QStringLiteral(".xml");
}

// Adds up the questions of the sections. The sum sets how many items the manifest lists and how
// often the feed is read, so it has to agree with what writeTest counts section by section.
qint64 itemCount(const std::vector<ExportSection>& sections)
{
    qint64 items = 0;
    for (const ExportSection& s : sections)
        items += s.questions;
    return items;
}

// test.xml: a section per category, naming its items.
void writeTest(QIODevice& out, const std::vector<ExportSection>& sections)
{
    QXmlStreamWriter xml(&out);
    startDocument(xml, kQtiNamespace, kQtiSchema, QStringLiteral("assessmentTest"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("TEST"));
    xml.writeAttribute(QStringLiteral("title"), QStringLiteral("Questions from Examora"));
    xml.writeStartElement(QStringLiteral("testPart"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("PART"));
    xml.writeAttribute(QStringLiteral("navigationMode"), QStringLiteral("nonlinear"));
    xml.writeAttribute(QStringLiteral("submissionMode"), QStringLiteral("simultaneous"));
    // Runs on across the sections and does not start again: sections of 3 and 2 questions refer to
    // Q0001 to Q0003 and Q0004 to Q0005.
    qint64 number = 0;
    for (size_t s = 0; s < sections.size(); ++s) {
        // Notes about changes to a category's title are collected here and thrown away, as this
        // function has no list to report them in.
        QStringList ignored;
        xml.writeStartElement(QStringLiteral("assessmentSection"));
        xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("S%1").arg(s + 1));
        xml.writeAttribute(QStringLiteral("title"),
                           xmlSafe(sections[s].category.category, ignored));
        xml.writeAttribute(QStringLiteral("visible"), QStringLiteral("true"));
        for (qint64 i = 0; i < sections[s].questions; ++i) {
            ++number;
            xml.writeEmptyElement(QStringLiteral("assessmentItemRef"));
            xml.writeAttribute(QStringLiteral("identifier"), itemIdentifier(number));
            xml.writeAttribute(QStringLiteral("href"), itemFile(number));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // testPart
    xml.writeEndElement(); // assessmentTest
    xml.writeEndDocument();
}

// Writes a resource with its one file and leaves the element open, so that the test can add its
// dependencies inside it. Each caller must therefore call writeEndElement itself.
void writeResource(QXmlStreamWriter& xml, const QString& identifier, const char* type,
                   const QString& href)
{
    xml.writeStartElement(QStringLiteral("resource"));
    xml.writeAttribute(QStringLiteral("identifier"), identifier);
    xml.writeAttribute(QStringLiteral("type"), QLatin1String(type));
    xml.writeAttribute(QStringLiteral("href"), href);
    xml.writeEmptyElement(QStringLiteral("file"));
    xml.writeAttribute(QStringLiteral("href"), href);
}

// imsmanifest.xml: the test, which depends on every item, and every item.
void writeManifest(QIODevice& out, qint64 items)
{
    QXmlStreamWriter xml(&out);
    startDocument(xml, kCpNamespace, kCpSchema, QStringLiteral("manifest"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("MANIFEST"));
    xml.writeStartElement(QStringLiteral("metadata"));
    xml.writeTextElement(QStringLiteral("schema"), QStringLiteral("QTIv2.1 Package"));
    xml.writeTextElement(QStringLiteral("schemaversion"), QStringLiteral("1.0.0"));
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("organizations"));
    xml.writeStartElement(QStringLiteral("resources"));
    writeResource(xml, QStringLiteral("RES-TEST"), "imsqti_test_xmlv2p1",
                  QStringLiteral("test.xml"));
    // Each identifierref must be the identifier of a resource in the loop below. Both loops build
    // it from the same prefix and number, so change them together.
    for (qint64 n = 1; n <= items; ++n) {
        xml.writeEmptyElement(QStringLiteral("dependency"));
        xml.writeAttribute(QStringLiteral("identifierref"),
                           QStringLiteral("RES-") + itemIdentifier(n));
    }
    xml.writeEndElement(); // the test's resource
    for (qint64 n = 1; n <= items; ++n) {
        writeResource(xml, QStringLiteral("RES-") + itemIdentifier(n), "imsqti_item_xmlv2p1",
                      itemFile(n));
        xml.writeEndElement();
    }
    xml.writeEndElement(); // resources
    xml.writeEndElement(); // manifest
    xml.writeEndDocument();
}

} // namespace

// Writes the whole package to out, reading the feed from its current place. The feed must still
// have as many questions to give as its sections promise, because the listings are already written
// when the first one is read.
void writeQtiPackage(ExportFeed& feed, QIODevice& out)
{
    // The archive's directory waits beside the file, as the file's own temporary copy does.
    const auto* file = qobject_cast<const QFileDevice*>(&out);
    // A device that is not a file, such as a buffer in memory, has no folder of its own, so the
    // system's temporary folder is used instead.
    ZipWriter zip(out, file ? QFileInfo(file->fileName()).absolutePath() : QDir::tempPath());
    const qint64 items = itemCount(feed.sections());
    writeManifest(zip.startEntry(QStringLiteral("imsmanifest.xml")), items);
    writeTest(zip.startEntry(QStringLiteral("test.xml")), feed.sections());
    // Each question is read from the feed when its item is made, and deflated at once.
    for (qint64 number = 1; number <= items; ++number) {
        // Called once for each number, so the n-th question read becomes the n-th item. An
        // additional call anywhere would shift the questions that follow into the wrong sections.
        const Question& question = feed.next();
        // The item is complete before its entry is started, so the entry gets its bytes in a
        // single write. The notes go to the feed's own list.
        const QByteArray bytes = item(itemIdentifier(number), question, int(number), feed.notes());
        zip.startEntry(itemFile(number)).write(bytes);
    }
    // Has to come after the last entry, since a zip archive ends with a directory of its entries.
    zip.finish();
}

} // namespace examora
