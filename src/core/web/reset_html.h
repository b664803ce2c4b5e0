#pragma once

#include <QString>

namespace examora
{

// The names that the practice quiz page gives the script variables, anchors and option groups
// of one question.
struct ElementNames {
    QString answer; // answerN: the correct answer letters
    QString aa;     // aaN: the student's choice (for Multiple Answer, the joined choices)
    QString aaa;    // aaNa ... aaNe: one variable per response of a Multiple Answer question
    QString aab;
    QString aac;
    QString aad;
    QString aae;
    QString missed; // "N, ": appended to the list of missed questions
    QString q;      // qN: the question's anchor and its option group
    QString m;      // mN: the anchor of the question's answer block
    QString hashM;  // #mN: the index link to that anchor

    // aaNa ... aaNe by response, 0 for A to 4 for E.
    const QString& choice(int response) const;
};

// Sets the names of question `counter`. Every question number from 1 up gets names of its own;
// a counter below 1 assigns nothing, so the names already held stay in force.
void reset_html(ElementNames& names, int counter);

} // namespace examora
