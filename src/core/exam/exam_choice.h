#pragma once

#include <QString>

namespace examora
{

// The category choice that stands for every category.
inline const QString kAllCategories = QStringLiteral("All Available Categories");

// A random exam draws at most this many questions; the marked questions have no such limit.
inline constexpr int kMostDrawn = 100;

// What the exam tools say when the choice of questions is incomplete.
inline const QString kNoCategoryMessage =
    QStringLiteral("Examora requires you to select a category of questions for this examination.");
inline const QString kNoOptionMessage =
    QStringLiteral("Examora requires that you select either random or preselected questions for "
                   "this examination.");
inline const QString kNoNumberMessage =
    QStringLiteral("You must select the number of questions for this exam.");

// What the exam options panel hands to the selection: questions drawn at random from one
// category or from all, or the questions marked for exams of one category or of all, in
// MODIFIED order or shuffled.
struct ExamChoice {
    bool useRandom = false;
    QString randomCategory;
    int questionCount = 0; // how many to draw at random
    bool useSelected = false;
    QString selectedCategory;
    bool shuffle = false; // the marked questions in random order

    friend bool operator==(const ExamChoice&, const ExamChoice&) = default;
};

} // namespace examora
