#pragma once

#include "core/store/question.h"

#include <functional>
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
    // The number of questions in the exam.
    qint64 count();
    // Hands the questions to `take` in exam order as they are read, in one pass, with their
    // texts only (the flags and the category key stay at 0): for an output that shows nothing
    // else and writes each question as it comes. The value handed over is reused for the next.
    void forEachText(const std::function<void(const Question&)>& take);
    // The same with every content column (the flags and the category key too).
    void forEach(const std::function<void(const Question&)>& take);
    // The same with each question's type and answer only, the other columns without a value.
    void forEachTypeAndAnswer(const std::function<void(const Question&)>& take);
    // Adds questions at the end of the exam, in one transaction.
    void append(const std::vector<Question>& questions);

private:
    Database& store_;
};

} // namespace examora
