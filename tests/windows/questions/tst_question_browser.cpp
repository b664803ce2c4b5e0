// Opening the question editor, showing questions, the empty state, the type layout and the
// four navigation buttons.

#include "editor_fixture.h"

#include <QTest>

using namespace examora;
using namespace examora::test;

class QuestionBrowser : public QObject
{
    Q_OBJECT
private slots:
    void opening_data();
    void opening();
    void unusable_counter_data();
    void unusable_counter();
    void shows_stored_question_data();
    void shows_stored_question();
    void column_without_value_shows_empty();
    void navigation_data();
    void navigation();
    void each_field_is_shown_once_data();
    void each_field_is_shown_once();
    void stored_true_false_keeps_its_texts_data();
    void stored_true_false_keeps_its_texts();
    void switching_type_changes_layout();
};

void QuestionBrowser::opening_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("label");
    // Whether the text boxes, ticks and type options can be used.
    QTest::addColumn<bool>("inputs");
    QTest::addColumn<bool>("nextAndLast");
    QTest::newRow("empty category") << 0 << "No Questions Found!" << false << false;
    // The one question is both first and last, so it can be edited but there is nowhere to move.
    QTest::newRow("one question") << 1 << "Question 1" << true << false;
    QTest::newRow("three questions") << 3 << "Question 1" << true << true;
}

void QuestionBrowser::opening()
{
    QFETCH(int, questions);
    QFETCH(QString, label);
    QFETCH(bool, inputs);
    QFETCH(bool, nextAndLast);
    EditorFixture f;
    f.addNumbered(questions);
    // The 0 selects Biology. The caption has brackets of its own, which must survive inside the
    // pair that the title puts around it.
    FrmQuestion& e = f.open(0, QStringLiteral("Biology [Year 9]"));

    QCOMPARE(e.windowTitle(), QStringLiteral("Examora Questions - [Biology [Year 9]]"));
    QCOMPARE(f.label(), label);
    // Row numbers start at 1, so 0 means that no question is shown.
    QCOMPARE(e.row_number(), questions ? 1 : 0);
    QCOMPARE(e.row_count(), questions);
    QCOMPARE(f.box("txtQuestion")->text(), questions ? QStringLiteral("Q1") : QString());
    for (const char* name : {"txtQuestion", "txtRA", "txtRE", "txtExplanation"})
        QCOMPARE(f.box(name)->isEnabled(), inputs);
    for (const char* name : {"chkRA", "chkRE", "chkInclude"})
        QCOMPARE(f.check(name)->isEnabled(), inputs);
    for (const char* name : {"optTFalse", "optMChoice", "optMAnswer"})
        QCOMPARE(f.option(name)->isEnabled(), inputs);
    // The editor opens on the first question or on none, so there is nothing before it in any of
    // the rows.
    QVERIFY(!f.button("cmdFirst")->isEnabled());
    QVERIFY(!f.button("cmdPrevious")->isEnabled());
    QCOMPARE(f.button("cmdNext")->isEnabled(), nextAndLast);
    QCOMPARE(f.button("cmdLast")->isEnabled(), nextAndLast);
    QCOMPARE(f.button("cmdDelete")->isEnabled(), questions > 0);
    QCOMPARE(f.action("mnuUnselect")->isEnabled(), questions > 0);
    // Always available, whatever the state.
    QVERIFY(f.button("cmdAdd")->isEnabled());
    QVERIFY(f.button("cmdOk")->isEnabled());
    for (const char* name : {"mnuCount", "mnuCut", "mnuCopy", "mnuPaste", "mnuContents"})
        QVERIFY(f.action(name)->isEnabled());
    // isHidden asks whether the button itself was hidden, while isVisible would also be false if
    // just its parent were not shown.
    QVERIFY(f.button("cmdSave")->isHidden());
    QVERIFY(f.button("cmdCancel")->isHidden());
    QVERIFY(f.messages().isEmpty());
}

void QuestionBrowser::unusable_counter_data()
{
    QTest::addColumn<QString>("counter");
    QTest::newRow("never written") << QString();
    QTest::newRow("not a number") << "Biology";
    // The text starts with a digit but is not a number as a whole, so it must not be taken for
    // category 1.
    QTest::newRow("number and text") << "1 or 1=1";
}

// The main window always stores a key; a Counter without one opens an empty editor that adds
// nothing (a new question would belong to no category) and counts without failing.
void QuestionBrowser::unusable_counter()
{
    QFETCH(QString, counter);
    EditorFixture f;
    f.addNumbered(2);
    // open would replace the value with a usable key, so the setting is put in place directly and
    // the form is built by hand.
    f.tp.settings.values.insert("Counter", counter);
    f.editor = std::make_unique<FrmQuestion>(f.tp.platform, *f.db);
    f.editor->Form_Load();
    f.editor->show();

    QCOMPARE(f.label(), QStringLiteral("No Questions Found!"));
    QVERIFY(!f.button("cmdAdd")->isEnabled());
    QVERIFY(f.button("cmdOk")->isEnabled());
    f.trigger("mnuCount");
    QCOMPARE(f.messages().size(), 1);
    // Without a category the count for this category is 0, although the bank holds two questions.
    QVERIFY(f.messages().first().contains(QStringLiteral("            0   This Category")));
    f.click("cmdOk");
    QVERIFY(!f.editor->isVisible());
    // Still the two questions from addNumbered: opening, counting and OK have added and removed
    // nothing.
    QCOMPARE(countOf(*f.db, "select * from questions"), 2);
}

void QuestionBrowser::shows_stored_question_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("selected");
    // True/False uses responses A and B alone, so C to E are expected empty and disabled for that
    // type.
    QTest::addColumn<bool>("responsesCtoE");
    QTest::newRow("true/false") << "TF"
                                << "B"
                                << "optTFalse" << false;
    QTest::newRow("multiple choice") << "MC"
                                     << "C"
                                     << "optMChoice" << true;
    QTest::newRow("multiple answer") << "MA"
                                     << "AE"
                                     << "optMAnswer" << true;
}

void QuestionBrowser::shows_stored_question()
{
    QFETCH(QString, type);
    QFETCH(QString, answer);
    QFETCH(QString, selected);
    QFETCH(bool, responsesCtoE);
    EditorFixture f;
    QVariantMap row = questionRow("Which one?", type, answer);
    // Set to 0 explicitly, because the check on chkInclude below expects it clear.
    row["INCLUDE"] = 0;
    // The line break is stored as \r\n and must come back from the box in the same form, not as a
    // single \n.
    row["EXPLANATION"] = "Line one\r\nline two";
    f.add(row);
    FrmQuestion& e = f.open();

    QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Which one?"));
    QCOMPARE(f.box("txtRA")->text(), row["RESPONSEA"].toString());
    QCOMPARE(f.box("txtRB")->text(), row["RESPONSEB"].toString());
    QCOMPARE(f.box("txtExplanation")->text(), QStringLiteral("Line one\r\nline two"));
    // Character 4 of the control's name is its response letter. For the answer "AE", chkRA and
    // chkRE must be ticked and chkRB, chkRC and chkRD must not.
    for (const char* name : {"chkRA", "chkRB", "chkRC", "chkRD", "chkRE"})
        QCOMPARE(f.check(name)->isChecked(), answer.contains(QChar(name[4])));
    QVERIFY(!f.check("chkInclude")->isChecked());
    // Compares all three options, so a second one left selected fails as well.
    for (const char* name : {"optTFalse", "optMChoice", "optMAnswer"})
        QCOMPARE(f.option(name)->isChecked(), selected == QLatin1String(name));
    QCOMPARE(e.type_code(), type);
    for (const char* name : {"txtRC", "txtRD", "txtRE"}) {
        QCOMPARE(f.box(name)->isEnabled(), responsesCtoE);
        QCOMPARE(f.box(name)->text().isEmpty(), !responsesCtoE);
    }
    for (const char* name : {"chkRC", "chkRD", "chkRE"})
        QCOMPARE(f.check(name)->isEnabled(), responsesCtoE);
}

// A row that did not come from the editor may lack values: its controls show empty, without a
// message, and the type code stays that of the question shown before.
void QuestionBrowser::column_without_value_shows_empty()
{
    EditorFixture f;
    // This question comes first so that there is a type, MC, to carry over to the one without.
    f.add(questionRow("Stored", "MC", "A"));
    QVariantMap bare = questionRow("Bare", "TF", "A");
    // An invalid QVariant stands for a missing value. The three option columns are emptied
    // together with QUESTION_TYPE, so that neither source gives the editor a type.
    for (const char* column : {"RESPONSEA", "EXPLANATION", "CHECK_A", "INCLUDE", "opttfalse",
                               "optmchoice", "optmanswer", "QUESTION_TYPE"})
        bare[column] = QVariant();
    f.add(bare);
    FrmQuestion& e = f.open();
    f.click("cmdNext");

    QCOMPARE(f.label(), QStringLiteral("Question 2"));
    QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Bare"));
    QCOMPARE(f.box("txtRA")->text(), QString());
    QCOMPARE(f.box("txtExplanation")->text(), QString());
    QVERIFY(!f.check("chkRA")->isChecked());
    QVERIFY(!f.check("chkInclude")->isChecked());
    QVERIFY(!f.option("optTFalse")->isChecked());
    QVERIFY(!f.option("optMChoice")->isChecked());
    QVERIFY(!f.option("optMAnswer")->isChecked());
    // MC is left from "Stored". The bare row was made as TF, so the two types cannot be confused
    // here.
    QCOMPARE(e.type_code(), QStringLiteral("MC"));
    QVERIFY(f.messages().isEmpty());
}

void QuestionBrowser::navigation_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("position");
    // Each flag covers a pair of buttons that are enabled and disabled together: the first pair is
    // off at question 1, the second at question 4.
    QTest::addColumn<bool>("firstAndPrevious");
    QTest::addColumn<bool>("nextAndLast");
    QTest::newRow("next") << QStringList{"cmdNext"} << 2 << true << true;
    QTest::newRow("last") << QStringList{"cmdLast"} << 4 << true << false;
    // From 4 back to 3, which has neighbours on both sides, so all four buttons are enabled.
    QTest::newRow("last, previous") << QStringList{"cmdLast", "cmdPrevious"} << 3 << true << true;
    QTest::newRow("next, next, first")
        << QStringList{"cmdNext", "cmdNext", "cmdFirst"} << 1 << false << true;
    // Three moves from question 1 end exactly on question 4, where the forward buttons must go
    // off.
    QTest::newRow("next to the end")
        << QStringList{"cmdNext", "cmdNext", "cmdNext"} << 4 << true << false;
}

void QuestionBrowser::navigation()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, position);
    QFETCH(bool, firstAndPrevious);
    QFETCH(bool, nextAndLast);
    EditorFixture f;
    f.addNumbered(4);
    FrmQuestion& e = f.open();
    // cmdNext writes back the question it leaves and so changes MODIFIED, the column the questions
    // are ordered by. The open editor must keep its order all the same: after next, next, first it
    // shows Q1 at position 1 again.
    for (const QString& name : clicks)
        f.click(name.toLatin1().constData());

    QCOMPARE(e.row_number(), position);
    QCOMPARE(e.row_count(), 4);
    QCOMPARE(f.label(), QStringLiteral("Question %1").arg(position));
    QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Q%1").arg(position));
    QCOMPARE(f.button("cmdFirst")->isEnabled(), firstAndPrevious);
    QCOMPARE(f.button("cmdPrevious")->isEnabled(), firstAndPrevious);
    QCOMPARE(f.button("cmdNext")->isEnabled(), nextAndLast);
    QCOMPARE(f.button("cmdLast")->isEnabled(), nextAndLast);
}

// Opening the editor and every move fill each box once, with the question moved to.
void QuestionBrowser::each_field_is_shown_once_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("position");
    // An empty move stands for opening the editor itself.
    QTest::newRow("open") << QString() << 1;
    QTest::newRow("next") << "cmdNext" << 2;
    QTest::newRow("last") << "cmdLast" << 3;
}

void QuestionBrowser::each_field_is_shown_once()
{
    QFETCH(QString, move);
    QFETCH(int, position);
    EditorFixture f;
    f.addNumbered(3);
    f.tp.settings.write("Counter", QString::number(f.key));
    f.editor = std::make_unique<FrmQuestion>(f.tp.platform, *f.db);
    const char* const boxes[] = {"txtQuestion", "txtRA", "txtRB",         "txtRC",
                                 "txtRD",       "txtRE", "txtExplanation"};
    QHash<QString, int> fills;
    // Counts each change of text for each box. The name is captured by copy, as the loop variable
    // is gone when the signal arrives, while fills is shared by all the connections.
    const auto count = [&] {
        for (const char* name : boxes)
            QObject::connect(f.box(name), &SpellText::textChanged, f.editor.get(),
                             [&fills, name] { ++fills[name]; });
    };
    // The counters are connected just before the step being measured. For opening that is before
    // Form_Load; for a move it is after it, or the fill at opening would be counted too and give
    // 2.
    if (move.isEmpty()) {
        count();
        f.editor->Form_Load();
    } else {
        f.editor->Form_Load();
        f.editor->show();
        count();
        f.click(move.toLatin1().constData());
    }
    QCOMPARE(f.editor->row_number(), position);
    QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Q%1").arg(position));
    // A box that never changed has no entry and reads as 0, so the check catches a box left out as
    // well as one that is cleared first and then filled, which counts 2.
    for (const char* name : boxes)
        QVERIFY2(fills.value(name) == 1,
                 qPrintable(QStringLiteral("%1 filled %2 times").arg(name).arg(fills.value(name))));
}

void QuestionBrowser::stored_true_false_keeps_its_texts_data()
{
    QTest::addColumn<QString>("tfClear");
    QTest::newRow("TFClear 0") << "0";
    // A null string tells the test to leave the setting out altogether, which differs from storing
    // an empty one.
    QTest::newRow("TFClear never written") << QString();
    // Left at 1 by a run that ended while a question was being added.
    QTest::newRow("TFClear left at 1") << "1";
    QTest::newRow("TFClear not a number") << "yes";
}

void QuestionBrowser::stored_true_false_keeps_its_texts()
{
    QFETCH(QString, tfClear);
    EditorFixture f;
    if (!tfClear.isNull())
        f.tp.settings.values.insert("TFClear", tfClear);
    QVariantMap row = questionRow("Water boils at 100 C at sea level.", "TF", "A");
    // Wording other than the usual True and False, so that putting the standard texts back would
    // be noticed.
    row["RESPONSEA"] = "Correct";
    row["RESPONSEB"] = "Wrong";
    f.add(row);
    f.add(questionRow("Second", "TF", "B"));
    f.open();

    QCOMPARE(f.box("txtRA")->text(), QStringLiteral("Correct"));
    // Leaving the question and coming back shows it a second time, after a write-back, which must
    // not replace its texts either.
    f.click("cmdNext");
    f.click("cmdPrevious");
    QCOMPARE(f.box("txtRA")->text(), QStringLiteral("Correct"));
    QCOMPARE(f.box("txtRB")->text(), QStringLiteral("Wrong"));
    // Choosing True/False again on a stored question changes no text either.
    f.choose("optTFalse");
    QCOMPARE(f.box("txtRA")->text(), QStringLiteral("Correct"));
    // OK writes back the question on display, the one with its own wording, so it now has the
    // latest MODIFIED.
    f.reopen();
    // "Second" kept the standard texts and sorts first; the question just written by OK comes
    // last, hence "True|Correct".
    QCOMPARE(f.stored("RESPONSEA").join('|'), QStringLiteral("True|Correct"));
    QCOMPARE(f.stored("RESPONSEB").join('|'), QStringLiteral("False|Wrong"));
    QVERIFY(f.messages().isEmpty());
}

// True/False empties and disables responses C to E with their ticks; another type gives them
// back empty; the store loses them at the next write-back.
void QuestionBrowser::switching_type_changes_layout()
{
    EditorFixture f;
    // C is the one right answer, so the switch to True/False has a tick to remove as well as
    // texts.
    f.add(questionRow("Pick", "MC", "C"));
    f.add(questionRow("Other"));
    FrmQuestion& e = f.open();

    f.choose("optTFalse");
    QCOMPARE(e.type_code(), QStringLiteral("TF"));
    for (const char* name : {"txtRC", "txtRD", "txtRE"}) {
        QCOMPARE(f.box(name)->text(), QString());
        QVERIFY(!f.box(name)->isEnabled());
    }
    QVERIFY(!f.check("chkRC")->isChecked());
    QVERIFY(!f.check("chkRC")->isEnabled());
    // Responses A and B belong to True/False too, so a stored question keeps its text there.
    QCOMPARE(f.box("txtRA")->text(), QStringLiteral("Response A"));
    QVERIFY(f.box("txtRA")->isEnabled());

    // Going back to multiple choice enables C to E again but does not bring back the texts, which
    // the switch has dropped from the screen.
    f.choose("optMChoice");
    QCOMPARE(e.type_code(), QStringLiteral("MC"));
    for (const char* name : {"txtRC", "txtRD", "txtRE"}) {
        QCOMPARE(f.box(name)->text(), QString());
        QVERIFY(f.box(name)->isEnabled());
    }
    QVERIFY(f.check("chkRE")->isEnabled());

    // Moving on writes "Pick" back. "Other" has not been written yet, so last() below reads the
    // row of "Pick".
    f.click("cmdNext");
    QCOMPARE(f.stored("RESPONSEC").last(), QString());
    QCOMPARE(f.stored("CHECK_C").last(), QStringLiteral("0"));
    // The answer was "C" alone, and with that tick cleared no letter is left. The type is MC
    // again, so the question is stored without an answer.
    QCOMPARE(f.stored("ANSWER").last(), QString());
    QCOMPARE(f.stored("QUESTION_TYPE").last(), QStringLiteral("MC"));
}

QTEST_MAIN(QuestionBrowser)
#include "tst_question_browser.moc"
