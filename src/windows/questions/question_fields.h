#pragma once

// The question editor's controls and the columns they show, write back and clear: the one table
// of the window's fields.

#include "core/records/question_model.h"

#include <QString>
#include <array>

namespace examora
{

struct QuestionField {
    const char* control;
    int column;
};

inline constexpr std::array<QuestionField, 16> kQuestionFields{{
    {"txtQuestion", QuestionModel::QuestionText},
    {"txtRA", QuestionModel::ResponseA},
    {"txtRB", QuestionModel::ResponseA + 1},
    {"txtRC", QuestionModel::ResponseA + 2},
    {"txtRD", QuestionModel::ResponseA + 3},
    {"txtRE", QuestionModel::ResponseA + 4},
    {"txtExplanation", QuestionModel::Explanation},
    {"chkRA", QuestionModel::CheckA},
    {"chkRB", QuestionModel::CheckA + 1},
    {"chkRC", QuestionModel::CheckA + 2},
    {"chkRD", QuestionModel::CheckA + 3},
    {"chkRE", QuestionModel::CheckA + 4},
    {"chkInclude", QuestionModel::Include},
    {"optTFalse", QuestionModel::TrueFalse},
    {"optMChoice", QuestionModel::MultipleChoice},
    {"optMAnswer", QuestionModel::MultipleAnswer},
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
