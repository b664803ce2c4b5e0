#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace examora
{

// What made an exam: a paper exam (versions, PDFs and answer sheets) or a server exam page.
enum class ExamKind { Paper, Server };

// One question of an exam as the exam gave it, kept once per exam whatever its versions: its
// texts as printed, so that a later edit or delete in the bank changes neither grading nor
// statistics, and the bank row it came from, to map results back to the bank.
struct ExamQuestion {
    std::optional<qint64> bankId;     // QUESTIONS' rowid when the exam was made
    QString type;                     // QUESTION_TYPE: "TF", "MC" or "MA"
    QString question;                 // QUESTION
    std::array<QString, 5> responses; // RESPONSEA ... RESPONSEE, by their letters in the bank
    QString explanation;              // EXPLANATION
    QString answer;                   // the bank letters of the correct responses, "BD"

    friend bool operator==(const ExamQuestion&, const ExamQuestion&) = default;
};

// A question where one version placed it: which of the exam's questions, its responses in the
// order printed (the bank letters: "CAB" prints bank response C as A), and the letters of the
// correct responses as printed ("A" for that order when C is the correct one).
struct PlacedQuestion {
    int question = 0;      // index into ExamRecord::questions
    QString responseOrder; // bank letters in printed order; its length is the responses shown
    QString answer;        // printed letters of the correct responses, in letter order

    friend bool operator==(const PlacedQuestion&, const PlacedQuestion&) = default;
};

// One exam as it was given: under its identifier, every version's questions in their printed
// order (position 0 is question 1), and what the sheets need to be read back.
struct ExamRecord {
    QString id;
    ExamKind kind = ExamKind::Paper;
    QDateTime made;
    QString title;
    std::optional<quint64> seed; // the seed the versions were drawn from (paper exams)
    QString paper;               // "A4" or "Letter" (paper exams)
    int sheetLayout = 0;         // the answer sheets' layout number, 0 without sheets
    int sheetsPerVersion = 0;
    std::vector<ExamQuestion> questions;
    std::vector<std::vector<PlacedQuestion>> versions; // versions[0] is version A

    friend bool operator==(const ExamRecord&, const ExamRecord&) = default;
};

// The letter of a version, 0 for A to 25 for Z.
inline QChar versionLetter(int version)
{
    return QChar(u'A' + version);
}

// The version a letter names (A is 0), -1 for anything else.
inline int versionOfLetter(QChar letter)
{
    const int v = letter.unicode() - u'A';
    return v >= 0 && v < 26 ? v : -1;
}

// The most versions an exam has: one per letter.
constexpr int kMostVersions = 26;

} // namespace examora
