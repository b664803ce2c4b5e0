#pragma once

#include "core/exams/exam_record.h"
#include "core/store/question.h"

namespace examora
{

// A bank question as an exam gives it: its texts (a column without a value as the empty
// text) and the letters of its correct responses as the answer key counts them, a flag of 1
// on a response that is not blank.
ExamQuestion examQuestion(const Question& question, std::optional<qint64> bankId);

// The bank letters of the responses an exam shows, in bank order: A and B always, C to E only
// when they are not blank ("ABD" when C and E are blank).
QString shownResponses(const ExamQuestion& question);

// The question `item` of an exam placed with its responses in `responseOrder` (bank letters in
// printed order): the printed letters of its correct responses follow from that order.
PlacedQuestion placeQuestion(int item, const ExamQuestion& question, const QString& responseOrder);

// Letters as the answer key prints them: "B, D".
QString listedLetters(const QString& letters);

} // namespace examora
