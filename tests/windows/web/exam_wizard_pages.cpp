// Writes the practice quiz page that tests/browser/exam_wizard_page.test.mjs loads, made as the
// author makes it: through the exam generator wizard's controls.
//   exam_wizard_pages <folder>
// wizard.htm  the questions of Science marked for exams, in order: True/False (A), Multiple
//             Choice (B), Multiple Answer (A and C), Multiple Choice (B); neither Science's
//             unmarked question nor the marked one of History
// Runs as a QtTest program, so a step that fails is named and the exit status is not 0.

#include "wizard_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <cstdio>

using namespace examora;
using namespace examora::test;

namespace
{

QVariantMap withResponses(QVariantMap row, const QStringList& responses)
{
    for (int i = 0; i < 5; ++i)
        row[QStringLiteral("RESPONSE") + QChar(u'A' + i)] = responses.value(i);
    return row;
}

QList<BankCategory> bank()
{
    QVariantMap unmarked = questionRow("Left out: it is not marked.", "MC", "A");
    unmarked["INCLUDE"] = 0;
    return {
        {"Science",
         {questionRow("The sun is a star.", "TF", "A"),
          withResponses(questionRow("Which is a primary colour of light?", "MC", "B"),
                        {"Yellow", "Red", "Purple"}),
          unmarked,
          withResponses(questionRow("Which are mammals?", "MA", "AC"),
                        {"Whale", "Shark", "Bat", "Trout"}),
          withResponses(questionRow("2 + 2 = ?", "MC", "B"), {"3", "4", "5", "22"})}},
        {"History", {questionRow("Left out: another category.", "TF", "B")}},
    };
}

} // namespace

class WizardPages : public QObject
{
    Q_OBJECT
public:
    explicit WizardPages(const QString& folder) : folder_(folder) {}

private slots:
    void practiceQuizThroughTheWizard()
    {
        WizardDriver d(bank());
        d.perform({"client", "title=Wizard Quiz",
                   "instructions=Answer each question, then grade the exam.", "selected=Science"});
        const QString path = QDir(folder_).filePath("wizard.htm");
        d.t.saveAs.choose(path);
        d.t.prompt.answer(MessageAnswer::Yes);
        d.press("cmdCreate");

        QCOMPARE(d.t.prompt.shown.size(), 1);
        QCOMPARE(d.t.prompt.shown[0].text,
                 QString("The file wizard.htm has been created.  Would you like to view it in "
                         "the default web browser?"));
        QCOMPARE(d.t.addresses.opened, QList{QUrl::fromLocalFile(path)});
        QVERIFY(!d.w->isVisible());
        QVERIFY(QFile::exists(path));
    }

private:
    QString folder_;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: exam_wizard_pages <folder>\n");
        return 2;
    }
    WizardPages pages(QString::fromLocal8Bit(argv[1]));
    return QTest::qExec(&pages, 1, argv);
}

#include "exam_wizard_pages.moc"
