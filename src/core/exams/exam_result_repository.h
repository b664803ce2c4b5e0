#pragma once

#include "core/exams/exam_result.h"

#include <optional>
#include <vector>

namespace examora
{

class Database;

// The results stored against recorded exams (tables EXAM_RESULTS and EXAM_ANSWERS). Writes join
// the caller's transaction when one is open, so a window or a command stores a whole batch of
// sheets or rows at once or nothing.
class ExamResultRepository
{
public:
    explicit ExamResultRepository(Database& store) : store_(store) {}

    // Stores a result with its answers and returns its key. An exam that is not recorded throws
    // the store's foreign-key error and stores nothing.
    qint64 add(const ExamResult& result);

    // Puts `result` in the place of the stored result `id` (its answers too), keeping the key.
    void replace(qint64 id, const ExamResult& result);

    // The sheet already stored for this exam, version and student number, if any.
    std::optional<qint64> findSheet(const QString& examId, const QString& version,
                                    const QString& student);

    // The server row already stored for this exam, student name and time stamp, if any.
    std::optional<qint64> findServerRow(const QString& examId, const QString& name,
                                        const QString& taken);

    std::optional<ExamResult> find(qint64 id);

    // Every result of an exam with its answers, in the order they were stored.
    std::vector<ExamResult> forExam(const QString& examId);

private:
    Database& store_;
};

} // namespace examora
