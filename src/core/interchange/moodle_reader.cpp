#include "core/interchange/file_text.h"
#include "core/interchange/moodle_xml.h"
#include "core/interchange/question_shape.h"

#include <QXmlStreamReader>

#include <cstring>
#include <optional>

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

// A text element of Moodle's form: <x format="..."><text>...</text><file .../></x>.
struct RichText {
    QString text;
    QString format;
    QStringList files;
    QString feedback; // an answer's <feedback><text>
};

// The deepest elements may nest inside one another: far more than any question's markup needs,
// and few enough that nothing reading the file runs deep.
constexpr int kDeepestNesting = 256;

// Reads the questions of a quiz. `lineOffset` is added to the reader's line numbers when it
// reads a piece of a larger file.
class QuizReader
{
public:
    QuizReader(const QByteArray& bytes, qint64 lineOffset) : xml(bytes), offset_(lineOffset) {}

    QXmlStreamReader xml;

    QString at() const { return QStringLiteral("line %1").arg(xml.lineNumber() + offset_); }

    [[noreturn]] void fail(const QString& what) const { throw formatError(at(), what); }

    // Stops at a reader error: the file is not well-formed.
    void check() const
    {
        if (xml.hasError())
            throw formatError(QStringLiteral("line %1, column %2")
                                  .arg(xml.lineNumber() + offset_)
                                  .arg(xml.columnNumber()),
                              xml.errorString());
    }

    // The <question> elements of the open <quiz>, up to its end.
    void readQuestions(std::vector<QuizItem>& items, std::vector<ReportLine>& others)
    {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("question"))
                fail(QStringLiteral("element <%1> inside <quiz>, where only <question> belongs")
                         .arg(xml.name()));
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            if (type.isEmpty())
                fail(QStringLiteral("element <question> has no type"));
            const MoodleType* known = typeNamed(type);
            QuizItem item;
            if (known && known->kind == MoodleKind::Category) {
                item.switchesCategory = true;
                item.category = readCategory(others);
                items.push_back(std::move(item));
                continue;
            }
            ReadQuestion& read = item.question;
            read.place = at();
            if (known && known->kind != MoodleKind::Unsupported) {
                readChoiceQuestion(known->kind, read);
            } else {
                // Read to the end of the question for its name, then leave it out.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("name"))
                        read.name = plainText();
                    else
                        skip();
                }
                check();
                read.skip(known ? QStringLiteral("%1; the bank holds True/False, Multiple Choice "
                                                 "and Multiple Answer questions")
                                      .arg(QLatin1String(known->description))
                                : QStringLiteral("a question of the type \"%1\", which the bank "
                                                 "cannot hold")
                                      .arg(type));
            }
            items.push_back(std::move(item));
        }
        check();
    }

private:
    [[noreturn]] void tooDeep() const
    {
        fail(QStringLiteral("elements nested more than %1 deep").arg(kDeepestNesting));
    }

    // Reads past the current element and all it holds, in a loop (never one call per level).
    void skip()
    {
        for (int depth = 1; depth > 0;) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++depth > kDeepestNesting)
                    tooDeep();
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Invalid:
                check();
                return;
            default:
                break;
            }
        }
    }

    // The text of the current element and of every element inside it, their tags left out.
    QString elementText()
    {
        QString text;
        for (int depth = 1; depth > 0;) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++depth > kDeepestNesting)
                    tooDeep();
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                text += xml.text();
                break;
            case QXmlStreamReader::Invalid:
                check();
                return text;
            default:
                break;
            }
        }
        return text;
    }

    // An answer's text holds its <feedback>, whose text holds none.
    RichText readRichText(bool withFeedback = false)
    {
        RichText rich;
        rich.format = xml.attributes().value(QLatin1String("format")).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("text")) {
                const QString text = elementText();
                rich.text = trimmedAsMoodle(text).toString();
            } else if (xml.name() == QLatin1String("file")) {
                rich.files << xml.attributes().value(QLatin1String("name")).toString();
                skip();
            } else if (withFeedback && xml.name() == QLatin1String("feedback")) {
                const RichText fb = readRichText();
                rich.feedback = fb.text;
                rich.files << fb.files;
            } else {
                skip();
            }
        }
        check();
        return rich;
    }

    // The text of an element that holds only text, or a <text> child (as <name> does).
    QString plainText()
    {
        const QString text = elementText();
        return trimmedAsMoodle(text).toString();
    }

    double fractionOf()
    {
        const QStringView value = xml.attributes().value(QLatin1String("fraction"));
        if (value.isEmpty())
            return 0;
        bool ok = false;
        const double fraction = value.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("the answer's fraction \"%1\" is not a number").arg(value));
        return fraction;
    }

    static void noteFiles(const QStringList& files, QStringList& notes)
    {
        for (const QString& file : files)
            notes << QStringLiteral(
                         "its image file \"%1\" is not kept; the text still refers to it")
                         .arg(file);
    }

    static void noteMarkdown(const RichText& text, QStringList& notes)
    {
        if (text.format == QLatin1String("markdown"))
            notes << QStringLiteral("its Markdown text is kept as written");
    }

    // One truefalse or multichoice question, from its start element to its end element.
    void readChoiceQuestion(MoodleKind kind, ReadQuestion& read)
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
                skip();
                continue;
            }
            switch (element->part) {
            case MoodlePart::Name:
                read.name = plainText();
                break;
            case MoodlePart::QuestionText: {
                const RichText text = readRichText();
                q.text = text.text;
                noteMarkdown(text, notes);
                noteFiles(text.files, notes);
                break;
            }
            case MoodlePart::GeneralFeedback: {
                const RichText text = readRichText();
                q.explanation = text.text;
                noteFiles(text.files, notes);
                break;
            }
            case MoodlePart::Answer: {
                const double fraction = fractionOf();
                answers.emplace_back(readRichText(true), fraction);
                noteFiles(answers.back().first.files, notes);
                break;
            }
            case MoodlePart::Single: {
                const QString value = plainText().toLower();
                single = !(value == QLatin1String("false") || value == QLatin1String("0"));
                break;
            }
            case MoodlePart::CombinedFeedback: {
                const RichText text = readRichText();
                combinedFeedback = combinedFeedback || !text.text.trimmed().isEmpty();
                noteFiles(text.files, notes);
                break;
            }
            case MoodlePart::Hint:
                ++hints;
                skip();
                break;
            case MoodlePart::Tags:
                if (!plainText().isEmpty())
                    notes << QStringLiteral("its tags are not kept");
                break;
            case MoodlePart::Image:
                if (!plainText().isEmpty())
                    notes << QStringLiteral("its image is not kept");
                break;
            case MoodlePart::Setting:
                skip();
                break;
            }
        }
        check();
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
    }

    QString readCategory(std::vector<ReportLine>& others)
    {
        QString path;
        QString info;
        const QString place = at();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("category"))
                path = plainText();
            else if (xml.name() == QLatin1String("info"))
                info = readRichText().text.trimmed();
            else
                skip();
        }
        check();
        const QString name = lastPathPart(path);
        if (!info.isEmpty())
            others.push_back({place,
                              name,
                              Fate::Adapted,
                              {QStringLiteral("the category's description is not kept")},
                              {},
                              true});
        return name;
    }

    qint64 offset_;
};

// The whole file in one reader: every fault is found and named where it is.
void readWhole(const QByteArray& bytes, std::vector<QuizItem>& items,
               std::vector<ReportLine>& others)
{
    QuizReader reader(bytes, 0);
    QXmlStreamReader& xml = reader.xml;
    if (!xml.readNextStartElement()) {
        reader.check();
        reader.fail(QStringLiteral("the file holds no XML element"));
    }
    if (xml.name() != QLatin1String("quiz"))
        reader.fail(QStringLiteral("element <%1> where <quiz> was expected").arg(xml.name()));
    reader.readQuestions(items, others);
    // Nothing but comments and blanks may follow the quiz.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            reader.fail(QStringLiteral("element <%1> after </quiz>").arg(xml.name()));
    reader.check();
}

// A plain quiz: the start tag of its <quiz> and where each <question> element is.
struct QuizLayout {
    QByteArray quizTag;
    std::vector<std::pair<qsizetype, qsizetype>> spans;
};

// Where the <question> elements of a plain quiz are, found by a scan of the bytes that steps
// over comments, CDATA sections and quoted attribute values. None when the file is anything
// but plainly a UTF-8 <quiz> of questions (a document type, another encoding, text between the
// questions, line ends of a lone carriage return, a fault): then it is read whole.
class QuestionSpans
{
public:
    explicit QuestionSpans(const QByteArray& bytes) : b_(bytes) {}

    std::optional<QuizLayout> find()
    {
        QuizLayout layout;
        for (qsizetype cr = b_.indexOf('\r'); cr >= 0; cr = b_.indexOf('\r', cr + 1))
            if (cr + 1 >= b_.size() || b_[cr + 1] != '\n')
                return std::nullopt;
        if (b_.startsWith("\xEF\xBB\xBF"))
            p_ = 3;
        // Up to the start tag of the quiz.
        for (;;) {
            skipBlanks();
            if (at("<?xml")) {
                const qsizetype end = b_.indexOf("?>", p_);
                if (end < 0)
                    return std::nullopt;
                const QByteArray declaration = b_.mid(p_, end - p_).toLower();
                const qsizetype encoding = declaration.indexOf("encoding");
                if (encoding >= 0 && !declaration.mid(encoding).contains("utf-8"))
                    return std::nullopt;
                p_ = end + 2;
            } else if (at("<!--") || at("<?")) {
                if (!skipMarkup())
                    return std::nullopt;
            } else if (at("<quiz") && tagNameEnds(p_ + 5)) {
                const qsizetype tag = p_;
                if (!skipTag() || b_[p_ - 2] == '/')
                    return std::nullopt;
                layout.quizTag = b_.mid(tag, p_ - tag);
                break;
            } else {
                return std::nullopt;
            }
        }
        std::vector<std::pair<qsizetype, qsizetype>>& spans = layout.spans;
        for (;;) {
            skipBlanks();
            if (at("</quiz")) {
                if (!skipTag())
                    return std::nullopt;
                break;
            }
            if (at("<!--")) {
                if (!skipMarkup())
                    return std::nullopt;
                continue;
            }
            if (!at("<question") || !tagNameEnds(p_ + 9))
                return std::nullopt;
            const qsizetype begin = p_;
            if (!skipElement())
                return std::nullopt;
            spans.emplace_back(begin, p_);
        }
        // After the quiz, only blanks, comments and processing instructions.
        for (skipBlanks(); p_ < b_.size(); skipBlanks())
            if (!(at("<!--") || at("<?")) || !skipMarkup())
                return std::nullopt;
        return layout;
    }

private:
    bool at(const char* text) const { return QByteArrayView(b_).sliced(p_).startsWith(text); }
    bool tagNameEnds(qsizetype i) const
    {
        return i < b_.size() && (b_[i] == '>' || b_[i] == '/' || b_[i] == ' ' || b_[i] == '\t' ||
                                 b_[i] == '\n' || b_[i] == '\r');
    }
    void skipBlanks()
    {
        while (p_ < b_.size() &&
               (b_[p_] == ' ' || b_[p_] == '\t' || b_[p_] == '\n' || b_[p_] == '\r'))
            ++p_;
    }
    // A comment, CDATA section or processing instruction at p_.
    bool skipMarkup()
    {
        const char* close = at("<!--") ? "-->" : at("<![CDATA[") ? "]]>" : "?>";
        const qsizetype end = b_.indexOf(close, p_ + 2);
        if (end < 0)
            return false;
        p_ = end + qsizetype(std::strlen(close));
        return true;
    }
    // A start or end tag at p_, its quoted attribute values stepped over.
    bool skipTag()
    {
        const char* data = b_.constData();
        const qsizetype size = b_.size();
        char quote = 0;
        for (++p_; p_ < size; ++p_) {
            const char c = data[p_];
            if (quote) {
                // To the closing quote at once.
                const void* close = std::memchr(data + p_, quote, size_t(size - p_));
                if (!close)
                    return false;
                p_ = static_cast<const char*>(close) - data;
                quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                ++p_;
                return true;
            } else if (c == '<') {
                return false;
            }
        }
        return false;
    }
    // The element that starts at p_, to the end of its end tag.
    bool skipElement()
    {
        const char* data = b_.constData();
        const qsizetype size = b_.size();
        int depth = 0;
        while (p_ < size) {
            if (data[p_] != '<') {
                const void* next = std::memchr(data + p_, '<', size_t(size - p_));
                if (!next)
                    return false;
                p_ = static_cast<const char*>(next) - data;
                continue;
            }
            const char second = p_ + 1 < size ? data[p_ + 1] : 0;
            if (second == '!' || second == '?') {
                if (!(at("<!--") || at("<![CDATA[") || second == '?') || !skipMarkup())
                    return false;
            } else if (second == '/') {
                if (!skipTag())
                    return false;
                if (--depth == 0)
                    return true;
            } else {
                if (!skipTag())
                    return false;
                if (data[p_ - 2] != '/')
                    ++depth;
                else if (depth == 0)
                    return true;
            }
        }
        return false;
    }

    const QByteArray& b_;
    qsizetype p_ = 0;
};

// A long plain quiz, read in runs of questions.
class MoodleFile : public PiecedFile
{
public:
    MoodleFile(const QByteArray& bytes, const QuizLayout& layout, size_t perPiece)
        : bytes_(bytes), quizTag_(layout.quizTag)
    {
        // Each piece opens with the file's own <quiz> start tag, so that the namespaces it
        // declares reach the questions; on one line, so that the lines keep their numbers (a
        // line break between attributes, or in a value, reads as a blank anyway).
        quizTag_.replace('\n', ' ').replace('\r', ' ');
        const auto& spans = layout.spans;
        qint64 lines = 0;
        qsizetype counted = 0;
        const QByteArrayView all(bytes_);
        for (size_t i = 0; i < spans.size(); i += perPiece) {
            const size_t last = std::min(spans.size(), i + perPiece) - 1;
            const qsizetype begin = spans[i].first;
            lines += all.sliced(counted, begin - counted).count('\n');
            counted = begin;
            pieces_.push_back({begin, spans[last].second, lines});
        }
        for (const auto& [begin, end] : spans) {
            const qsizetype tagEnd = all.sliced(begin, end - begin).indexOf('>');
            if (!all.sliced(begin, tagEnd).contains("\"category\""))
                ++questions_;
        }
    }

    size_t pieceCount() const override { return pieces_.size(); }
    size_t questionCount() const override { return questions_; }

    FilePiece read(size_t i) override
    {
        const Piece& piece = pieces_[i];
        // Views only: the threads share the file's bytes without touching their count.
        QByteArray part;
        part.reserve(piece.end - piece.begin + quizTag_.size() + 7);
        part.append(QByteArrayView(quizTag_));
        part.append(QByteArrayView(bytes_).sliced(piece.begin, piece.end - piece.begin));
        part.append("</quiz>");
        QuizReader reader(part, piece.lines);
        if (!reader.xml.readNextStartElement())
            reader.check();
        FilePiece out;
        reader.readQuestions(out.items, out.others);
        return out;
    }

    // The file read whole names the first fault where it is.
    Error faultOf(const Error& error) override
    {
        try {
            std::vector<QuizItem> items;
            std::vector<ReportLine> others;
            readWhole(bytes_, items, others);
        } catch (const Error& whole) {
            return whole;
        }
        return error;
    }

private:
    struct Piece {
        qsizetype begin, end;
        qint64 lines; // line breaks before the piece
    };
    const QByteArray bytes_;
    QByteArray quizTag_;
    std::vector<Piece> pieces_;
    size_t questions_ = 0;
};

// Whether the file around its questions (the declaration, the quiz's tags, what stands between
// the questions) reads as the whole file's reading takes it: the scan steps over those parts
// without checking all that an XML reader checks.
bool outsideReads(const QByteArray& bytes,
                  const std::vector<std::pair<qsizetype, qsizetype>>& spans)
{
    QByteArray outside;
    qsizetype at = 0;
    for (const auto& [begin, end] : spans) {
        outside += QByteArrayView(bytes).sliced(at, begin - at);
        at = end;
    }
    outside += QByteArrayView(bytes).sliced(at);
    try {
        std::vector<QuizItem> items;
        std::vector<ReportLine> others;
        readWhole(outside, items, others);
    } catch (const Error&) {
        return false;
    }
    return true;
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

std::unique_ptr<PiecedFile> readMoodleXml(const QByteArray& bytes, size_t questionsPerPiece)
{
    // Reading in pieces pays only when there are several; the scan costs little beside it.
    const size_t perPiece = std::max<size_t>(1, questionsPerPiece);
    const auto layout = QuestionSpans(bytes).find();
    if (layout && layout->spans.size() / 2 >= perPiece && outsideReads(bytes, layout->spans))
        return std::make_unique<MoodleFile>(bytes, *layout, perPiece);
    FilePiece whole;
    readWhole(bytes, whole.items, whole.others);
    return std::make_unique<WholeFile>(std::move(whole));
}

} // namespace examora
