#include "core/interchange/file_text.h"
#include "core/interchange/moodle_xml.h"
#include "core/interchange/question_shape.h"

#include <QXmlStreamReader>

namespace examora
{

namespace
{

const MoodleType* typeNamed(QStringView type)
{
    for (const MoodleType& t : kMoodleTypes)
        if (type == QLatin1String(t.type))
            return &t;
    return nullptr;
}

const MoodleElement* elementNamed(QStringView name)
{
    for (const MoodleElement& e : kMoodleElements)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

QString at(const QXmlStreamReader& xml)
{
    return QStringLiteral("line %1").arg(xml.lineNumber());
}

[[noreturn]] void fail(const QXmlStreamReader& xml, const QString& what)
{
    throw formatError(at(xml), what);
}

// Stops at a reader error: the file is not well-formed.
void check(const QXmlStreamReader& xml)
{
    if (xml.hasError())
        throw formatError(
            QStringLiteral("line %1, column %2").arg(xml.lineNumber()).arg(xml.columnNumber()),
            xml.errorString());
}

// A text element of Moodle's form: <x format="..."><text>...</text><file .../></x>.
struct RichText {
    QString text;
    QString format;
    QStringList files;
    QString feedback; // an answer's <feedback><text>
};

RichText readRichText(QXmlStreamReader& xml)
{
    RichText rich;
    rich.format = xml.attributes().value(QLatin1String("format")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("text")) {
            rich.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("file")) {
            rich.files << xml.attributes().value(QLatin1String("name")).toString();
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("feedback")) {
            const RichText fb = readRichText(xml);
            rich.feedback = fb.text;
            rich.files << fb.files;
        } else {
            xml.skipCurrentElement();
        }
    }
    check(xml);
    return rich;
}

// The text of an element that holds only text, or a <text> child (as <name> does).
QString plainText(QXmlStreamReader& xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}

double fractionOf(QXmlStreamReader& xml)
{
    const QStringView value = xml.attributes().value(QLatin1String("fraction"));
    if (value.isEmpty())
        return 0;
    bool ok = false;
    const double fraction = value.toDouble(&ok);
    if (!ok)
        fail(xml, QStringLiteral("the answer's fraction \"%1\" is not a number").arg(value));
    return fraction;
}

void noteFiles(const QStringList& files, QStringList& notes)
{
    for (const QString& file : files)
        notes << QStringLiteral("its image file \"%1\" is not kept; the text still refers to it")
                     .arg(file);
}

void noteMarkdown(const RichText& text, QStringList& notes)
{
    if (text.format == QLatin1String("markdown"))
        notes << QStringLiteral("its Markdown text is kept as written");
}

// One truefalse or multichoice question, from its start element to its end element.
void readChoiceQuestion(QXmlStreamReader& xml, MoodleKind kind, ReadQuestion& read)
{
    ChoiceQuestion q;
    q.kind = kind == MoodleKind::TrueFalse ? ChoiceQuestion::Kind::TrueFalse
                                           : ChoiceQuestion::Kind::SingleChoice;
    bool single = true;
    bool combinedFeedback = false;
    int hints = 0;
    std::vector<std::pair<RichText, double>> answers;
    QStringList notes;
    while (xml.readNextStartElement()) {
        const MoodleElement* element = elementNamed(xml.name());
        if (!element) {
            notes << QStringLiteral("its element <%1> is not kept").arg(xml.name());
            xml.skipCurrentElement();
            continue;
        }
        switch (element->part) {
        case MoodlePart::Name:
            read.name = plainText(xml);
            break;
        case MoodlePart::QuestionText: {
            const RichText text = readRichText(xml);
            q.text = text.text;
            noteMarkdown(text, notes);
            noteFiles(text.files, notes);
            break;
        }
        case MoodlePart::GeneralFeedback: {
            const RichText text = readRichText(xml);
            q.explanation = text.text;
            noteFiles(text.files, notes);
            break;
        }
        case MoodlePart::Answer: {
            const double fraction = fractionOf(xml);
            answers.emplace_back(readRichText(xml), fraction);
            noteFiles(answers.back().first.files, notes);
            break;
        }
        case MoodlePart::Single: {
            const QString value = plainText(xml).toLower();
            single = !(value == QLatin1String("false") || value == QLatin1String("0"));
            break;
        }
        case MoodlePart::CombinedFeedback: {
            const RichText text = readRichText(xml);
            combinedFeedback = combinedFeedback || !text.text.trimmed().isEmpty();
            noteFiles(text.files, notes);
            break;
        }
        case MoodlePart::Hint:
            ++hints;
            xml.skipCurrentElement();
            break;
        case MoodlePart::Tags:
            if (!plainText(xml).isEmpty())
                notes << QStringLiteral("its tags are not kept");
            break;
        case MoodlePart::Image:
            if (!plainText(xml).isEmpty())
                notes << QStringLiteral("its image is not kept");
            break;
        case MoodlePart::Setting:
            xml.skipCurrentElement();
            break;
        }
    }
    check(xml);
    if (combinedFeedback)
        notes << QStringLiteral(
            "its feedback on right, partly right and wrong answers is not kept");
    if (hints > 0)
        notes << (hints == 1 ? QStringLiteral("its hint is not kept")
                             : QStringLiteral("its %1 hints are not kept").arg(hints));

    if (kind == MoodleKind::TrueFalse) {
        // The answers are "true" and "false"; the one with full credit is the correct one.
        ChoiceQuestion::Choice yes{QStringLiteral("True"), 0, {}};
        ChoiceQuestion::Choice no{QStringLiteral("False"), 0, {}};
        for (const auto& [answer, fraction] : answers) {
            const QString word = answer.text.trimmed().toLower();
            ChoiceQuestion::Choice* target = word == QLatin1String("true")    ? &yes
                                             : word == QLatin1String("false") ? &no
                                                                              : nullptr;
            if (!target) {
                read.skip(QStringLiteral("a True/False question with the answer \"%1\"")
                              .arg(answer.text.trimmed()));
                return;
            }
            target->weight = fraction;
            target->feedback = answer.feedback;
        }
        q.choices = {yes, no};
    } else {
        if (!single)
            q.kind = ChoiceQuestion::Kind::MultipleChoice;
        for (const auto& [answer, fraction] : answers) {
            q.choices.push_back({answer.text, fraction, answer.feedback});
            noteMarkdown(answer, notes);
        }
    }
    read.notes = notes;
    shapeChoiceQuestion(q, read);
    if (read.name.isEmpty())
        read.name = subjectOf(q.text);
}

QString readCategory(QXmlStreamReader& xml, std::vector<ReportLine>& others)
{
    QString path;
    QString info;
    const QString place = at(xml);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("category"))
            path = plainText(xml);
        else if (xml.name() == QLatin1String("info"))
            info = readRichText(xml).text.trimmed();
        else
            xml.skipCurrentElement();
    }
    check(xml);
    const QString name = lastPathPart(path);
    if (!info.isEmpty())
        others.push_back({place,
                          name,
                          Fate::Adapted,
                          {QStringLiteral("the category's description is not kept")},
                          {}});
    return name;
}

} // namespace

QString lastPathPart(const QString& path)
{
    // "//" is a "/" inside a name; a single "/" separates the parts.
    QString part;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == QLatin1Char('/')) {
            if (i + 1 < path.size() && path[i + 1] == QLatin1Char('/')) {
                part += QLatin1Char('/');
                ++i;
            } else {
                part.clear();
            }
            continue;
        }
        part += path[i];
    }
    return part.trimmed();
}

ReadFile readMoodleXml(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    ReadFile file;
    if (!xml.readNextStartElement()) {
        check(xml);
        fail(xml, QStringLiteral("the file holds no XML element"));
    }
    if (xml.name() != QLatin1String("quiz"))
        fail(xml, QStringLiteral("element <%1> where <quiz> was expected").arg(xml.name()));

    QString category;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("question"))
            fail(xml, QStringLiteral("element <%1> inside <quiz>, where only <question> belongs")
                          .arg(xml.name()));
        const QString type = xml.attributes().value(QLatin1String("type")).toString();
        if (type.isEmpty())
            fail(xml, QStringLiteral("element <question> has no type"));
        const MoodleType* known = typeNamed(type);
        if (known && known->kind == MoodleKind::Category) {
            category = readCategory(xml, file.others);
            continue;
        }
        ReadQuestion read;
        read.place = at(xml);
        read.category = category;
        if (known && known->kind != MoodleKind::Unsupported) {
            readChoiceQuestion(xml, known->kind, read);
        } else {
            // Read to the end of the question for its name, then leave it out.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("name"))
                    read.name = plainText(xml);
                else
                    xml.skipCurrentElement();
            }
            check(xml);
            read.skip(known ? QStringLiteral("%1; the bank holds True/False, Multiple Choice "
                                             "and Multiple Answer questions")
                                  .arg(QLatin1String(known->description))
                            : QStringLiteral("a question of the type \"%1\", which the bank "
                                             "cannot hold")
                                  .arg(type));
        }
        file.questions.push_back(std::move(read));
    }
    check(xml);
    // Nothing but comments and blanks may follow the quiz.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            fail(xml, QStringLiteral("element <%1> after </quiz>").arg(xml.name()));
    check(xml);
    return file;
}

} // namespace examora
