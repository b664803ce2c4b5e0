#pragma once

// The question editor's controls and the columns they show, write back and clear: the one table
// of the window's fields.

#include "core/records/question_cursor.h"

#include <QString>
#include <array>

namespace examora
{

struct QuestionField {
    const char* control;
    int column;
};

inline constexpr std::array<QuestionField, 16> kQuestionFields{{
    {"txtQuestion", QuestionCursor::QuestionText},
    {"txtRA", QuestionCursor::ResponseA},
    {"txtRB", QuestionCursor::ResponseA + 1},
    {"txtRC", QuestionCursor::ResponseA + 2},
    {"txtRD", QuestionCursor::ResponseA + 3},
    {"txtRE", QuestionCursor::ResponseA + 4},
    {"txtExplanation", QuestionCursor::Explanation},
    {"chkRA", QuestionCursor::CheckA},
    {"chkRB", QuestionCursor::CheckA + 1},
    {"chkRC", QuestionCursor::CheckA + 2},
    {"chkRD", QuestionCursor::CheckA + 3},
    {"chkRE", QuestionCursor::CheckA + 4},
    {"chkInclude", QuestionCursor::Include},
    {"optTFalse", QuestionCursor::TrueFalse},
    {"optMChoice", QuestionCursor::MultipleChoice},
    {"optMAnswer", QuestionCursor::MultipleAnswer},
}};

// The three type options, their captions and the codes they stand for.
struct QuestionType {
    const char* option;
    const char* caption;
    const QString& code;
};

inline const std::array<QuestionType, 3> kTypes{{
    {"optTFalse", "True/False", kTrueFalse},
    {"optMChoice", "Multiple Choice", kMultipleChoice},
    {"optMAnswer", "Multiple Answer", kMultipleAnswer},
}};

} // namespace examora
