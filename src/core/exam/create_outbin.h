#pragma once

#include "core/error.h"
#include "core/exam/exam_choice.h"

#include <QtGlobal>
#include <optional>
#include <vector>

namespace examora
{

class Database;
class RandomSource;

// What one selection did. The callers show it and then read OUT_BIN whatever happened.
struct SelectionReport {
    enum class Outcome {
        Chosen,        // OUT_BIN holds the exam
        NothingChosen, // neither option was chosen: both scratch tables are empty
        Failed,        // `error` stopped it; what was written before stays
    };
    Outcome outcome = Outcome::Chosen;
    std::optional<Error> error;
    // The bank row (QUESTIONS' rowid) each OUT_BIN row was taken from, in exam order, when the
    // exam was chosen: OUT_BIN keeps only a question's content, and an exam's record names the
    // bank questions it was made of.
    std::vector<qint64> questionIds;
};

// Chooses one exam's questions into OUT_BIN, in exam order, through the scratch table TMP.
// Never throws: a failure of the store, and no candidate at all (3021), come back in the
// report.
SelectionReport create_outbin(Database& store, RandomSource& random, const ExamChoice& choice);

} // namespace examora
