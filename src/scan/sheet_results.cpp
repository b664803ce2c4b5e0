/*
 * Turns graded sheets into stored exam results and into CSV text. Storing takes only settled
 * sheets and asks the caller before one replaces a result already held, while the CSV takes every
 * sheet given, with needsLook filling the column that says what is still open. Both work from the
 * same GradedSheet values, but only storing touches the database.
 */
#include "scan/sheet_results.h"

#include "core/exams/exam_record.h"
#include "core/exams/exam_result_repository.h"
#include "core/formula_guard.h"
#include "core/store/database.h"

#include <QStringList>
#include <algorithm>

namespace examora
{

namespace
{

// A CSV field: guarded against formulas, in double quotes when it holds a comma, a quote or a
// line break.
QString csvField(const QString& value)
{
    // The guard runs before the quoting, so the quotes are chosen for, and wrapped around, the
    // text that is really written.
    const QString guarded = guardFormula(value);
    if (!guarded.contains(QLatin1Char(',')) && !guarded.contains(QLatin1Char('"')) &&
        !guarded.contains(QLatin1Char('\n')) && !guarded.contains(QLatin1Char('\r')))
        return guarded;
    QString doubled = guarded;
    // A quote inside a quoted field is written twice: 5" nib becomes "5"" nib".
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace

ExamResult resultOf(const GradedSheet& sheet, const QDateTime& taken)
{
    ExamResult result;
    result.examId = sheet.examId;
    result.version = QString(versionLetter(sheet.version));
    result.student = sheet.student;
    result.taken = taken.toString(Qt::ISODate);
    result.source = ResultSource::Sheet;
    result.origin = sheet.origin();
    result.score = sheet.score;
    result.answers = sheet.answers;
    return result;
}

StoredSheets storeSheets(Database& store, const std::vector<const GradedSheet*>& sheets,
                         const QDateTime& taken, const ReplaceQuestion& replace)
{
    StoredSheets done;
    ExamResultRepository results(store);
    // An exception from a repository call or from the replace question leaves the loop before the
    // commit, so the batch is not half stored.
    Database::Transaction transaction(store);
    for (const GradedSheet* sheet : sheets) {
        if (!sheet->settled())
            continue;
        const ExamResult result = resultOf(*sheet, taken);
        // Looked up sheet by sheet rather than once before the loop, so that a second sheet of the
        // same student and version finds the one just added.
        const auto stored = results.findSheet(result.examId, result.version, result.student);
        if (!stored) {
            results.add(result);
            ++done.added;
        } else if (replace(*sheet, results.find(*stored).value_or(ExamResult{}))) {
            results.replace(*stored, result);
            ++done.replaced;
        } else {
            ++done.kept;
        }
    }
    transaction.commit();
    return done;
}

QString needsLook(const GradedSheet& sheet)
{
    // An unreadable page has a reason of its own, and its digits and questions are not looked at.
    if (!sheet.readable())
        return sheet.reason;
    QStringList needs;
    // A question mark in the number stands for a digit that was not read.
    if (sheet.student.contains(QLatin1Char('?')))
        needs << QStringLiteral("student number");
    if (!sheet.doubtfulQuestions.empty()) {
        QStringList numbers;
        for (int q : sheet.doubtfulQuestions)
            numbers << QString::number(q);
        needs << (numbers.size() == 1 ? QStringLiteral("question ")
                                      : QStringLiteral("questions ")) +
                     numbers.join(QStringLiteral(", "));
    }
    return needs.join(QStringLiteral("; "));
}

QByteArray sheetsCsv(const std::vector<const GradedSheet*>& sheets)
{
    // The sheet with the most answers sets the number of question columns. With sheets of 40 and
    // 25 answers the header runs to Q40, and the second row simply ends after its 25th answer.
    // With no sheets only the six fixed columns are written.
    qsizetype questions = 0;
    for (const GradedSheet* sheet : sheets)
        questions = std::max(questions, sheet->answers.size());
    QStringList header = {QStringLiteral("SOURCE"),  QStringLiteral("EXAM"),
                          QStringLiteral("VERSION"), QStringLiteral("STUDENT"),
                          QStringLiteral("SCORE"),   QStringLiteral("NEEDS_LOOK")};
    for (qsizetype q = 1; q <= questions; ++q)
        header << QStringLiteral("Q%1").arg(q);
    QString text = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const GradedSheet* sheet : sheets) {
        // A negative version has no letter and an unreadable sheet has no score; both fields stay
        // blank, so that a page not read cannot be taken for a score of 0.
        QStringList row = {sheet->origin(),
                           sheet->examId,
                           sheet->version >= 0 ? QString(versionLetter(sheet->version)) : QString(),
                           sheet->student,
                           sheet->readable() ? QString::number(sheet->score) : QString(),
                           needsLook(*sheet)};
        for (const QString& answer : sheet->answers)
            row << answer;
        QStringList fields;
        for (const QString& value : row)
            fields << csvField(value);
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // The mark is the three UTF-8 bytes EF BB BF, by which a spreadsheet can tell the encoding.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace examora
