#include "core/interchange/byte_window.h"
#include "core/interchange/file_text.h"
#include "core/interchange/moodle_xml.h"
#include "core/interchange/question_shape.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>

#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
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
    QuizReader(QIODevice& device, qint64 lineOffset) : xml(&device), offset_(lineOffset) {}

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

    // The <question> elements of the open <quiz>, up to its end or `limit` of them; whether the
    // end was reached.
    bool readQuestions(std::vector<QuizItem>& items, std::vector<ReportLine>& others,
                       size_t limit = std::numeric_limits<size_t>::max())
    {
        for (size_t taken = 0; taken < limit; ++taken) {
            if (!xml.readNextStartElement()) {
                check();
                return true;
            }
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
        return false;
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

// Opens the file's bytes from their start, once for each reading.
using OpenBytes = std::function<std::unique_ptr<QIODevice>()>;

// A quiz read from its start to its end by one reader, a run of questions at a time: every
// fault is found and named where it is.
class QuizInOrder
{
public:
    explicit QuizInOrder(QIODevice& device) : reader_(device, 0)
    {
        QXmlStreamReader& xml = reader_.xml;
        if (!xml.readNextStartElement()) {
            reader_.check();
            reader_.fail(QStringLiteral("the file holds no XML element"));
        }
        if (xml.name() != QLatin1String("quiz"))
            reader_.fail(QStringLiteral("element <%1> where <quiz> was expected").arg(xml.name()));
    }

    // The next `count` <question> elements, or those up to the quiz's end; at the end, checks
    // what follows the quiz and says it is there.
    bool readRun(FilePiece& out, size_t count)
    {
        if (!reader_.readQuestions(out.items, out.others, count))
            return false;
        // Nothing but comments and blanks may follow the quiz.
        QXmlStreamReader& xml = reader_.xml;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement)
                reader_.fail(QStringLiteral("element <%1> after </quiz>").arg(xml.name()));
        reader_.check();
        return true;
    }

private:
    QuizReader reader_;
};

// The whole quiz of `bytes` in one reader.
void readWhole(const QByteArray& bytes, std::vector<QuizItem>& items,
               std::vector<ReportLine>& others)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FilePiece whole;
    QuizInOrder(buffer).readRun(whole, std::numeric_limits<size_t>::max());
    items = std::move(whole.items);
    others = std::move(whole.others);
}

// A run of questions of a plain quiz: its bytes, and the line breaks before it.
struct Piece {
    qsizetype begin, end;
    qint64 lines;
};

// A plain quiz: the start tag of its <quiz>, its runs of questions, how many <question>
// elements it holds and how many of them are questions (not category switches), and the bytes
// around them (the declaration, the quiz's tags, what stands between the questions).
struct QuizLayout {
    QByteArray quizTag;
    std::vector<Piece> pieces;
    size_t elements = 0;
    size_t questions = 0;
    QByteArray outside;
};

// Where the <question> elements of a plain quiz are, found by a scan of the bytes that steps
// over comments, CDATA sections and quoted attribute values, in runs of `perPiece`. None when
// the file is anything but plainly a UTF-8 <quiz> of questions (a document type, another
// encoding, text between the questions, line ends of a lone carriage return, a fault): then it
// is read whole. The scan holds no more of the file than its longest question.
class QuestionSpans
{
public:
    QuestionSpans(QIODevice& device, size_t perPiece) : b_(device), perPiece_(perPiece) {}

    std::optional<QuizLayout> find()
    {
        QuizLayout layout;
        if (b_.startsWith(0, "\xEF\xBB\xBF"))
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
        qsizetype last = 0;    // where the bytes after the last question start
        qsizetype counted = 0; // the line breaks before it are counted
        qint64 lines = 0;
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
            layout.outside += b_.view(last, begin - last);
            lines += b_.lineBreaks(counted, begin);
            counted = begin;
            b_.release(begin);
            if (!skipElement())
                return std::nullopt;
            if (layout.elements % perPiece_ == 0)
                layout.pieces.push_back({begin, p_, lines});
            layout.pieces.back().end = p_;
            ++layout.elements;
            const qsizetype tagEnd = b_.indexOf('>', begin);
            if (!b_.view(begin, tagEnd - begin).contains("\"category\""))
                ++layout.questions;
            last = p_;
        }
        // After the quiz, only blanks, comments and processing instructions.
        for (skipBlanks(); b_.has(p_); skipBlanks())
            if (!(at("<!--") || at("<?")) || !skipMarkup())
                return std::nullopt;
        if (b_.loneCarriageReturn() || b_.failed())
            return std::nullopt;
        layout.outside += b_.view(last, p_ - last);
        return layout;
    }

private:
    bool at(const char* text) { return b_.startsWith(p_, text); }
    bool tagNameEnds(qsizetype i)
    {
        const char c = b_[i];
        return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }
    void skipBlanks()
    {
        for (char c = b_[p_]; c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = b_[++p_]) {
        }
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
        for (;;) {
            p_ = b_.indexOfAny("\"'<>", p_ + 1);
            if (p_ < 0)
                return false;
            const char c = b_[p_];
            if (c == '>') {
                ++p_;
                return true;
            }
            if (c == '<')
                return false;
            // To the closing quote at once.
            p_ = b_.indexOf(c, p_ + 1);
            if (p_ < 0)
                return false;
        }
    }
    // The element that starts at p_, to the end of its end tag.
    bool skipElement()
    {
        int depth = 0;
        for (;;) {
            p_ = b_.indexOf('<', p_);
            if (p_ < 0)
                return false;
            const char second = b_[p_ + 1];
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
                if (b_[p_ - 2] != '/')
                    ++depth;
                else if (depth == 0)
                    return true;
            }
        }
    }

    ByteWindow b_;
    size_t perPiece_;
    qsizetype p_ = 0;
};

// A long plain quiz, read in runs of questions, each from the file on its own.
class MoodleFile : public PiecedFile
{
public:
    MoodleFile(OpenBytes open, QuizLayout layout)
        : open_(std::move(open)), quizTag_(std::move(layout.quizTag)),
          pieces_(std::move(layout.pieces)), questions_(layout.questions)
    {
        // Each piece opens with the file's own <quiz> start tag, so that the namespaces it
        // declares reach the questions; on one line, so that the lines keep their numbers (a
        // line break between attributes, or in a value, reads as a blank anyway).
        quizTag_.replace('\n', ' ').replace('\r', ' ');
    }

    size_t pieceCount() const override { return pieces_.size(); }
    size_t questionCount() const override { return questions_; }

    FilePiece read(size_t i) override
    {
        const Piece& piece = pieces_[i];
        const std::unique_ptr<QIODevice> device = open_();
        QByteArray part;
        part.reserve(piece.end - piece.begin + quizTag_.size() + 7);
        part.append(quizTag_);
        if (!device->seek(piece.begin))
            throw readFailure(*device);
        const QByteArray bytes = device->read(piece.end - piece.begin);
        if (bytes.size() != piece.end - piece.begin)
            throw readFailure(*device);
        part.append(bytes);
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
            const std::unique_ptr<QIODevice> device = open_();
            QuizInOrder quiz(*device);
            for (FilePiece run; !quiz.readRun(run, kMoodleQuestionsPerPiece); run = {}) {
            }
        } catch (const Error& whole) {
            return whole;
        }
        return error;
    }

private:
    static Error readFailure(const QIODevice& device)
    {
        const auto* file = qobject_cast<const QFile*>(&device);
        return Error(ErrorNumber::FileAccess,
                     QStringLiteral("Path/File access error: '%1' cannot be read (%2).")
                         .arg(file ? file->fileName() : QString(), device.errorString()));
    }

    OpenBytes open_;
    QByteArray quizTag_;
    std::vector<Piece> pieces_;
    size_t questions_ = 0;
};

// Whether the file around its questions reads as the whole file's reading takes it: the scan
// steps over those parts without checking all that an XML reader checks.
bool outsideReads(const QByteArray& outside)
{
    try {
        std::vector<QuizItem> items;
        std::vector<ReportLine> others;
        readWhole(outside, items, others);
    } catch (const Error&) {
        return false;
    }
    return true;
}

// A long quiz that is not plain, read again a piece at a time by one reader, in order.
class MoodleInOrder : public PiecedFile
{
public:
    MoodleInOrder(OpenBytes open, size_t perPiece, size_t pieces, size_t questions)
        : open_(std::move(open)), perPiece_(perPiece), pieces_(pieces), questions_(questions)
    {
    }

    size_t pieceCount() const override { return pieces_; }
    size_t questionCount() const override { return questions_; }
    bool inOrder() const override { return true; }

    FilePiece read(size_t) override
    {
        if (!quiz_) {
            device_ = open_();
            quiz_.emplace(*device_);
        }
        FilePiece out;
        quiz_->readRun(out, perPiece_);
        return out;
    }

private:
    OpenBytes open_;
    size_t perPiece_;
    size_t pieces_;
    size_t questions_;
    std::unique_ptr<QIODevice> device_;
    std::optional<QuizInOrder> quiz_;
};

// Any other quiz, read in order: a first reading counts its questions and finds any fault; one
// of fewer than two pieces' questions is kept from it whole, a longer one is let go a piece at a
// time and read again as the import takes the pieces.
std::unique_ptr<PiecedFile> readInOrder(const OpenBytes& open, size_t perPiece)
{
    size_t elements = 0;
    size_t questions = 0;
    FilePiece kept;
    {
        const std::unique_ptr<QIODevice> device = open();
        QuizInOrder quiz(*device);
        for (bool ended = false; !ended;) {
            FilePiece run;
            ended = quiz.readRun(run, perPiece);
            elements += run.items.size();
            for (const QuizItem& item : run.items)
                questions += item.switchesCategory ? 0 : 1;
            if (elements / 2 >= perPiece) {
                kept = {};
                continue;
            }
            std::move(run.items.begin(), run.items.end(), std::back_inserter(kept.items));
            std::move(run.others.begin(), run.others.end(), std::back_inserter(kept.others));
        }
    }
    if (elements / 2 < perPiece)
        return std::make_unique<WholeFile>(std::move(kept));
    return std::make_unique<MoodleInOrder>(open, perPiece, (elements + perPiece - 1) / perPiece,
                                           questions);
}

// Reads the file in pieces when it is a long plain quiz, else in order.
std::unique_ptr<PiecedFile> readMoodle(const OpenBytes& open, size_t questionsPerPiece)
{
    // Reading in pieces pays only when there are several; the scan costs little beside it.
    const size_t perPiece = std::max<size_t>(1, questionsPerPiece);
    std::optional<QuizLayout> layout = QuestionSpans(*open(), perPiece).find();
    if (layout && layout->elements / 2 >= perPiece && outsideReads(layout->outside)) {
        layout->outside.clear();
        return std::make_unique<MoodleFile>(open, std::move(*layout));
    }
    layout.reset();
    return readInOrder(open, perPiece);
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
    return readMoodle(
        [bytes] {
            auto buffer = std::make_unique<QBuffer>();
            buffer->setData(bytes);
            buffer->open(QIODevice::ReadOnly);
            return std::unique_ptr<QIODevice>(std::move(buffer));
        },
        questionsPerPiece);
}

std::unique_ptr<PiecedFile> readMoodleXmlFile(const QString& path, size_t questionsPerPiece)
{
    return readMoodle(
        [path] {
            auto file = std::make_unique<QFile>(path);
            openImportFile(*file);
            return std::unique_ptr<QIODevice>(std::move(file));
        },
        questionsPerPiece);
}

} // namespace examora
