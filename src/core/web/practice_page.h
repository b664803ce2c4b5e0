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

// The exam as the page reads it: its number of questions, and a pass over them in exam order,
// made as often as the page needs one (three times), so that no more of the exam than each
// question's kind and answer is held while the page is written.
struct PracticeExam {
    qint64 count = 0;
    std::function<void(const std::function<void(const Question&)>&)> forEach;
};
void write_practice_page_from(QIODevice& out, const PracticeExam& exam, const QString& title,
                              const QString& instructions);

} // namespace examora
