#pragma once

#include "core/stats/exam_statistics.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <vector>

namespace examora
{

class Database;

// A recorded exam that has results.
struct ExamWithResults {
    QString id;
    QString title;
    QString made; // as recorded
    int results = 0;
};

// Every recorded exam with at least one result, newest first.
std::vector<ExamWithResults> examsWithResults(Database& store);

// The figures of the exam recorded under `id` over every result stored for it. Throws 3021
// when no exam is recorded under it.
ExamStatistics storedExamStatistics(Database& store, const QString& id);

// For each exam that used a question the category `name` holds now, that exam's figures with
// only those questions among its items, newest exam first. Throws 3021 when no category has
// that name.
std::vector<ExamStatistics> categoryStatistics(Database& store, const QString& name);

// What each exam with results says about the bank question `bankId`: one exam each. The figures
// of every exam looked at are kept in `analysed` (by exam id) and taken from there next time: a
// window asks again for each question the teacher picks.
struct QuestionUse {
    QString examId;
    QString title;
    ItemStatistics item;
};
using AnalysedExams = std::map<QString, ExamStatistics>;
std::vector<QuestionUse> usesOfQuestion(Database& store, qint64 bankId, AnalysedExams& analysed);

} // namespace examora
