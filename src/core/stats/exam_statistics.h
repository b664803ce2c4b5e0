#pragma once

#include "core/exams/exam_record.h"
#include "core/exams/exam_result.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace examora
{

// What the results say about one question of one exam, over every result that had it (every
// version, each answer mapped back to the bank's letters through its version's response order).
// A figure without a value is one the results cannot give: one student, or no spread.
struct ItemStatistics {
    int item = 0;                         // index into ExamRecord::questions
    std::optional<qint64> bankId;         // the bank row the exam took it from
    bool inBank = true;                   // false once that row is gone from the bank
    QString type;                         // "TF", "MC" or "MA"
    QString question;                     // the text as the exam gave it
    QString answer;                       // the bank letters of the correct responses, "BD"
    QString shown;                        // the bank letters of the responses shown, "ABCD"
    int answers = 0;                      // results that had the question
    int right = 0;                        // of those, answered right
    std::optional<double> difficulty;     // share right
    std::optional<double> discrimination; // corrected point-biserial (item against the rest)
    std::optional<double> upperLower;     // share right in the top 27 % less in the bottom 27 %
    std::array<std::optional<double>, 5> shares; // per bank letter A ... E: share that chose it
    std::optional<double> omitted;               // share that chose nothing
    QStringList dates;                           // the days it was answered, "2026-12-23"
    QStringList flags;                           // in words, "very easy"

    friend bool operator==(const ItemStatistics&, const ItemStatistics&) = default;
};

// What the results say about the exam as a whole.
struct ExamStatistics {
    QString examId;
    QString title;
    int questions = 0; // the number of questions a student answered
    int students = 0;  // results counted
    std::optional<double> mean;
    std::optional<double> deviation; // standard deviation of the scores (n − 1)
    std::optional<double> kr20;      // Kuder–Richardson 20
    std::optional<double> sem;       // standard error of measurement: SD × √(1 − KR-20)
    std::vector<int> distribution;   // distribution[s]: students with score s, 0 ... questions
    std::vector<ItemStatistics> items;

    friend bool operator==(const ExamStatistics&, const ExamStatistics&) = default;
};

// Whether the bank still holds a row.
using BankHolds = std::function<bool(qint64 bankId)>;

// The figures of `exam` over `results` (the results of that exam). A result of a version the
// exam does not have is left out; a letter its version did not print counts as no answer.
// A question is right when exactly its correct responses were chosen (a single-choice question
// without a key never is), as the server page and the sheets grade it; the score is the number
// right.
ExamStatistics analyseExam(const ExamRecord& exam, const std::vector<ExamResult>& results,
                           const BankHolds& inBank);

// The flags' thresholds, and the share of students in each of the upper and lower groups.
constexpr double kVeryEasy = 0.95;
constexpr double kVeryHard = 0.20;
constexpr double kSeparates = 0.15;
constexpr double kGroupShare = 0.27;

} // namespace examora
