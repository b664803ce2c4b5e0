/*
 * Fits questions read from other formats into the bank's row of at most five responses and limited
 * text lengths. shapeChoiceQuestion takes a question through the steps in a fixed order: remove
 * active content, settle which responses are correct, leave out what has no text or no room, fold
 * feedback into the explanation, then build the row and check its lengths. A change that loses
 * something adds a note for the user, and a question that cannot be fitted is skipped with a
 * reason. Lengths are counted in Unicode characters, not in QString's UTF-16 units.
 */
#include "core/interchange/question_shape.h"

#include "core/interchange/html_text.h"
#include "core/store/value.h"

#include <cmath>

namespace examora
{

namespace
{

// The number of response columns. The arrays of five in wholeRow and shapeChoiceQuestion and the
// word "five" in the messages rest on it too, so they must change with it.
constexpr int kMostResponses = 5;

// Shows up to seven significant digits without trailing zeros: 50 gives 50% and 33.333333333 gives
// 33.33333%.
QString percent(double weight)
{
    return QString::number(weight, 'g', 7) + QLatin1Char('%');
}

// Allows for rounding in the file's decimals: 99.9995 is full credit, 99.99 is not.
bool fullCredit(double weight)
{
    return std::abs(weight - 100.0) < 0.001;
}

// Joins names for a sentence: A, B and C become "A, B and C", one name stays as it is, and an
// empty list gives an empty string.
QString listOf(const QStringList& items)
{
    if (items.size() <= 1)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.last();
}

// Which responses count as correct, by the question's kind; notes where that drops credit.
std::vector<bool> correctOnes(const ChoiceQuestion& q, QStringList& notes)
{
    const auto& choices = q.choices;
    std::vector<bool> correct(choices.size(), false);
    if (q.kind == ChoiceQuestion::Kind::MultipleChoice) {
        // With several correct responses any weight above 0 makes a response correct, and a weight
        // of 0 or less makes it wrong.
        double sum = 0;
        QStringList weights;
        for (size_t i = 0; i < choices.size(); ++i)
            if (choices[i].weight > 0) {
                correct[i] = true;
                sum += choices[i].weight;
                weights << quoted(choices[i].text) + QLatin1Char(' ') + percent(choices[i].weight);
            }
        // The margin lets rounded shares pass: three weights of 33.333 add up to 99.999 and bring
        // no note, while three of 33.3 make 99.9 and do. With no positive weight there is no note
        // here, as shapeChoiceQuestion skips such a question.
        if (!weights.isEmpty() && std::abs(sum - 100.0) > 0.05)
            notes << QStringLiteral("the weights of the correct responses (%1) do not add up to "
                                    "100%: each of them counts as fully correct")
                         .arg(weights.join(QStringLiteral(", ")));
        return correct;
    }
    // One correct response: the first with full credit, else the one with the most.
    int chosen = -1;
    for (size_t i = 0; i < choices.size(); ++i)
        if (fullCredit(choices[i].weight)) {
            chosen = int(i);
            break;
        }
    if (chosen < 0) {
        // Only weights above 0 are considered, and the strict comparison keeps the earlier of two
        // equal ones: 30, 50, 50 chooses the second response.
        for (size_t i = 0; i < choices.size(); ++i)
            if (choices[i].weight > 0 && (chosen < 0 || choices[i].weight > choices[chosen].weight))
                chosen = int(i);
        if (chosen >= 0 && q.kind == ChoiceQuestion::Kind::SingleChoice)
            notes << QStringLiteral("no response gives full credit: %1 (%2), the one that gives "
                                    "the most, is the correct one")
                         .arg(quoted(choices[chosen].text), percent(choices[chosen].weight));
    }
    // No response has a positive weight. All flags stay false, which shapeChoiceQuestion takes as
    // its reason to skip the question.
    if (chosen < 0)
        return correct;
    correct[size_t(chosen)] = true;
    QStringList others;
    // Partial credit has no place beside a single correct response. With weights 100, 50 and 0 the
    // first is correct and the note names the second.
    for (size_t i = 0; i < choices.size(); ++i)
        if (int(i) != chosen && choices[i].weight > 0)
            others << quoted(choices[i].text) + QLatin1Char(' ') + percent(choices[i].weight);
    if (!others.isEmpty())
        notes << QStringLiteral("the credit of %1 is dropped: only %2 counts as correct")
                     .arg(listOf(others), quoted(choices[chosen].text));
    return correct;
}

// The characters PHP's trim removes by default. QString::trimmed differs: it also removes other
// white space such as the no-break space, but not the null character.
bool trimmedByMoodle(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QChar(0) || c == QLatin1Char('\v');
}

} // namespace

// Returns a view into the caller's text, without a copy, so that text must outlive the result. A
// text of nothing but trimmed characters gives an empty view.
QStringView trimmedAsMoodle(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trimmedByMoodle(text[begin]))
        ++begin;
    while (end > begin && trimmedByMoodle(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Counts a surrogate pair as one character and a surrogate without its partner as one too. A
// letter followed by a pair has three UTF-16 units and counts as 2.
int codePointCount(QStringView text)
{
    int count = 0;
    // Most texts are plain: no pairs to count once.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isHighSurrogate(); }))
        return int(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

// Cuts to a number of characters as codePointCount counts them, and so never splits a surrogate
// pair. For a letter, a pair and a letter, a limit of 2 keeps the first three UTF-16 units. A
// shorter text comes back whole.
QString firstCharacters(const QString& text, int limit)
{
    qsizetype at = 0;
    for (int n = 0; n < limit && at < text.size(); ++n) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        ++at;
    }
    return text.left(at);
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + subjectOf(text) + QLatin1Char('"');
}

// Builds a row in which the answer letters agree with the checks and the kind flags with the type,
// as each pair is set from one argument. With responses 0 and 2 correct, the answer is their two
// letters in that order. A type other than the three known ones leaves all three flags false.
// Lengths are not checked here; that is for fitColumns.
Question wholeRow(const QString& type, const QString& text, const std::array<QString, 5>& responses,
                  const std::array<bool, 5>& correct, const QString& explanation, bool include)
{
    Question q;
    q.question = trimBlanks(text);
    QString letters;
    for (int i = 0; i < kMostResponses; ++i) {
        q.responses[size_t(i)] = responses[size_t(i)];
        q.checks[size_t(i)] = correct[size_t(i)] ? 1 : 0;
        if (correct[size_t(i)])
            letters += responseLetter(i);
    }
    q.answer = letters;
    q.explanation = explanation;
    q.type = type;
    q.include = include;
    q.trueFalse = type == kTrueFalse;
    q.multipleChoice = type == kMultipleChoice;
    q.multipleAnswer = type == kMultipleAnswer;
    return q;
}

// Checks the row's texts against the bank's limit and returns false once the question is skipped.
// A question or response that is too long cannot be cut without changing what is asked, so it ends
// the matter, while the explanation is merely shortened. read.question must already be set.
bool fitColumns(ReadQuestion& read)
{
    Question& q = *read.question;
    const auto tooLong = [&](const Text& text, const QString& what) {
        // A text of no more UTF-16 units than the limit has no more characters either.
        if (!text || text->size() <= kQuestionTextLimit)
            return false;
        const int n = codePointCount(*text);
        if (n <= kQuestionTextLimit)
            return false;
        read.skip(QStringLiteral("its %1 has %2 characters; the bank holds %3")
                      .arg(what)
                      .arg(n)
                      .arg(kQuestionTextLimit));
        return true;
    };
    if (tooLong(q.question, QStringLiteral("question text")))
        return false;
    for (int i = 0; i < kMostResponses; ++i)
        if (tooLong(q.responses[size_t(i)], QStringLiteral("response ") + responseLetter(i)))
            return false;
    const int n = codePointCount(orEmpty(q.explanation));
    if (n > kQuestionTextLimit) {
        // A count above the limit means the explanation is present, so it can be dereferenced
        // here.
        q.explanation = firstCharacters(*q.explanation, kQuestionTextLimit);
        read.notes << QStringLiteral("its explanation is cut to %1 characters (it had %2)")
                          .arg(kQuestionTextLimit)
                          .arg(n);
    }
    return true;
}

// Cuts a category text that is too long and notes it, so the questions in that category are not
// lost. Text within the limit comes back unchanged, and `what` is the word the note uses for it.
QString fitCategoryText(const QString& text, const char* what, QStringList& notes)
{
    const int n = codePointCount(text);
    if (n <= kCategoryTextLimit)
        return text;
    notes << QStringLiteral("the category's %1 is cut to %2 characters (it had %3)")
                 .arg(QLatin1String(what))
                 .arg(kCategoryTextLimit)
                 .arg(n);
    return firstCharacters(text, kCategoryTextLimit);
}

QString inertText(const QString& text, QStringList& removed)
{
    return withoutActiveContent(text, removed);
}

// Takes what was gathered from several texts, so a question gets one note about it and not one for
// each text.
void noteActiveContent(const QStringList& removed, QStringList& notes)
{
    if (!removed.isEmpty())
        notes << QStringLiteral("its active content, which would run in students' browsers, is "
                                "removed: %1")
                     .arg(listOf(removed));
}

void shapeChoiceQuestion(const ChoiceQuestion& read, ReadQuestion& into)
{
    QStringList& notes = into.notes;
    // Works on a copy, as the texts are changed below. The pointers in `kept` lead into this
    // copy's choices, so that vector must not grow or shrink after they are taken.
    ChoiceQuestion source = read;
    QStringList removed;
    // Active content goes first, so the tests for empty text below see what is really left. A
    // response made up of nothing else then counts as having no text.
    source.text = inertText(source.text, removed);
    for (ChoiceQuestion::Choice& choice : source.choices) {
        choice.text = inertText(choice.text, removed);
        choice.feedback = inertText(choice.feedback, removed);
    }
    source.explanation = inertText(source.explanation, removed);
    noteActiveContent(removed, notes);
    if (into.name.isEmpty())
        into.name = subjectOf(source.text);
    if (showsNothing(source.text))
        return into.skip(QStringLiteral("it has no question text"));

    // Settled while the choices are still complete, so the flags share their indexes and a correct
    // response without text can be noticed.
    const std::vector<bool> correctInFile = correctOnes(source, notes);
    // Responses without text are left out; a correct one cannot be.
    std::vector<const ChoiceQuestion::Choice*> kept;
    std::vector<bool> correct;
    int empty = 0;
    for (size_t i = 0; i < source.choices.size(); ++i) {
        if (source.choices[i].text.trimmed().isEmpty()) {
            if (correctInFile[i])
                return into.skip(QStringLiteral("a correct response has no text"));
            ++empty;
            continue;
        }
        kept.push_back(&source.choices[i]);
        correct.push_back(correctInFile[i]);
    }
    if (empty > 0)
        notes << (empty == 1 ? QStringLiteral("a response without text is left out")
                             : QStringLiteral("%1 responses without text are left out").arg(empty));
    if (kept.size() < 2)
        return into.skip(QStringLiteral("it has fewer than two responses"));
    const auto correctCount = std::count(correct.begin(), correct.end(), true);
    if (correctCount == 0)
        return into.skip(QStringLiteral("none of its responses is correct"));
    if (correctCount > kMostResponses)
        return into.skip(
            QStringLiteral("it has %1 correct responses; the bank holds five responses")
                .arg(correctCount));

    // Past five, the correct responses stay and the first wrong ones fill the rest, in order.
    if (kept.size() > size_t(kMostResponses)) {
        // Correct responses do not use up this room. With seven responses of which the second and
        // the last are correct, there is room for three wrong ones: the first, third and fourth
        // stay, the fifth and sixth are dropped.
        qsizetype wrongRoom = kMostResponses - correctCount;
        std::vector<const ChoiceQuestion::Choice*> five;
        std::vector<bool> fiveCorrect;
        QStringList dropped;
        for (size_t i = 0; i < kept.size(); ++i) {
            if (correct[i] || wrongRoom-- > 0) {
                five.push_back(kept[i]);
                fiveCorrect.push_back(correct[i]);
            } else {
                dropped << quoted(kept[i]->text);
            }
        }
        notes << QStringLiteral("the bank holds five responses: %1 left out").arg(listOf(dropped));
        kept = std::move(five);
        correct = std::move(fiveCorrect);
    }

    // At most five responses are left here, so the indexes below stay within the arrays.
    std::array<QString, 5> responses;
    std::array<bool, 5> flags{};
    QString explanation = source.explanation;
    QStringList feedbackOf;
    QStringList feedbackLines;
    for (size_t i = 0; i < kept.size(); ++i) {
        responses[i] = kept[i]->text;
        flags[i] = correct[i];
        if (!kept[i]->feedback.trimmed().isEmpty()) {
            // The letter follows from the response's final place, after others were left out, and
            // may differ from its place in the file.
            feedbackOf << QString(responseLetter(int(i)));
            feedbackLines << QString(responseLetter(int(i))) + QStringLiteral(") ") +
                                 kept[i]->feedback;
        }
    }
    if (!feedbackLines.isEmpty()) {
        // The question's own explanation comes first and the feedback follows, one entry to a
        // line, each led by its response's letter.
        if (!explanation.isEmpty())
            feedbackLines.prepend(explanation);
        explanation = feedbackLines.join(QLatin1Char('\n'));
        notes << QStringLiteral("the feedback of %1 %2 is added to the explanation")
                     .arg(feedbackOf.size() == 1 ? QStringLiteral("response")
                                                 : QStringLiteral("responses"),
                          listOf(feedbackOf));
    }

    // The names do not match one to one: a question with one correct response becomes
    // kMultipleChoice, and the reader's MultipleChoice becomes kMultipleAnswer, even if just one
    // response is correct.
    QString type = kMultipleChoice;
    if (source.kind == ChoiceQuestion::Kind::TrueFalse) {
        type = kTrueFalse;
        // The wording from the file is replaced, but the flags stay with their positions, so the
        // choices must come with the true one first.
        responses[0] = QStringLiteral("True");
        responses[1] = QStringLiteral("False");
    } else if (source.kind == ChoiceQuestion::Kind::MultipleChoice) {
        type = kMultipleAnswer;
    }
    into.question = wholeRow(type, source.text, responses, flags, explanation, false);
    // Comes last because the feedback has made the explanation longer, and the limit applies to
    // the joined text. The result can be ignored, as a skip is recorded in `into`.
    fitColumns(into);
}

} // namespace examora
