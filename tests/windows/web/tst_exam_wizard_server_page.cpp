// A server exam made through the wizard's controls, then run as a web server would run it: the
// page in Wine's VBScript interpreter behind the test host shows the exam, grades and records
// the submissions, mails the results to the address typed in the wizard and shows the scores
// only for the password typed there.

#include "asp_case.h"
#include "asp_to_vbs.h"
#include "modal.h"
#include "server_exam_fixture.h"
#include "wine_cscript.h"
#include "wizard_driver.h"

#include "core/web/engine_text.h"

#include <QDir>
#include <QtTest>
#include <memory>

using namespace examora;
using namespace examora::test;

class TestExamWizardServerPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        wine_ = std::make_unique<WineCscript>();
        QVERIFY2(wine_->unavailable().isEmpty(), qPrintable(wine_->unavailable()));
        host_ = fileBytes(QStringLiteral(EXAMORA_ASP_DIR "/asp_host.vbs"));
        fixture_ = fileBytes(QStringLiteral(EXAMORA_ASP_DIR "/fixture_exam.vbs"));
        engine_ = engineTextFromSource(fileBytes(QStringLiteral(EXAMORA_ENGINE_SOURCE)));
        QVERIFY(!host_.isEmpty() && !fixture_.isEmpty() && engine_.size() > 1000);
    }

    void theWizardsServerExamRunsOnTheServer()
    {
        // The fixed exam of the case files, drawn at random from all categories: the scripted
        // draws always take the first question left, so the exam keeps the bank's order.
        WizardDriver d({{"Science", threeQuestions()}}, engine_);
        d.perform({"server", "password=secret", "title=Science Quiz",
                   "instructions=Answer every question.", "random=All Available Categories",
                   "number=3", "mail", "email=teacher@example.com", "host=smtp.example.com"});
        QTemporaryDir site;
        const QString page = QDir(site.path()).filePath("exam.asp");
        d.t.saveAs.choose(page);
        QString prompt;
        whenModal([&](QWidget* w) {
            prompt = w->objectName();
            QTest::mouseClick(w->findChild<QPushButton*>("cmdContinue"), Qt::LeftButton);
        });
        d.click("cmdCreate");

        QVERIFY(d.t.prompt.shown.isEmpty());
        QCOMPARE(prompt, QString("frmHelpServer"));
        QVERIFY(!d.w->isVisible());
        const QByteArray vbs = aspToVbs(fileBytes(page));
        QVERIFY(!vbs.isEmpty());
        // Ann Lee answers everything right (and is mailed), Bob one of three; the scores view
        // lists both for "secret" and refuses "Secret".
        for (const char* name : {"show_exam", "mail_sent", "grade_wrong", "scores_form",
                                 "scores_two", "scores_wrong"}) {
            const QByteArray caseText =
                fileBytes(QStringLiteral(EXAMORA_ASP_DIR "/cases/") + QLatin1String(name) + ".vbs");
            QVERIFY2(!caseText.isEmpty(), name);
            const QString file = QStringLiteral("run_%1.vbs").arg(QLatin1String(name));
            QFile run(QDir(site.path()).filePath(file));
            QVERIFY(run.open(QIODevice::WriteOnly));
            run.write(caseRun(host_, fixture_, vbs, caseText));
            run.close();
            const QString problem = runProblem(name, wine_->run(site.path(), file));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

private:
    std::unique_ptr<WineCscript> wine_;
    QByteArray host_;
    QByteArray fixture_;
    QString engine_;
};

QTEST_MAIN(TestExamWizardServerPage)
#include "tst_exam_wizard_server_page.moc"
