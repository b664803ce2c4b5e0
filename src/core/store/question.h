#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace examora
{

// A text column of the store: no value (a row that did not come from the program may leave a
// column without one) is told apart from an empty text, since some outputs show the two
// differently.
using Text = std::optional<QString>;

// The text of a column, with no value read as the empty text.
inline QString orEmpty(const Text& text)
{
    return text.value_or(QString());
}

// The question types as QUESTION_TYPE stores them.
inline const QString kTrueFalse = QStringLiteral("TF");
inline const QString kMultipleChoice = QStringLiteral("MC");
inline const QString kMultipleAnswer = QStringLiteral("MA");

// One row of QUESTIONS, or of the scratch tables TMP and OUT_BIN, which keep the fifteen content
// columns only (the mark, the type buttons and MODIFIED stay unset there).
struct Question {
    qint64 id = 0;                 // the row's id in its table; 0 while not stored
    int categoryKey = 0;           // CAT_KEY: the KEY of the question's category
    Text question;                 // QUESTION
    Text answer;                   // ANSWER: the letters of the correct responses, A to E
    std::array<Text, 5> responses; // RESPONSEA ... RESPONSEE
    Text explanation;              // EXPLANATION
    Text type;                     // QUESTION_TYPE: "TF", "MC" or "MA"
    std::array<int, 5> checks{};   // CHECK_A ... CHECK_E: 1 marks a correct response
    bool include = false;          // INCLUDE "1": selected for exams built from marked questions
    bool trueFalse = false;        // opttfalse, optmchoice, optmanswer: the editor's type buttons
    bool multipleChoice = false;
    bool multipleAnswer = false;
    std::optional<QDateTime> modified; // MODIFIED: the last write-back, none before it

    // A correct response as the outputs count it: its flag is 1.
    bool isCorrect(int response) const { return checks[size_t(response)] == 1; }

    friend bool operator==(const Question&, const Question&) = default;
};

// The letter of a response, 0 for A to 4 for E.
inline QChar responseLetter(int response)
{
    return QChar(u'A' + response);
}

} // namespace examora
