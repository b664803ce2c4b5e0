#pragma once

#include <QLatin1StringView>
#include <QString>

namespace examora
{

// The name of one element of the page: a few ASCII characters kept in place, so that naming
// the questions of a large exam allocates nothing.
class ElementName
{
public:
    void set(QLatin1StringView prefix, QLatin1StringView digits, QLatin1StringView suffix = {});
    QLatin1StringView view() const { return {text_, size_}; }
    operator QLatin1StringView() const { return view(); }
    QString toString() const { return QString(view()); }

private:
    char text_[32] = {};
    qsizetype size_ = 0;
};

// The names that the practice quiz page gives the script variables, anchors and option groups
// of one question.
struct ElementNames {
    ElementName answer; // answerN: the correct answer letters
    ElementName aa;     // aaN: the student's choice (for Multiple Answer, the joined choices)
    ElementName aaa;    // aaNa ... aaNe: one variable per response of a Multiple Answer question
    ElementName aab;
    ElementName aac;
    ElementName aad;
    ElementName aae;
    ElementName missed; // "N, ": appended to the list of missed questions
    ElementName q;      // qN: the question's anchor and its option group
    ElementName m;      // mN: the anchor of the question's answer block
    ElementName hashM;  // #mN: the index link to that anchor

    // aaNa ... aaNe by response, 0 for A to 4 for E.
    const ElementName& choice(int response) const;
};

// Sets the names of question `counter`. Every question number from 1 up gets names of its own;
// a counter below 1 assigns nothing, so the names already held stay in force.
void reset_html(ElementNames& names, qint64 counter);

} // namespace examora
