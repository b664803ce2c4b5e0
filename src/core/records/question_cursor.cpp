/*
 * Holds one question of a category for editing and turns it into its stored form when written.
 * Columns are mapped onto record_ by value() and setValue(), with the five responses and five
 * ticks addressed as ranges. insertRecord() and updateRecord() both derive the answer letters from
 * the ticks, but clean the texts differently. Each works on a copy and takes it over into record_
 * only after the store has accepted it.
 */
#include "core/records/question_cursor.h"

#include "core/store/question_rules.h"
#include "core/store/value.h"
#include "platform/clock.h"

namespace examora
{

namespace
{

QVariant textValue(const Text& text)
{
    // An absent text must stay distinct from an empty one: it gives an invalid QVariant, not an
    // empty string.
    return text ? QVariant(*text) : QVariant();
}

// A text as a write-back stores it: line breaks become blanks, blanks at both ends go.
Text cleaned(const Text& text)
{
    // Line breaks go first, so that a break at either end has become a blank by the time the ends
    // are trimmed.
    return text ? Text(trimBlanks(withoutLineBreaks(*text))) : Text();
}

} // namespace

QString answerLetters(const Question& question)
{
    QString letters;
    // Ticks at places 0 and 2 give "AC"; with no tick set the result is an empty string.
    for (int i = 0; i < 5; ++i)
        if (question.checks[size_t(i)] != 0)
            letters += responseLetter(i);
    return letters;
}

QuestionCursor::QuestionCursor(Database& store, Clock& clock, int categoryKey)
    : questions_(store), clock_(clock), categoryKey_(categoryKey)
{
    fetch();
}

std::vector<qint64> QuestionCursor::fetchIds()
{
    return questions_.idsInCategory(categoryKey_);
}

bool QuestionCursor::readRecord(qint64 id)
{
    const std::optional<Question> found = questions_.find(id);
    if (!found)
        return false;
    record_ = *found;
    return true;
}

void QuestionCursor::resetRecord()
{
    // A new question starts selected for exams.
    record_ = {};
    record_.include = true;
    // The category has to be set again after the reset, or the new question would not be stored
    // under the category being browsed.
    record_.categoryKey = categoryKey_;
}

QVariant QuestionCursor::value(int column) const
{
    // The enum leaves five places from ResponseA, so column ResponseA + 2 is responses[2], while
    // ResponseA + 5 is already Explanation. These ranges are tested first because the switch has
    // no case for them.
    if (column >= ResponseA && column < ResponseA + 5)
        return textValue(record_.responses[size_t(column - ResponseA)]);
    if (column >= CheckA && column < CheckA + 5)
        return record_.checks[size_t(column - CheckA)];
    switch (column) {
    case QuestionText:
        return textValue(record_.question);
    case Explanation:
        return textValue(record_.explanation);
    case Include:
        return record_.include;
    case TrueFalse:
        return record_.trueFalse;
    case MultipleChoice:
        return record_.multipleChoice;
    case MultipleAnswer:
        return record_.multipleAnswer;
    case Type:
        return textValue(record_.type);
    case CategoryKey:
        return record_.categoryKey;
    default:
        return {};
    }
}

void QuestionCursor::setValue(int column, const QVariant& value)
{
    // A value set from the window's controls is always a text, empty or not.
    const auto text = [&]() -> Text { return value.toString(); };
    if (column >= ResponseA && column < ResponseA + 5) {
        record_.responses[size_t(column - ResponseA)] = text();
        return;
    }
    if (column >= CheckA && column < CheckA + 5) {
        // Ticks are kept as numbers, and answerLetters() counts anything but 0 as ticked.
        record_.checks[size_t(column - CheckA)] = value.toBool() ? 1 : 0;
        return;
    }
    switch (column) {
    case QuestionText:
        record_.question = text();
        break;
    case Explanation:
        record_.explanation = text();
        break;
    case Include:
        record_.include = value.toBool();
        break;
    case TrueFalse:
        record_.trueFalse = value.toBool();
        break;
    case MultipleChoice:
        record_.multipleChoice = value.toBool();
        break;
    case MultipleAnswer:
        record_.multipleAnswer = value.toBool();
        break;
    case Type:
        record_.type = text();
        break;
    case CategoryKey:
        record_.categoryKey = value.toInt();
        break;
    default:
        break;
    }
}

qint64 QuestionCursor::insertRecord()
{
    Question added = record_;
    added.question = added.question ? Text(trimBlanks(*added.question)) : Text();
    added.answer = answerLetters(added);
    // Once inserted the row has an id, so a second write() of it goes to updateRecord() and gets
    // its time there.
    added.modified.reset(); // set by its first write-back
    added.id = questions_.insert(added);
    record_ = added;
    return added.id;
}

void QuestionCursor::updateRecord()
{
    Question left = record_;
    left.question = cleaned(left.question);
    for (Text& response : left.responses)
        response = cleaned(response);
    left.explanation = cleaned(left.explanation);
    left.answer = answerLetters(left);
    left.modified = clock_.now();
    // The store comes before record_: if the update throws, the held texts keep their line breaks
    // and blanks as they were set.
    questions_.update(left);
    record_ = left;
}

void QuestionCursor::removeRecord(qint64 id)
{
    questions_.remove(id);
}

} // namespace examora
