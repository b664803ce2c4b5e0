#pragma once

#include "scan/page_read.h"

#include <QStringList>
#include <vector>

namespace examora
{

class SheetCatalog;
struct ExamRecord;

// One student's answer sheet as read and graded: its page or pages, the student number and
// every answer, with what the program could not read without doubt. A sheet in trouble (not a
// sheet of a recorded exam, a page without marks, a damaged file) keeps its reason.
struct GradedSheet {
    QString file;
    int firstPage = 1;
    std::vector<std::size_t> pages; // its pages among the reads, in order
    PageTrouble trouble = PageTrouble::None;
    QString reason;
    QString examId;
    int version = -1;    // 0 for A
    QString student;     // the digits read, '?' for each doubtful digit
    QStringList answers; // answers[0] is question 1: the printed letters filled, "" none
    std::vector<int> doubtfulQuestions; // the questions (from 1) with a doubtful bubble
    QImage nameBox;
    int score = 0; // questions answered right, of the answers as they stand

    QString origin() const; // "class.pdf, page 3"
    bool readable() const { return trouble == PageTrouble::None; }
    // Read with no doubt left: it can be stored as it is.
    bool settled() const
    {
        return readable() && doubtfulQuestions.empty() && !student.contains(QLatin1Char('?'));
    }
};

// The sheets of the pages read, in page order: a sheet of several pages from its pages in a
// row (page 1, then 2 ...), graded against its exam's version.
std::vector<GradedSheet> gradeSheets(const std::vector<PageRead>& reads,
                                     const SheetCatalog& catalog);

// How many of the version's questions the answers get right: a question with one correct
// response when that bubble alone is filled, a Multiple Answer question when exactly its
// correct ones are.
int scoreOf(const ExamRecord& exam, int version, const QStringList& answers);

// The answer a teacher sets, as the sheet keeps it: the letters in order, each once.
QString answerLetters(const QString& typed);

} // namespace examora
