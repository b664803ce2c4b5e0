// The practice quiz generator's steps around the page: the Save As chooser, the file, the view
// prompt and the critical-error report.

#include "core/error.h"
#include "core/exams/exam_record_repository.h"
#include "core/store/exam_repository.h"
#include "core/web/modern_practice_page.h"
#include "core/web/practice_page.h"
#include "exam_fixtures.h"
#include "file_size_limit.h"
#include "scripted_platform.h"
#include "widgets/shared_commands.h"
#include "windows/web/create_java.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using namespace examora;
using namespace examora::test;

namespace
{

// A file that cannot be opened reads as empty bytes, so a page that was not written turns up as a
// failed comparison with the expected bytes.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The outer spaces are deliberate input: the practice page writes the title as received, which the
// forty-thousand-question test checks in its title line.
const QString kTitle = QStringLiteral("  Sample Quiz ");
// The characters outside ASCII make the comparison with the golden page cover the text encoding as
// well as the wording.
const QString kInstructions = QStringLiteral("Choose the best answer. Ω = café.");

// Each test scripts the answers of the Save As chooser and the prompt first, then calls
// create_java once, then reads what the scripted platform recorded and what lies on disk.
// create_java takes its answers from the script while it runs, so a choice set after the call
// would come too late. A test that needs questions puts them in OUT_BIN through db_ before the
// call; one that leaves them out gets the empty-exam error.
class CreateJavaTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlatform> t_;
    // Declared after t_ so that it is destroyed before it: the open data file lies in the folder
    // t_ owns.
    std::unique_ptr<Database> db_;
    QString pages_; // a folder for the chosen files, apart from the data file

    QString pagePath(const QString& name) const { return QDir(pages_).filePath(name); }
    // Every file in the pages folder, a temporary one left behind included.
    QStringList pageFiles() const
    {
        // QDir::Hidden is needed because entryList() otherwise leaves out names that start with a
        // dot, and a leftover temporary file could have one.
        return QDir(pages_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }

    // The page of sampleQuiz() under kTitle and kInstructions, as written out by hand.
    QByteArray expectedPage()
    {
        QFile golden(QStringLiteral(EXAMORA_GOLDEN_DIR "/sample_quiz.htm"));
        // Stopping the run matters here: empty bytes returned for a missing golden file would
        // equal what fileBytes() gives for a missing page, and the comparison would pass.
        if (!golden.open(QIODevice::ReadOnly))
            qFatal("no golden page");
        return golden.readAll();
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // files or questions of the one before. The data file must exist before openBank() opens it.
    void init()
    {
        t_ = std::make_unique<TestPlatform>();
        makeDataFile(t_->folder.path());
        db_ = openBank(t_->folder.path());
        pages_ = t_->folder.filePath("pages");
        QVERIFY(QDir().mkpath(pages_));
    }
    void cleanup()
    {
        // The database is closed before the platform goes, since its file lies in the platform's
        // folder.
        db_.reset();
        t_.reset();
    }

    void cancelWritesNothing()
    {
        // The exam is filled although nothing is to be written: an empty one would raise the error
        // prompt, and the test could not tell a cancel from a failure. No choose() is scripted,
        // which the chooser treats as a cancel.
        fillOutBin(*db_, sampleQuiz());
        create_java(t_->platform, *db_, kTitle, kInstructions);
        // Both types share the pattern *.htm, so the extension cannot tell the pages apart; the
        // chosen type's position has to.
        QCOMPARE(t_->saveAs.filters,
                 QStringList{"HTML Files (*.htm)|*.htm|HTML Files for phones and screen readers "
                             "(*.htm)|*.htm"});
        QVERIFY(QDir(pages_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        QVERIFY(t_->prompt.shown.isEmpty());
        QVERIFY(t_->addresses.opened.isEmpty());
    }

    void offersToViewThePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("opened");
        // The first two rows differ in the answer alone: the page is written and the prompt shown
        // in both, and just the opening depends on it.
        QTest::newRow("Yes opens it") << "quiz.htm" << MessageAnswer::Yes << true;
        QTest::newRow("No leaves it") << "quiz.htm" << MessageAnswer::No << false;
        // The address names the file itself, not a file the name's "#" or "%" would make of it.
        QTest::newRow("a name holding # and %") << "Quiz #3 100%.htm" << MessageAnswer::Yes << true;
    }

    void offersToViewThePage()
    {
        QFETCH(QString, name);
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, opened);
        fillOutBin(*db_, sampleQuiz());
        const QString path = pagePath(name);
        t_->saveAs.choose(path);
        t_->prompt.answer(answer);
        create_java(t_->platform, *db_, kTitle, kInstructions);

        // The page does not hold its own file name, so one golden page serves all three rows.
        QCOMPARE(fileBytes(path), expectedPage());
        // A practice page grades itself and keeps nothing: no exam is recorded for it.
        QVERIFY(ExamRecordRepository(*db_).ids().isEmpty());
        // The count is checked before shown[0] is read: a failed QCOMPARE leaves the function,
        // which keeps an empty list from being indexed.
        QCOMPARE(t_->prompt.shown.size(), 1);
        const ShownMessage& box = t_->prompt.shown[0];
        // The prompt gives the bare file name, not the path that was chosen.
        QCOMPARE(box.text, "The file " + name +
                               " has been created.  Would you like to view it in the default web "
                               "browser?");
        QCOMPARE(box.caption, QStringLiteral("Examora"));
        QCOMPARE(box.icon, MessageIcon::None);
        QCOMPARE(box.buttons, MessageButtons::YesNo);
        QCOMPARE(t_->addresses.opened.size(), opened ? 1 : 0);
        // toLocalFile() drops a fragment, so an address built by parsing the raw name would end at
        // "Quiz " and lose "#3 100%.htm"; getting the full path back shows that the name was
        // encoded.
        if (opened)
            QCOMPARE(t_->addresses.opened[0].toLocalFile(), path);
    }

    // The second file type gets the page for phones and screen readers, keyed with the page's
    // own salt; the view is offered as for the other page.
    void theSecondFileTypeWritesThePageForPhones()
    {
        fillOutBin(*db_, sampleQuiz());
        t_->random.values = {0.5, 0.25, 0.75, 0.125};
        const QString path = pagePath("phone.htm");
        t_->saveAs.choose(path, kModernPracticePage);
        create_java(t_->platform, *db_, "Quiz", "Answer them.");

        // Each random value gives eight hexadecimal digits, the value times 2^32: 0.5 gives
        // 80000000, 0.25 gives 40000000, 0.75 gives c0000000 and 0.125 gives 20000000. The order
        // of the values is the order of the digits.
        const QString salt = QStringLiteral("8000000040000000c000000020000000");
        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        // Writing the expected page with the same writer checks what create_java hands over:
        // questions, title, instructions and salt. The page's own content is checked by the lines
        // that follow.
        write_modern_practice_page(expected, ExamRepository(*db_).questions(), "Quiz",
                                   "Answer them.", salt);
        const QByteArray page = fileBytes(path);
        QCOMPARE(page, expected.data());
        // This page starts at the doctype, with no byte order mark in front, unlike the first file
        // type's page.
        QVERIFY(page.startsWith("<!DOCTYPE html>\r\n<html lang=\"en\">"));
        QVERIFY(page.contains("data-salt=\"" + salt.toLatin1() + "\""));
        // TF answer A, MC answer C, MA answer AD
        const QString keys[] = {answerKey(salt, 1, "A"), answerKey(salt, 2, "C"),
                                answerKey(salt, 3, "AD")};
        for (const QString& key : keys)
            QVERIFY(page.contains("data-key=\"" + key.toLatin1() + "\""));
        // The key is worked out a second time from its parts: the SHA-256 of salt, question number
        // and letters joined by colons, in lower-case hexadecimal. As the number is hashed too,
        // two questions with the same answer get different keys.
        QCOMPARE(answerKey(salt, 3, "AD"),
                 QString::fromLatin1(
                     QCryptographicHash::hash(salt.toLatin1() + ":3:AD", QCryptographicHash::Sha256)
                         .toHex()));
        QCOMPARE(t_->prompt.shown.size(), 1);
        QVERIFY(t_->prompt.shown[0].text.startsWith("The file phone.htm has been created."));
    }

    void keyLettersAreTheStoredLettersInOrder_data()
    {
        // The column holds Text, not QString, so that a missing value and an empty one can be
        // separate rows.
        QTest::addColumn<Text>("answer");
        QTest::addColumn<QString>("letters");
        QTest::newRow("one") << Text("C") << "C";
        QTest::newRow("lower case") << Text("c") << "C";
        // D, A and d become A and D: case is folded, the repeat dropped and the rest sorted. Two
        // spellings of one answer must give the same letters, or hashes made of them would differ.
        QTest::newRow("out of order, twice") << Text("DAd") << "AD";
        // F goes the way of the spaces and the comma, as the responses run from A to E.
        QTest::newRow("other characters") << Text(" A, F B") << "AB";
        QTest::newRow("empty") << Text("") << "";
        QTest::newRow("no value") << Text() << "";
    }

    void keyLettersAreTheStoredLettersInOrder()
    {
        QFETCH(Text, answer);
        QFETCH(QString, letters);
        QCOMPARE(keyLetters(answer), letters);
    }

    void anEmptyExamGivesNoPageForPhones()
    {
        const QString path = pagePath("phone.htm");
        t_->saveAs.choose(path, kModernPracticePage);
        create_java(t_->platform, *db_, "Quiz", "Answer them.");
        QCOMPARE(t_->prompt.shown.size(), 1);
        // The report is the fixed sentence, a carriage return, then the error's number and
        // description.
        QCOMPARE(t_->prompt.shown[0].text,
                 QStringLiteral("A critical error has occurred\r3021 No current record."));
        QVERIFY(pageFiles().isEmpty());
    }

    void replacesAFileNamedWithoutExtension()
    {
        fillOutBin(*db_, sampleQuiz());
        const QString path = pagePath("quiz");
        {
            // The inner block closes the old file, and so flushes it, before create_java runs. Any
            // of its 20000 bytes left behind the new page's end would break the comparison.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(20000, 'x'));
        }
        t_->saveAs.choose(path);
        create_java(t_->platform, *db_, kTitle, kInstructions);
        QCOMPARE(fileBytes(path), expectedPage());
        // The name is used as chosen: no extension is added, so no second file appears beside it.
        QVERIFY(!QFile::exists(path + ".htm"));
        QCOMPARE(t_->prompt.shown.size(), 1);
        QVERIFY(t_->prompt.shown[0].text.startsWith("The file quiz has been created."));
    }

    void emptyExamIsReported()
    {
        const QString path = pagePath("quiz.htm");
        t_->saveAs.choose(path);
        // Yes is scripted so that the empty list of opened addresses is due to the failure and not
        // to a No.
        t_->prompt.answer(MessageAnswer::Yes);
        create_java(t_->platform, *db_, kTitle, kInstructions);
        QCOMPARE(t_->prompt.shown.size(), 1);
        const ShownMessage& box = t_->prompt.shown[0];
        QCOMPARE(box.text,
                 QStringLiteral("A critical error has occurred\r3021 No current record."));
        QCOMPARE(box.caption, kCriticalCaption);
        QCOMPARE(box.icon, MessageIcon::Critical);
        QCOMPARE(box.buttons, MessageButtons::Ok);
        QVERIFY(pageFiles().isEmpty()); // neither the page nor what it was written to
        QVERIFY(t_->addresses.opened.isEmpty());
    }

    void unwritableFileIsReported_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("report");
        // The subfolder is not created, so this gives 76; the next row's "." is the pages folder
        // itself, which exists but cannot be written as a file, and gives 75.
        QTest::newRow("folder missing") << "missing/quiz.htm"
                                        << "A critical error has occurred\r76 Path not found";
        QTest::newRow("a folder") << "."
                                  << "A critical error has occurred\r75 Path/File access error";
        // The page would be renamed over it: a device is not replaced (a full disk is reported
        // as 61 by the page's writer).
        QTest::newRow("a device") << "/dev/full"
                                  << "A critical error has occurred\r75 Path/File access error";
    }

    void unwritableFileIsReported()
    {
        QFETCH(QString, path);
        QFETCH(QString, report);
        fillOutBin(*db_, sampleQuiz());
        // A path from the root is taken as it stands; the other rows are placed below the pages
        // folder.
        t_->saveAs.choose(path.startsWith('/') ? path : pagePath(path));
        t_->prompt.answer(MessageAnswer::Yes);
        create_java(t_->platform, *db_, kTitle, kInstructions);
        QCOMPARE(t_->prompt.shown.size(), 1);
        QCOMPARE(t_->prompt.shown[0].text, report);
        QCOMPARE(t_->prompt.shown[0].caption, kCriticalCaption);
        QVERIFY(t_->addresses.opened.isEmpty());
        QVERIFY(pageFiles().isEmpty());
        // The device must still be a device afterwards: a rename over it would have left a regular
        // file under its name.
        QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists() &&
                !QFileInfo(QStringLiteral("/dev/full")).isFile());
        // pageFiles() does not look in /dev, so a temporary file left beside the device is
        // searched for here.
        QVERIFY(QDir(QStringLiteral("/dev")).entryList({QStringLiteral("full.*")}).isEmpty());
    }

    // Past what a 16-bit counter holds, every question is numbered and the page is whole.
    void aPageOfFortyThousandQuestionsIsWrittenWhole()
    {
        // 40000 lies past 32767, the top of a signed 16-bit counter. One recursive statement makes
        // all the rows; they have no responses and no explanation, which the end of the page shows
        // as "Null" and an empty italic part.
        db_->execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
            "INSERT INTO OUT_BIN (QUESTION, ANSWER, QUESTION_TYPE) "
            "SELECT 'Question ' || i, 'A', 'MC' FROM n");
        const QString path = pagePath("quiz.htm");
        t_->saveAs.choose(path);
        create_java(t_->platform, *db_, kTitle, kInstructions);
        QCOMPARE(t_->prompt.shown.size(), 1);
        QVERIFY(t_->prompt.shown[0].text.startsWith("The file quiz.htm has been created."));
        const QByteArray page = fileBytes(path);
        QVERIFY(
            page.startsWith("\xEF\xBB\xBF<HTML>\r\n<META NAME = \"GENERATOR\"CONTENT = \"EXAMORA "
                            "4.0\">\r\n<title>  Sample Quiz </title>\r\n"));
        // Each question once in each of the page's passes.
        QCOMPARE(page.count("\r\n<p> Question # "), 40000);
        // These are the anchors of the answer section; the count after it takes the script's
        // answer variables, and the one before it the form's questions.
        QCOMPARE(page.count("\r\n<a name=\"m"), 40000);
        QCOMPARE(page.count("\r\nanswer"), 40000);
        QVERIFY(page.contains("\r\nanswer40000=\"A\"\r\naa40000=\"N\"\r\n"));
        QVERIFY(page.contains("\r\n<p> Question # 40000 (Multiple Choice) Question 40000\r\n"));
        // The start and the counts could still hold for a page cut short in its last block, so the
        // end is compared in full.
        QVERIFY(page.endsWith("<a name=\"m40000\"><p>\r\nQuestion # 40000  (Multiple Choice) "
                              "Question 40000</p>\r\n<p> Answer: (A) Null\r\n</p><p><i>\r\n"
                              "</i> <a href=\"#links\">BACK</a></p>\r\n"));
    }

    // A write that fails part way (here the file grows past what the process may write) leaves
    // no page: no file where there was none, the old one byte for byte where there was one.
    void aWriteThatFailsLeavesNoPageOrTheOldOne_data()
    {
        QTest::addColumn<bool>("old");
        QTest::newRow("no file before") << false;
        QTest::newRow("an old page before") << true;
    }

    void aWriteThatFailsLeavesNoPageOrTheOldOne()
    {
        QFETCH(bool, old);
        // The page has to be larger than the limit set below, 256 * 1024 = 262144 bytes, or the
        // write would succeed.
        fillOutBin(*db_, numberedQuiz(3000)); // well over a megabyte
        const QString path = pagePath("quiz.htm");
        const QByteArray oldPage("<HTML>an old page</HTML>\r\n");
        if (old) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(oldPage);
        }
        t_->saveAs.choose(path);
        t_->prompt.answer(MessageAnswer::Yes);
        {
            // The block keeps the limit to the one call, so the checks after it run without it.
            const FileSizeLimit limit(256 * 1024);
            create_java(t_->platform, *db_, kTitle, kInstructions);
        }
        QCOMPARE(t_->prompt.shown.size(), 1);
        // Running into the size limit is reported as 57, apart from the 61 of a full disk.
        QCOMPARE(t_->prompt.shown[0].text,
                 QStringLiteral("A critical error has occurred\r57 Device I/O error"));
        QVERIFY(t_->addresses.opened.isEmpty());
        // The whole folder listing is compared, so a half-written temporary file fails the test
        // too, with or without an old page.
        QCOMPARE(pageFiles(), old ? QStringList{"quiz.htm"} : QStringList{});
        if (old)
            QCOMPARE(fileBytes(path), oldPage);
    }
};

QTEST_GUILESS_MAIN(CreateJavaTest)
#include "tst_create_java.moc"
