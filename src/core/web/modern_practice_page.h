#pragma once

#include "core/store/question.h"
#include "core/web/page_lines.h"

#include <QString>
#include <vector>

class QIODevice;

namespace examora
{

// Writes the practice quiz page for phones and screen readers: one HTML5 file with its style
// and script inside, each question a fieldset of labelled option buttons or check boxes, graded
// in the page with a score, a mark and the explanation in each question, and a button to try
// again. The correct letters are not written: each question carries answerKey() of them, which
// the page's script compares with the same hash of the letters chosen. Texts go in as typed
// (the author's HTML works), as on the other practice page. The page is written as the
// questions come; throws the program's error, and what was written before a failure stays on
// the device.
class ModernPracticePage
{
public:
    // `salt` is the page's own, written into it and hashed with every key.
    ModernPracticePage(QIODevice& out, const QString& title, const QString& instructions,
                       const QString& salt);
    // The next question of the exam.
    void add(const Question& question);
    // Ends the page with its buttons and script.
    void finish();

private:
    PageLines page_;
    QString salt_;
    qint64 next_ = 0;
};

// The whole exam at once; an empty exam throws 3021 before anything is written.
void write_modern_practice_page(QIODevice& out, const std::vector<Question>& exam,
                                const QString& title, const QString& instructions,
                                const QString& salt);

// The correct letters of a stored ANSWER as the page compares them: the letters A to E it
// holds, in that order, whatever their case.
QString keyLetters(const Text& answer);

// What the page holds for question `number` in place of its letters: the SHA-256 of the UTF-8
// text salt + ":" + number + ":" + letters, in lower-case hex.
QString answerKey(const QString& salt, qint64 number, const QString& letters);

} // namespace examora
