#pragma once

#include "core/store/question.h"

#include <QStringList>
#include <vector>

namespace examora
{

// A stored question as the writers of Moodle XML, GIFT and QTI put it: its kind, the responses
// that have text in the order A to E, which are correct, and the explanation.
struct ExportedQuestion {
    enum class Kind { TrueFalse, SingleChoice, MultipleChoice };
    struct Response {
        QChar letter;
        QString text;
        bool correct = false;
    };
    Kind kind = Kind::SingleChoice;
    QString text;
    std::vector<Response> responses; // for True/False: "True" (A) and "False" (B)
    QString explanation;

    int correctCount() const;
};

// The question as the writers see it, with a note for each way the file will differ from the
// bank: a type other than TF, MC and MA, True/False responses other than "True" and "False",
// an empty response between others, more than one correct response in a Multiple Choice
// question, no correct response.
ExportedQuestion exportView(const Question& question, QStringList& notes);

// The fraction of a mark each correct (and each wrong) response of a Multiple Answer question
// carries, in per cent: the correct ones share 100, the wrong ones share -100, so that marking
// every response scores nothing. Written with at most seven significant digits.
QString correctShare(int correctCount);
QString wrongShare(int wrongCount);

} // namespace examora
