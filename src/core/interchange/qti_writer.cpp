#include "core/error.h"
#include "core/interchange/export_feed.h"
#include "core/interchange/qti.h"
#include "core/interchange/xml_text.h"
#include "core/interchange/zip_package.h"

#include <QXmlStreamWriter>
#include <algorithm>
#include <memory>
#include <utility>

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

// The name of the n-th question's item (from 1) and of its file in the package.
QString itemIdentifier(qint64 number)
{
    return QStringLiteral("Q%1").arg(number, 4, 10, QLatin1Char('0'));
}

QString itemFile(qint64 number)
{
    return QStringLiteral("items/") + itemIdentifier(number) + QStringLiteral(".xml");
}

// Takes what an XML writer writes, to be handed on in pieces.
class Chunks : public QIODevice
{
public:
    Chunks() { open(QIODevice::WriteOnly); }
    QByteArray take() { return std::exchange(bytes_, {}); }
    qsizetype held() const { return bytes_.size(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        bytes_.append(data, qsizetype(length));
        return length;
    }

private:
    QByteArray bytes_;
};

// One of the package's files that lists every item (the test, the manifest), written a few
// items at a time as the archive asks for its bytes.
class ItemList
{
public:
    explicit ItemList(const std::vector<ExportSection>& sections) : sections_(sections) {}
    virtual ~ItemList() = default;

    void restart()
    {
        chunks_ = std::make_unique<Chunks>();
        xml_ = std::make_unique<QXmlStreamWriter>(chunks_.get());
        step_ = 0;
        done_ = false;
    }
    QByteArray read()
    {
        constexpr qsizetype kChunk = 64 * 1024;
        while (!done_ && chunks_->held() < kChunk)
            done_ = !write(*xml_, step_++);
        return chunks_->take();
    }

protected:
    // Writes the step-th part; false once there is none.
    virtual bool write(QXmlStreamWriter& xml, qint64 step) = 0;
    const std::vector<ExportSection>& sections_;

private:
    std::unique_ptr<Chunks> chunks_;
    std::unique_ptr<QXmlStreamWriter> xml_;
    qint64 step_ = 0;
    bool done_ = false;
};

// test.xml: a section per category, naming its items.
class TestFile : public ItemList
{
public:
    using ItemList::ItemList;

protected:
    bool write(QXmlStreamWriter& xml, qint64 step) override
    {
        if (step == 0) {
            startDocument(xml, kQtiNamespace, kQtiSchema, QStringLiteral("assessmentTest"));
            xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("TEST"));
            xml.writeAttribute(QStringLiteral("title"), QStringLiteral("Questions from Examora"));
            xml.writeStartElement(QStringLiteral("testPart"));
            xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("PART"));
            xml.writeAttribute(QStringLiteral("navigationMode"), QStringLiteral("nonlinear"));
            xml.writeAttribute(QStringLiteral("submissionMode"), QStringLiteral("simultaneous"));
            section_ = 0;
            number_ = 0;
            return true;
        }
        if (section_ == sections_.size()) {
            xml.writeEndElement(); // testPart
            xml.writeEndElement(); // assessmentTest
            xml.writeEndDocument();
            return false;
        }
        const ExportSection& section = sections_[section_];
        QStringList ignored;
        xml.writeStartElement(QStringLiteral("assessmentSection"));
        xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("S%1").arg(section_ + 1));
        xml.writeAttribute(QStringLiteral("title"), xmlSafe(section.category.category, ignored));
        xml.writeAttribute(QStringLiteral("visible"), QStringLiteral("true"));
        for (qint64 i = 0; i < section.questions; ++i) {
            ++number_;
            xml.writeEmptyElement(QStringLiteral("assessmentItemRef"));
            xml.writeAttribute(QStringLiteral("identifier"), itemIdentifier(number_));
            xml.writeAttribute(QStringLiteral("href"), itemFile(number_));
        }
        xml.writeEndElement();
        ++section_;
        return true;
    }

private:
    size_t section_ = 0;
    qint64 number_ = 0;
};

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
class Manifest : public ItemList
{
public:
    explicit Manifest(const std::vector<ExportSection>& sections) : ItemList(sections)
    {
        for (const ExportSection& s : sections)
            items_ += s.questions;
    }

protected:
    bool write(QXmlStreamWriter& xml, qint64 step) override
    {
        constexpr qint64 kItemsPerStep = 256;
        if (step == 0) {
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
            dependencies_ = 0;
            resources_ = 0;
            testClosed_ = false;
            return true;
        }
        if (dependencies_ < items_) {
            for (const qint64 end = std::min(items_, dependencies_ + kItemsPerStep);
                 dependencies_ < end;) {
                xml.writeEmptyElement(QStringLiteral("dependency"));
                xml.writeAttribute(QStringLiteral("identifierref"),
                                   QStringLiteral("RES-") + itemIdentifier(++dependencies_));
            }
            return true;
        }
        if (resources_ == 0 && !testClosed_) {
            xml.writeEndElement(); // the test's resource
            testClosed_ = true;
            return true;
        }
        if (resources_ < items_) {
            for (const qint64 end = std::min(items_, resources_ + kItemsPerStep);
                 resources_ < end;) {
                ++resources_;
                writeResource(xml, QStringLiteral("RES-") + itemIdentifier(resources_),
                              "imsqti_item_xmlv2p1", itemFile(resources_));
                xml.writeEndElement();
            }
            return true;
        }
        xml.writeEndElement(); // resources
        xml.writeEndElement(); // manifest
        xml.writeEndDocument();
        return false;
    }

private:
    qint64 items_ = 0;
    qint64 dependencies_ = 0;
    qint64 resources_ = 0;
    bool testClosed_ = false;
};

// The package's files: the manifest, the test, then one item per question, each question read
// from the feed when the archive reaches its item.
class Package : public ZipContents
{
public:
    explicit Package(ExportFeed& feed)
        : feed_(feed), test_(feed.sections()), manifest_(feed.sections())
    {
        for (const ExportSection& s : feed.sections())
            items_ += s.questions;
    }

    size_t count() const override { return size_t(items_) + 2; }
    QString name(size_t entry) const override
    {
        return entry == 0   ? QStringLiteral("imsmanifest.xml")
               : entry == 1 ? QStringLiteral("test.xml")
                            : itemFile(qint64(entry) - 1);
    }
    void open(size_t entry) override
    {
        opened_ = entry;
        if (entry == 0)
            return manifest_.restart();
        if (entry == 1)
            return test_.restart();
        const qint64 number = qint64(entry) - 1;
        if (number != made_) {
            // The items are written in order, each once (or again, as it was).
            if (number != made_ + 1)
                throw Error(ErrorNumber::FileAccess,
                            QStringLiteral("Path/File access error: the package cannot be made "
                                           "(its items were asked for out of order)"));
            const Question& question = feed_.next();
            item_ = item(itemIdentifier(number), question, int(number), feed_.notes());
            made_ = number;
        }
        given_ = false;
    }
    QByteArray read() override
    {
        if (opened_ == 0)
            return manifest_.read();
        if (opened_ == 1)
            return test_.read();
        if (given_)
            return {};
        given_ = true;
        return item_;
    }

private:
    ExportFeed& feed_;
    TestFile test_;
    Manifest manifest_;
    qint64 items_ = 0;
    size_t opened_ = 0;
    qint64 made_ = 0; // the number of the last item made
    QByteArray item_;
    bool given_ = false;
};

} // namespace

void writeQtiPackage(ExportFeed& feed, QIODevice& out)
{
    Package package(feed);
    writeZip(out, package);
}

} // namespace examora
