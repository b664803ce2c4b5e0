/*
 * Turns the page reads of a scan into graded sheets in one pass. A page in trouble, or a later
 * page that no sheet before it took, becomes a sheet of its own; a page 1 opens a sheet and draws
 * in the pages that follow it. Letters and doubtful questions gather in the sheet page by page,
 * and the score is worked out once no further page fits.
 */
#include "scan/graded_sheet.h"

#include "core/exams/exam_record.h"
#include "scan/sheet_catalog.h"

#include <QFileInfo>
#include <algorithm>
#include <set>

namespace examora
{

namespace
{

// The student number from the digit bubbles: a digit whose column has exactly one bubble
// filled and none doubtful, '?' for any other.
QString studentNumber(const SheetPage& sheet, const std::vector<BubbleRead>& digits)
{
    QString number(kStudentNumberDigits, QLatin1Char('?'));
    // Per digit column: how many bubbles are filled, how many doubtful, and the value of the last
    // filled one, which is used only when it is the sole one.
    std::vector<int> filled(kStudentNumberDigits, 0), doubtful(kStudentNumberDigits, 0),
        value(kStudentNumberDigits, -1);
    // Bubbles and reads are paired by index, so both must be in the order of the geometry table.
    for (std::size_t i = 0; i < sheet.studentNumber.size() && i < digits.size(); ++i) {
        const DigitBubble& b = sheet.studentNumber[i];
        if (digits[i].mark == BubbleMark::Filled) {
            ++filled[size_t(b.digit)];
            value[size_t(b.digit)] = b.value;
        } else if (digits[i].mark == BubbleMark::Doubtful) {
            ++doubtful[size_t(b.digit)];
        }
    }
    // A column with 3 and 7 both filled stays '?', as does one left blank or one with a doubtful
    // bubble beside a filled one.
    for (int d = 0; d < kStudentNumberDigits; ++d)
        if (filled[size_t(d)] == 1 && doubtful[size_t(d)] == 0)
            number[d] = QChar(u'0' + value[size_t(d)]);
    return number;
}

// A sheet of one page that is not graded: answers stay empty and the score 0, but exam and version
// are kept if the code was read.
GradedSheet troubled(const PageRead& read, std::size_t index)
{
    GradedSheet sheet;
    sheet.file = read.file;
    sheet.firstPage = read.page;
    sheet.pages = {index};
    sheet.trouble = read.trouble;
    sheet.reason = read.reason;
    if (read.code) {
        sheet.examId = read.code->examId;
        sheet.version = read.code->version;
    }
    return sheet;
}

// Adds one page's answers to its sheet.
void takeAnswers(GradedSheet& graded, const SheetPage& sheet, const PageRead& read)
{
    // Starting from the questions already listed keeps the list sorted and free of repeats across
    // pages and bubbles.
    std::set<int> doubtful(graded.doubtfulQuestions.begin(), graded.doubtfulQuestions.end());
    for (std::size_t i = 0; i < sheet.answers.size() && i < read.answers.size(); ++i) {
        const AnswerBubble& b = sheet.answers[i];
        // Questions count from 1, so question 12 needs a list of 12 and sits at index 11.
        if (graded.answers.size() < b.question)
            graded.answers.resize(b.question);
        // Several filled bubbles of a question add up to a text such as "AC". A doubtful one adds
        // no letter, only its question to the list.
        if (read.answers[i].mark == BubbleMark::Filled)
            graded.answers[b.question - 1] += b.letter;
        else if (read.answers[i].mark == BubbleMark::Doubtful)
            doubtful.insert(b.question);
    }
    graded.doubtfulQuestions.assign(doubtful.begin(), doubtful.end());
}

} // namespace

QString GradedSheet::origin() const
{
    const QString name = QFileInfo(file).fileName();
    if (pages.size() > 1)
        return QStringLiteral("%1, pages %2-%3")
            .arg(name)
            .arg(firstPage)
            .arg(firstPage + int(pages.size()) - 1);
    return QStringLiteral("%1, page %2").arg(name).arg(firstPage);
}

int scoreOf(const ExamRecord& exam, int version, const QStringList& answers)
{
    // A version the exam does not have scores 0.
    if (version < 0 || version >= int(exam.versions.size()))
        return 0;
    const std::vector<PlacedQuestion>& placed = exam.versions[size_t(version)];
    int right = 0;
    // Both sides must match whole, so "A" against "AC" earns nothing. The key is compared as
    // stored and must have its letters in order, each once; a question with an empty key is not
    // counted.
    for (std::size_t q = 0; q < placed.size() && q < std::size_t(answers.size()); ++q)
        if (!placed[q].answer.isEmpty() && answerLetters(answers[qsizetype(q)]) == placed[q].answer)
            ++right;
    return right;
}

QString answerLetters(const QString& typed)
{
    QString letters;
    // Keeps A to E in either case and drops the rest and repeats: "c, a a" gives "AC".
    for (QChar c : typed.toUpper())
        if (c >= QLatin1Char('A') && c <= QLatin1Char('E') && !letters.contains(c))
            letters += c;
    std::sort(letters.begin(), letters.end());
    return letters;
}

std::vector<GradedSheet> gradeSheets(const std::vector<PageRead>& reads,
                                     const SheetCatalog& catalog)
{
    std::vector<GradedSheet> sheets;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        const PageRead& read = reads[i];
        if (read.trouble != PageTrouble::None) {
            sheets.push_back(troubled(read, i));
            continue;
        }
        // Relies on a read without trouble having a code whose layout and exam the catalog holds.
        const SheetGeometry* geometry = catalog.geometry(*read.code);
        const ExamRecord* exam = catalog.exam(read.code->examId);
        if (read.code->page != 1) {
            GradedSheet lost = troubled(read, i);
            lost.trouble = PageTrouble::Incomplete;
            lost.reason = QStringLiteral("page %1 of %2 of a sheet, without the pages before it")
                              .arg(read.code->page)
                              .arg(read.code->pages);
            sheets.push_back(std::move(lost));
            continue;
        }
        GradedSheet graded;
        graded.file = read.file;
        graded.firstPage = read.page;
        graded.pages = {i};
        graded.examId = read.code->examId;
        graded.version = read.code->version;
        graded.student = studentNumber(geometry->pages[0], read.digits);
        graded.nameBox = read.nameBox;
        // One entry for each question of the version, so questions on pages that were not found
        // read as unanswered.
        graded.answers.resize(qsizetype(exam->versions[size_t(graded.version)].size()));
        takeAnswers(graded, geometry->pages[0], read);
        // The sheet's further pages follow it in the scan, each with its page number.
        while (int(graded.pages.size()) < read.code->pages && i + 1 < reads.size()) {
            // With pages 1 and 2 taken, only page 3 of the same exam and version fits. The first
            // read that does not fit ends the sheet and is left to the outer loop.
            const PageRead& next = reads[i + 1];
            if (next.trouble != PageTrouble::None || next.code->examId != read.code->examId ||
                next.code->version != read.code->version ||
                next.code->page != int(graded.pages.size()) + 1)
                break;
            // Advances the outer loop's index too, so a page taken here is not handled again as a
            // lost one.
            ++i;
            graded.pages.push_back(i);
            takeAnswers(graded, geometry->pages[size_t(next.code->page - 1)], next);
        }
        if (int(graded.pages.size()) < read.code->pages) {
            graded.trouble = PageTrouble::Incomplete;
            graded.reason = QStringLiteral("only %1 of the sheet's %2 pages follow one another")
                                .arg(graded.pages.size())
                                .arg(read.code->pages);
        }
        // A sheet that lacks pages is scored as well, on the answers it has.
        graded.score = scoreOf(*exam, graded.version, graded.answers);
        sheets.push_back(std::move(graded));
    }
    return sheets;
}

} // namespace examora
