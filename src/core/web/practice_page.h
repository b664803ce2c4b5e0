#pragma once

#include "core/store/question.h"

#include <QString>
#include <functional>
#include <vector>

class QIODevice;

namespace examora
{

// Writes the practice quiz page for an exam: the head, the script that grades and clears the
// answers, the questions, the buttons, the answer index and one answer block per question. The
// text is UTF-8 and begins with a byte-order mark, which browsers honour, so every character of
// the bank shows as typed. Throws the program's error: an empty exam throws 3021 before anything
// is written; after any other failure what was written up to then stays on the device.
void write_practice_page(QIODevice& out, const std::vector<Question>& exam, const QString& title,
                         const QString& instructions);

// A pass over the exam's questions in exam order, each handed to the function given.
using QuestionPass = std::function<void(const std::function<void(const Question&)>&)>;

// The exam as the page reads it: its number of questions, and a pass over them in exam order,
// made as often as the page needs one (three times), so that no more of the exam than each
// question's kind and answer is held while the page is written. Where the caller can read less,
// the script's pass may hand over questions holding their type and answer only, and the
// questions' pass their texts only; `forEach` is made instead of either not given.
struct PracticeExam {
    qint64 count = 0;
    QuestionPass forEach;
    QuestionPass forEachTypeAndAnswer = {};
    QuestionPass forEachText = {};
};
void write_practice_page_from(QIODevice& out, const PracticeExam& exam, const QString& title,
                              const QString& instructions);

} // namespace examora
