// The record of the exams given, and the seeded draw that orders a paper exam's versions: the
// tables an older bank gains at start-up, and a draw that gives the same versions everywhere.
#include "bank.h"
#include "core/exams/exam_question.h"
#include "core/exams/exam_record_repository.h"
#include "core/exams/exam_result_repository.h"
#include "core/startup/startup.h"
#include "paper/exam_versions.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// Drops the exam tables from a bank, opens it again through compactAndOpen, and passes an exam and
// its results through their repositories to show that the tables are back and keep what they are
// given. A second test checks VersionDraw and drawVersions for known seeds, down to the order of
// questions and responses. Both tests get their questions from one builder, which fills in as many
// one-letter responses as asked for, starting at "a", and leaves the rest unset.
ExamQuestion question(const QString& type, int responses, const QString& answer)
{
    ExamQuestion q;
    q.type = type;
    q.question = QStringLiteral("?");
    for (int r = 0; r < responses; ++r)
        q.responses[size_t(r)] = QString(QChar(u'a' + r));
    q.answer = answer;
    return q;
}

} // namespace

class TestExamRecords : public QObject
{
    Q_OBJECT

private slots:
    void anOlderBankGainsTheRecordAtStartUp()
    {
        QTemporaryDir folder;
        makeDataFile(folder.path());
        {
            // The block ends this connection before compactAndOpen opens the same file.
            auto db = openBank(folder.path());
            for (const char* table :
                 {"EXAM_ANSWERS", "EXAM_RESULTS", "EXAM_ORDER", "EXAM_QUESTIONS", "EXAMS"})
                db->execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        }
        OpenedStore opened = compactAndOpen(folder.path());
        ExamRecord exam;
        exam.id = QStringLiteral("20261222-093015-100000");
        exam.made = QDateTime(QDate(2026, 12, 22), QTime(9, 30, 15));
        exam.title = QStringLiteral("Old bank");
        // The largest unsigned 64-bit value. It is beyond the signed 64-bit range of an SQLite
        // integer, so it shows whether a seed comes back unchanged.
        exam.seed = 18446744073709551615ULL;
        exam.paper = QStringLiteral("Letter");
        exam.questions = {question(kMultipleChoice, 3, QStringLiteral("B"))};
        exam.questions[0].bankId = 4;
        // The order CBA turns the three responses round. B is in the middle and stays in second
        // place, so the placed answer is still B.
        exam.versions = {{placeQuestion(0, exam.questions[0], QStringLiteral("CBA"))}};
        ExamRecordRepository(*opened.store).add(exam);
        QCOMPARE(exam.versions[0][0].answer, QStringLiteral("B"));
        QCOMPARE(ExamRecordRepository(*opened.store).find(exam.id), exam);
        // An exam id can be recorded once. The failed second add must leave the list of ids as it
        // was.
        QVERIFY_THROWS_EXCEPTION(Error, ExamRecordRepository(*opened.store).add(exam));
        QCOMPARE(ExamRecordRepository(*opened.store).ids(), QStringList{exam.id});

        // Results against it: a sheet and a server row, found again to be replaced, not added.
        ExamResultRepository results(*opened.store);
        // The id is 0 until add returns the stored one. The student number is text, so 0042 keeps
        // its zeros.
        ExamResult sheet{0,
                         exam.id,
                         QStringLiteral("A"),
                         QStringLiteral("0042"),
                         {},
                         QStringLiteral("2026-12-23 10:00:00"),
                         ResultSource::Sheet,
                         QStringLiteral("class.pdf, page 2"),
                         1,
                         {QStringLiteral("B")}};
        sheet.id = results.add(sheet);
        ExamResult row = sheet;
        row.source = ResultSource::ServerRow;
        row.student.clear();
        row.name = QStringLiteral("Ann O'Neil");
        row.answers = {QString()};
        row.score = 0;
        row.id = results.add(row);
        // A sheet is found by exam, version and student number, a server row by exam, name and
        // time taken. A difference in one part is enough to find nothing.
        QCOMPARE(results.findSheet(exam.id, QStringLiteral("A"), QStringLiteral("0042")), sheet.id);
        QCOMPARE(results.findSheet(exam.id, QStringLiteral("B"), QStringLiteral("0042")),
                 std::nullopt);
        QCOMPARE(results.findServerRow(exam.id, row.name, row.taken), row.id);
        QCOMPARE(results.findServerRow(exam.id, row.name, QStringLiteral("x")), std::nullopt);
        sheet.answers = {QStringLiteral("C")};
        sheet.score = 0;
        // The replaced result keeps its id and its place before the later row.
        results.replace(sheet.id, sheet);
        QCOMPARE(results.find(sheet.id), sheet);
        QCOMPARE(results.forExam(exam.id), (std::vector<ExamResult>{sheet, row}));
        // A result of an exam never recorded stores nothing.
        ExamResult stray = sheet;
        stray.examId = QStringLiteral("no such exam");
        QVERIFY_THROWS_EXCEPTION(Error, results.add(stray));
        QCOMPARE(results.forExam(stray.examId).size(), size_t(0));
        // Two results with one answer each make 2. The blank answer of the server row counts, the
        // replaced sheet leaves no old answer behind, and the refused result adds none.
        auto answers = opened.store->prepare(QStringLiteral("SELECT count(*) FROM EXAM_ANSWERS"));
        QVERIFY(answers.step());
        QCOMPARE(answers.integer(0), 2);
    }

    void theDrawIsTheRawGeneratorsOutput()
    {
        // std::mt19937_64 seeded with its default 5489: the standard fixes its outputs.
        VersionDraw draw(5489);
        // 2^32 divides 2^64 evenly, so the remainder is the low 32 bits of the generator's first
        // output.
        QCOMPARE(draw.below(1ULL << 32), 14514284786278117030ULL % (1ULL << 32));
        QCOMPARE(draw.below(1), 0ULL);
        // The same seed, the same versions; pinned, so that a change of the draw shows.
        std::vector<ExamQuestion> questions;
        // Question 2 is true/false with two responses, the others are multiple choice with four.
        for (int i = 0; i < 6; ++i)
            questions.push_back(question(i == 2 ? kTrueFalse : kMultipleChoice, i == 2 ? 2 : 4,
                                         QStringLiteral("A")));
        const auto versions = drawVersions(questions, {3, true, true, 42});
        QCOMPARE(drawVersions(questions, {3, true, true, 42}), versions);
        // An entry such as 3:BDAC means that the question at index 3 stands there, with its
        // responses in the order B, D, A, C.
        QStringList printed;
        for (const auto& version : versions) {
            QStringList placed;
            for (const PlacedQuestion& q : version)
                placed << QString::number(q.question) + QLatin1Char(':') + q.responseOrder;
            printed << placed.join(QLatin1Char(' '));
        }
        QCOMPARE(printed, (QStringList{"3:BDAC 1:ADBC 5:ADBC 2:AB 4:DACB 0:CDBA",
                                       "0:BCDA 2:AB 3:CABD 5:ADBC 4:BDCA 1:ADBC",
                                       "5:DCAB 0:ADCB 2:AB 1:DCAB 4:ACBD 3:ACBD"}));
        // Shuffling must leave True before False, so a true/false question keeps AB in each
        // version.
        for (const auto& version : versions)
            for (const PlacedQuestion& q : version)
                if (questions[size_t(q.question)].type == kTrueFalse)
                    QCOMPARE(q.responseOrder, QStringLiteral("AB"));
        // With both switches off, the question at place p is question p, whatever the seed.
        const auto unshuffled = drawVersions(questions, {2, false, false, 42});
        for (const auto& version : unshuffled)
            for (int p = 0; p < int(version.size()); ++p)
                QCOMPARE(version[size_t(p)].question, p);
    }
};

QTEST_MAIN(TestExamRecords)
#include "tst_exam_records.moc"
