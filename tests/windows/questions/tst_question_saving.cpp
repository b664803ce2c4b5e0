// Adding a question: the Adding state, Save's six checks in their order, what Save stores,
// the True/False pre-fill and Cancel.

#include "editor_fixture.h"

#include <QApplication>
#include <QTest>

using namespace examora;
using namespace examora::test;

namespace
{

// A new question as the author enters it.
struct Entry {
    // Names of the check boxes to click, in this order; empty leaves the answer unmarked.
    QStringList ticks;
    QString question = QStringLiteral("What is osmosis?");
    QString responseA = QStringLiteral("Diffusion of water");
    QString responseB = QStringLiteral("Diffusion of salt");
    // Name of the option button to click; null leaves the question without a type. It is a bare
    // pointer, so it must refer to text that outlives the entry, such as a literal.
    const char* type = "optMChoice";
};

// The type is chosen before the texts are typed, because choosing optTFalse can fill responses A
// and B by itself. In this order the entry's own texts have the last word.
void enter(const EditorFixture& f, const Entry& entry)
{
    if (entry.type)
        f.click(entry.type);
    f.type("txtQuestion", entry.question);
    f.type("txtRA", entry.responseA);
    f.type("txtRB", entry.responseB);
    // The temporary byte array lives until the end of the full statement, so the pointer stays
    // valid during the click.
    for (const QString& t : entry.ticks)
        f.click(t.toLatin1().constData());
}

} // namespace

// Lets an Entry travel through a test data column and QFETCH. The macro specialises a Qt template,
// so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Entry)

class QuestionSaving : public QObject
{
    Q_OBJECT
private slots:
    void add_enters_adding_state_data();
    void add_enters_adding_state();
    void save_refusals_in_order_data();
    void save_refusals_in_order();
    void saved_question_data();
    void saved_question();
    void true_false_prefill_data();
    void true_false_prefill();
    void first_question_of_empty_category();
    void saved_responses_keep_line_breaks_until_write_back();
    void new_question_stays_last_until_reopening();
    void cancel_data();
    void cancel();
    void store_error_keeps_adding();
};

void QuestionSaving::add_enters_adding_state_data()
{
    QTest::addColumn<int>("questions");
    QTest::newRow("from the empty state") << 0;
    QTest::newRow("while browsing") << 2;
}

void QuestionSaving::add_enters_adding_state()
{
    QFETCH(int, questions);
    EditorFixture f;
    f.addNumbered(questions);
    FrmQuestion& e = f.open();
    // With no questions the text box is disabled, so there is nothing to edit before Add.
    if (questions)
        f.type("txtQuestion", "Q1 changed before Add");
    f.click("cmdAdd");

    // The setting is "1" during a fresh addition and goes to "0" on a refused Save or on Cancel.
    // The True/False pre-fill follows the same pattern.
    QCOMPARE(f.tp.settings.values.value("TFClear"), QStringLiteral("1"));
    // Add writes the shown question back first, which gives it the newest MODIFIED and puts it
    // last in stored order.
    if (questions)
        QCOMPARE(f.stored("QUESTION").last(), QStringLiteral("Q1 changed before Add"));
    QCOMPARE(f.label(), QString());
    // Moving, deleting and closing with OK are all blocked, which leaves Save and Cancel to end
    // the addition.
    for (const char* name :
         {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast", "cmdAdd", "cmdDelete", "cmdOk"})
        QVERIFY2(!f.button(name)->isEnabled(), name);
    QVERIFY(!f.action("mnuUnselect")->isEnabled());
    QVERIFY(f.action("mnuCount")->isEnabled());
    QVERIFY(f.button("cmdSave")->isVisible());
    QVERIFY(f.button("cmdCancel")->isVisible());
    for (const char* name :
         {"txtQuestion", "txtRA", "txtRB", "txtRC", "txtRD", "txtRE", "txtExplanation"}) {
        QVERIFY2(f.box(name)->isEnabled(), name);
        QCOMPARE(f.box(name)->text(), QString());
    }
    for (const char* name : {"chkRA", "chkRB", "chkRC", "chkRD", "chkRE"}) {
        QVERIFY(f.check(name)->isEnabled());
        QVERIFY(!f.check(name)->isChecked());
    }
    for (const char* name : {"optTFalse", "optMChoice", "optMAnswer"}) {
        QVERIFY(f.option(name)->isEnabled());
        // No type may be preselected, otherwise Save could not refuse a question whose type was
        // never chosen.
        QVERIFY(!f.option(name)->isChecked());
    }
    // New questions are included by default, so a test clicks this box only to turn it off.
    QVERIFY(f.check("chkInclude")->isChecked());
    // The question being added does not count as a row until Save succeeds.
    QCOMPARE(e.row_count(), questions);
}

// The checks run in this order: a tick, the question, response A, response B, the type, a single
// answer. Several rows break more than one rule, so the message reveals which check came first. An
// entry with nothing in it fails nearly all of them and must be told about the tick.
void QuestionSaving::save_refusals_in_order_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus"); // empty: the focus stays where it was

    Entry empty;
    empty.question = empty.responseA = empty.responseB = QString();
    empty.type = nullptr;
    // The tick comes before the question text.
    QTest::newRow("completely empty") << empty << "You must select at least one correct answer!"
                                      << "";
    Entry spaces;
    spaces.ticks = {"chkRA"};
    // Spaces alone count as no question. Both responses are empty too, which proves that the
    // question is checked before them.
    spaces.question = "   ";
    spaces.responseA = spaces.responseB = QString();
    QTest::newRow("question of spaces") << spaces << "You must enter a question!"
                                        << "txtQuestion";
    Entry noA;
    noA.ticks = {"chkRB"};
    // A and B are both missing, so the message and the focus on txtRA show that A is checked
    // first.
    noA.responseA = QString();
    noA.responseB = QString();
    QTest::newRow("response A empty") << noA << "You must enter at least two possible answers!"
                                      << "txtRA";
    Entry blankB;
    blankB.ticks = {"chkRA"};
    blankB.responseB = "  ";
    QTest::newRow("response B of spaces")
        << blankB << "You must enter at lease two possible answers!"
        << "txtRB";
    // Two ticks would be too many for some types, but without a type the missing type is what gets
    // reported.
    Entry noType;
    noType.ticks = {"chkRA", "chkRB"};
    noType.type = nullptr;
    QTest::newRow("no type") << noType << "You must enter a question type"
                             << "";
    Entry twoMC;
    twoMC.ticks = {"chkRB", "chkRD"};
    QTest::newRow("MC with B and D") << twoMC << "You can only select one answer as being correct!"
                                     << "";
    Entry twoTF;
    twoTF.ticks = {"chkRA", "chkRB"};
    twoTF.type = "optTFalse";
    QTest::newRow("TF with both") << twoTF << "You can only select one answer as being correct!"
                                  << "";
}

void QuestionSaving::save_refusals_in_order()
{
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    EditorFixture f;
    f.addNumbered(1);
    f.open();
    f.click("cmdAdd");
    enter(f, entry);
    // Typed last, so this box holds the focus when Save is pressed. A refusal that moves no focus
    // must leave it here.
    f.type("txtExplanation", "Kept");
    // Pressed with its access key, the button leaves the focus where the author typed.
    QTest::keyClick(f.editor.get(), Qt::Key_S, Qt::AltModifier);
    // A button activated by its access key is clicked after a short animation, so the message has
    // to be waited for.
    QTRY_COMPARE(f.tp.prompt.shown.size(), 1);

    const ShownMessage& shown = f.tp.prompt.shown.first();
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.caption, QStringLiteral("Examora"));
    QCOMPARE(shown.icon, MessageIcon::Information);
    QCOMPARE(shown.buttons, MessageButtons::Ok);
    const char* expected = focus.isEmpty() ? "txtExplanation" : nullptr;
    const QByteArray focusName = focus.toLatin1();
    QCOMPARE(QApplication::focusWidget(), f.box(expected ? expected : focusName.constData()));
    // Nothing written, every entry kept, still adding.
    QCOMPARE(countOf(*f.db, "select * from questions"), 1);
    // Compared with the raw entry: a question of three spaces must still show all three, so a
    // refused Save may not trim the boxes.
    QCOMPARE(f.box("txtQuestion")->text(), entry.question);
    QCOMPARE(f.box("txtRB")->text(), entry.responseB);
    QCOMPARE(f.box("txtExplanation")->text(), QStringLiteral("Kept"));
    QVERIFY(f.button("cmdSave")->isVisible());
    QVERIFY(!f.button("cmdOk")->isEnabled());
    // The refusal has already ended the pre-fill for this addition, although the editor is still
    // adding.
    QCOMPARE(f.tp.settings.values.value("TFClear"), QStringLiteral("0"));
}

void QuestionSaving::saved_question_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<bool>("include");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("typeCode");
    QTest::newRow("MA with B and D")
        << "optMAnswer" << QStringList{"chkRB", "chkRD"} << true << "BD"
        << "MA";
    // The answer is put together in letter order, not in the order of the clicks: D and then B
    // still gives "BD".
    QTest::newRow("MA with D and B ticked in that order")
        << "optMAnswer" << QStringList{"chkRD", "chkRB"} << true << "BD"
        << "MA";
    QTest::newRow("MC with E, not selected") << "optMChoice" << QStringList{"chkRE"} << false << "E"
                                             << "MC";
    QTest::newRow("TF with B") << "optTFalse" << QStringList{"chkRB"} << true << "B"
                               << "TF";
}

void QuestionSaving::saved_question()
{
    QFETCH(QString, type);
    QFETCH(QStringList, ticks);
    QFETCH(bool, include);
    QFETCH(QString, answer);
    QFETCH(QString, typeCode);
    EditorFixture f;
    f.addNumbered(2);
    FrmQuestion& e = f.open();
    f.click("cmdAdd");
    Entry entry;
    // The type comes from the data row as a QString, and its Latin-1 bytes would be gone before
    // enter() could read a pointer to them. The option is therefore clicked directly below, still
    // ahead of the texts, and enter() skips its own click.
    entry.type = nullptr;
    entry.ticks = ticks;
    // Save trims the question: the query below looks for the text without the outer spaces.
    entry.question = "  Which are mammals?  ";
    f.click(type.toLatin1().constData());
    enter(f, entry);
    if (!include)
        f.click("chkInclude");
    f.click("cmdSave");

    QVERIFY(f.messages().isEmpty());
    auto rs = query(*f.db, "select * from questions where question = 'Which are mammals?'");
    QCOMPARE(rs->recordCount(), 1);
    QCOMPARE(rs->value("ANSWER").toString(), answer);
    QCOMPARE(rs->value("QUESTION_TYPE").toString(), typeCode);
    // The ticks are stored twice, as letters in ANSWER and as one column per letter, and both must
    // agree. "BD" means CHECK_B and CHECK_D are 1 while A, C and E are 0.
    for (QChar letter : QStringLiteral("ABCDE"))
        QCOMPARE(rs->value(QStringLiteral("CHECK_") + letter).toInt(),
                 answer.contains(letter) ? 1 : 0);
    QCOMPARE(rs->value("INCLUDE").toString(), include ? QStringLiteral("1") : QStringLiteral("0"));
    // The type is also stored both as a code and as three flags, of which just the matching one is
    // set.
    QCOMPARE(rs->value("opttfalse").toBool(), typeCode == "TF");
    QCOMPARE(rs->value("optmchoice").toBool(), typeCode == "MC");
    QCOMPARE(rs->value("optmanswer").toBool(), typeCode == "MA");
    QCOMPARE(rs->value("CAT_KEY").toInt(), f.key);
    // Save leaves MODIFIED empty; the first write-back fills it. Until then the row sorts ahead of
    // the dated ones in stored order.
    QVERIFY(rs->value("MODIFIED").isNull());
    // Back to browsing, on the new question at the end.
    QCOMPARE(e.row_number(), 3);
    QCOMPARE(e.row_count(), 3);
    QCOMPARE(f.label(), QStringLiteral("Question 3"));
    QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Which are mammals?"));
    QVERIFY(!f.button("cmdNext")->isEnabled());
    QVERIFY(f.button("cmdPrevious")->isEnabled());
    QVERIFY(f.button("cmdSave")->isHidden());
    QVERIFY(f.button("cmdOk")->isEnabled());
}

void QuestionSaving::true_false_prefill_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("prefilled");
    QTest::newRow("choosing True/False while adding") << "" << true;
    QTest::newRow("after a refused Save") << "refused save" << false;
    QTest::newRow("in the next addition after Cancel") << "cancel, add" << true;
}

void QuestionSaving::true_false_prefill()
{
    QFETCH(QString, before);
    QFETCH(bool, prefilled);
    EditorFixture f;
    f.addNumbered(1);
    f.open();
    f.click("cmdAdd");
    // Nothing is ticked yet, so this Save is refused by the first check. That is enough to switch
    // the pre-fill off.
    if (before == "refused save") {
        f.click("cmdSave");
        QCOMPARE(f.messages().size(), 1);
    } else if (before == "cancel, add") {
        // Cancel also switches the pre-fill off, but the next Add starts a fresh addition and
        // switches it on again.
        f.click("cmdCancel");
        f.click("cmdAdd");
    }
    f.click("optTFalse");

    QCOMPARE(f.box("txtRA")->text(), prefilled ? QStringLiteral("True") : QString());
    QCOMPARE(f.box("txtRB")->text(), prefilled ? QStringLiteral("False") : QString());
    // Choosing True/False disables responses C to E whether or not A and B were filled.
    for (const char* name : {"txtRC", "txtRD", "txtRE"})
        QVERIFY(!f.box(name)->isEnabled());
    // The pre-filled texts must be saved like typed ones, with the disabled response C stored as
    // empty text.
    if (prefilled) {
        f.type("txtQuestion", "The sun is a star.");
        f.click("chkRA");
        f.click("cmdSave");
        auto rs = query(*f.db, "select * from questions where question = 'The sun is a star.'");
        QCOMPARE(rs->value("RESPONSEA").toString(), QStringLiteral("True"));
        QCOMPARE(rs->value("RESPONSEB").toString(), QStringLiteral("False"));
        QCOMPARE(rs->value("RESPONSEC").toString(), QString());
    }
}

void QuestionSaving::first_question_of_empty_category()
{
    // No questions are added, so the editor opens in its empty state and Save has to bring it out.
    EditorFixture f;
    f.open();
    f.click("cmdAdd");
    Entry entry;
    entry.ticks = {"chkRA"};
    enter(f, entry);
    f.click("cmdSave");

    QCOMPARE(f.label(), QStringLiteral("Question 1"));
    // A single question has no neighbour, so all four move buttons stay off while Delete and the
    // boxes come on.
    for (const char* name : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"})
        QVERIFY(!f.button(name)->isEnabled());
    QVERIFY(f.button("cmdDelete")->isEnabled());
    QVERIFY(f.action("mnuUnselect")->isEnabled());
    QVERIFY(f.box("txtQuestion")->isEnabled());
    QCOMPARE(f.stored("INCLUDE"), QStringList{"1"});
}

void QuestionSaving::saved_responses_keep_line_breaks_until_write_back()
{
    EditorFixture f;
    f.open();
    f.click("cmdAdd");
    Entry entry;
    entry.ticks = {"chkRB"};
    entry.question = " Two\nlines ";
    entry.responseA = " Yes\nindeed ";
    enter(f, entry);
    f.type("txtExplanation", "A\nB");
    f.click("cmdSave");

    // Save turns each "\n" into "\r\n" and trims the question only; response A keeps its leading
    // and trailing space.
    QCOMPARE(f.stored("QUESTION"), QStringList{"Two\r\nlines"});
    QCOMPARE(f.stored("RESPONSEA"), QStringList{" Yes\r\nindeed "});
    QCOMPARE(f.stored("EXPLANATION"), QStringList{"A\r\nB"});
    // OK writes the shown question back, and that path cleans differently: the line break becomes
    // two spaces and the responses are trimmed too. " Yes\r\nindeed " ends up as "Yes  indeed".
    f.click("cmdOk");
    QCOMPARE(f.stored("QUESTION"), QStringList{"Two  lines"});
    QCOMPARE(f.stored("RESPONSEA"), QStringList{"Yes  indeed"});
    QCOMPARE(f.stored("EXPLANATION"), QStringList{"A  B"});
}

// The cursor keeps the order it opened with; a new row comes last in it whatever its MODIFIED.
void QuestionSaving::new_question_stays_last_until_reopening()
{
    EditorFixture f;
    for (int i = 1; i <= 3; ++i) {
        QVariantMap row = questionRow(QStringLiteral("Q%1").arg(i));
        // These dates must lie later than the time of the run, so that a question written back
        // during the test sorts before the untouched ones.
        row["MODIFIED"] = QDateTime(QDate(2030, 1, i), QTime(8, 0));
        f.add(row);
    }
    FrmQuestion& e = f.open();
    f.click("cmdAdd");
    Entry entry;
    entry.question = "New";
    entry.ticks = {"chkRA"};
    enter(f, entry);
    f.click("cmdSave");
    // Add wrote Q1 back and First writes the new question: both now sort before Q2 and Q3.
    f.click("cmdFirst");
    QCOMPARE(f.stored("QUESTION").join(' '), QStringLiteral("Q1 New Q2 Q3"));
    QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Q1"));
    f.click("cmdLast");
    // In the open window the new question is still fourth, although the stored order already has
    // it second.
    QCOMPARE(e.row_number(), 4);
    QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("New"));

    // Reopened, the editor follows MODIFIED: Q1 (left at First) before New (left at OK).
    f.reopen();
    QStringList shown;
    // Four questions need three steps, so the last pass reads the text without clicking Next. Each
    // step writes back the question it leaves, but the open order is not affected.
    for (int i = 0; i < 4; ++i) {
        shown << f.box("txtQuestion")->text();
        if (i < 3)
            f.click("cmdNext");
    }
    QCOMPARE(shown.join(' '), QStringLiteral("Q1 New Q2 Q3"));
}

void QuestionSaving::cancel_data()
{
    QTest::addColumn<int>("questions");
    QTest::newRow("while browsing") << 2;
    QTest::newRow("in an empty category") << 0;
}

void QuestionSaving::cancel()
{
    QFETCH(int, questions);
    EditorFixture f;
    f.addNumbered(questions);
    f.open();
    if (questions) {
        // Moving to the second question makes the return position visible: coming back to the
        // first one would not pass.
        f.click("cmdNext");
        f.type("txtQuestion", "Q2 edited");
    }
    f.click("cmdAdd");
    Entry entry;
    entry.ticks = {"chkRA"};
    enter(f, entry);
    f.click("cmdCancel");

    QCOMPARE(f.tp.settings.values.value("TFClear"), QStringLiteral("0"));
    // Cancel leaves no row behind for the abandoned question.
    QCOMPARE(countOf(*f.db, "select * from questions"), questions);
    QVERIFY(f.button("cmdSave")->isHidden());
    QVERIFY(f.button("cmdCancel")->isHidden());
    QVERIFY(f.button("cmdAdd")->isEnabled());
    QVERIFY(f.button("cmdOk")->isEnabled());
    if (questions) {
        // The question shown before Add, as Add wrote it back.
        QCOMPARE(f.label(), QStringLiteral("Question 2"));
        QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Q2 edited"));
        QVERIFY(f.option("optMChoice")->isChecked());
        QVERIFY(f.button("cmdDelete")->isEnabled());
    } else {
        // With nothing to return to, Cancel goes back to the empty state and clears the entered
        // text.
        QCOMPARE(f.label(), QStringLiteral("No Questions Found!"));
        QVERIFY(!f.box("txtQuestion")->isEnabled());
        QCOMPARE(f.box("txtQuestion")->text(), QString());
        QVERIFY(!f.button("cmdDelete")->isEnabled());
    }
}

// A store error while saving: its number and description, nothing committed, still adding.
void QuestionSaving::store_error_keeps_adding()
{
    EditorFixture f;
    f.addNumbered(1);
    f.open();
    f.click("cmdAdd");
    Entry entry;
    entry.ticks = {"chkRA"};
    enter(f, entry);
    // The category is gone from under the editor.
    f.db->execute("PRAGMA foreign_keys = OFF");
    f.db->execute("DELETE FROM CATEGORIES");
    f.db->execute("PRAGMA foreign_keys = ON");
    f.click("cmdSave");

    QCOMPARE(f.tp.prompt.shown.size(), 1);
    QVERIFY(f.messages().first().startsWith(QStringLiteral("3201 ")));
    QCOMPARE(f.tp.prompt.shown.first().icon, MessageIcon::Critical);
    QCOMPARE(f.tp.prompt.shown.first().caption, QStringLiteral("Examora"));
    // The one row is Q1, so the failed insert left nothing behind.
    QCOMPARE(countOf(*f.db, "select * from questions"), 1);
    QVERIFY(f.button("cmdSave")->isVisible());
    QCOMPARE(f.box("txtQuestion")->text(), entry.question);
    // After a store error Cancel still works and returns to the question shown before Add.
    f.click("cmdCancel");
    QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Q1"));
}

QTEST_MAIN(QuestionSaving)
#include "tst_question_saving.moc"
