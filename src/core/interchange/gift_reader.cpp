#include "core/interchange/file_text.h"
#include "core/interchange/gift.h"
#include "core/interchange/moodle_xml.h"
#include "core/interchange/question_shape.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <optional>

namespace examora
{

namespace
{

// While a question is parsed, an escaped character stands in as a noncharacter of its own, so
// that no search mistakes it for a mark; it becomes the character again in the texts.
constexpr char16_t kEscapedBase = 0xFDD0;

QChar standIn(size_t escape)
{
    return QChar(char16_t(kEscapedBase + escape));
}

bool isStandIn(QChar c)
{
    return c.unicode() >= kEscapedBase && c.unicode() < kEscapedBase + std::size(kGiftEscapes);
}

QString restored(QStringView text)
{
    if (std::none_of(text.begin(), text.end(), isStandIn))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += isStandIn(c) ? kGiftEscapes[c.unicode() - kEscapedBase].meant : c;
    return out;
}

const GiftAnswerForm& formOf(GiftAnswers form)
{
    for (const GiftAnswerForm& f : kGiftAnswerForms)
        if (f.form == form)
            return f;
    return kGiftAnswerForms[0];
}

// One question: its text with escapes replaced, and where each of its lines starts.
struct Block {
    QString text;
    std::vector<std::pair<qsizetype, int>> lines; // (offset in text, line number)
    int firstLine = 0;

    int lineAt(qsizetype at) const
    {
        int line = firstLine;
        for (const auto& [offset, number] : lines) {
            if (offset > at)
                break;
            line = number;
        }
        return line;
    }
    [[noreturn]] void fail(qsizetype at, const QString& what) const
    {
        throw formatError(QStringLiteral("line %1").arg(lineAt(at)), what);
    }
    void add(QStringView line, int number)
    {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        lines.emplace_back(text.size(), number);
        qsizetype from = 0;
        for (qsizetype i = line.indexOf(QLatin1Char('\\')); i >= 0 && i + 1 < line.size();
             i = line.indexOf(QLatin1Char('\\'), i + 1)) {
            for (size_t e = 0; e < std::size(kGiftEscapes); ++e)
                if (line[i + 1] == kGiftEscapes[e].written) {
                    text += line.sliced(from, i - from);
                    text += standIn(e);
                    from = i + 2;
                    ++i;
                    break;
                }
        }
        text += line.sliced(from);
    }
};

// The text of a part: its format mark taken off, surrounding blanks removed, escapes restored.
QString partText(QStringView raw, QStringList* notes)
{
    QStringView text = raw.trimmed();
    for (const char* format : kGiftFormats) {
        const QLatin1String mark(format);
        if (text.startsWith(mark, Qt::CaseInsensitive)) {
            text = text.sliced(mark.size()).trimmed();
            const QString note = QStringLiteral("its Markdown text is kept as written");
            if (notes && mark == QLatin1String("[markdown]") && !notes->contains(note))
                *notes << note;
            break;
        }
    }
    return restored(text);
}

bool isWord(QStringView text, const char* const (&words)[2])
{
    for (const char* w : words)
        if (text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The answers between the braces, which start at `from` in the block.
void readAnswers(const Block& block, qsizetype from, QStringView answers, ChoiceQuestion& q,
                 std::optional<GiftAnswers>& form, QStringList& notes)
{
    // General feedback: everything after "####".
    const qsizetype general = answers.indexOf(QLatin1String("####"));
    if (general >= 0) {
        q.explanation = partText(answers.sliced(general + 4), &notes);
        answers = answers.first(general);
    }
    const QStringView trimmed = answers.trimmed();
    if (trimmed.isEmpty()) {
        form = GiftAnswers::Essay;
        return;
    }
    if (trimmed.startsWith(QLatin1Char('#'))) {
        form = GiftAnswers::Numerical;
        return;
    }
    static const QRegularExpression embedded(QStringLiteral("^[0-9]*:[A-Za-z_]+:"));
    if (embedded.match(trimmed).hasMatch()) {
        form = GiftAnswers::Embedded;
        return;
    }
    // {T}, {FALSE}, with optional #feedback for a wrong and #feedback for a right answer.
    const qsizetype hash = trimmed.indexOf(QLatin1Char('#'));
    const QStringView word = (hash < 0 ? trimmed : trimmed.first(hash)).trimmed();
    if (isWord(word, kGiftTrue) || isWord(word, kGiftFalse)) {
        form = GiftAnswers::TrueFalse;
        const bool answerTrue = isWord(word, kGiftTrue);
        QString wrongFeedback;
        QString rightFeedback;
        if (hash >= 0) {
            const QStringView rest = trimmed.sliced(hash + 1);
            const qsizetype second = rest.indexOf(QLatin1Char('#'));
            wrongFeedback = partText(second < 0 ? rest : rest.first(second), &notes);
            if (second >= 0)
                rightFeedback = partText(rest.sliced(second + 1), &notes);
        }
        q.kind = ChoiceQuestion::Kind::TrueFalse;
        q.choices = {{QStringLiteral("True"), answerTrue ? 100.0 : 0.0,
                      answerTrue ? rightFeedback : wrongFeedback},
                     {QStringLiteral("False"), answerTrue ? 0.0 : 100.0,
                      answerTrue ? wrongFeedback : rightFeedback}};
        return;
    }
    // A "~" makes it multiple choice whatever else it holds; "=" with "->" pairs make it
    // matching; "=" alone short answer.
    if (!trimmed.contains(QLatin1Char('~'))) {
        form = trimmed.contains(QLatin1String("->")) ? GiftAnswers::Matching
                                                     : GiftAnswers::ShortAnswer;
        return;
    }
    form = GiftAnswers::Choice;

    // Each response starts at a "~" or an "=".
    const qsizetype offset = trimmed.data() - answers.data();
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < trimmed.size(); ++i)
        if (trimmed[i] == QLatin1Char('~') || trimmed[i] == QLatin1Char('='))
            starts.push_back(i);
    if (starts.front() != 0)
        block.fail(from + offset, QStringLiteral("the answers must start with ~ or ="));
    bool anyRight = false;
    for (size_t n = 0; n < starts.size(); ++n) {
        const qsizetype begin = starts[n];
        const qsizetype end = n + 1 < starts.size() ? starts[n + 1] : trimmed.size();
        const bool right = trimmed[begin] == QLatin1Char('=');
        anyRight = anyRight || right;
        QStringView part = trimmed.sliced(begin + 1, end - begin - 1);
        double weight = right ? 100.0 : 0.0;
        const QStringView lead = part.trimmed();
        if (lead.startsWith(QLatin1Char('%'))) {
            const qsizetype close = lead.indexOf(QLatin1Char('%'), 1);
            bool ok = false;
            if (close > 0)
                weight = lead.sliced(1, close - 1).toDouble(&ok);
            if (!ok)
                block.fail(from + offset + begin,
                           QStringLiteral("the weight of a response must be a number between "
                                          "two %, as in ~%50%"));
            part = lead.sliced(close + 1);
        }
        const qsizetype feedback = part.indexOf(QLatin1Char('#'));
        ChoiceQuestion::Choice choice;
        choice.text = partText(feedback < 0 ? part : part.first(feedback), &notes);
        choice.weight = weight;
        if (feedback >= 0)
            choice.feedback = partText(part.sliced(feedback + 1), &notes);
        q.choices.push_back(choice);
    }
    // Without a response marked right, the weights make it a Multiple Answer question.
    q.kind = anyRight ? ChoiceQuestion::Kind::SingleChoice : ChoiceQuestion::Kind::MultipleChoice;
}

ReadQuestion readQuestion(const Block& block, const QString& category)
{
    ReadQuestion read;
    read.place = QStringLiteral("line %1").arg(block.firstLine);
    read.category = category;
    QStringView text(block.text);
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    if (text.sliced(at).startsWith(QLatin1String("::"))) {
        const qsizetype close = text.indexOf(QLatin1String("::"), at + 2);
        if (close < 0)
            block.fail(at, QStringLiteral("the question's title has no closing ::"));
        read.name = restored(text.sliced(at + 2, close - at - 2)).trimmed();
        at = close + 2;
    }
    const qsizetype open = text.indexOf(QLatin1Char('{'), at);
    const qsizetype strayClose = text.indexOf(QLatin1Char('}'), at);
    if (strayClose >= 0 && (open < 0 || strayClose < open))
        block.fail(strayClose, QStringLiteral("a } without a { before it"));

    ChoiceQuestion q;
    QStringList notes;
    std::optional<GiftAnswers> form;
    if (open < 0) {
        q.text = partText(text.sliced(at), &notes);
        form = GiftAnswers::Description;
    } else {
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            block.fail(open, QStringLiteral("the answers opened with { are not closed with }"));
        const QStringView after = text.sliced(close + 1);
        if (after.contains(QLatin1Char('{'))) {
            read.name =
                read.name.isEmpty() ? subjectOf(restored(text.sliced(at, open - at))) : read.name;
            read.skip(QLatin1String(kGiftSecondAnswers));
            return read;
        }
        if (after.contains(QLatin1Char('}')))
            block.fail(close + 1 + after.indexOf(QLatin1Char('}')),
                       QStringLiteral("a } without a { before it"));
        if (after.trimmed().isEmpty()) {
            q.text = partText(text.sliced(at, open - at), &notes);
        } else {
            // The gap takes the answers' place, with the text's own spacing around it.
            q.text = partText(text.sliced(at, open - at).toString() + QStringLiteral("_____") +
                                  after.toString(),
                              &notes);
            notes << QStringLiteral("its answers stood inside the text: the gap is shown as _____");
        }
        readAnswers(block, open + 1, text.sliced(open + 1, close - open - 1), q, form, notes);
    }
    if (*form != GiftAnswers::TrueFalse && *form != GiftAnswers::Choice) {
        read.skip(QStringLiteral("%1; the bank holds True/False, Multiple Choice and Multiple "
                                 "Answer questions")
                      .arg(QLatin1String(formOf(*form).description)));
        if (read.name.isEmpty())
            read.name = subjectOf(q.text);
    } else {
        read.notes = notes;
        shapeChoiceQuestion(q, read);
    }
    return read;
}

} // namespace

namespace
{

// Questions per piece.
constexpr size_t kBlocksPerPiece = 64;

// The lines of one question, views into the file's text, and its category.
struct BlockLines {
    std::vector<std::pair<QStringView, int>> lines; // (line, its number)
    QString category;
};

class GiftFile : public PiecedFile
{
public:
    explicit GiftFile(const QString& text) : text_(text) { findBlocks(); }

    size_t pieceCount() const override
    {
        return (blocks_.size() + kBlocksPerPiece - 1) / kBlocksPerPiece;
    }
    size_t questionCount() const override { return blocks_.size(); }

    FilePiece read(size_t piece) override
    {
        FilePiece out;
        const size_t end = std::min(blocks_.size(), (piece + 1) * kBlocksPerPiece);
        for (size_t i = piece * kBlocksPerPiece; i < end; ++i) {
            Block block;
            block.firstLine = blocks_[i].lines.front().second;
            for (const auto& [line, number] : blocks_[i].lines)
                block.add(line, number);
            QuizItem item;
            item.question = readQuestion(block, blocks_[i].category);
            out.items.push_back(std::move(item));
        }
        return out;
    }

private:
    // A blank line ends a question; comment lines are left out; "$CATEGORY:" sets the
    // category of the questions after it.
    void findBlocks()
    {
        QString category;
        BlockLines block;
        const auto finish = [&] {
            if (!block.lines.empty()) {
                block.category = category;
                blocks_.push_back(std::move(block));
            }
            block = BlockLines();
        };
        const QStringView all(text_);
        int number = 0;
        qsizetype start = 0;
        while (start <= all.size()) {
            qsizetype end = all.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = all.size();
            const QStringView line = all.sliced(start, end - start);
            ++number;
            start = end + 1;
            // Every line trimmed, as Moodle reads it: the indentation of a continued line is
            // not the text's.
            const QStringView trimmed = trimmedAsMoodle(line);
            if (trimmed.startsWith(QLatin1String("//")))
                continue; // a comment line
            if (trimmed.isEmpty()) {
                finish();
                continue;
            }
            if (block.lines.empty() && trimmed.startsWith(QLatin1String("$CATEGORY:"))) {
                category = lastPathPart(trimmed.sliced(10).trimmed().toString());
                continue;
            }
            block.lines.emplace_back(trimmed, number);
        }
        finish();
    }

    const QString text_;
    std::vector<BlockLines> blocks_;
};

// A GIFT file read from the disk piece by piece: a first pass over its lines finds where every
// kBlocksPerPiece-th question starts (its byte, its line and its category); each piece is read
// again from there on its own thread. Neither the file nor its questions lie in memory whole.
class GiftStream : public PiecedFile
{
public:
    explicit GiftStream(const QString& path) : path_(path)
    {
        QFile file(path_);
        openImportFile(file);
        QString category;
        bool inBlock = false;
        eachLine(file, 0, [&](QStringView trimmed, int number, qint64 offset) {
            if (trimmed.startsWith(QLatin1String("//")))
                return true; // a comment line
            if (trimmed.isEmpty()) {
                inBlock = false;
                return true;
            }
            if (!inBlock && trimmed.startsWith(QLatin1String("$CATEGORY:"))) {
                category = lastPathPart(trimmed.sliced(10).trimmed().toString());
                return true;
            }
            if (!inBlock) {
                if (questions_ % kBlocksPerPiece == 0)
                    starts_.push_back({offset, number, category});
                ++questions_;
                inBlock = true;
            }
            return true;
        });
    }

    size_t pieceCount() const override { return starts_.size(); }
    size_t questionCount() const override { return questions_; }

    FilePiece read(size_t piece) override
    {
        const Start& start = starts_[piece];
        QFile file(path_);
        openImportFile(file);
        if (!file.seek(start.offset))
            throw Error(ErrorNumber::FileAccess,
                        QStringLiteral("Path/File access error: '%1' cannot be read (%2).")
                            .arg(path_, file.errorString()));
        FilePiece out;
        QString category = start.category;
        std::optional<Block> block;
        const auto finish = [&] {
            QuizItem item;
            item.question = readQuestion(*block, category);
            out.items.push_back(std::move(item));
            block.reset();
        };
        eachLine(file, start.line - 1, [&](QStringView trimmed, int number, qint64) {
            if (trimmed.startsWith(QLatin1String("//")))
                return true;
            if (trimmed.isEmpty()) {
                if (block)
                    finish();
                return out.items.size() < kBlocksPerPiece;
            }
            if (!block && trimmed.startsWith(QLatin1String("$CATEGORY:"))) {
                category = lastPathPart(trimmed.sliced(10).trimmed().toString());
                return true;
            }
            if (!block) {
                block.emplace();
                block->firstLine = number;
            }
            block->add(trimmed, number);
            return true;
        });
        if (block)
            finish();
        return out;
    }

private:
    struct Start {
        qint64 offset;
        int line;
        QString category;
    };

    // Hands each line from the file's place on to `take` (trimmed as Moodle trims it, its
    // number counted on from `number`, the byte it starts at) until `take` says to stop. A
    // byte-order mark at the file's start is passed over; a line that is not UTF-8 throws 321
    // naming it, as the whole file's decoding does.
    template <typename Take> static void eachLine(QFile& file, int number, Take&& take)
    {
        if (file.pos() == 0 && file.peek(3) == "\xEF\xBB\xBF")
            file.seek(3);
        QByteArray bytes;
        while (true) {
            const qint64 offset = file.pos();
            bytes = file.readLine();
            if (bytes.isEmpty()) {
                if (file.error() != QFileDevice::NoError)
                    throw Error(ErrorNumber::FileAccess,
                                QStringLiteral("Path/File access error: '%1' cannot be read (%2).")
                                    .arg(file.fileName(), file.errorString()));
                // The text after the last line break is one more, empty line.
                take(QStringView(), number + 1, offset);
                return;
            }
            ++number;
            if (bytes.endsWith('\n'))
                bytes.chop(1);
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString line = decoder.decode(bytes);
            if (decoder.hasError())
                throw formatError(QStringLiteral("line %1").arg(number),
                                  QStringLiteral("the text is not UTF-8; save the file as UTF-8 "
                                                 "and try again"));
            if (!take(trimmedAsMoodle(line), number, offset))
                return;
        }
    }

    QString path_;
    std::vector<Start> starts_;
    size_t questions_ = 0;
};

} // namespace

std::unique_ptr<PiecedFile> readGift(const QString& text)
{
    return std::make_unique<GiftFile>(text);
}

std::unique_ptr<PiecedFile> readGiftFile(const QString& path)
{
    return std::make_unique<GiftStream>(path);
}

} // namespace examora
