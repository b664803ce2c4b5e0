#pragma once

#include "core/exams/exam_record.h"
#include "core/store/database.h"

#include <QStringList>
#include <optional>

namespace examora
{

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

// One exam's record written row by row as its questions come, so that an exam of any size is
// recorded without being held whole: the exam's own row when made, then each question and each
// place a version gives it. Its rows join the caller's transaction (or one of its own, when the
// caller has none) and count only once finish() is reached and that transaction commits; a
// writer destroyed before finish() takes its rows back.
class ExamRecordWriter
{
public:
    // Writes the exam's row from `head`: its identifier, kind, moment, title, paper settings
    // and the number of its versions (its questions and places are not written). An identifier
    // already recorded throws 3022 and writes nothing.
    ExamRecordWriter(Database& store, const ExamRecord& head);
    ExamRecordWriter(const ExamRecordWriter&) = delete;
    ExamRecordWriter& operator=(const ExamRecordWriter&) = delete;

    // The exam's next question (the first is item 0).
    void addQuestion(const ExamQuestion& question);
    // The next place of version `version` (0 is A): its positions count from 1 in the order
    // they are added. The question it places must already be added.
    void addPlace(int version, const PlacedQuestion& placed);
    void finish();

private:
    Database& store_;
    Database::Transaction tx_;
    QString id_;
    qint64 nextItem_ = 0;
    std::vector<qint64> nextPosition_;
};

} // namespace examora
