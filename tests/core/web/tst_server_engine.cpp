// The engine text run in a real VBScript interpreter (Wine's cscript) behind a small ASP host
// of our own: a generated page shows, grades, records, mails and lists results as a web server
// would run it. Each run is one request; the VBScript checks print their closing line.

#include "asp_case.h"
#include "asp_to_vbs.h"
#include "server_exam_fixture.h"
#include "wine_cscript.h"

#include "core/exams/exam_result_repository.h"
#include "core/exams/results_import.h"
#include "core/stats/stored_statistics.h"
#include "core/web/engine_text.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtTest>
#include <memory>

using namespace examora;
using namespace examora::test;

namespace
{

// A VBScript string literal; a tab or a line break, which a literal cannot hold, is joined in.
QByteArray vbsText(const QString& text)
{
    QByteArray literal = '"' + text.toUtf8().replace('"', "\"\"") + '"';
    for (const char c : {'\t', '\r', '\n'})
        literal.replace(QByteArray(1, c), "\" & Chr(" + QByteArray::number(int(c)) + ") & \"");
    return literal;
}

QByteArray vbsArray(const QStringList& texts)
{
    QByteArrayList items;
    for (const QString& t : texts)
        items << vbsText(t);
    return "Array(" + items.join(", ") + ")";
}

// Strict reading of the results file: UTF-16 with a byte-order mark, every field quoted.
QList<QStringList> parseResults(const QByteArray& bytes, QString* problem)
{
    QList<QStringList> rows;
    if (!bytes.startsWith("\xFF\xFE")) {
        *problem = QStringLiteral("no UTF-16 byte-order mark");
        return rows;
    }
    const QString text = QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    qsizetype pos = 0;
    while (pos < text.size()) {
        QStringList fields;
        for (;;) {
            if (text[pos] != u'"') {
                *problem = QStringLiteral("unquoted field at %1").arg(pos);
                return rows;
            }
            QString value;
            for (++pos;; ++pos) {
                if (pos >= text.size()) {
                    *problem = QStringLiteral("unterminated field");
                    return rows;
                }
                if (text[pos] == u'"') {
                    if (pos + 1 < text.size() && text[pos + 1] == u'"') {
                        value += u'"';
                        ++pos;
                        continue;
                    }
                    ++pos;
                    break;
                }
                value += text[pos];
            }
            fields << value;
            if (pos < text.size() && text[pos] == u',') {
                ++pos;
                continue;
            }
            break;
        }
        if (text.mid(pos, 2) != QStringLiteral("\r\n")) {
            *problem = QStringLiteral("row not ended by CR LF at %1").arg(pos);
            return rows;
        }
        pos += 2;
        rows << fields;
    }
    return rows;
}

} // namespace

// One exam page in a folder of its own, turned into VBScript once.
struct Site {
    Site(const QString& engine, const QList<QVariantMap>& questions, bool mail,
         const QString& title = {})
        : exam(engine)
    {
        for (const QVariantMap& row : questions)
            exam.addToExam(row);
        exam.t.random.values = {0.5, 0.25, 0.5, 0.75, 0.125};
        ServerExamOptions options = fixedOptions(mail);
        if (!title.isEmpty())
            options.title = title;
        vbs = aspToVbs(exam.writePage(options));
        // For a look at the pages, run files and responses after the test.
        if (qEnvironmentVariableIsSet("EXAMORA_KEEP_SITES")) {
            exam.t.folder.setAutoRemove(false);
            qInfo("site: %s", qPrintable(folder()));
        }
    }
    QString folder() const { return exam.t.folder.path(); }
    QString resultsPath() const
    {
        return folder() + QStringLiteral("/App_Data/exam.asp.results.csv");
    }

    ServerExamFixture exam;
    QByteArray vbs;
};

class TestServerEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void showsEveryQuestion();
    void gradesAndRecordsEachSubmission();
    void hostileNamesAreRecordedWholeAndShownEncoded();
    void scoresViewNeedsThePassword();
    void mailsOnlyWhenChosenAndFailureLosesNothing();
    void unrecordableSubmissionsLoseNoScore();
    void handlesMoreThanAHundredQuestions();
    void sha256MatchesKnownDigests();
    void awkwardValuesStillGiveAWorkingPage();
    void multipleAnswerIsGradedAsOnThePracticePage();
    void namesASpreadsheetWouldRunAreMarked();
    void fieldsASpreadsheetWouldRunAreMarked();
    void concurrentFirstSubmissionsAreAllRecorded();
    void waitsForAResultsFileHeldByAnotherProcess_data();
    void waitsForAResultsFileHeldByAnotherProcess();
    void wrongPasswordsLockTheAddressOut();
    void theResultsFileImportsIntoTheBank();

private:
    std::unique_ptr<Site> site(bool mail = false);
    QString writeRun(Site& site, const QString& name, const QByteArray& prelude,
                     const QString& file);
    QString runCase(Site& site, const QString& name, const QByteArray& prelude = {});
    QList<QStringList> results(Site& site);

    std::unique_ptr<WineCscript> wine_;
    QByteArray host_;
    QByteArray fixture_;
    QString engine_;
};

#define RUN_CASE(site, name)                                                                       \
    do {                                                                                           \
        const QString problem_ = runCase(site, QStringLiteral(name));                              \
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));                                        \
    } while (false)

// The same with VBScript lines (the case's own variables) run before the case file.
#define RUN_CASE_WITH(site, name, prelude)                                                         \
    do {                                                                                           \
        const QString problem_ = runCase(site, QStringLiteral(name), prelude);                     \
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));                                        \
    } while (false)

namespace
{

// The count from the host's line "refused opens: N".
int refusedOpens(const ScriptRun& run)
{
    static const QRegularExpression line(QStringLiteral("^refused opens: (\\d+)\\r?$"),
                                         QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLocal8Bit(run.out));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

void TestServerEngine::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    wine_ = std::make_unique<WineCscript>();
    QVERIFY2(wine_->unavailable().isEmpty(), qPrintable(wine_->unavailable()));
    host_ = fileBytes(QStringLiteral(EXAMORA_ASP_DIR "/asp_host.vbs"));
    fixture_ = fileBytes(QStringLiteral(EXAMORA_ASP_DIR "/fixture_exam.vbs"));
    engine_ = engineTextFromSource(fileBytes(QStringLiteral(EXAMORA_ENGINE_SOURCE)));
    QVERIFY(!host_.isEmpty() && !fixture_.isEmpty() && engine_.size() > 1000);

    // The first run creates the prefix; it also shows that a closing line comes through.
    QTemporaryDir folder;
    QFile probe(folder.filePath(QStringLiteral("probe.vbs")));
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.write("WScript.Echo \"1 passed, 0 failed\"\r\n");
    probe.close();
    const ScriptRun run = wine_->run(folder.path(), QStringLiteral("probe.vbs"), 300000);
    QVERIFY2(run.finished && run.passed == 1 && run.failed == 0, qPrintable(run.report()));
}

std::unique_ptr<Site> TestServerEngine::site(bool mail)
{
    return std::make_unique<Site>(engine_, threeQuestions(), mail);
}

// Writes the run file `file` into the site's folder: the host, the fixture, the page's id and
// password, the prelude, the case file and the page. Empty when written.
QString TestServerEngine::writeRun(Site& site, const QString& name, const QByteArray& prelude,
                                   const QString& file)
{
    const QByteArray caseText =
        fileBytes(QStringLiteral(EXAMORA_ASP_DIR "/cases/") + name + ".vbs");
    if (caseText.isEmpty())
        return QStringLiteral("no case file ") + name;
    const QByteArray script = caseRun(host_, fixture_, site.vbs, caseText, prelude);
    QFile out(QDir(site.folder()).filePath(file));
    if (!out.open(QIODevice::WriteOnly) || out.write(script) != script.size())
        return QStringLiteral("cannot write ") + file;
    return {};
}

// Runs one case file against the site's page; empty when its checks all passed.
QString TestServerEngine::runCase(Site& site, const QString& name, const QByteArray& prelude)
{
    const QString file = QStringLiteral("run_") + name + QStringLiteral(".vbs");
    const QString problem = writeRun(site, name, prelude, file);
    if (!problem.isEmpty())
        return problem;
    return runProblem(name, wine_->run(site.folder(), file));
}

QList<QStringList> TestServerEngine::results(Site& site)
{
    QString problem;
    const QList<QStringList> rows = parseResults(fileBytes(site.resultsPath()), &problem);
    if (!problem.isEmpty())
        qWarning("results file: %s", qPrintable(problem));
    return rows;
}

void TestServerEngine::showsEveryQuestion()
{
    auto s = site();
    RUN_CASE(*s, "show_exam");
    QVERIFY(!QFile::exists(s->folder() + QStringLiteral("/App_Data")));
}

void TestServerEngine::gradesAndRecordsEachSubmission()
{
    auto s = site();
    RUN_CASE(*s, "grade_right");
    RUN_CASE(*s, "grade_wrong");
    RUN_CASE(*s, "grade_superset");

    const QList<QStringList> rows = results(*s);
    QCOMPARE(rows.size(), 3);
    const QString id = QString::fromUtf8(headValue(s->vbs, "id")).remove(u'"');
    static const QRegularExpression stamp(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    for (const QStringList& row : rows) {
        QVERIFY2(stamp.match(row[0]).hasMatch(), qPrintable(row[0]));
        QCOMPARE(row[1], id);
    }
    QCOMPARE(rows[0].mid(2), (QStringList{"Ann Lee", "3", "3", "A", "C", "ABD"}));
    QCOMPARE(rows[1].mid(2), (QStringList{"Bob", "1", "3", "", "C", "A"}));
    QCOMPARE(rows[2].mid(2), (QStringList{"Cy", "1", "3", "", "C", "ABCDE"}));
}

void TestServerEngine::hostileNamesAreRecordedWholeAndShownEncoded()
{
    auto s = site();
    RUN_CASE(*s, "grade_hostile");
    RUN_CASE(*s, "grade_forging");
    RUN_CASE(*s, "scores_hostile");

    const QList<QStringList> rows = results(*s);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].mid(2), (QStringList{"Ann, \"Q\" <script>alert(1)</script>\r\nLee", "3", "3",
                                          "A", "C", "ABD"}));
    QCOMPARE(rows[1].mid(2),
             (QStringList{"Eve\",\"3\",\"3\"\r\n\"x\",\"y", "0", "3", "B", "A", ""}));
}

void TestServerEngine::scoresViewNeedsThePassword()
{
    auto s = site();
    RUN_CASE(*s, "scores_none");
    RUN_CASE(*s, "grade_right");
    RUN_CASE(*s, "grade_wrong");
    RUN_CASE(*s, "scores_form");
    RUN_CASE(*s, "scores_wrong");
    RUN_CASE(*s, "scores_blank");
    RUN_CASE(*s, "scores_hash");
    RUN_CASE(*s, "scores_two");
    RUN_CASE(*s, "scores_unreadable");
    QCOMPARE(results(*s).size(), 2);
}

void TestServerEngine::mailsOnlyWhenChosenAndFailureLosesNothing()
{
    auto s = site(true);
    RUN_CASE(*s, "mail_sent");
    RUN_CASE(*s, "mail_fails");
    RUN_CASE(*s, "mail_hostile");
    const QList<QStringList> rows = results(*s);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1].mid(2), (QStringList{"Ann Lee", "3", "3", "A", "C", "ABD"}));
    // grade_right, on the page without mail, checks that no mail is attempted there.
}

void TestServerEngine::unrecordableSubmissionsLoseNoScore()
{
    auto s = site();
    RUN_CASE(*s, "grade_blank_name");
    RUN_CASE(*s, "grade_stale");
    QVERIFY(!QFile::exists(s->resultsPath()));
    RUN_CASE(*s, "record_fails");
    QCOMPARE(results(*s).size(), 0);
}

void TestServerEngine::handlesMoreThanAHundredQuestions()
{
    QList<QVariantMap> questions;
    for (int i = 1; i <= 120; ++i)
        questions << questionRow(QStringLiteral("Question %1").arg(i), "MC", "B");
    Site s(engine_, questions, false);
    RUN_CASE(s, "many_show");
    RUN_CASE(s, "many_grade");
    const QList<QStringList> rows = results(s);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].size(), 5 + 120);
    QCOMPARE(rows[0][3], QStringLiteral("119"));
    QCOMPARE(rows[0].last(), QStringLiteral("A"));
}

void TestServerEngine::sha256MatchesKnownDigests()
{
    auto s = site();
    RUN_CASE(*s, "sha256");
}

void TestServerEngine::awkwardValuesStillGiveAWorkingPage()
{
    QVariantMap row = questionRow(QStringLiteral("Is 50%> 40%?"), "MC", "A");
    row["RESPONSEA"] = QStringLiteral("one\r\ntwo");
    row["RESPONSEB"] = QStringLiteral("say \"so\"");
    row["EXPLANATION"] = QStringLiteral("first line\r\nsecond %>");
    // NUL characters pasted from another program, in a question and a response.
    QVariantMap pasted = questionRow(QStringLiteral("Pasted") + QChar(0) + QStringLiteral("text?"));
    pasted["RESPONSEB"] = QChar(0) + QStringLiteral("B") + QChar(0);
    Site s(engine_, {row, pasted}, false, QStringLiteral("Rates %> 3"));
    RUN_CASE(s, "awkward_values");
}

// Right exactly when the ticked boxes are the correct ones, an empty set included, as the
// practice page grades: it compares the ticked letters, joined, with the stored ANSWER.
void TestServerEngine::multipleAnswerIsGradedAsOnThePracticePage()
{
    Site s(engine_,
           {questionRow("No response is right.", "MA", ""), questionRow("B and D.", "MA", "BD")},
           false);
    struct Submission {
        QString first, second; // the ticked letters
        int right;
        QString missed;
    };
    const Submission table[] = {
        {"", "BD", 2, ""},
        {"A", "BD", 1, "1"},
        {"", "B", 1, "2"},
        {"ABCDE", "", 0, "1, 2"},
    };
    for (const Submission& t : table) {
        const QByteArray prelude =
            "Dim CaseTicks, CaseRight, CaseMissed\r\nCaseTicks = " + vbsArray({t.first, t.second}) +
            "\r\nCaseRight = " + QByteArray::number(t.right) +
            "\r\nCaseMissed = " + vbsText(t.missed);
        RUN_CASE_WITH(s, "grade_ticks", prelude);
    }
    const QList<QStringList> rows = results(s);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].mid(2), (QStringList{"Tess", "2", "2", "", "BD"}));
}

// A name that begins with =, +, -, @, a tab or a carriage return is written with an apostrophe
// in front, inside its quotes, so that a spreadsheet shows it as text; blanks, tabs and line
// breaks around a name go first. The scores view lists each name as it was recorded.
void TestServerEngine::namesASpreadsheetWouldRunAreMarked()
{
    auto s = site();
    struct Name {
        QString typed;
        QString written;
        QString listed;
    };
    const QList<Name> names = {
        {"=HYPERLINK(\"http://x.example\",\"Ann\")", "'=HYPERLINK(\"http://x.example\",\"Ann\")",
         "=HYPERLINK(\"http://x.example\",\"Ann\")"},
        {"+1", "'+1", "+1"},
        {"-2 Bob", "'-2 Bob", "-2 Bob"},
        {"@SUM(A1)", "'@SUM(A1)", "@SUM(A1)"},
        {"'=Ann", "''=Ann", "'=Ann"},
        {"Ann = Lee", "Ann = Lee", "Ann = Lee"},
        {"'Ann", "'Ann", "'Ann"},
        {"\t=SUM(A1)", "'=SUM(A1)", "=SUM(A1)"},
        {"\r\n\r=1+2\r\n", "'=1+2", "=1+2"},
        {" \tAnn Lee\t\r\n", "Ann Lee", "Ann Lee"},
        {"Ann\tLee", "Ann\tLee", "Ann\tLee"},
    };
    QStringList listed;
    for (const Name& name : names) {
        RUN_CASE_WITH(*s, "grade_named",
                      "Dim CaseTag, CaseName\r\nCaseTag = \"\"\r\nCaseName = " +
                          vbsText(name.typed));
        listed << name.listed;
    }
    const QList<QStringList> rows = results(*s);
    QCOMPARE(rows.size(), names.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i][2], names[i].written);
        QCOMPARE(rows[i].mid(3), (QStringList{"3", "3", "A", "C", "ABD"}));
    }
    RUN_CASE_WITH(*s, "scores_named", "Dim CaseNames\r\nCaseNames = " + vbsArray(listed));
}

// The results file's fields as the engine writes them, and as the scores view reads them back.
void TestServerEngine::fieldsASpreadsheetWouldRunAreMarked()
{
    const QList<QPair<QString, QString>> fields = {
        {"=1+2", "\"'=1+2\""},
        {"+1", "\"'+1\""},
        {"-1", "\"'-1\""},
        {"@A1", "\"'@A1\""},
        {"\t=1", "\"'\t=1\""},
        {"\tAnn", "\"'\tAnn\""},
        {"\r=1", "\"'\r=1\""},
        {"\rAnn", "\"'\rAnn\""},
        {"''\t", "\"'''\t\""},
        {"'Ann", "\"'Ann\""},
        {"Ann\t", "\"Ann\t\""},
        {"Ann=1", "\"Ann=1\""},
        {"\nAnn", "\"\nAnn\""},
        {"", "\"\""},
        {"say \"=1\"", "\"say \"\"=1\"\"\""},
    };
    QStringList values;
    QStringList written;
    for (const auto& [value, field] : fields) {
        values << value;
        written << field;
    }
    auto s = site();
    RUN_CASE_WITH(*s, "csv_fields",
                  "Dim CaseValues, CaseFields\r\nCaseValues = " + vbsArray(values) +
                      "\r\nCaseFields = " + vbsArray(written));
}

// Twenty first submissions at once from separate processes, as separate worker processes of
// one site would send them (each has its own application lock): every one is recorded.
void TestServerEngine::concurrentFirstSubmissionsAreAllRecorded()
{
    auto s = site();
    const int count = 20;
    QStringList names;
    std::vector<std::unique_ptr<PendingScript>> runs;
    for (int i = 1; i <= count; ++i) {
        names << QStringLiteral("Student %1").arg(i);
        const QString file = QStringLiteral("run_together_%1.vbs").arg(i);
        const QString problem =
            writeRun(*s, "grade_named",
                     "Dim CaseTag, CaseName\r\nCaseTag = \"" + QByteArray::number(i) +
                         "\"\r\nCaseName = " + vbsText(names.last()),
                     file);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        runs.push_back(wine_->start(s->folder(), file));
    }
    // Let them go together once all are waiting. Wine now and then fails to start one of many
    // processes launched at once (it ends before the script's first line): such a run is
    // started again, a few times at most; any other early end fails below.
    const QDir dir(s->folder());
    int restarts = 0;
    const auto readyOrEnded = [&] {
        bool all = true;
        for (int i = 1; i <= count; ++i) {
            if (dir.exists(QStringLiteral("ready_%1").arg(i)))
                continue;
            if (runs[i - 1]->running()) {
                all = false;
            } else if (restarts < 3) {
                ++restarts;
                qInfo("run %d ended before its first line; started again", i);
                runs[i - 1] =
                    wine_->start(s->folder(), QStringLiteral("run_together_%1.vbs").arg(i));
                all = false;
            }
        }
        return all;
    };
    QTRY_VERIFY_WITH_TIMEOUT(readyOrEnded(), 120000);
    QVERIFY(!dir.exists(QStringLiteral("App_Data")));
    QFile go(dir.filePath(QStringLiteral("go")));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();

    int refused = 0;
    for (int i = 1; i <= count; ++i) {
        const ScriptRun run = runs[i - 1]->wait();
        const bool ready = dir.exists(QStringLiteral("ready_%1").arg(i));
        const QString problem = runProblem(
            QStringLiteral("run %1 (%2)").arg(i).arg(ready ? "ready" : "never ready"), run);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        refused += refusedOpens(run);
    }
    qInfo("opens refused while the others wrote: %d", refused);

    const QList<QStringList> rows = results(*s);
    QCOMPARE(rows.size(), count);
    QStringList recorded;
    for (const QStringList& row : rows) {
        QCOMPARE(row.mid(3), (QStringList{"3", "3", "A", "C", "ABD"}));
        recorded << row[2];
    }
    recorded.sort();
    names.sort();
    QCOMPARE(recorded, names);
}

void TestServerEngine::waitsForAResultsFileHeldByAnotherProcess_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("a submission") << "grade_while_held";
    QTest::newRow("the scores view") << "scores_while_held";
}

// Another process holds the results file open until the page has been refused it once: the
// page tries again and gets it.
void TestServerEngine::waitsForAResultsFileHeldByAnotherProcess()
{
    QFETCH(QString, request);
    auto s = site();
    RUN_CASE(*s, "grade_right");
    const QDir dir(s->folder());
    QVERIFY(QFile::copy(QStringLiteral(EXAMORA_ASP_DIR "/hold_results.vbs"),
                        dir.filePath(QStringLiteral("hold_results.vbs"))));
    auto holder = wine_->start(s->folder(), QStringLiteral("hold_results.vbs"));
    QTRY_VERIFY_WITH_TIMEOUT(dir.exists(QStringLiteral("holding")) || !holder->running(), 60000);
    QVERIFY(dir.exists(QStringLiteral("holding")));

    const QString problem = runCase(*s, request);
    const ScriptRun held = holder->wait();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString holderProblem = runProblem(QStringLiteral("hold_results"), held);
    QVERIFY2(holderProblem.isEmpty(), qPrintable(holderProblem));
    QCOMPARE(results(*s).size(), request == "grade_while_held" ? 2 : 1);
}

// Five wrong passwords in a row from one address close the scores view to it for five minutes,
// without a check; the clock is the host's, moved on by the steps.
void TestServerEngine::wrongPasswordsLockTheAddressOut()
{
    auto s = site();
    struct Attempt {
        const char* typed;
        const char* address;
        int seconds;
        const char* expect;
    };
    const Attempt steps[] = {
        {"guess 1", "10.0.0.1", 0, "wrong"},    {"guess 2", "10.0.0.1", 1, "wrong"},
        {"guess 3", "10.0.0.1", 2, "wrong"},    {"guess 4", "10.0.0.1", 3, "wrong"},
        {"secret", "10.0.0.1", 4, "shown"}, // a right one clears the count
        {"guess 5", "10.0.0.1", 5, "wrong"},    {"guess 6", "10.0.0.1", 6, "wrong"},
        {"guess 7", "10.0.0.1", 7, "wrong"},    {"guess 8", "10.0.0.1", 8, "wrong"},
        {"guess 9", "10.0.0.1", 9, "wrong"},    // the fifth in a row is still checked
        {"guess 10", "10.0.0.1", 10, "locked"}, // the sixth is not
        {"secret", "10.0.0.1", 308, "locked"},  // nor the right one, within five minutes
        {"secret", "10.0.0.2", 308, "shown"},   // another address is not refused
        {"secret", "10.0.0.1", 309, "shown"},   // five minutes after the fifth
        {"guess 11", "10.0.0.1", 310, "wrong"},
    };
    for (const Attempt& a : steps) {
        const QByteArray prelude =
            "Dim CaseTyped, CaseAddress, CaseSeconds, CaseExpect\r\nCaseTyped = " +
            vbsText(a.typed) + "\r\nCaseAddress = " + vbsText(a.address) +
            "\r\nCaseSeconds = " + QByteArray::number(a.seconds) +
            "\r\nCaseExpect = " + vbsText(a.expect);
        const QString problem = runCase(*s, QStringLiteral("scores_guess"), prelude);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1 from %2 at %3 s: %4")
                                                   .arg(a.typed, a.address)
                                                   .arg(a.seconds)
                                                   .arg(problem)));
    }
}

// The file the engine writes is what File > Import Results... reads: every row stored once
// against the exam the page recorded, a name a spreadsheet would run read back as typed.
void TestServerEngine::theResultsFileImportsIntoTheBank()
{
    auto s = site();
    RUN_CASE(*s, "grade_right");
    RUN_CASE(*s, "grade_wrong");
    RUN_CASE(*s, "grade_superset");
    RUN_CASE_WITH(*s, "grade_named",
                  "Dim CaseTag, CaseName\r\nCaseTag = \"\"\r\nCaseName = " + vbsText("=SUM(A1)"));
    Database& bank = *s->exam.db;
    const ResultsImportReport report = importResults(bank, s->resultsPath());
    QCOMPARE(report.problems, QStringList());
    QCOMPARE(report.stored, 4);
    const QString id = QString::fromUtf8(headValue(s->vbs, "id")).remove(u'"');
    const std::vector<ExamResult> stored = ExamResultRepository(bank).forExam(id);
    QCOMPARE(stored.size(), size_t(4));
    QCOMPARE(stored[3].name, QStringLiteral("=SUM(A1)"));
    QCOMPARE(stored[2].answers, (QStringList{"", "C", "ABCDE"}));
    QCOMPARE(stored[0].score, 3.0);

    // Right: the True/False by Ann and the named student, the Multiple Choice by all four, the
    // Multiple Answer by Ann and the named student.
    const ExamStatistics stats = storedExamStatistics(bank, id);
    QCOMPARE(stats.students, 4);
    QCOMPARE(stats.items.size(), size_t(3));
    QCOMPARE(stats.items[0].difficulty, 0.5);
    QCOMPARE(stats.items[1].difficulty, 1.0);
    QCOMPARE(stats.items[2].difficulty, 0.5);

    const ResultsImportReport again = importResults(bank, s->resultsPath());
    QCOMPARE(again.stored, 0);
    QCOMPARE(again.problems.size(), 4);
}

QTEST_GUILESS_MAIN(TestServerEngine)
#include "tst_server_engine.moc"
