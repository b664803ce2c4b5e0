// "examora grade" run as a teacher scripts it, without a display: every sheet read without
// doubt stored, each page that needs a look listed on standard error, exit codes 0, 1 and 2,
// the CSV.
#include "bank.h"
#include "core/exams/exam_record_repository.h"
#include "core/exams/exam_result_repository.h"
#include "program_run.h"
#include "scan/sheet_catalog.h"
#include "scanned_sheets.h"
#include "scripted_platform.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

using Run = ProgramRun;

Run run(const QString& program, const QStringList& args, const QString& home, const QString& folder)
{
    return runProgram(program, args, home, folder);
}

} // namespace

// Each test gets a folder, program copy, bank and exam of its own. Data passes through files:
// scan() writes an image into the folder, grade() runs the program on it, and stored() reads back
// what the bank then holds.
class TestGradeCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    QString program_;
    QString folder_;
    std::unique_ptr<TestPlatform> tp_;
    // Supplies the id by which records and results are looked up, and the PDF from which scan()
    // draws its pages.
    SheetExam exam_;

    // Scans and the CSV are named relative to folder_, which is new for each test, while root_ is
    // the home shared by all of them.
    Run grade(const QStringList& args)
    {
        return run(program_, QStringList{"grade"} + args, root_.path(), folder_);
    }

    // Sheet `copy` filled in for `student` with the key's letters, question `doubtful` half-dark.
    void scan(const QString& name, int copy, const QString& student, int doubtful = 0)
    {
        auto db = openBank(folder_);
        const auto record = ExamRecordRepository(*db).find(exam_.id);
        const auto catalog = SheetCatalog::fromStore(*db);
        // One page geometry serves all copies; `copy` only picks the page of the PDF, counted from
        // 0.
        const SheetPage& sheet = catalog->geometry({exam_.id, 0, kSheetLayout, 1, 1})->pages[0];
        std::vector<double> answers;
        // One darkness per bubble, in the order of sheet.answers: 0 for a letter outside the key,
        // 0.9 for one in it, 0.4 if its question is the doubtful one. With doubtful = 2 only the
        // key's bubbles of question 2 get 0.4; the default 0 matches no question, as they count
        // from 1.
        for (const AnswerBubble& b : sheet.answers)
            answers.push_back(!record->versions[0][size_t(b.question - 1)].answer.contains(b.letter)
                                  ? 0
                              : b.question == doubtful ? 0.4
                                                       : 0.9);
        // The resolution of 200 is given twice and must agree, or the marks would miss their
        // bubbles.
        QVERIFY(SheetScanner::markExactly(SheetScanner::drawPdfPage(exam_.sheetsPdf, copy, 200),
                                          200, sheet, SheetScanner::numberInk(sheet, student),
                                          answers)
                    .save(folder_ + "/" + name));
    }

    // Opens the bank anew on each call, so it sees what the finished program left there.
    std::vector<ExamResult> stored()
    {
        auto db = openBank(folder_);
        return ExamResultRepository(*db).forExam(exam_.id);
    }

private slots:
    void init()
    {
        // The counter outlives the single test, so folders are named 1, 2, 3 and QFile::copy,
        // which does not overwrite, never meets an older copy.
        static int runs = 0;
        folder_ = root_.filePath(QString::number(++runs));
        program_ = folder_ + "/examora";
        QDir().mkpath(folder_);
        QVERIFY(QFile::copy(EXAMORA_PROGRAM, program_));
        QFile::setPermissions(program_, QFile::permissions(EXAMORA_PROGRAM));
        makeDataFile(folder_);
        tp_ = std::make_unique<TestPlatform>();
        auto db = openBank(folder_);
        exam_ = makeSheetExam(*db, *tp_, 6, 1, 3);
    }

    // A copy of the program is large: one at a time, so that tests run side by side do not
    // fill the disk between them.
    void cleanup()
    {
        tp_.reset();
        QDir(folder_).removeRecursively();
    }

    void storesEverySheetReadWithoutDoubt()
    {
        scan("one.png", 0, "10000001");
        scan("two.png", 1, "10000002");
        const Run r = grade({"one.png", "two.png", "--csv", "results.csv"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("2 sheets stored, 0 need a look\n"));
        const auto results = stored();
        QCOMPARE(results.size(), size_t(2));
        QCOMPARE(results[0].student, QStringLiteral("10000001"));
        // The sheet carries exactly the key's letters, hence the full score.
        QCOMPARE(results[0].score, 6.0);
        QCOMPARE(results[1].origin, QStringLiteral("two.png, page 1"));
        QFile csv(folder_ + "/results.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The file is opened without text translation, so the line ends are counted as written:
        // one for each of the two sheets and one more.
        QCOMPARE(QString::fromUtf8(csv.readAll()).count(QStringLiteral("\r\n")), 3);
    }

    // A doubtful sheet, an empty file and a sheet stored already: listed, the rest stored.
    void listsWhatNeedsALookAndExitsWithOne()
    {
        // This first run stores the sheet, so that the second run meets it as a duplicate.
        scan("one.png", 0, "20000001");
        QCOMPARE(grade({"one.png"}).code, 0);
        scan("doubtful.png", 1, "20000002", 2);
        scan("clean.png", 2, "20000003");
        QFile empty(folder_ + "/empty.pdf");
        // Opening for writing and closing at once leaves a file of zero bytes.
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // The clean sheet stands between the others to show that a page with a problem does not
        // stop the run.
        const Run r = grade({"doubtful.png", "empty.pdf", "clean.png", "one.png"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("doubtful.png, page 1: question 2\n"
                                       "empty.pdf, page 1: the file is empty\n"
                                       "one.png, page 1: student 20000001 is stored already (from "
                                       "one.png, page 1); kept\n"));
        // The counts cover this run alone: four files, one stored and three listed.
        QCOMPARE(r.out, QStringLiteral("1 sheets stored, 3 need a look\n"));
        const auto results = stored();
        // One result comes from each run; the doubtful sheet of 20000002 has left none.
        QCOMPARE(results.size(), size_t(2));
        QCOMPARE(results[1].student, QStringLiteral("20000003"));
    }

    void errorsExitWithTwo()
    {
        Run r = grade({});
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, QStringLiteral("examora: name the scanned sheets, SCAN...; see examora "
                                       "--help.\n"));
        // The sheet itself is readable, so the error can only come from the name given for the
        // CSV.
        scan("one.png", 0, "30000001");
        r = grade({"one.png", "--csv", "data.mdb"});
        QCOMPARE(r.code, 2);
        // An error over the CSV name must leave the bank without results, even though a good sheet
        // was named.
        QVERIFY(stored().empty());
    }
};

// Unlike the find tests, this one draws and marks sheet images in its own process, so it runs with
// the fuller application object.
QTEST_MAIN(TestGradeCommand)
#include "tst_grade_command.moc"
