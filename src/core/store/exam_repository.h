#pragma once

#include "core/store/question.h"

#include <vector>

namespace examora
{

class Database;

// The exam's questions (table OUT_BIN), as the selection left them: the position of a row is
// the question's number in every output.
class ExamRepository
{
public:
    explicit ExamRepository(Database& store) : store_(store) {}

    // Every question of the exam in exam order, read in one pass.
    std::vector<Question> questions();
    // Adds questions at the end of the exam, in one transaction.
    void append(const std::vector<Question>& questions);

private:
    Database& store_;
};

} // namespace examora
