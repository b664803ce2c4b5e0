#pragma once

#include "core/interchange/read_question.h"

#include <QStringView>
#include <array>

namespace examora
{

// The most characters a question's texts take: the question editor's boxes hold 2000 each.
inline constexpr int kQuestionTextLimit = 2000;
// The most characters a category's name, title, author and course take.
inline constexpr int kCategoryTextLimit = 100;

// The text without what Moodle trims from both ends of every text it reads: blanks, tabs,
// line breaks, NUL and vertical tabs (a no-break space stays).
QStringView trimmedAsMoodle(QStringView text);

// Characters as the store counts them: Unicode code points.
int codePointCount(QStringView text);
// The first `limit` characters of the text, never half of a pair.
QString firstCharacters(const QString& text, int limit);

// A True/False, Multiple Choice or Multiple Answer question as Moodle XML and GIFT describe it,
// before the bank's rules make a row of it.
struct ChoiceQuestion {
    enum class Kind {
        TrueFalse,      // choices: "True" and "False", the correct one with weight 100
        SingleChoice,   // one correct response: the one with weight 100
        MultipleChoice, // the responses with a positive weight are correct
    };
    struct Choice {
        QString text;
        double weight = 0; // per cent of the question's mark; negative takes marks away
        QString feedback;  // shown when this response is chosen
    };
    Kind kind = Kind::SingleChoice;
    QString text;
    std::vector<Choice> choices;
    QString explanation;
};

// An imported text without its active content (what would run in a student's browser), with
// what went added to `removed`; the rules are html_text.h's.
QString inertText(const QString& text, QStringList& removed);
// Notes that the question's texts lost `removed`; nothing when nothing went.
void noteActiveContent(const QStringList& removed, QStringList& notes);

// Makes the bank's row of the question into `into`, or skips it, adding a note for each rule
// that changed it: active content, responses past five, partial credit, feedback of the
// responses, texts past their column. A question text that shows nothing is no question text.
void shapeChoiceQuestion(const ChoiceQuestion& source, ReadQuestion& into);

// A row as the question editor's Save leaves it: the question without surrounding blanks, the
// answer letters, the correct flags and the type buttons agreeing with the type, unused
// responses empty, unmarked unless `include`, no MODIFIED.
Question wholeRow(const QString& type, const QString& text, const std::array<QString, 5>& responses,
                  const std::array<bool, 5>& correct, const QString& explanation, bool include);

// Holds the row's texts to their columns: a question or response past its column skips the
// question; an explanation past it is cut, with a note. False when skipped.
bool fitColumns(ReadQuestion& read);

// A category text (name, title, author, course) cut to its column, with a note when it was.
QString fitCategoryText(const QString& text, const char* what, QStringList& notes);

// A text named in a note: its start, in double quotes.
QString quoted(const QString& text);

} // namespace examora
