#pragma once

#include "core/exams/exam_record.h"

#include <QStringList>
#include <optional>

namespace examora
{

class Database;

// The record of every exam given (tables EXAMS, EXAM_QUESTIONS and EXAM_ORDER). An exam is
// written once and never changed: what was printed stays what was printed.
class ExamRecordRepository
{
public:
    explicit ExamRecordRepository(Database& store) : store_(store) {}

    bool contains(const QString& id);

    // Adds the exam in one transaction (a part of the caller's, when the caller has one open:
    // the paper exam commits it only once its files are in place). An identifier already
    // recorded throws 3022 and adds nothing.
    void add(const ExamRecord& exam);

    // The exam recorded under `id`, none when there is none.
    std::optional<ExamRecord> find(const QString& id);

    // Every recorded exam's identifier, in the order they were recorded.
    QStringList ids();

private:
    Database& store_;
};

} // namespace examora
