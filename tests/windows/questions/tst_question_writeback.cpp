// The write-back: what leaving a question stores, without checks or messages.

#include "editor_fixture.h"

#include <QTest>

using namespace examora;
using namespace examora::test;

// Edits questions in the editor, leaves them by its buttons and compares the stored rows with what
// was typed. The fixture's stored() lists a column with the question left most recently at the
// end, so several tests read the row just written with last(). Tests add their questions before
// open(), and the _data slots give one run per row, each with a new fixture. Beyond the plain
// write-back, the tests cover changed answers and types, line breaks, the order at the next
// opening, a refused write and an editor without questions.
class QuestionWriteBack : public QObject
{
    Q_OBJECT
private slots:
    void every_way_of_leaving_writes_back_data();
    void every_way_of_leaving_writes_back();
    void correct_answers_on_leaving_data();
    void correct_answers_on_leaving();
    void line_breaks_become_spaces_data();
    void line_breaks_become_spaces();
    void stepping_renews_modified_and_order_data();
    void stepping_renews_modified_and_order();
    void failed_write_back_keeps_the_question_and_its_text();
    void empty_state_writes_nothing();
};

void QuestionWriteBack::every_way_of_leaving_writes_back_data()
{
    QTest::addColumn<QString>("leave");
    for (const char* b : {"cmdNext", "cmdLast", "cmdOk", "cmdAdd"})
        QTest::newRow(b) << b;
}

void QuestionWriteBack::every_way_of_leaving_writes_back()
{
    QFETCH(QString, leave);
    EditorFixture f;
    f.addNumbered(3);
    f.open();
    // The spaces around the text must be trimmed and the comma inside kept.
    f.type("txtQuestion", "  Q1, edited  ");
    f.type("txtRE", "Five");
    f.type("txtExplanation", "Why");
    f.click("chkInclude"); // stored 1, now unticked
    f.click(leave.toLatin1().constData());

    // The search is for the trimmed text, so a row stored with its outer spaces would not be found
    // and the count would be 0. A count of 1 also shows that the edit was written to a single row.
    auto rs = query(*f.db, QStringLiteral("select * from questions where question = 'Q1, edited'"));
    QCOMPARE(rs->recordCount(), 1);
    QCOMPARE(rs->value("RESPONSEE").toString(), QStringLiteral("Five"));
    QCOMPARE(rs->value("EXPLANATION").toString(), QStringLiteral("Why"));
    QCOMPARE(rs->value("INCLUDE").toString(), QStringLiteral("0"));
    QCOMPARE(rs->value("CAT_KEY").toInt(), f.key);
    // Compared to the millisecond: the time has to come from the test's clock, and its 250 ms must
    // survive the storing.
    QCOMPARE(rs->value("MODIFIED").toDateTime(),
             QDateTime(QDate(2026, 12, 22), QTime(9, 30, 15, 250)));
    QVERIFY(f.messages().isEmpty());
}

void QuestionWriteBack::correct_answers_on_leaving_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("stored");
    // Each name is clicked once, which reverses the tick that the stored letters gave the box.
    QTest::addColumn<QStringList>("toggle");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("typeAfter");
    QTest::addColumn<QString>("selectedAfter");
    // Stored A plus a click on chkRC gives AC. Two letters no longer fit MC, so the type moves to
    // MA without a message.
    QTest::newRow("MC with two ticks becomes MA") << "MC"
                                                  << "A" << QStringList{"chkRC"} << "AC"
                                                  << "MA"
                                                  << "optMAnswer";
    QTest::newRow("TF with both ticks becomes MA") << "TF"
                                                   << "A" << QStringList{"chkRB"} << "AB"
                                                   << "MA"
                                                   << "optMAnswer";
    // The click takes away the only tick. The answer is written empty, and the type stays as it
    // was.
    QTest::newRow("no tick is written with empty letters") << "MC"
                                                           << "B" << QStringList{"chkRB"} << ""
                                                           << "MC"
                                                           << "optMChoice";
    // chkRA loses its tick and chkRE gains one, so there is one letter again and the type stays
    // MC.
    QTest::newRow("one tick moved") << "MC"
                                    << "A" << QStringList{"chkRA", "chkRE"} << "E"
                                    << "MC"
                                    << "optMChoice";
    // E was there first and B and D are ticked later, yet the letters are stored in alphabetical
    // order, not in the order of the clicks.
    QTest::newRow("MA keeps letters in order") << "MA"
                                               << "E" << QStringList{"chkRB", "chkRD"} << "BDE"
                                               << "MA"
                                               << "optMAnswer";
}

void QuestionWriteBack::correct_answers_on_leaving()
{
    QFETCH(QString, type);
    QFETCH(QString, stored);
    QFETCH(QStringList, toggle);
    QFETCH(QString, answer);
    QFETCH(QString, typeAfter);
    QFETCH(QString, selectedAfter);
    EditorFixture f;
    f.add(questionRow("Q1", type, stored));
    // A second question gives Next somewhere to go, so that Q1 is really left.
    f.add(questionRow("Q2"));
    FrmQuestion& e = f.open();
    for (const QString& name : toggle)
        f.click(name.toLatin1().constData());
    f.click("cmdNext");

    QVERIFY(f.messages().isEmpty());
    QCOMPARE(f.stored("ANSWER").last(), answer);
    QCOMPARE(f.stored("QUESTION_TYPE").last(), typeAfter);
    // A bool in a QVariant turns into "true" or "false", the words these three columns are
    // compared with. Exactly one of them is true for each type.
    QCOMPARE(f.stored("optmanswer").last(), QVariant(typeAfter == "MA").toString());
    QCOMPARE(f.stored("optmchoice").last(), QVariant(typeAfter == "MC").toString());
    QCOMPARE(f.stored("opttfalse").last(), QVariant(typeAfter == "TF").toString());
    QString flags;
    // The five columns are strung together and compared in one go: for the answer AC both strings
    // must be 10100, for an empty answer 00000.
    for (const char* c : {"CHECK_A", "CHECK_B", "CHECK_C", "CHECK_D", "CHECK_E"})
        flags += f.stored(c).last();
    QString expected;
    for (QChar letter : QStringLiteral("ABCDE"))
        expected += answer.contains(letter) ? u'1' : u'0';
    QCOMPARE(flags, expected);

    // Going back loads Q1 from what was written, so the option button and type_code() must follow
    // the changed type as well.
    f.click("cmdPrevious");
    QVERIFY(f.option(selectedAfter.toLatin1().constData())->isChecked());
    QCOMPARE(e.type_code(), typeAfter);
}

void QuestionWriteBack::line_breaks_become_spaces_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    // A line break reads back as two characters, carriage return and line feed, and each becomes a
    // space. One break therefore gives two spaces.
    QTest::newRow("question") << "txtQuestion"
                              << "QUESTION"
                              << "Line one\nline two"
                              << "Line one  line two"
                              << "Line one  line two";
    // Two breaks in a row give four spaces; runs of spaces inside the text are not shortened.
    QTest::newRow("response B") << "txtRB"
                                << "RESPONSEB"
                                << "Yes\n\nindeed"
                                << "Yes    indeed"
                                << "Yes    indeed";
    // The box shows the replaced breaks untrimmed: two spaces before the word, and after it the
    // typed space plus two. Only the stored text loses its outer spaces.
    QTest::newRow("explanation, breaks at the ends") << "txtExplanation"
                                                     << "EXPLANATION"
                                                     << "\nBecause \n"
                                                     << "  Because   "
                                                     << "Because";
}

void QuestionWriteBack::line_breaks_become_spaces()
{
    QFETCH(QString, box);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    EditorFixture f;
    f.addNumbered(2);
    f.open();
    const QByteArray name = box.toLatin1();
    f.type(name.constData(), typed);
    // Proves that the box held a real line break before leaving. Had it refused the break, the
    // later checks would say nothing about the replacement.
    QVERIFY(f.box(name.constData())->text().contains(QStringLiteral("\r\n")));
    f.click("cmdOk");

    QCOMPARE(f.box(name.constData())->text(), shown);
    QCOMPARE(f.stored(column).last(), stored);
}

void QuestionWriteBack::stepping_renews_modified_and_order_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("order");
    // Reopening leaves the current question as well, so even without a click Q1 is renewed and
    // moves behind Q2 and Q3.
    QTest::newRow("OK at once") << QStringList{} << "Q2 Q3 Q1";
    // Q1 is left first and Q3 second. Q2 was never visited and comes before both.
    QTest::newRow("last, then OK") << QStringList{"cmdLast"} << "Q2 Q1 Q3";
    QTest::newRow("through all") << QStringList{"cmdNext", "cmdNext"} << "Q1 Q2 Q3";
    // Q1 is left twice, before and after Q3. Its later time counts, which puts it last.
    QTest::newRow("last, first") << QStringList{"cmdLast", "cmdFirst"} << "Q2 Q3 Q1";
}

// Merely stepping over a question renews its MODIFIED; the next opening lists the questions
// left longest ago first, those never visited before all.
void QuestionWriteBack::stepping_renews_modified_and_order()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, order);
    EditorFixture f;
    f.addNumbered(3);
    // Lets the test's clock move on, so that questions left one after another get different times
    // and their order is settled.
    f.tp.clock.stepMs = 1000;
    f.open();
    for (const QString& name : clicks)
        f.click(name.toLatin1().constData());
    f.reopen();

    // The store is compared before the walk below, because each Next in that walk renews MODIFIED
    // again and changes the order.
    QCOMPARE(f.stored("QUESTION").join(' '), order);
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        shown << f.box("txtQuestion")->text();
        // Two clicks show three questions; the third is only read.
        if (i < 2)
            f.click("cmdNext");
    }
    QCOMPARE(shown.join(' '), order);
    QVERIFY(f.messages().isEmpty());
}

// A write-back that the store refuses is shown, and the editor stays on the question with the
// typed text; once the fault is gone the next move stores it there.
void QuestionWriteBack::failed_write_back_keeps_the_question_and_its_text()
{
    EditorFixture f;
    f.addNumbered(2);
    f.open();
    f.type("txtQuestion", "Kept edit");
    // A key of no category: the store refuses to move the question there.
    f.tp.settings.values.insert("Counter", "999");
    f.click("cmdNext");
    QCOMPARE(f.messages().size(), 1);
    // Only the number at the start is fixed here; on a failure the whole message is printed.
    QVERIFY2(f.messages()[0].startsWith("3201 "), qPrintable(f.messages()[0]));
    QCOMPARE(f.tp.prompt.shown[0].icon, MessageIcon::Critical);
    QCOMPARE(f.tp.prompt.shown[0].caption, QStringLiteral("Examora"));
    QCOMPARE(f.label(), QStringLiteral("Question 1"));
    QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Kept edit"));
    // The refused write must leave both the old text and the old order in the store.
    QCOMPARE(f.stored("QUESTION").join(' '), QStringLiteral("Q1 Q2"));

    // With the right key back, the same click succeeds without the text being typed again.
    f.tp.settings.values.insert("Counter", QString::number(f.key));
    f.click("cmdNext");
    QCOMPARE(f.label(), QStringLiteral("Question 2"));
    // Still the one message from the first attempt, so the second raised none.
    QCOMPARE(f.messages().size(), 1);
    // The edited question now comes last, because the successful write renewed its MODIFIED.
    QCOMPARE(f.stored("QUESTION").join(' '), QStringLiteral("Q2 Kept edit"));
}

void QuestionWriteBack::empty_state_writes_nothing()
{
    EditorFixture f;
    f.open();
    f.click("cmdOk");
    QVERIFY(!f.editor->isVisible());
    QVERIFY(f.messages().isEmpty());
    // With no question to leave, OK must close the window without creating an empty row.
    QCOMPARE(countOf(*f.db, "select * from questions"), 0);
}

QTEST_MAIN(QuestionWriteBack)
#include "tst_question_writeback.moc"
