// "examora import" and "examora export" run as a person runs them from a terminal without a
// display: on the bank the program would open, refused while the program holds it, with the
// report on standard error and exit codes 0, 1 and 2.
#include "bank.h"
#include "core/startup/startup.h"
#include "core/startup/store_lock.h"
#include "core/store/category_repository.h"
#include "core/version.h"
#include "hard_link.h"

#include <QProcess>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

struct Run {
    int code = -1;
    QString out;
    QString err;
};

// No display of any kind: a command that made a window would fail.
QProcessEnvironment headless(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    return env;
}

Run run(const QString& program, const QStringList& args, const QString& home,
        const QString& folder = {})
{
    QProcess p;
    p.setProcessEnvironment(headless(home));
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

bool copyProgram(const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(EXAMORA_PROGRAM, to) &&
           QFile::setPermissions(to, QFile::permissions(EXAMORA_PROGRAM));
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kGift = "$CATEGORY: $course$/top/Physics\n\n"
                         "Light is fast. {T}\n\n"
                         "Sound is faster than light. {F}\n";

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    QString program_; // a portable copy: its folder holds the bank
    QString folder_;

private slots:
    void init()
    {
        static int runs = 0;
        folder_ = root_.filePath(QString::number(++runs));
        program_ = folder_ + "/examora";
        QVERIFY(copyProgram(program_));
        makeDataFile(folder_);
    }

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

        const Run again = run(
            program_, {"import", folder_ + "/in.gift", "--category", "Review", "--format", "gift"},
            root_.path());
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains("imported into \"Review\""));

        const Run out =
            run(program_, {"export", "out.csv", "--category", "physics", "--category", "Review"},
                root_.path(), folder_);
        QCOMPARE(out.code, 0);
        QCOMPARE(out.err.count("exported from"), 4);
        QFile csv(folder_ + "/out.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(csv.readAll()).count("\r\n"), 5);

        const Run marked =
            run(program_, {"export", "marked.xml", "--marked"}, root_.path(), folder_);
        QCOMPARE(marked.code, 2);
        QCOMPARE(marked.err, QString("examora: 3021 No question is marked for exams.\n"));
    }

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
        QTest::newRow("unknown format")
            << QStringList{"import", "bad.gift", "--format", "word"}
            << "examora: the format \"word\" is none of moodle, gift, csv and qti.\n";
        QTest::newRow("export of nothing")
            << QStringList{"export", "x.xml"}
            << "examora: name the categories to export with --category, or export the marked "
               "questions with --marked.\n";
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
        writeFile(folder_ + "/bad.gift", "Fine {T}\n\nOpen {\n");
        const Run r = run(program_, args, root_.path(), folder_);
        QCOMPARE(r.err, message);
        QCOMPARE(r.code, 2);
        QCOMPARE(countOf(*openBank(folder_), "SELECT * FROM QUESTIONS"), 0);
    }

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
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("practice") << QStringList{"practice", "quiz.htm", "--category", "physics",
                                                 "--count",  "2",        "--title",    "Light"}
                                  << QByteArray("\xEF\xBB\xBF<HTML>\r\n");
        QTest::newRow("for phones")
            << QStringList{"practice", "phone.htm", "--category", "All Available Categories",
                           "--count",  "2",         "--modern"}
            << QByteArray("<!DOCTYPE html>\r\n<html lang=\"en\">");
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
        writeFile(folder_ + "/secret.txt", "s3cret\n");
        QCOMPARE(run(program_, {"import", "in.gift"}, root_.path(), folder_).code, 0);
        const Run page = run(program_, QStringList{"page"} + args, root_.path(), folder_);
        QVERIFY2(page.code == 0, qPrintable(page.err));
        QVERIFY(page.err.endsWith(" written.\n"));
        QFile file(folder_ + "/" + args[1]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.startsWith(start), bytes.left(80).constData());
        QVERIFY(!bytes.contains("s3cret"));
        QVERIFY(bytes.contains("Light is fast."));
        if (args[1].endsWith(".php")) {
            QVERIFY(bytes.contains("$email_to = 'me@example.org';"));
            QVERIFY(bytes.contains("$password = '$2b$10$"));
        }
    }

    void pageChecksAndErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        const QStringList physics{"--category", "Physics", "--count", "1"};
        QTest::newRow("no password") << (QStringList{"server", "e.asp"} + physics) << 1
                                     << "examora: Examora requires you to enter a password when "
                                        "saving student scores to a database.\n";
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
        QTest::newRow("no marked question in it")
            << QStringList{"practice", "q.htm", "--marked", "--category", "Physics"} << 1
            << "examora: Examora requires you to select a category of questions for this "
               "examination.\n";
        QTest::newRow("no number")
            << QStringList{"practice", "q.htm", "--category", "Physics", "--count", "0"} << 1
            << "examora: You must select the number of questions for this exam.\n";
        QTest::newRow("more than there are")
            << QStringList{"practice", "q.htm", "--category", "Physics", "--count", "3"} << 1
            << "examora: \"Physics\" offers at most 2 questions for a random exam.\n";
        QTest::newRow("nothing marked at all") << QStringList{"practice", "q.htm", "--marked"} << 2
                                               << "examora: 3021 No current record.\n";
        QTest::newRow("no kind") << QStringList{"q.htm", "--marked"} << 2
                                 << "examora: name the page, practice or server, and its file; "
                                    "see examora --help.\n";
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
        writeFile(folder_ + "/in.gift", kGift);
        writeFile(folder_ + "/secret.txt", "s3cret");
        writeFile(folder_ + "/spaced.txt", "two words\r\n");
        QCOMPARE(run(program_, {"import", "in.gift"}, root_.path(), folder_).code, 0);
        const Run page = run(program_, QStringList{"page"} + args, root_.path(), folder_);
        QCOMPARE(page.err, err);
        QCOMPARE(page.code, code);
        QCOMPARE(QDir(folder_).entryList({"q.htm", "e.php", "e.asp"}), QStringList{});
    }

    // A mistyped command is an error with the usage, never a window.
    void unknownCommand()
    {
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
        QString target = "data.mdb";
        if (how == "symbolic link")
            QVERIFY(QFile::link(bank, folder_ + "/" + (target = "questions.csv")));
        if (how == "hard link")
            QVERIFY(hardLink(bank, folder_ + "/" + (target = "hard.csv")));
        const QByteArray before = bytesOf(bank);

        const Run r = run(program_, {"export", target, "--category", "Physics", "--format", "csv"},
                          root_.path(), folder_);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, QString("examora: 75 Path/File access error: '%1' is the question bank "
                                "(data.mdb); nothing was written. Choose another file.\n")
                            .arg(target));
        QCOMPARE(bytesOf(bank), before);
        QCOMPARE(countOf(*openBank(folder_), "SELECT * FROM QUESTIONS"), 2);
    }

    // While the program holds the bank's lock, a command changes nothing.
    void refusedWhileTheProgramIsOpen()
    {
        writeFile(folder_ + "/in.gift", kGift);
        StoreLock held(storePath(folder_));
        const Run r = run(program_, {"import", "in.gift"}, root_.path(), folder_);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, QString("examora: 3045 the question bank '%1' is open in Examora; close "
                                "the program and try again.\n")
                            .arg(storePath(folder_)));
        QCOMPARE(countOf(*openBank(folder_), "SELECT * FROM QUESTIONS"), 0);
    }

    // Installed, a user's first command makes their bank from the template, as the program's
    // first start does, and imports into it.
    void firstStartOfAnInstalledProgram()
    {
        const QString prefix = root_.filePath("prefix");
        const QString installed = prefix + "/bin/examora";
        QVERIFY(copyProgram(installed));
        QDir().mkpath(prefix + "/share/examora");
        makeDataFile(prefix + "/share/examora");
        const QString home = root_.filePath("home");
        writeFile(root_.filePath("in.gift"), kGift);
        const Run r = run(installed, {"import", root_.filePath("in.gift")}, home);
        QCOMPARE(r.code, 0);
        const QString bank = home + "/.local/share/Examora";
        QCOMPARE(countOf(*openBank(bank), "SELECT * FROM QUESTIONS"), 2);
        QCOMPARE(countOf(*openBank(prefix + "/share/examora"), "SELECT * FROM QUESTIONS"), 0);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
