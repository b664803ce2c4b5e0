// The engine text run in a real VBScript interpreter (Wine's cscript) behind a small ASP host
// of our own: a generated page shows, grades, records, mails and lists results as a web server
// would run it. Each run is one request; the VBScript checks print their closing line.

#include "asp_to_vbs.h"
#include "server_exam_fixture.h"
#include "wine_cscript.h"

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

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The value of a head line "name = <value>" as it stands in the page.
QByteArray headValue(const QByteArray& vbs, const QByteArray& name)
{
    for (const QByteArray& line : vbs.split('\n'))
        if (line.startsWith(name + " = "))
            return line.mid(name.size() + 3).trimmed();
    return {};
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

private:
    std::unique_ptr<Site> site(bool mail = false);
    QString runCase(Site& site, const QString& name);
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

// Runs one case file against the site's page; empty when its checks all passed.
QString TestServerEngine::runCase(Site& site, const QString& name)
{
    const QByteArray caseText =
        fileBytes(QStringLiteral(EXAMORA_ASP_DIR "/cases/") + name + ".vbs");
    if (caseText.isEmpty())
        return QStringLiteral("no case file ") + name;
    const QByteArray script =
        host_ + "\r\n" + fixture_ + "\r\nHostExamId = " + headValue(site.vbs, "id") +
        "\r\nHostStoredPassword = " + headValue(site.vbs, "password") + "\r\n" + caseText +
        "\r\nCaseRequest\r\n" + site.vbs + "\r\nCaseChecks\r\nHostFinish\r\n";
    const QString file = QStringLiteral("run_") + name + QStringLiteral(".vbs");
    QFile out(QDir(site.folder()).filePath(file));
    if (!out.open(QIODevice::WriteOnly) || out.write(script) != script.size())
        return QStringLiteral("cannot write ") + file;
    out.close();

    const ScriptRun run = wine_->run(site.folder(), file);
    if (!run.finished)
        return name + QStringLiteral(": cscript did not finish\n") + run.report();
    if (run.passed < 0)
        return name + QStringLiteral(": no closing line (a VBScript error stopped it)\n") +
               run.report();
    if (run.failed != 0 || run.passed == 0)
        return name + QStringLiteral(": checks failed\n") + run.report();
    return {};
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
    Site s(engine_, {row}, false, QStringLiteral("Rates %> 3"));
    RUN_CASE(s, "awkward_values");
}

QTEST_GUILESS_MAIN(TestServerEngine)
#include "tst_server_engine.moc"
