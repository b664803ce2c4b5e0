// "examora import" and "examora export" run as a person runs them from a terminal without a
// display: on the bank the program would open, refused while the program holds it, with the
// report on standard error and exit codes 0, 1 and 2.
#include "bank.h"
#include "core/startup/startup.h"
#include "core/startup/store_lock.h"
#include "core/store/category_repository.h"
#include "core/version.h"
#include "exclusive_lock.h"
#include "hard_link.h"
#include "program_run.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

using Run = ProgramRun;

// A relative file name in the arguments is looked up in `folder`, and an installed program makes
// its bank under `home`. The last argument is a number of bytes, left at 0 by every test but the
// one on memory.
Run run(const QString& program, const QStringList& args, const QString& home,
        const QString& folder = {}, rlim_t addressSpace = 0)
{
    return runProgram(program, args, home, folder, addressSpace);
}

// The folder is made first because QFile::copy does not create it. The copy also fails when the
// target exists, so each call needs a fresh path. The permissions are set from the built program
// so that the copy can be started.
bool copyProgram(const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(EXAMORA_PROGRAM, to) &&
           QFile::setPermissions(to, QFile::permissions(EXAMORA_PROGRAM));
}

// Replaces a file that is there, but needs its folder to exist. The file is closed on return, so a
// program started afterwards reads the whole content.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kGift = "$CATEGORY: $course$/top/Physics\n\n"
                         "Light is fast. {T}\n\n"
                         "Sound is faster than light. {F}\n";

} // namespace

// Each test starts the real program as a process of its own, compares its output and exit code,
// and then opens the bank itself to see what was stored. init gives every test, and every row of a
// data table, a new program folder with an empty bank, so no test depends on what another one
// imported.
class TestCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    QString program_; // a portable copy: its folder holds the bank
    QString folder_;

private slots:
    void init()
    {
        // The counter is static, so the folders are named 1, 2, 3 and so on through the whole run
        // and copyProgram does not meet an earlier copy. Copying the program also creates the
        // folder, which is why it comes before makeDataFile.
        static int runs = 0;
        folder_ = root_.filePath(QString::number(++runs));
        program_ = folder_ + "/examora";
        QVERIFY(copyProgram(program_));
        makeDataFile(folder_);
    }
    // A copy of the program is large: one at a time, so that tests run side by side do not
    // fill the disk between them.
    void cleanup() { QDir(folder_).removeRecursively(); }

    void importThenExport()
    {
        writeFile(folder_ + "/in.gift", kGift + "\nTell us. {}\n");
        const Run in = run(program_, {"import", "in.gift"}, root_.path(), folder_);
        QCOMPARE(in.code, 1);
        QCOMPARE(in.err, QString("line 3 \"Light is fast.\": imported into \"Physics\"\n"
                                 "line 5 \"Sound is faster than light.\": imported into "
                                 "\"Physics\"\n"
                                 "line 7 \"Tell us.\": skipped\n"
                                 "    an essay question; the bank holds True/False, Multiple "
                                 "Choice and Multiple Answer questions\n"
                                 "in.gift: 2 imported as they stand, 0 adapted, 1 skipped.\n"));
        QCOMPARE(in.out, QString());

        // The full path needs no working folder. The code is 1 again because of the essay
        // question. The two others are stored a second time, under Review, although Physics
        // already holds them: the same question in another category does not count as already
        // there.
        const Run again = run(
            program_, {"import", folder_ + "/in.gift", "--category", "Review", "--format", "gift"},
            root_.path());
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains("imported into \"Review\""));

        // The lower-case name still finds Physics. Two questions from each category make the four
        // lines of the report.
        const Run out =
            run(program_, {"export", "out.csv", "--category", "physics", "--category", "Review"},
                root_.path(), folder_);
        QCOMPARE(out.code, 0);
        QCOMPARE(out.err.count("exported from"), 4);
        QFile csv(folder_ + "/out.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Five line ends: the header and one line for each of the four questions.
        QCOMPARE(QString::fromUtf8(csv.readAll()).count("\r\n"), 5);

        // None of the imported questions is marked, so the command has nothing to export and ends
        // with code 2 and a single message.
        const Run marked =
            run(program_, {"export", "marked.xml", "--marked"}, root_.path(), folder_);
        QCOMPARE(marked.code, 2);
        QCOMPARE(marked.err, QString("examora: 3021 No question is marked for exams.\n"));
    }

    // A NUL in a question's name or text is no end of the report: every line and the summary
    // come out, on import and on export.
    void aNulKeepsTheReportWhole()
    {
        // The text is joined from pieces around the NUL, because a literal turned into a
        // QByteArray or QString ends at its first NUL. The expected reports below are joined with
        // QChar(0) for the same reason. The file names no category, so the questions go into one
        // called after the file, nul.
        writeFile(folder_ + "/nul.gift", QByteArray("::Na") + '\0' + "me:: Light is fast. {T}\n\n" +
                                             "Sound " + '\0' + "is fast. {T}\n");
        const Run in = run(program_, {"import", "nul.gift"}, root_.path(), folder_);
        QCOMPARE(in.err, QString("line 1 \"Na") + QChar(0) +
                             "me\": imported into \"nul\"\n"
                             "line 3 \"Sound " +
                             QChar(0) +
                             "is fast.\": imported into \"nul\"\n"
                             "nul.gift: 2 imported as they stand, 0 adapted, 0 skipped.\n");
        QCOMPARE(in.code, 0);
        // Export names a question by its number and text, so the first line shows no NUL, which
        // stood in that question's name; the second still carries the one from its text.
        const Run out =
            run(program_, {"export", "out.csv", "--category", "nul"}, root_.path(), folder_);
        QCOMPARE(out.err, QString("question 1 \"Light is fast.\": exported from \"nul\"\n"
                                  "question 2 \"Sound ") +
                              QChar(0) +
                              "is fast.\": exported from \"nul\"\n"
                              "out.csv: 2 exported as they stand, 0 adapted, 0 skipped.\n");
        QCOMPARE(out.code, 0);
    }

    // The same file twice adds nothing the second time, which is no loss; --duplicates adds
    // the questions again.
    void importingTwice()
    {
        // The bank holds 2 questions after the first import and still 2 after the second. With
        // --duplicates the same file adds both again, which makes 4.
        writeFile(folder_ + "/in.gift", kGift);
        QCOMPARE(run(program_, {"import", "in.gift"}, root_.path(), folder_).code, 0);
        const Run again = run(program_, {"import", "in.gift"}, root_.path(), folder_);
        QCOMPARE(again.err, QString("line 3 \"Light is fast.\": already in the bank, in "
                                    "\"Physics\"\n"
                                    "line 5 \"Sound is faster than light.\": already in the bank, "
                                    "in \"Physics\"\n"
                                    "in.gift: 0 imported as they stand, 0 adapted, 0 skipped, 2 "
                                    "already in the bank.\n"));
        // Questions already in the bank are counted apart from skipped ones, so the code is 0 and
        // not 1.
        QCOMPARE(again.code, 0);
        QCOMPARE(countOf(*openBank(folder_), "SELECT * FROM QUESTIONS"), 2);
        const Run added =
            run(program_, {"import", "in.gift", "--duplicates"}, root_.path(), folder_);
        QCOMPARE(added.code, 0);
        QCOMPARE(added.err.count("imported into"), 2);
        QCOMPARE(countOf(*openBank(folder_), "SELECT * FROM QUESTIONS"), 4);
    }

    // Each row gives a command line and the whole of standard error, which must match to the
    // letter. The rows share exit code 2 and an empty bank, both checked in errors().
    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QStringList{"import", "none.gift"}
                                      << "examora: 3024 Could not find file 'none.gift'.\n";
        QTest::newRow("malformed file")
            << QStringList{"import", "bad.gift"}
            << "examora: 321 Invalid file format: line 3: the answers opened with { are not "
               "closed with }\n";
        // The file named here is malformed as well, yet the complaint is about the format: an
        // unknown format is refused before the content matters.
        QTest::newRow("unknown format")
            << QStringList{"import", "bad.gift", "--format", "word"}
            << "examora: the format \"word\" is none of moodle, gift, aiken, csv and qti.\n";
        // Nothing is marked in the new bank, so this row also shows that the format is refused
        // before the questions are looked up.
        QTest::newRow("export to Aiken")
            << QStringList{"export", "x.txt", "--marked", "--format", "aiken"}
            << "examora: 321 Invalid file format: Aiken files can be imported, not exported.\n";
        QTest::newRow("export of nothing")
            << QStringList{"export", "x.xml"}
            << "examora: name the categories to export with --category, or export the marked "
               "questions with --marked.\n";
        QTest::newRow("duplicates on export")
            << QStringList{"export", "x.xml", "--marked", "--duplicates"}
            << "examora: --duplicates belongs to import.\n";
        QTest::newRow("unknown category") << QStringList{"export", "x.xml", "--category", "Nope"}
                                          << "examora: the bank has no category named \"Nope\".\n";
        QTest::newRow("unknown option") << QStringList{"import", "x.gift", "--into", "A"}
                                        << "examora: Unknown option 'into'. See examora --help.\n";
        QTest::newRow("no file") << QStringList{"import"}
                                 << "examora: name the command and one file; see examora "
                                    "--help.\n";
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Written for every row, though only two of them name it; the other rows must fail for
        // their own reason.
        writeFile(folder_ + "/bad.gift", "Fine {T}\n\nOpen {\n");
        const Run r = run(program_, args, root_.path(), folder_);
        QCOMPARE(r.err, message);
        QCOMPARE(r.code, 2);
        QCOMPARE(countOf(*openBank(folder_), "SELECT * FROM QUESTIONS"), 0);
    }

    // Markup nested past any question's need, which once overflowed the stack, is refused by
    // its line.
    void nestedFileIsRefused()
    {
        writeFile(folder_ + "/deep.xml", "<quiz>\n<question type=\"truefalse\"><questiontext>"
                                         "<text>" +
                                             QByteArray("<b>").repeated(58000) + "</text>");
        const Run r = run(program_, {"import", "deep.xml"}, root_.path(), folder_);
        QCOMPARE(r.err, QString("examora: 321 Invalid file format: line 2: elements nested more "
                                "than 256 deep\n"));
        QCOMPARE(r.code, 2);
        QCOMPARE(countOf(*openBank(folder_), "SELECT * FROM QUESTIONS"), 0);
    }

    // Both answers come on standard output with code 0, unlike the reports of import and export,
    // which go to standard error. The expected version is put together from the program's own
    // constants, so a new version needs no change here.
    void helpAndVersion()
    {
        const Run help = run(program_, {"--help"}, root_.path());
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.contains("examora import FILE [--category NAME] [--format F]"));
        QVERIFY(help.out.contains("examora export FILE (--category NAME ... | --marked)"));
        const Run version = run(program_, {"--version"}, root_.path());
        QCOMPARE(version.code, 0);
        QCOMPARE(version.out, QString("Examora %1.%2.%3\n")
                                  .arg(kVersionMajor)
                                  .arg(kVersionMinor)
                                  .arg(kVersionRevision));
    }

    // "examora page" writes the page the exam wizard would, of the type OUT's ending or
    // --modern names, after the wizard's checks.
    void pages_data()
    {
        // `start` holds the first bytes of the page, which tell the four kinds apart. pages()
        // takes the file name from args[1], so a row must give the kind first and the file second.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("practice") << QStringList{"practice", "quiz.htm", "--category", "physics",
                                                 "--count",  "2",        "--title",    "Light"}
                                  << QByteArray("\xEF\xBB\xBF<HTML>\r\n");
        // The ending is .htm as in the row above, so only --modern selects this page. The category
        // is the entry that stands for all of them.
        QTest::newRow("for phones")
            << QStringList{"practice", "phone.htm", "--category", "All Available Categories",
                           "--count",  "2",         "--modern"}
            << QByteArray("<!DOCTYPE html>\r\n<html lang=\"en\">");
        // The PHP page must start with its opening tag: PHP sends whatever stands before the tag
        // to the browser. The practice and ASP rows expect a UTF-8 byte order mark first instead.
        QTest::newRow("PHP") << QStringList{"server",          "exam.php",      "--category",
                                            "Physics",         "--count",       "2",
                                            "--password-file", "secret.txt",    "--email",
                                            "me@example.org",  "--mail-server", "mail.example.org"}
                             << QByteArray("<?php\r\n");
        QTest::newRow("ASP") << QStringList{"server",  "exam.asp", "--category",      "Physics",
                                            "--count", "2",        "--password-file", "secret.txt"}
                             << QByteArray("\xEF\xBB\xBF<%@ Language=VBScript");
    }

    void pages()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, start);
        writeFile(folder_ + "/in.gift", kGift);
        // The line end after the password must not get in the way of the page. The file is written
        // for the practice rows too, which do not use it.
        writeFile(folder_ + "/secret.txt", "s3cret\n");
        QCOMPARE(run(program_, {"import", "in.gift"}, root_.path(), folder_).code, 0);
        const Run page = run(program_, QStringList{"page"} + args, root_.path(), folder_);
        // On a failure the program's own report is shown, which says more than the exit code.
        QVERIFY2(page.code == 0, qPrintable(page.err));
        QVERIFY(page.err.endsWith(" written.\n"));
        QFile file(folder_ + "/" + args[1]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.startsWith(start), bytes.left(80).constData());
        // The password must not stand in the page as plain text. The rows without a password pass
        // this trivially.
        QVERIFY(!bytes.contains("s3cret"));
        QVERIFY(bytes.contains("Light is fast."));
        // Only the PHP row gives a mail address. Its password must appear as a bcrypt hash of cost
        // 10, of which just the prefix is compared, since the salt and hash follow it.
        if (args[1].endsWith(".php")) {
            QVERIFY(bytes.contains("$email_to = 'me@example.org';"));
            QVERIFY(bytes.contains("$password = '$2b$10$"));
        }
    }

    // Code 1 stands for a refusal by the checks on the exam's settings and questions, code 2 for a
    // command that is malformed or cannot be carried out.
    void pageChecksAndErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        // A valid choice of questions, appended to rows about something else so that the question
        // checks cannot be what fails.
        const QStringList physics{"--category", "Physics", "--count", "1"};
        QTest::newRow("no password") << (QStringList{"server", "e.asp"} + physics) << 1
                                     << "examora: Examora requires you to enter a password when "
                                        "saving student scores to a database.\n";
        // mail.org has two parts where the form asks for three; mail.example.org in pages_data
        // passes.
        QTest::newRow("mail host form")
            << (QStringList{"server", "e.php", "--password-file", "secret.txt", "--email",
                            "me@example.org", "--mail-server", "mail.org"} +
                physics)
            << 1
            << "examora: Examora requires you to enter a pop mail server address in the form "
               "xxxxx.xxxxx.xxxxx\n";
        QTest::newRow("blank in password")
            << (QStringList{"server", "e.php", "--password-file", "spaced.txt"} + physics) << 1
            << "examora: Your password cannot contain the & = or \" characters, or blank "
               "spaces.  Please modify.\n";
        QTest::newRow("no such category")
            << QStringList{"practice", "q.htm", "--category", "Chemistry", "--count", "1"} << 1
            << "examora: Examora requires you to select a category of questions for this "
               "examination.\n";
        // --category may go with --marked and then narrows it to that category. Physics has
        // questions but none marked, which gives the same message as a category that does not
        // exist.
        QTest::newRow("no marked question in it")
            << QStringList{"practice", "q.htm", "--marked", "--category", "Physics"} << 1
            << "examora: Examora requires you to select a category of questions for this "
               "examination.\n";
        QTest::newRow("no number")
            << QStringList{"practice", "q.htm", "--category", "Physics", "--count", "0"} << 1
            << "examora: You must select the number of questions for this exam.\n";
        // The imported file puts two questions into Physics, so a count of 3 is one too many.
        QTest::newRow("more than there are")
            << QStringList{"practice", "q.htm", "--category", "Physics", "--count", "3"} << 1
            << "examora: \"Physics\" offers at most 2 questions for a random exam.\n";
        // Without a category to narrow it, --marked on a bank with no marked question ends in a
        // database error with code 2, not in a refused check with code 1.
        QTest::newRow("nothing marked at all") << QStringList{"practice", "q.htm", "--marked"} << 2
                                               << "examora: 3021 No current record.\n";
        QTest::newRow("no kind") << QStringList{"q.htm", "--marked"} << 2
                                 << "examora: name the page, practice or server, and its file; "
                                    "see examora --help.\n";
        // It is --count that clashes with --marked here; the two options without it are accepted
        // together in an earlier row.
        QTest::newRow("both choices")
            << QStringList{"practice", "q.htm", "--marked", "--category", "Physics", "--count", "1"}
            << 2
            << "examora: choose the questions with --category NAME --count N, or with "
               "--marked.\n";
        QTest::newRow("modern server") << (QStringList{"server", "e.php", "--modern"} + physics)
                                       << 2 << "examora: --modern belongs to the practice page.\n";
        QTest::newRow("password for practice")
            << (QStringList{"practice", "q.htm", "--password-file", "secret.txt"} + physics) << 2
            << "examora: --password-file, --email and --mail-server belong to the server "
               "page.\n";
        QTest::newRow("missing password file")
            << (QStringList{"server", "e.php", "--password-file", "none.txt"} + physics) << 2
            << "examora: the password file 'none.txt' cannot be read.\n";
    }

    void pageChecksAndErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        // The questions and both password files are there for every row, so none.txt is the one
        // file a row names in vain.
        writeFile(folder_ + "/in.gift", kGift);
        writeFile(folder_ + "/secret.txt", "s3cret");
        writeFile(folder_ + "/spaced.txt", "two words\r\n");
        QCOMPARE(run(program_, {"import", "in.gift"}, root_.path(), folder_).code, 0);
        const Run page = run(program_, QStringList{"page"} + args, root_.path(), folder_);
        QCOMPARE(page.err, err);
        QCOMPARE(page.code, code);
        // These are all the page names the rows use. An empty list shows that neither a refused
        // check nor an error leaves a page behind.
        QCOMPARE(QDir(folder_).entryList({"q.htm", "e.php", "e.asp"}), QStringList{});
    }

    // A mistyped command is an error with the usage, never a window.
    void unknownCommand()
    {
        // The usage follows the message on standard error, and standard output stays empty.
        const Run r = run(program_, {"imprt", "x"}, root_.path(), folder_);
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.startsWith("examora: there is no command \"imprt\".\n"));
        QVERIFY(r.err.contains("examora import FILE"));
        QCOMPARE(r.out, QString());
    }

    // An export named for the bank, or reaching it through a link, is refused before anything is
    // written: the bank stays byte for byte as it was.
    void exportOverTheBankIsRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("by name") << "name";
        QTest::newRow("through a symbolic link") << "symbolic link";
        QTest::newRow("through a hard link") << "hard link";
    }
    void exportOverTheBankIsRefused()
    {
        QFETCH(QString, how);
        writeFile(folder_ + "/in.gift", kGift);
        QCOMPARE(run(program_, {"import", "in.gift"}, root_.path(), folder_).code, 0);
        const QString bank = storePath(folder_);
        // With the program's folder as working folder, this relative name is the bank itself. In
        // the other rows it is replaced by the name of the link.
        QString target = "data.mdb";
        // The name is assigned inside the call, so the command and the expected message below both
        // use the link's name and not the file it leads to.
        if (how == "symbolic link")
            QVERIFY(QFile::link(bank, folder_ + "/" + (target = "questions.csv")));
        if (how == "hard link")
            QVERIFY(hardLink(bank, folder_ + "/" + (target = "hard.csv")));
        // Read after the import and after the link is made, so the later comparison covers the
        // export alone.
        const QByteArray before = bytesOf(bank);

        // The format is given outright, so a name such as data.mdb is not judged by its ending and
        // the refusal can only be about the bank.
        const Run r = run(program_, {"export", target, "--category", "Physics", "--format", "csv"},
                          root_.path(), folder_);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, QString("examora: 75 Path/File access error: '%1' is the question bank "
                                "(data.mdb); nothing was written. Choose another file.\n")
                            .arg(target));
        QCOMPARE(bytesOf(bank), before);
        QCOMPARE(countOf(*openBank(folder_), "SELECT * FROM QUESTIONS"), 2);
    }

    // A file too large for the memory there is: the import says so and stores nothing. The
    // limit is the smallest of a few under which a small import still runs; the file holds a
    // question of half that size, which no reading of it can hold twice.
    void fileTooLargeForMemory()
    {
#ifdef __SANITIZE_ADDRESS__
        // The skip leaves the test at once; nothing below runs in such a build.
        QSKIP("the address sanitizer reserves more address space than any limit here");
#endif
        writeFile(folder_ + "/small.gift", kGift);
        rlim_t limit = 0;
        // The limits are tried from the smallest up and the first that works is kept. A shift by
        // 20 turns megabytes into bytes: 128 becomes 134217728.
        for (rlim_t mb : {128, 256, 512}) {
            if (run(program_, {"import", "small.gift"}, root_.path(), folder_, mb << 20).code ==
                0) {
                limit = mb << 20;
                break;
            }
        }
        QVERIFY2(limit != 0, "no small limit lets the program import a small file");
        // The starting count for the check at the end, which must find the same 2 questions.
        QCOMPARE(countOf(*openBank(folder_), "SELECT * FROM QUESTIONS"), 2);
        {
            // The inner block closes the file before the program is started, so that everything
            // written is on disk.
            QFile big(folder_ + "/big.gift");
            QVERIFY(big.open(QIODevice::WriteOnly));
            // The blank line ends the small questions, so the blocks and the closing answer form
            // one question of their own.
            big.write(kGift + "\n");
            const QByteArray block(1 << 20, 'x');
            // With a limit of 128 MB the loop writes 64 blocks of 1 MB, half the limit.
            for (rlim_t written = 0; written < limit / 2; written += block.size())
                big.write(block);
            big.write(" {T}\n");
        }
        const Run r = run(program_, {"import", "big.gift"}, root_.path(), folder_, limit);
        // Removed before the comparisons, because a failed QCOMPARE leaves the function at once.
        QFile::remove(folder_ + "/big.gift");
        QCOMPARE(r.err,
                 QString("examora: 7 Out of memory; nothing was changed by this command.\n"));
        QCOMPARE(r.code, 2);
        // The file starts with the two small questions, yet the count has not moved: the failed
        // import leaves the bank as it was.
        QCOMPARE(countOf(*openBank(folder_), "SELECT * FROM QUESTIONS"), 2);
    }

    // While the program, another command or another program holds the bank, a command changes
    // nothing and says which holds it.
    void refusedWhileTheBankIsHeld_data()
    {
        // The holder is a word that the test below turns into a lock. The %1 in a message is
        // filled in there as well, since the path of the bank differs from row to row.
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("message");
        QTest::newRow("the program") << "program"
                                     << "examora: 3045 the question bank '%1' is open in Examora; "
                                        "close the program and try again.\n";
        QTest::newRow("another import or export")
            << "command"
            << "examora: 3045 another import or export is running on the question bank '%1'; "
               "try again when it has finished.\n";
        // One message serves both rows. In SQLite, BEGIN IMMEDIATE keeps other writers out but
        // lets them read, while BEGIN EXCLUSIVE shuts out readers too, unless the database is in
        // WAL mode. A command must stop in both cases.
        const QString another = "examora: 3260 The question bank '%1' is locked by another "
                                "program; nothing was changed. Close that program and try again.\n";
        QTest::newRow("another program, reading and writing") << "exclusive" << another;
        QTest::newRow("another program, writing") << "immediate" << another;
    }
    void refusedWhileTheBankIsHeld()
    {
        QFETCH(QString, holder);
        QFETCH(QString, message);
        writeFile(folder_ + "/in.gift", kGift);
        // One of the two is set, depending on the row. This process holds the lock for as long as
        // the pointer does, while the command runs in another process.
        std::unique_ptr<StoreLock> lock;
        std::unique_ptr<ExclusiveLock> other;
        if (holder == "program")
            lock = std::make_unique<StoreLock>(storePath(folder_), LockHolder::Program);
        else if (holder == "command")
            lock = std::make_unique<StoreLock>(storePath(folder_), LockHolder::Command);
        else
            other = std::make_unique<ExclusiveLock>(
                storePath(folder_), holder == "exclusive" ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
        const Run r = run(program_, {"import", "in.gift"}, root_.path(), folder_);
        QCOMPARE(r.err, message.arg(storePath(folder_)));
        QCOMPARE(r.code, 2);
        // Both are released before the bank is opened for counting, as a lock still held could
        // block the test itself. Resetting the empty one does nothing.
        lock.reset();
        other.reset();
        QCOMPARE(countOf(*openBank(folder_), "SELECT * FROM QUESTIONS"), 0);
    }

    // Installed, a user's first command makes their bank from the template, as the program's
    // first start does, and imports into it.
    void firstStartOfAnInstalledProgram()
    {
        // Builds the layout of an installation: the program in bin and the template bank in
        // share/examora. There is no bank beside the program, so it has to use one in the user's
        // home.
        const QString prefix = root_.filePath("prefix");
        const QString installed = prefix + "/bin/examora";
        QVERIFY(copyProgram(installed));
        QDir().mkpath(prefix + "/share/examora");
        makeDataFile(prefix + "/share/examora");
        const QString home = root_.filePath("home");
        // The file lies outside the installation and the home, and its full path is given because
        // this run has no working folder.
        writeFile(root_.filePath("in.gift"), kGift);
        const Run r = run(installed, {"import", root_.filePath("in.gift")}, home);
        QCOMPARE(r.code, 0);
        // The new bank is in the user's data folder under home.
        const QString bank = home + "/.local/share/Examora";
        QCOMPARE(countOf(*openBank(bank), "SELECT * FROM QUESTIONS"), 2);
        // The template must stay empty, or the next user's bank would start with this user's
        // questions.
        QCOMPARE(countOf(*openBank(prefix + "/share/examora"), "SELECT * FROM QUESTIONS"), 0);
    }
};

// Runs the tests with a QCoreApplication, so the test program needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
