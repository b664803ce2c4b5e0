#pragma once

#include "core/store/question.h"

#include <span>
#include <vector>

namespace examora
{

class Database;
struct QuestionColumn;

// The exam's questions (table OUT_BIN), as the selection left them: the position of a row is
// the question's number in every output.
class ExamRepository
{
public:
    explicit ExamRepository(Database& store) : store_(store) {}

    // Every question of the exam in exam order, read in one pass.
    std::vector<Question> questions();
    // The same with their texts only, for the outputs that show nothing else: the correct flags
    // and the category key are left at 0.
    std::vector<Question> texts();
    // Adds questions at the end of the exam, in one transaction.
    void append(const std::vector<Question>& questions);

private:
    std::vector<Question> read(std::span<const QuestionColumn> columns, const QString& sql);

    Database& store_;
};

} // namespace examora
