// "examora paper" run as a teacher scripts it, without a display: the files it writes, what it
// prints, the panel's checks as exit code 1, errors as 2, and a disk that fills up.
#include "bank.h"
#include "core/exams/exam_record_repository.h"
#include "paper_bank.h"
#include "pdf_reading.h"
#include "program_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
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

// Expected texts are written out in full here, so a change of wording in the program shows up as a
// failing test.
const QString kNoCategory =
    QStringLiteral("Examora requires you to select a category of questions for this examination.");
const QString kNoOption = QStringLiteral("Examora requires that you select either random or "
                                         "preselected questions for this examination.");
const QString kNoNumber = QStringLiteral("You must select the number of questions for this exam.");

} // namespace

class TestPaperCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    // Both paths are set anew by init() for each test function and each data row; root_ alone
    // lasts for the whole run.
    QString program_;
    QString folder_;

    // Relative file names in args resolve against folder_, the working folder. The home folder is
    // root_, which all tests share.
    Run paper(const QStringList& args)
    {
        return run(program_, QStringList{"paper"} + args, root_.path(), folder_);
    }

    // Opens its own connection and drops it on return, so it sees only what the finished program
    // committed to the bank.
    QStringList recordedExams()
    {
        auto db = openBank(folder_);
        return ExamRecordRepository(*db).ids();
    }

private slots:
    // Qt Test calls this before each test function and each data row. Every run therefore starts
    // with no output files and no recorded exam, which the absence checks below depend on.
    void init()
    {
        // The counter is static because it must survive between calls: folders are named 1, 2, 3
        // and so on, and no name is used twice.
        static int runs = 0;
        folder_ = root_.filePath(QString::number(++runs));
        program_ = folder_ + "/examora";
        QDir().mkpath(folder_);
        // QFile::copy refuses to overwrite, so the target folder has to be a new one.
        QVERIFY(QFile::copy(EXAMORA_PROGRAM, program_));
        QFile::setPermissions(program_, QFile::permissions(EXAMORA_PROGRAM));
        makeDataFile(folder_);
        auto db = openBank(folder_);
        addPaperQuestions(*db, addCategory(*db, QStringLiteral("Paper")), 6);
    }
    // A copy of the program is large: one at a time, so that tests run side by side do not
    // fill the disk between them.
    void cleanup() { QDir(folder_).removeRecursively(); }

    void writesTheFilesAndPrintsTheExamAndItsSeed()
    {
        // Two versions and two answer sheets are asked for, so that the page count checked below
        // is a product and not just one of the options.
        const Run r = paper({"out.pdf", "--marked", "--category", "Paper", "--versions", "2",
                             "--seed", "5", "--sheets", "2", "--paper", "letter", "--title", "Quiz",
                             "--geometry", "geometry.json"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        const QStringList ids = recordedExams();
        QCOMPARE(ids.size(), 1);
        // The whole of the output is compared: two lines, with the id of the one exam found in the
        // bank. A script can rely on that form.
        QCOMPARE(r.out, QStringLiteral("exam %1\nseed 5\n").arg(ids[0]));
        // Letter paper is 8.5 by 11 inches, at 72 points an inch 612 by 792. toSize() rounds away
        // small fractions in the PDF's page box.
        for (const char* file : {"out.pdf", "out-key.pdf", "out-sheets.pdf"})
            QCOMPARE(pdfPageSize(folder_ + "/" + file).toSize(), QSize(612, 792));
        // 2 versions times 2 sheets each gives 4 pages.
        QCOMPARE(pdfInfo(folder_ + "/out-sheets.pdf", "Pages"), QStringLiteral("4"));

        QFile json(folder_ + "/geometry.json");
        QVERIFY(json.open(QIODevice::ReadOnly));
        const QJsonObject geometry = QJsonDocument::fromJson(json.readAll()).object();
        // The geometry file must carry the id of the recorded exam, which ties the positions in it
        // to the right paper.
        QCOMPARE(geometry["exam"].toString(), ids[0]);
        QCOMPARE(geometry["layout"].toInt(), 1);
        QCOMPARE(geometry["unit"].toString(), QStringLiteral("pt"));
        const QJsonArray versions = geometry["versions"].toArray();
        QCOMPARE(versions.size(), 2);
        // Six questions of 5, 4, 2, 3, 5 and 4 responses: 23 bubbles in every version.
        const QJsonObject page = versions[1].toObject()["pages"].toArray()[0].toObject();
        QCOMPARE(page["answers"].toArray().size(), 23);
        QCOMPARE(page["studentNumber"].toArray().size(), 80);
        QCOMPARE(page["cornerMarks"].toArray().size(), 4);

        // The same seed on the same questions gives the same versions.
        QCOMPARE(paper({"again.pdf", "--marked", "--category", "Paper", "--versions", "2", "--seed",
                        "5", "--paper", "letter", "--title", "Quiz"})
                     .code,
                 0);
        // The second run leaves out --sheets and --geometry, so equal pages also show that these
        // options do not influence how the versions are made.
        QCOMPARE(pdfPages(folder_ + "/again.pdf"), pdfPages(folder_ + "/out.pdf"));
    }

    void drawsAtRandomFromACategory()
    {
        // No --seed is given, so the program has to choose one. Only its form can be checked, and
        // it must still be printed for the exam to be repeatable.
        const Run r = paper({"out.pdf", "--category", "Paper", "--count", "3", "--versions", "4"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QRegularExpression("^exam \\d{8}-\\d{6}-\\d{6}\nseed \\d+\n$")));
        auto db = openBank(folder_);
        const auto exam = ExamRecordRepository(*db).find(ExamRecordRepository(*db).ids()[0]);
        // Three of the six questions are drawn, and the four versions share that one set.
        QCOMPARE(exam->questions.size(), size_t(3));
        QCOMPARE(exam->versions.size(), size_t(4));
        // Answer sheets are written only on request, and this run did not pass --sheets.
        QVERIFY(!QFile::exists(folder_ + "/out-sheets.pdf"));
    }

    void aRefusedChoiceExitsWithOne_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Neither --marked nor --category is given, so there is no source of questions at all. In
        // the next row --count alone already counts as the random choice, and what is missing is
        // then its category.
        QTest::newRow("no option") << QStringList{"out.pdf"} << kNoOption;
        QTest::newRow("count without category")
            << QStringList{"out.pdf", "--count", "2"} << kNoCategory;
        QTest::newRow("unknown category")
            << QStringList{"out.pdf", "--marked", "--category", "Nothing"} << kNoCategory;
        QTest::newRow("no number")
            << QStringList{"out.pdf", "--category", "Paper", "--count", "0"} << kNoNumber;
    }

    void aRefusedChoiceExitsWithOne()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = paper(args);
        QCOMPARE(r.code, 1);
        // Compared in full: the prefix, the message and one line end, with nothing before or
        // after.
        QCOMPARE(r.err, QStringLiteral("examora: ") + message + QLatin1Char('\n'));
        // A refusal has to come before anything is written, so neither the PDF nor an exam record
        // may exist.
        QVERIFY(!QFile::exists(folder_ + "/out.pdf"));
        QVERIFY(recordedExams().isEmpty());
    }

    void anErrorExitsWithTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        // One more than the 26 versions that the disk test below asks for.
        QTest::newRow("27 versions") << QStringList{"out.pdf", "--marked", "--versions", "27"};
        QTest::newRow("A3") << QStringList{"out.pdf", "--marked", "--paper", "a3"};
        QTest::newRow("seed") << QStringList{"out.pdf", "--marked", "--seed", "-1"};
        // data.mdb is the bank's own file, so the geometry output would replace the questions.
        QTest::newRow("geometry over the bank")
            << QStringList{"out.pdf", "--marked", "--geometry", "data.mdb"};
        QTest::newRow("no folder") << QStringList{"nowhere/out.pdf", "--marked"};
    }

    void anErrorExitsWithTwo()
    {
        QFETCH(QStringList, args);
        const QByteArray bank = [&] {
            QFile f(folder_ + "/data.mdb");
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const Run r = paper(args);
        QCOMPARE(r.code, 2);
        // Only the prefix is checked, since each row fails with a message of its own.
        QVERIFY(r.err.startsWith(QStringLiteral("examora: ")));
        QVERIFY(!QFile::exists(folder_ + "/out.pdf"));
        QVERIFY(recordedExams().isEmpty());
    }

    // A real disk that fills up: a small tmpfs, mounted in a mount namespace of the test's own
    // (so it needs root, as CI has, and is gone when the command ends). The old files stay, no
    // new or temporary file is left and no exam is recorded.
    void aDiskThatFillsUpLeavesTheOldFilesAndRecordsNothing()
    {
        if (QStandardPaths::findExecutable("unshare").isEmpty())
            QSKIP("unshare is not installed");
        const QString disk = root_.filePath("small-disk");
        QDir().mkpath(disk);
        // $1 is the small disk, $2 the program and $3 root_. The program's output, exit code and
        // the directory listing go to $3 because the tmpfs is full by then and vanishes with the
        // namespace. 26 versions with 40 sheets each come to 1040 sheet pages, meant to outgrow
        // 192k. ls -A also shows names with a leading dot, so a leftover temporary file would
        // appear.
        const QString script =
            QStringLiteral("mount -t tmpfs -o size=192k tmpfs \"$1\" || exit 99\n"
                           "printf old-test > \"$1/out.pdf\"; printf old-key > \"$1/out-key.pdf\"\n"
                           "printf old-sheets > \"$1/out-sheets.pdf\"\n"
                           "\"$2\" paper \"$1/out.pdf\" --marked --versions 26 --sheets 40 "
                           ">\"$3/out\" 2>\"$3/err\"\n"
                           "echo $? > \"$3/code\"\n"
                           "ls -A \"$1\" > \"$3/files\"; cat \"$1/out.pdf\" \"$1/out-key.pdf\" "
                           "\"$1/out-sheets.pdf\" "
                           "> \"$3/old\"\n");
        // unshare is started here and not the program itself, so the working folder and home that
        // paper() passes along are set by hand.
        QProcess p;
        p.setWorkingDirectory(folder_);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QDir().mkpath(root_.path() + "/runtime");
        env.insert("XDG_RUNTIME_DIR", root_.path() + "/runtime");
        env.insert("HOME", root_.path());
        p.setProcessEnvironment(env);
        // The second "sh" becomes $0 of the script; without it disk would land there and every
        // argument would shift by one.
        p.start("unshare", {"--mount", "--propagation", "private", "sh", "-c", script, "sh", disk,
                            program_, root_.path()});
        QVERIFY(p.waitForFinished(300000));
        // 99 is the script's sign that the mount failed, and 1 is what unshare returns when it may
        // not create the namespace.
        if (p.exitCode() == 99 || p.exitCode() == 1)
            QSKIP("no mount namespace of our own here (needs root)");
        const auto read = [&](const char* name) {
            QFile f(root_.filePath(name));
            f.open(QIODevice::ReadOnly);
            return QString::fromUtf8(f.readAll());
        };
        QCOMPARE(read("code").trimmed(), QStringLiteral("2"));
        QVERIFY2(read("err").contains(QRegularExpression("^examora: (61 Disk full|57 Device)")),
                 qPrintable(read("err")));
        QCOMPARE(read("files").split('\n', Qt::SkipEmptyParts),
                 QStringList({"out-key.pdf", "out-sheets.pdf", "out.pdf"}));
        // printf added no line ends, so the three old contents follow each other directly, in the
        // order cat was given them.
        QCOMPARE(read("old"), QStringLiteral("old-testold-keyold-sheets"));
        // The bank lies in folder_, off the full disk, so nothing but the failed output keeps the
        // exam from being recorded.
        QVERIFY(recordedExams().isEmpty());
    }
};

QTEST_MAIN(TestPaperCommand)
#include "tst_paper_command.moc"
