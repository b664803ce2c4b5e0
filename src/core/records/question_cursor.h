#pragma once

#include "core/records/record_cursor.h"
#include "core/store/question.h"
#include "core/store/question_repository.h"

namespace examora
{

class Clock;
class Database;

// The questions of one category as the question editor browses them: by MODIFIED when the
// editor opens, a question added in it last. A question left is written back with every line
// break of its texts made a blank and the blanks at both ends removed, its answer letters from
// its correct ticks and MODIFIED the moment it was left; a new question is stored with only its
// question text trimmed and no MODIFIED.
class QuestionCursor : public RecordCursor
{
public:
    enum Column {
        QuestionText,
        ResponseA, // ... ResponseE = ResponseA + 4
        Explanation = ResponseA + 5,
        CheckA, // ... CheckE = CheckA + 4
        Include = CheckA + 5,
        TrueFalse,
        MultipleChoice,
        MultipleAnswer,
        Type,       // QUESTION_TYPE: no value reads as an invalid QVariant
        CategoryKey // CAT_KEY
    };

    QuestionCursor(Database& store, Clock& clock, int categoryKey);

    QVariant value(int column) const override;
    void setValue(int column, const QVariant& value) override;

protected:
    std::vector<qint64> fetchIds() override;
    bool readRecord(qint64 id) override;
    void resetRecord() override;
    qint64 insertRecord() override;
    void updateRecord() override;
    void removeRecord(qint64 id) override;

private:
    QuestionRepository questions_;
    Clock& clock_;
    int categoryKey_;
    Question record_;
};

// The answer letters of a question: "A" to "E" for each correct tick, in that order.
QString answerLetters(const Question& question);

} // namespace examora
