// Graded sheets stored against their exam in one transaction, a sheet read again offered as a
// replacement rather than stored twice, and the CSV of the results through the formula guard.
#include "bank.h"
#include "core/error.h"
#include "core/exams/exam_record_repository.h"
#include "core/exams/exam_result_repository.h"
#include "scan/sheet_results.h"
#include "scanned_sheets.h"
#include "scripted_platform.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

// Each test gets its own folder, bank and sheet exam from init(), fills in graded sheets by hand
// with sheet(), and hands pointers to them to storeSheets() or sheetsCsv(). The sheets are locals
// that outlive the call, and no image is read here.
class TestSheetResults : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlatform> tp_;
    // Declared after tp_ so that it is destroyed before it: the open data file lies in the
    // platform's folder.
    std::unique_ptr<Database> db_;
    SheetExam exam_;
    // In UTC, so that the stored time reads the same in whatever time zone the test runs.
    const QDateTime when_ = QDateTime(QDate(2026, 12, 26), QTime(11, 0), Qt::UTC);

    // The version counts from 0 and is stored as a letter, 0 as "A". The page counts from 1 but
    // pages holds indexes from 0, so page 5 gives firstPage 5 and pages {4}; a page below 1 would
    // wrap around in size_t.
    GradedSheet sheet(const QString& student, int version = 0, int page = 1)
    {
        GradedSheet s;
        s.file = QStringLiteral("/scans/class.pdf");
        s.firstPage = page;
        s.pages = {size_t(page - 1)};
        s.examId = exam_.id;
        s.version = version;
        s.student = student;
        // One text for each question in order: the second is a blank answer that must keep its
        // place, the third has two letters.
        s.answers =
            QStringList{QStringLiteral("A"), QString(), QStringLiteral("BD"), QStringLiteral("B")};
        // Set by hand rather than worked out from the answers, so the tests check only that it is
        // carried through.
        s.score = 2;
        return s;
    }

    // Counts the rows of every exam, so a sheet stored twice shows even where a lookup by student
    // would find just one.
    int stored() { return countOf(*db_, QStringLiteral("SELECT * FROM EXAM_RESULTS")); }

private slots:
    // Qt Test runs this before each test function. The order matters: the folder comes first, then
    // the data file in it, then the open bank that the exam is written to.
    void init()
    {
        tp_ = std::make_unique<TestPlatform>();
        makeDataFile(tp_->folder.path());
        db_ = openBank(tp_->folder.path());
        exam_ = makeSheetExam(*db_, *tp_, 4, 2, 1);
    }

    void cleanup()
    {
        // The database is closed before the platform and its folder go.
        db_.reset();
        tp_.reset();
    }

    void settledSheetsAreStoredWithEveryAnswer()
    {
        const GradedSheet one = sheet(QStringLiteral("00012345"));
        // A "?" marks a digit that could not be read, which is enough to keep the sheet out of the
        // bank.
        GradedSheet doubtful = sheet(QStringLiteral("0001?345"), 1, 2);
        GradedSheet lost = sheet(QString(), 0, 3);
        lost.trouble = PageTrouble::NoMarks;
        lost.reason = QStringLiteral("no corner marks");
        const StoredSheets done =
            storeSheets(*db_, {&one, &doubtful, &lost}, when_,
                        [](const GradedSheet&, const ExamResult&) { return true; });
        // The callback agrees to everything, so the other two are left out for being unsettled,
        // not for being refused.
        QCOMPARE(done.added, 1);
        const auto all = ExamResultRepository(*db_).forExam(exam_.id);
        QCOMPARE(all.size(), size_t(1));
        QCOMPARE(all[0].student, QStringLiteral("00012345"));
        QCOMPARE(all[0].version, QStringLiteral("A"));
        QCOMPARE(all[0].answers, one.answers);
        QCOMPARE(all[0].score, 2.0);
        QCOMPARE(all[0].origin, QStringLiteral("class.pdf, page 1"));
        QCOMPARE(all[0].source, ResultSource::Sheet);
        QCOMPARE(all[0].taken, QStringLiteral("2026-12-26T11:00:00Z"));
    }

    // The same exam, version and student read again, stored before or earlier in the batch:
    // asked about, then put in the stored one's place or left out, never stored twice.
    void aSheetReadAgainIsOfferedAsAReplacement()
    {
        const GradedSheet first = sheet(QStringLiteral("00000042"));
        storeSheets(*db_, {&first}, when_,
                    [](const GradedSheet&, const ExamResult&) { return false; });
        // Same exam, version and student as the stored sheet, but another page and a changed
        // second answer, so that the two can be told apart afterwards.
        GradedSheet again = sheet(QStringLiteral("00000042"), 0, 5);
        again.answers[1] = QStringLiteral("C");
        GradedSheet twice = sheet(QStringLiteral("00000077"), 1, 6);
        GradedSheet twiceAgain = sheet(QStringLiteral("00000077"), 1, 7);
        QStringList asked;
        // Page 5 meets the stored page 1 and the callback says yes: replaced. Page 6 is new:
        // added. Page 7 meets page 6, stored a moment earlier in this same call, and the callback
        // says no: kept.
        const StoredSheets done =
            storeSheets(*db_, {&again, &twice, &twiceAgain}, when_,
                        [&](const GradedSheet& s, const ExamResult& old) {
                            asked << s.origin() + QStringLiteral(" over ") + old.origin;
                            return s.student == QStringLiteral("00000042");
                        });
        QCOMPARE(asked, QStringList({QStringLiteral("class.pdf, page 5 over class.pdf, page 1"),
                                     QStringLiteral("class.pdf, page 7 over class.pdf, page 6")}));
        QCOMPARE(done.added, 1);
        QCOMPARE(done.replaced, 1);
        QCOMPARE(done.kept, 1);
        // One row from the first call, now replaced, and one for page 6.
        QCOMPARE(stored(), 2);
        ExamResultRepository results(*db_);
        const auto replaced = results.find(
            *results.findSheet(exam_.id, QStringLiteral("A"), QStringLiteral("00000042")));
        QCOMPARE(replaced->answers, again.answers);
        QCOMPARE(replaced->origin, QStringLiteral("class.pdf, page 5"));
    }

    // A failure part way stores nothing of the batch.
    void aFailureStoresNothing()
    {
        // The good sheet stands first, so the count of 0 below shows that its row does not outlast
        // the failure of the second.
        const GradedSheet good = sheet(QStringLiteral("00000001"));
        GradedSheet unknown = sheet(QStringLiteral("00000002"));
        unknown.examId = QStringLiteral("19990101-000000-000000");
        QVERIFY_THROWS_EXCEPTION(
            Error, storeSheets(*db_, {&good, &unknown}, when_,
                               [](const GradedSheet&, const ExamResult&) { return true; }));
        QCOMPARE(stored(), 0);
    }

    void theCsvGuardsEveryField()
    {
        GradedSheet formula = sheet(QStringLiteral("00000003"));
        // The name starts with "=" and holds quotes, so one field tests both the apostrophe put in
        // front and the doubling of quotes.
        formula.file = QStringLiteral("/scans/=HYPERLINK(\"x\").png");
        // Two answers only: the headings run to Q4 because of the longest sheet, while this row
        // simply ends after Q2.
        formula.answers = QStringList{QStringLiteral("A"), QString()};
        GradedSheet lost;
        lost.file = QStringLiteral("/scans/+cmd.tif");
        lost.firstPage = 2;
        lost.pages = {0};
        lost.trouble = PageTrouble::Damaged;
        lost.reason = QStringLiteral("the file is empty");
        GradedSheet doubtful = sheet(QStringLiteral("1234567?"));
        doubtful.doubtfulQuestions = {2, 4};
        const QByteArray bytes = sheetsCsv({&formula, &lost, &doubtful});
        // The file opens with the three bytes of a UTF-8 byte order mark, skipped below before the
        // text is split into lines.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0),
                 QStringLiteral("SOURCE,EXAM,VERSION,STUDENT,SCORE,NEEDS_LOOK,Q1,Q2,Q3,Q4"));
        QCOMPARE(lines.value(1),
                 QStringLiteral("\"'=HYPERLINK(\"\"x\"\").png, page 1\",%1,A,00000003,2,,A,")
                     .arg(exam_.id));
        QCOMPARE(lines.value(2), QStringLiteral("\"'+cmd.tif, page 2\",,,,,the file is empty"));
        // The "?" in the number gives "student number" and the listed questions give the rest; the
        // comma between 2 and 4 is why the field is quoted.
        QCOMPARE(lines.value(3),
                 QStringLiteral("\"class.pdf, page 1\",%1,A,1234567?,2,\"student number; "
                                "questions 2, 4\",A,,BD,B")
                     .arg(exam_.id));
    }
};

QTEST_MAIN(TestSheetResults)
#include "tst_sheet_results.moc"
