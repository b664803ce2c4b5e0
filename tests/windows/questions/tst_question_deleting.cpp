// Delete: at once, without confirmation or write-back, then the first question or the empty
// state.

#include "editor_fixture.h"

#include <QTest>

using namespace examora;
using namespace examora::test;

// Each data row runs in a fresh fixture: a category gets numbered questions, a second category
// gets one more, and the test steps to the given position, types over the question and clicks
// cmdDelete. The row's remaining columns then say what the window must show and which questions
// must be left in the table. The typed text must not be stored anywhere, and no message box may
// appear.
class QuestionDeleting : public QObject
{
    Q_OBJECT
private slots:
    void deleting_data();
    void deleting();
};

void QuestionDeleting::deleting_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("left");
    QTest::newRow("the only question") << 1 << 1 << "No Questions Found!"
                                       << ""
                                       << "";
    // Stepping from Q1 to Q3 writes back Q1 and then Q2, which gives them the newest MODIFIED.
    // With Q3 deleted the stored order is Q4 Q5 Q1 Q2, yet the window returns to Q1.
    QTest::newRow("the third of five") << 5 << 3 << "Question 1"
                                       << "Q1"
                                       << "Q4 Q5 Q1 Q2";
    QTest::newRow("the last of two") << 2 << 2 << "Question 1"
                                     << "Q1"
                                     << "Q1";
    QTest::newRow("the first of three") << 3 << 1 << "Question 1"
                                        << "Q2"
                                        << "Q2 Q3";
}

void QuestionDeleting::deleting()
{
    QFETCH(int, questions);
    QFETCH(int, position);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QFETCH(QString, left);
    EditorFixture f;
    f.addNumbered(questions);
    // A row outside the open category shows that the delete does not reach past the question on
    // display.
    f.add(questionRow("Elsewhere"), addCategory(*f.db, "Chemistry"));
    FrmQuestion& e = f.open();
    for (int i = 1; i < position; ++i)
        f.click("cmdNext");
    f.type("txtQuestion", "Edited, then deleted");
    f.click("cmdDelete");

    QVERIFY(f.messages().isEmpty());
    QCOMPARE(f.label(), label);
    QCOMPARE(f.box("txtQuestion")->text(), shown);
    // In MODIFIED order: the questions stepped over were written back, the deleted one was not.
    QCOMPARE(f.stored("QUESTION").join(' '), left);
    QCOMPARE(countOf(*f.db, "select * from questions where question = 'Edited, then deleted'"), 0);
    QCOMPARE(countOf(*f.db, "select * from questions where question = 'Elsewhere'"), 1);
    QCOMPARE(e.row_count(), questions - 1);
    // The row number counts from 1, and 0 stands for the empty state.
    QCOMPARE(e.row_number(), questions > 1 ? 1 : 0);
    QCOMPARE(f.button("cmdDelete")->isEnabled(), questions > 1);
    QCOMPARE(f.box("txtQuestion")->isEnabled(), questions > 1);
    // The first remaining question is on display, so Next needs a second one: three questions
    // leave two and enable it, two leave one and do not.
    QCOMPARE(f.button("cmdNext")->isEnabled(), questions > 2);
    QVERIFY(f.button("cmdAdd")->isEnabled());
    QVERIFY(f.button("cmdOk")->isEnabled());
}

QTEST_MAIN(QuestionDeleting)
#include "tst_question_deleting.moc"
