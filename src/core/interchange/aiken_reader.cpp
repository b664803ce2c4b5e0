/*
 * Turns Aiken text into questions, and tells whether a text is plainly Aiken at all. The text is
 * cut at blank lines into blocks of numbered lines, and one block parser serves both tasks: when
 * strict it answers yes or no and writes nothing, otherwise it fills a question or throws a fault
 * naming the line. Detection stops at the first block refused, while reading goes through them
 * all, since its callback never asks to stop.
 */
#include "core/interchange/aiken.h"
#include "core/interchange/file_text.h"
#include "core/interchange/question_shape.h"

#include <QRegularExpression>
#include <QStringTokenizer>

namespace examora
{

namespace
{

struct Line {
    QString text; // trimmed
    int number;
};

// Hands each block of the text (a run of lines that are not blank) to `take` until it returns
// false; false then.
template <typename Take> bool forEachBlock(const QString& text, Take take)
{
    std::vector<Line> block;
    int number = 0;
    for (QStringView line : qTokenize(text, u'\n')) {
        ++number;
        const QStringView trimmed = trimmedAsMoodle(line);
        if (!trimmed.isEmpty()) {
            block.push_back({trimmed.toString(), number});
            continue;
        }
        // Several blank lines in a row end only one block, as the block is empty from the second
        // on.
        if (!block.empty() && !take(block))
            return false;
        block.clear();
    }
    // The last block needs no blank line after it. A text without blocks gives true, so a caller
    // must note for itself whether `take` ever ran.
    return block.empty() || take(block);
}

// The patterns are compiled once, at the first call, and picked by their place in kAikenMarks, so
// the table must keep the option first and the answer second.
const QRegularExpression& patternOf(AikenLine kind)
{
    static const QRegularExpression option(QLatin1String(kAikenMarks[0].pattern));
    static const QRegularExpression answer(QLatin1String(kAikenMarks[1].pattern));
    return kind == AikenLine::Option ? option : answer;
}

// One block as Aiken reads it; `strict` refuses (returns false) what a plain Aiken file never
// holds, where reading throws the fault at its line.
bool readBlock(const std::vector<Line>& block, ReadQuestion* read, bool strict)
{
    const auto fault = [&](const Line& line, const QString& what) {
        if (!strict)
            throw formatError(QStringLiteral("line %1").arg(line.number), what);
        return false;
    };
    ChoiceQuestion q;
    size_t at = 0;
    QStringList text;
    while (at < block.size() && !patternOf(AikenLine::Option).match(block[at].text).hasMatch() &&
           !patternOf(AikenLine::Answer).match(block[at].text).hasMatch())
        text << block[at++].text;
    if (text.isEmpty())
        return fault(block[0], QStringLiteral("an Aiken question starts with its text"));
    if (strict && text.size() > 1)
        return false;
    for (; at < block.size(); ++at) {
        const QRegularExpressionMatch option = patternOf(AikenLine::Option).match(block[at].text);
        if (!option.hasMatch())
            break;
        const QChar expected = responseLetter(int(q.choices.size()));
        if (option.captured(1) != expected)
            return fault(block[at], QStringLiteral("option %1 where %2 was expected")
                                        .arg(option.captured(1), expected));
        q.choices.push_back({option.captured(2), 0, {}});
    }
    // `at` equals the block's size when the lines ran out; the fault then names the last line.
    if (q.choices.empty())
        return fault(block[std::min(at, block.size() - 1)],
                     QStringLiteral("an Aiken question's options follow its text, one a line as "
                                    "\"A. text\" or \"A) text\""));
    const QRegularExpressionMatch answer = at < block.size()
                                               ? patternOf(AikenLine::Answer).match(block[at].text)
                                               : QRegularExpressionMatch();
    if (!answer.hasMatch())
        return fault(block[std::min(at, block.size() - 1)],
                     QStringLiteral("an Aiken question ends with a line \"ANSWER: X\""));
    if (at + 1 < block.size())
        return fault(block[at + 1], QStringLiteral("a line after the ANSWER line (a blank line "
                                                   "must end each question)"));
    const int correct = answer.captured(1).toUpper()[0].unicode() - u'A';
    // Strict calls pass no `read`, so they must leave before anything below writes to it.
    if (strict)
        return q.choices.size() >= 2 && q.choices.size() <= 5 && correct < int(q.choices.size());

    read->place = QStringLiteral("line %1").arg(block[0].number);
    q.kind = ChoiceQuestion::Kind::SingleChoice;
    q.text = text.join(QLatin1Char('\n'));
    // With two options, "ANSWER: D" gives 3 >= 2: the question is skipped with a reason, and the
    // rest of the file is still read.
    if (correct >= int(q.choices.size())) {
        read->name = subjectOf(q.text);
        read->skip(QStringLiteral("its ANSWER %1 names none of its options")
                       .arg(answer.captured(1).toUpper()));
        return true;
    }
    // For "ANSWER: b" `correct` is 1, so the second choice gets the weight 100 and the others keep
    // 0.
    q.choices[size_t(correct)].weight = 100;
    shapeChoiceQuestion(q, *read);
    return true;
}

} // namespace

bool isAikenText(const QString& text)
{
    // Most .txt files are GIFT, and their first question tells.
    bool any = false;
    // `any` is looked at after the walk, so a text of blank lines alone is not Aiken.
    return forEachBlock(text,
                        [&](const std::vector<Line>& block) {
                            any = true;
                            return readBlock(block, nullptr, true);
                        }) &&
           any;
}

std::unique_ptr<PiecedFile> readAiken(const QString& text)
{
    FilePiece file;
    forEachBlock(text, [&](const std::vector<Line>& block) {
        QuizItem item;
        readBlock(block, &item.question, false);
        file.items.push_back(std::move(item));
        return true;
    });
    return std::make_unique<WholeFile>(std::move(file));
}

} // namespace examora
