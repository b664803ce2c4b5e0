#pragma once

#include "core/store/question.h"

#include <QString>
#include <functional>
#include <vector>

class QIODevice;

namespace examora
{

// What the author types on the print utility's first page, at the head of both texts.
struct TestHeadings {
    QString title;
    QString instructions;
};

// How the printed test names a question's type: "Multiple Answer's Permitted" for "MA",
// "True/False" for "TF", "Multiple Choice" for anything else.
QString typeLabel(const Text& type);

// The printed test: the headings, then every question of the exam with its lettered responses,
// numbered from 1 in exam order. UTF-8 without a byte-order mark, every line ending with CR LF;
// texts are written as they are, a line break in one bringing its line break along. Throws the
// program's error when the device refuses the text (61 disk full, 57 any other).
void write_test(QIODevice& out, const std::vector<Question>& exam, const TestHeadings& headings);

// The answer key: the test under a banner line, each question followed by its correct letters
// and, when it has one, its explanation. Same form and errors as write_test.
void write_answer_key(QIODevice& out, const std::vector<Question>& exam,
                      const TestHeadings& headings);

// The same two writers over a pass through the exam's questions in exam order (each question
// handed to the function given), so that the exam is read as it is written, never held whole.
using ExamPass = std::function<void(const std::function<void(const Question&)>&)>;
void write_test(QIODevice& out, const ExamPass& exam, const TestHeadings& headings);
void write_answer_key(QIODevice& out, const ExamPass& exam, const TestHeadings& headings);

} // namespace examora
