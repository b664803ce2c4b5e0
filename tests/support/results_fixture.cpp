/*
 * Builds one fixed exam and the answers given to it, without a database or any random choice.
 * fixtureExam() makes the questions first and then places them twice, once for each version.
 * fixtureResults() holds answers in printed order and printed letters, so they make sense only
 * through the version's placement. A change to the orders of version B therefore needs new answers
 * for its students.
 */
#include "results_fixture.h"

#include "core/exams/exam_question.h"

namespace examora::test
{

namespace
{

// Each letter of `shown` picks its slot by its distance from A: "ABC" fills slots 0, 1 and 2 and
// leaves the others as they were. Letters must be capitals from A on.
ExamQuestion question(const QString& type, const QString& shown, const QString& answer,
                      qint64 bankId)
{
    ExamQuestion q;
    q.bankId = bankId;
    q.type = type;
    q.question = QStringLiteral("Question %1").arg(bankId);
    for (const QChar letter : shown)
        q.responses[size_t(letter.unicode() - u'A')] = QStringLiteral("Response %1").arg(letter);
    q.answer = answer;
    return q;
}

} // namespace

ExamRecord fixtureExam(const std::array<qint64, 5>& bankIds)
{
    ExamRecord exam;
    exam.id = QStringLiteral("20261201-090000-123456");
    exam.title = QStringLiteral("Fixture");
    exam.made = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    exam.questions = {
        question(QStringLiteral("MC"), QStringLiteral("ABCD"), QStringLiteral("B"), bankIds[0]),
        question(QStringLiteral("MC"), QStringLiteral("ABC"), QStringLiteral("A"), bankIds[1]),
        question(QStringLiteral("TF"), QStringLiteral("AB"), QStringLiteral("A"), bankIds[2]),
        question(QStringLiteral("MC"), QStringLiteral("ABCD"), QStringLiteral("D"), bankIds[3]),
        question(QStringLiteral("MA"), QStringLiteral("ABC"), QStringLiteral("AC"), bankIds[4])};
    std::vector<PlacedQuestion> a, b;
    for (int i = 0; i < 5; ++i)
        a.push_back(
            placeQuestion(i, exam.questions[size_t(i)], shownResponses(exam.questions[size_t(i)])));
    // Pairs of an item's index in exam.questions and its response order, listed in printed order.
    const std::pair<int, const char*> orderB[] = {
        {3, "DCBA"}, {4, "CAB"}, {2, "BA"}, {0, "CDAB"}, {1, "BCA"}};
    for (const auto& [item, order] : orderB)
        b.push_back(placeQuestion(item, exam.questions[size_t(item)], QLatin1String(order)));
    exam.versions = {a, b};
    return exam;
}

ExamResult fixtureResult(const char* version, const char* name, const char* taken,
                         QStringList answers)
{
    ExamResult r;
    // The same identifier as in fixtureExam(), so that the result belongs to that exam.
    r.examId = QStringLiteral("20261201-090000-123456");
    r.version = QLatin1String(version);
    r.name = QLatin1String(name);
    r.taken = QLatin1String(taken);
    r.source = ResultSource::ServerRow;
    r.answers = std::move(answers);
    return r;
}

std::vector<ExamResult> fixtureResults()
{
    const char* dayA = "2026-12-01 09:30:00";
    const char* dayB = "2026-12-02 10:15:00";
    // S2's first answer D is to item 3, printed in the order DCBA, so it means bank letter A. The
    // second, AB, is to item 4 in the order CAB and means C and A.
    return {
        fixtureResult("A", "S1", dayA, {"B", "C", "A", "D", "AC"}),
        fixtureResult("B", "S2", dayB, {"D", "AB", "B", "D", "B"}),
        fixtureResult("A", "S3", dayA, {"C", "A", "A", "B", "A"}),
        fixtureResult("B", "S4", dayB, {"B", "A", "B", "D", "A"}),
        fixtureResult("A", "S5", dayA, {"A", "B", "A", "", "C"}),
        fixtureResult("B", "S6", dayB, {"D", "", "B", "C", "A"}),
    };
}

} // namespace examora::test
