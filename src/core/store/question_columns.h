#pragma once

#include "core/store/database.h"
#include "core/store/question.h"
#include "core/store/schema.h"

#include <QString>
#include <span>

namespace examora
{

// One column of a question row: its name and type in the data file, and how its value moves
// between a statement and a Question.
struct QuestionColumn {
    const char* name;
    ColumnType type;
    int size; // the most characters a Text column takes
    void (*read)(Question& question, const Statement& row, int column);
    void (*bind)(const Question& question, Statement& statement, int parameter);
};

// The columns of QUESTIONS, in their order in the table. TMP and OUT_BIN keep the first fifteen,
// the content of a question; the mark, the type buttons and MODIFIED exist in QUESTIONS only.
std::span<const QuestionColumn> questionColumns();
std::span<const QuestionColumn> contentColumns();
// The content columns that hold texts (the question, its answer, responses, explanation and
// type): all that a page shows of a question, without its flags and category.
std::span<const QuestionColumn> textColumns();

// The names joined by ", ", each after "<table>." when a table is given.
QString columnList(std::span<const QuestionColumn> columns, const QString& table = {});

// Reads the columns from the statement's row, the first of them at `first`, into `question`.
void readQuestion(Question& question, const Statement& row, int first,
                  std::span<const QuestionColumn> columns);

// Binds the question's values to the parameters from `first` on, in the columns' order.
void bindQuestion(Statement& statement, int first, const Question& question,
                  std::span<const QuestionColumn> columns);

} // namespace examora
