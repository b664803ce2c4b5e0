#pragma once

#include "core/stats/exam_statistics.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace examora
{

// How a figure the results cannot give is shown, everywhere.
inline const QString kNoFigure = QStringLiteral("\u2013");

// What a question that the bank no longer holds is named.
inline const QString kNotInBank = QStringLiteral("no longer in the bank");

// A figure with two decimals ("0.83", "-0.12"), or "–" without one.
QString figureText(const std::optional<double>& figure, int decimals = 2);

// The bank row a question came from, or "no longer in the bank".
QString bankText(const ItemStatistics& item);

// The columns of the table of questions, as the window, the CSV export and `examora stats`
// show them: one row per question of an exam.
enum class StatColumn {
    Exam,
    Number,
    Question,
    Bank,
    Answers,
    Difficulty,
    Discrimination,
    UpperLower,
    ShareA,
    ShareB,
    ShareC,
    ShareD,
    ShareE,
    NoAnswer,
    Dates,
    Flags,
};
constexpr int kStatColumns = int(StatColumn::Flags) + 1;
QStringList statisticsHeader();
QString cellText(const ExamStatistics& exam, const ItemStatistics& item, StatColumn column);
QStringList statisticsRow(const ExamStatistics& exam, const ItemStatistics& item);

// The exam's own figures in one line: "Students: 6  Mean: 2.50  SD: 1.05  KR-20: 0.49 ...".
QString examSummary(const ExamStatistics& exam);

// The rows of several exams as CSV for a spreadsheet: a byte-order mark, the header, one row
// per question, CR LF; every field quoted and guarded against being run as a formula.
QByteArray statisticsCsv(const std::vector<ExamStatistics>& exams);

} // namespace examora
