// The PHP server page as the generator writes it: which choice gets it, its head's values, the
// password only as a bcrypt hash, the engine at its end, and its failures.

#include "core/exams/exam_record_repository.h"
#include "server_exam_fixture.h"

#include "core/web/engine_text.h"
#include "core/web/php_page.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <crypt.h>
#include <memory>

using namespace examora;
using namespace examora::test;

namespace
{

// Gives the first line with that start, or a null string if there is none, which then fails the
// caller's comparison. The start must be long enough to be unique: "$email " carries its space so
// that it does not match "$email_to".
QString lineStarting(const QByteArray& page, const QString& start)
{
    for (const QString& line : pageLines(page))
        if (line.startsWith(start))
            return line;
    return {};
}

// Whether `password` gives `hash` again, as PHP's password_verify decides.
bool verifies(const QString& password, const QString& hash)
{
    // crypt_data is tens of kilobytes or more, so it goes on the heap; make_unique also zeroes it,
    // the state the crypt functions expect before first use.
    const auto work = std::make_unique<crypt_data>();
    // The stored hash doubles as the setting: its front holds the method, cost and salt, so the
    // right password gives the same string again.
    const char* again = crypt_rn(password.toUtf8().constData(), hash.toLatin1().constData(),
                                 work.get(), sizeof *work);
    // A null result, given for a setting that cannot be used, counts as no match.
    return again && hash == QLatin1String(again);
}

} // namespace

// Each test that writes a page builds its own ServerExamFixture, so no exam, file or prompt count
// carries over. Tests of the page's text call writePage(), which returns the bytes; tests of the
// choice or of a failure script the chooser and call create_asp themselves, counting the server
// prompt through the callback.
class TestPhpPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, so text formatted by the default locale does not vary with the
    // machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void phpQuoted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "Science Quiz"
                               << "'Science Quiz'";
        QTest::newRow("quote") << "it's"
                               << "'it\\'s'";
        // The last backslash is the delicate one: left single, it would escape the closing quote
        // and the literal would run on.
        QTest::newRow("backslash") << "a\\b\\"
                                   << "'a\\\\b\\\\'";
        // Both characters need an escape, so the two become four: the backslash is doubled and the
        // quote gets one of its own.
        QTest::newRow("escaped quote") << "\\'"
                                       << "'\\\\\\''";
        // Inside single quotes PHP expands no variables and sees no closing tag, so this text
        // passes through unchanged.
        QTest::newRow("what PHP would read") << "?> <?php $x {$x} \""
                                             << "'?> <?php $x {$x} \"'";
        // Single quotes have no escape for NUL, so the literal is split and joined to a
        // double-quoted "\0". The input is built in pieces because a C string would end at the
        // NUL.
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b"
                             << "'a' . \"\\0\" . 'b'";
        QTest::newRow("empty") << ""
                               << "''";
    }

    void phpQuoted()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        // The qualifier is needed: inside the class the plain name finds the test slot itself.
        QCOMPARE(examora::phpQuoted(text), literal);
    }

    // The second file type, or a name ending in .php, gets the PHP page; anything else the
    // Active Server Page. Either way the server prompt follows.
    void theChoiceDecidesThePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<bool>("php");
        // The type decides here although the name ends in .txt; in the next two rows the name
        // decides although the type is 0, whatever its case.
        QTest::newRow("PHP type") << "exam.txt" << kPhpPage << true;
        QTest::newRow(".php name") << "exam.php" << 0 << true;
        QTest::newRow(".PHP name") << "EXAM.PHP" << 0 << true;
        QTest::newRow(".asp name") << "exam.asp" << 0 << false;
        QTest::newRow("no ending") << "exam" << 0 << false;
    }

    void theChoiceDecidesThePage()
    {
        QFETCH(QString, name);
        QFETCH(int, fileType);
        QFETCH(bool, php);
        ServerExamFixture f;
        f.addThreeQuestions();
        f.t.saveAs.choose(f.pagePath(name), fileType);
        create_asp(f.t.platform, *f.db, fixedOptions(), [&f] { ++f.prompts; });
        QFile file(f.pagePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray page = file.readAll();
        // The PHP page must start with the tag itself: a byte order mark in front would be sent to
        // the browser as output before the code ran. The Active Server Page does carry one.
        QCOMPARE(page.startsWith("<?php\r\n"), php);
        QCOMPARE(page.startsWith("\xEF\xBB\xBF<%@ Language=VBScript"), !php);
        QCOMPARE(f.prompts, 1);
        QVERIFY(f.t.prompt.shown.isEmpty());
        // Either page's exam is recorded under the identifier its head gives it.
        const QStringList ids = ExamRecordRepository(*f.db).ids();
        QCOMPARE(ids.size(), 1);
        QVERIFY(page.contains(ids[0].toUtf8()));
        const auto exam = ExamRecordRepository(*f.db).find(ids[0]);
        QCOMPARE(exam->kind, ExamKind::Server);
        QCOMPARE(exam->questions.size(), size_t(3));
    }

    void theHeadSetsTheExamAndItsSettings()
    {
        ServerExamFixture f;
        f.addThreeQuestions();
        f.t.random.values = {0.5};
        ServerExamOptions options = fixedOptions();
        // The title is trimmed, and its carriage return and line feed each become a space, which
        // keeps the assignment on one line. Trimming leaves the backslash last, so it must be
        // doubled ahead of the closing quote.
        options.title = QStringLiteral("  Tom's \"Quiz\"\r\nPart 2 \\ ");
        const QByteArray page = f.writePage(options, QStringLiteral("o'neil.php"));
        QCOMPARE(lineStarting(page, "$title"),
                 QStringLiteral("$title = 'Tom\\'s \"Quiz\"  Part 2 \\\\';"));
        QCOMPARE(lineStarting(page, "$instructions"),
                 QStringLiteral("$instructions = 'Answer every question.';"));
        QCOMPARE(lineStarting(page, "$pfile"), QStringLiteral("$pfile = 'o\\'neil.php';"));
        QCOMPARE(lineStarting(page, "$rnumber"), QStringLiteral("$rnumber = 3;"));
        QCOMPARE(lineStarting(page, "$email "), QStringLiteral("$email = 'yes';"));
        QCOMPARE(lineStarting(page, "$email_to"),
                 QStringLiteral("$email_to = 'teacher@example.com';"));
        QCOMPARE(lineStarting(page, "$email_server"),
                 QStringLiteral("$email_server = 'smtp.example.com';"));
        QCOMPARE(lineStarting(page, "$data_folder"),
                 QStringLiteral("$data_folder = 'examora-data';"));
        // The fixed random value settles the end of the identifier; the part before it is left
        // open.
        QVERIFY(QRegularExpression(QStringLiteral("^\\$id = '[^']+595000';$"))
                    .match(lineStarting(page, "$id"))
                    .hasMatch());
        QCOMPARE(lineStarting(page, "$question[0]"),
                 QStringLiteral("$question[0] = 'The sky is \"blue\".';"));
        // The page's arrays count from 0, so [2] is the third question.
        QCOMPARE(lineStarting(page, "$qanswer[2]"), QStringLiteral("$qanswer[2] = 'ABD';"));
        QCOMPARE(lineStarting(page, "$responsee[1]"), QStringLiteral("$responsee[1] = '';"));

        // Without e-mail the settings are still written, as 'no' and an empty literal, so the
        // engine finds each variable set. A blank title and null instructions give way to the
        // fixed texts.
        options = fixedOptions(false);
        options.title = QStringLiteral("   ");
        options.instructions = QString();
        const QByteArray plain = f.writePage(options, QStringLiteral("plain.php"));
        QCOMPARE(lineStarting(plain, "$title"),
                 QStringLiteral("$title = 'Computer Based Examination';"));
        QVERIFY(lineStarting(plain, "$instructions").startsWith("$instructions = 'Please choose"));
        QCOMPARE(lineStarting(plain, "$email "), QStringLiteral("$email = 'no';"));
        QCOMPARE(lineStarting(plain, "$email_to"), QStringLiteral("$email_to = '';"));
    }

    void thePasswordIsOnlyItsBcryptHash()
    {
        ServerExamFixture f;
        f.addThreeQuestions();
        ServerExamOptions options = fixedOptions();
        // The spaces are trimmed before hashing, which is why "secret" verifies below.
        options.password = QStringLiteral(" secret ");
        const QByteArray first = f.writePage(options, QStringLiteral("a.php"));
        const QByteArray second = f.writePage(options, QStringLiteral("b.php"));
        // A bcrypt hash is 60 characters: seven for "$2b$10$", where 10 is the cost, then 22 of
        // salt and 31 of hash, the 53 matched here.
        const QRegularExpression line(
            QStringLiteral("^\\$password = '(\\$2b\\$10\\$[./A-Za-z0-9]{53})';$"));
        const auto a = line.match(lineStarting(first, "$password"));
        const auto b = line.match(lineStarting(second, "$password"));
        QVERIFY(a.hasMatch() && b.hasMatch());
        QVERIFY(a.captured(1) != b.captured(1)); // a salt of its own each time
        QVERIFY(verifies(QStringLiteral("secret"), a.captured(1)));
        QVERIFY(verifies(QStringLiteral("secret"), b.captured(1)));
        // Shows that case counts, and that verifies() does not accept just anything.
        QVERIFY(!verifies(QStringLiteral("Secret"), a.captured(1)));
        QVERIFY(!first.contains("secret"));
    }

    void theEngineEndsThePage()
    {
        ServerExamFixture f;
        f.addThreeQuestions();
        const QByteArray page = f.writePage(fixedOptions(), QStringLiteral("exam.php"));
        const QString engine = builtInText(QStringLiteral("engine.php"));
        // Also proves that the engine text was found: with an empty one, the check of the page's
        // end would need no more than two line ends.
        QVERIFY(engine.startsWith(QStringLiteral("// Examora PHP engine version 2\r\n")));
        QVERIFY(page.endsWith(("\r\n" + engine + "\r\n").toUtf8()));
        // The engine continues the head's block: it neither opens nor closes one.
        QVERIFY(!engine.contains(QStringLiteral("<?php")));
        // With no closing tag the page ends inside PHP code, so its last line end is not sent as
        // output.
        QVERIFY(!engine.contains(QStringLiteral("?>")));
    }

    void anEmptyExamWritesNothing()
    {
        ServerExamFixture f;
        f.t.saveAs.choose(f.pagePath(QStringLiteral("exam.php")));
        create_asp(f.t.platform, *f.db, fixedOptions(), [&f] { ++f.prompts; });
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QCOMPARE(f.t.prompt.shown[0].text,
                 QStringLiteral("A critical error has occurred\r3021 No current record."));
        // The server prompt belongs to a written page, so the failure must not reach the callback.
        QCOMPARE(f.prompts, 0);
        QVERIFY(!QFile::exists(f.pagePath(QStringLiteral("exam.php"))));
    }
};

QTEST_MAIN(TestPhpPage)
#include "tst_php_page.moc"
