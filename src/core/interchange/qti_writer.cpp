#include "core/interchange/qti.h"
#include "core/interchange/xml_text.h"
#include "core/interchange/zip_package.h"

#include <QXmlStreamWriter>

namespace examora
{

namespace
{

const QString kQtiNamespace = QStringLiteral("http://www.imsglobal.org/xsd/imsqti_v2p1");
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
    xml.writeDefaultNamespace(ns);
    xml.writeNamespace(kXsi, QStringLiteral("xsi"));
    xml.writeStartElement(ns, root);
    xml.writeAttribute(kXsi, QStringLiteral("schemaLocation"), schema);
}

const QtiKind& kindOf(ExportedQuestion::Kind kind)
{
    for (const QtiKind& k : kQtiKinds)
        if (k.kind == kind)
            return k;
    return kQtiKinds[0];
}

QByteArray item(const QString& identifier, const Question& question, int number, QStringList& notes)
{
    const ExportedQuestion q = exportView(question, notes);
    const QtiKind& kind = kindOf(q.kind);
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
    if (q.correctCount() > 0) {
        xml.writeStartElement(QStringLiteral("correctResponse"));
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
    xml.writeStartElement(QStringLiteral("defaultValue"));
    xml.writeTextElement(QStringLiteral("value"), QStringLiteral("0"));
    xml.writeEndElement();
    xml.writeEndElement();
    if (explained) {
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
        xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("EXPLANATION"));
        xml.writeAttribute(QStringLiteral("showHide"), QStringLiteral("show"));
        writeQtiFlow(xml, q.explanation, notes);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // assessmentItem
    xml.writeEndDocument();
    return bytes;
}

struct ItemFile {
    QString identifier;
    QString href;
};

QByteArray test(const std::vector<ExportCategory>& categories,
                const std::vector<std::vector<ItemFile>>& items)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startDocument(xml, kQtiNamespace, kQtiSchema, QStringLiteral("assessmentTest"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("TEST"));
    xml.writeAttribute(QStringLiteral("title"), QStringLiteral("Questions from Examora"));
    xml.writeStartElement(QStringLiteral("testPart"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("PART"));
    xml.writeAttribute(QStringLiteral("navigationMode"), QStringLiteral("nonlinear"));
    xml.writeAttribute(QStringLiteral("submissionMode"), QStringLiteral("simultaneous"));
    QStringList ignored;
    for (size_t c = 0; c < categories.size(); ++c) {
        xml.writeStartElement(QStringLiteral("assessmentSection"));
        xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("S%1").arg(c + 1));
        xml.writeAttribute(QStringLiteral("title"),
                           xmlSafe(categories[c].category.category, ignored));
        xml.writeAttribute(QStringLiteral("visible"), QStringLiteral("true"));
        for (const ItemFile& f : items[c]) {
            xml.writeEmptyElement(QStringLiteral("assessmentItemRef"));
            xml.writeAttribute(QStringLiteral("identifier"), f.identifier);
            xml.writeAttribute(QStringLiteral("href"), f.href);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // testPart
    xml.writeEndElement(); // assessmentTest
    xml.writeEndDocument();
    return bytes;
}

void writeResource(QXmlStreamWriter& xml, const QString& identifier, const char* type,
                   const QString& href, const std::vector<ItemFile>& dependencies = {})
{
    xml.writeStartElement(QStringLiteral("resource"));
    xml.writeAttribute(QStringLiteral("identifier"), identifier);
    xml.writeAttribute(QStringLiteral("type"), QLatin1String(type));
    xml.writeAttribute(QStringLiteral("href"), href);
    xml.writeEmptyElement(QStringLiteral("file"));
    xml.writeAttribute(QStringLiteral("href"), href);
    for (const ItemFile& d : dependencies) {
        xml.writeEmptyElement(QStringLiteral("dependency"));
        xml.writeAttribute(QStringLiteral("identifierref"), QStringLiteral("RES-") + d.identifier);
    }
    xml.writeEndElement();
}

QByteArray manifest(const std::vector<std::vector<ItemFile>>& items)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startDocument(xml, kCpNamespace, kCpSchema, QStringLiteral("manifest"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("MANIFEST"));
    xml.writeStartElement(QStringLiteral("metadata"));
    xml.writeTextElement(QStringLiteral("schema"), QStringLiteral("QTIv2.1 Package"));
    xml.writeTextElement(QStringLiteral("schemaversion"), QStringLiteral("1.0.0"));
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("organizations"));
    xml.writeStartElement(QStringLiteral("resources"));
    std::vector<ItemFile> all;
    for (const auto& category : items)
        all.insert(all.end(), category.begin(), category.end());
    writeResource(xml, QStringLiteral("RES-TEST"), "imsqti_test_xmlv2p1",
                  QStringLiteral("test.xml"), all);
    for (const ItemFile& f : all)
        writeResource(xml, QStringLiteral("RES-") + f.identifier, "imsqti_item_xmlv2p1", f.href);
    xml.writeEndElement(); // resources
    xml.writeEndElement(); // manifest
    xml.writeEndDocument();
    return bytes;
}

} // namespace

QByteArray writeQtiPackage(const std::vector<ExportCategory>& categories, WriteNotes& notes)
{
    std::vector<ZipEntry> entries;
    std::vector<std::vector<ItemFile>> items(categories.size());
    int number = 0;
    for (size_t c = 0; c < categories.size(); ++c)
        for (size_t i = 0; i < categories[c].questions.size(); ++i) {
            ++number;
            const QString identifier = QStringLiteral("Q%1").arg(number, 4, 10, QLatin1Char('0'));
            const QString href = QStringLiteral("items/") + identifier + QStringLiteral(".xml");
            QStringList itemNotes;
            entries.push_back(
                {href, item(identifier, categories[c].questions[i], number, itemNotes)});
            for (const QString& note : itemNotes)
                notes.add(c, i, note);
            items[c].push_back({identifier, href});
        }
    entries.insert(entries.begin(), {QStringLiteral("test.xml"), test(categories, items)});
    entries.insert(entries.begin(), {QStringLiteral("imsmanifest.xml"), manifest(items)});
    return zipArchive(entries);
}

} // namespace examora
