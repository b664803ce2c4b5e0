// The Tools menu: Count Selected Questions and Unselect All Questions.

#include "editor_fixture.h"

#include <QTest>

using namespace examora;
using namespace examora::test;

namespace
{

// Questions "Bn" in Biology and "Cn" in Chemistry, the first `selected` of each selected.
int fill(EditorFixture& f, int biology, int biologySelected, int chemistry, int chemistrySelected)
{
    // Chemistry is created even when it gets no questions, so the returned key can always be used
    // with stored.
    const int other = addCategory(*f.db, "Chemistry");
    for (int i = 1; i <= biology; ++i) {
        QVariantMap row = questionRow(QStringLiteral("B%1").arg(i));
        // With 4 questions and 3 selected, B1 to B3 get 1 and B4 gets 0.
        row["INCLUDE"] = i <= biologySelected ? 1 : 0;
        f.add(row);
    }
    for (int i = 1; i <= chemistry; ++i) {
        QVariantMap row = questionRow(QStringLiteral("C%1").arg(i));
        row["INCLUDE"] = i <= chemistrySelected ? 1 : 0;
        f.add(row, other);
    }
    return other;
}

QString countMessage(int category, int all)
{
    // Lines end in a bare \r, and the numbers are not padded, so 12 pushes the words after it one
    // place further than 3 does.
    return QStringLiteral("Here is a count of the number of questions selected.\r\r"
                          "            %1   This Category\r"
                          "            %2   All Categories")
        .arg(category)
        .arg(all);
}

} // namespace

class InclusionTools : public QObject
{
    Q_OBJECT
private slots:
    void count_message_data();
    void count_message();
    void count_reads_the_store_only();
    void count_while_adding_keeps_the_entry();
    void unselect_data();
    void unselect();
    void unselect_unavailable_when_empty_or_adding();
};

void InclusionTools::count_message_data()
{
    QTest::addColumn<int>("biology");
    QTest::addColumn<int>("biologySelected");
    QTest::addColumn<int>("chemistrySelected");
    QTest::addColumn<QString>("message");
    // Three of the four Biology questions and two of the three in Chemistry: 3 here, 3 + 2 = 5 in
    // all.
    QTest::newRow("3 here, 5 in all") << 4 << 3 << 2 << countMessage(3, 5);
    QTest::newRow("none selected anywhere") << 2 << 0 << 0 << countMessage(0, 0);
    // The count must work with no question on display, and still include the other category.
    QTest::newRow("empty category") << 0 << 0 << 3 << countMessage(0, 3);
    QTest::newRow("ten or more") << 12 << 12 << 0 << countMessage(12, 12);
}

void InclusionTools::count_message()
{
    QFETCH(int, biology);
    QFETCH(int, biologySelected);
    QFETCH(int, chemistrySelected);
    QFETCH(QString, message);
    EditorFixture f;
    // Chemistry gets three questions in each row, so chemistrySelected can be at most 3.
    fill(f, biology, biologySelected, 3, chemistrySelected);
    f.open();
    f.trigger("mnuCount");

    QCOMPARE(f.tp.prompt.shown.size(), 1);
    const ShownMessage& shown = f.tp.prompt.shown.first();
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.caption, QStringLiteral("Examora"));
    QCOMPARE(shown.icon, MessageIcon::Information);
    QCOMPARE(shown.buttons, MessageButtons::Ok);
}

// A mark ticked on the screen counts once it is written back, not before.
void InclusionTools::count_reads_the_store_only()
{
    EditorFixture f;
    // Both questions start unmarked, so the click on chkInclude below sets the mark of the first.
    fill(f, 2, 0, 0, 0);
    FrmQuestion& e = f.open();
    f.click("chkInclude");
    f.trigger("mnuCount");
    // Moving on writes question 1 back with its mark, which is what takes the second count from 0
    // to 1.
    f.click("cmdNext");
    f.trigger("mnuCount");

    QCOMPARE(f.messages(), (QStringList{countMessage(0, 0), countMessage(1, 1)}));
    QCOMPARE(e.row_number(), 2);
}

void InclusionTools::count_while_adding_keeps_the_entry()
{
    EditorFixture f;
    // One question is selected in each category, hence 1 here and 2 in all. The half typed
    // question must add nothing to either number.
    fill(f, 2, 1, 1, 1);
    f.open();
    f.click("cmdAdd");
    f.click("optMAnswer");
    f.type("txtQuestion", "Half typed");
    f.click("chkRC");
    QVERIFY(f.action("mnuCount")->isEnabled());
    f.trigger("mnuCount");

    QCOMPARE(f.messages(), QStringList{countMessage(1, 2)});
    QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Half typed"));
    QVERIFY(f.check("chkRC")->isChecked());
    QVERIFY(f.option("optMAnswer")->isChecked());
    // A visible Save and an empty label show that the editor is still adding after the message.
    QVERIFY(f.button("cmdSave")->isVisible());
    QCOMPARE(f.label(), QString());
}

void InclusionTools::unselect_data()
{
    QTest::addColumn<int>("biologySelected");
    QTest::addColumn<bool>("yes");
    // The INCLUDE values of Biology, in stored order and separated by blanks.
    QTest::addColumn<QString>("biologyMarks");
    QTest::addColumn<QString>("shown");
    QTest::newRow("answered Yes") << 3 << true << "0 0 0"
                                  << "B2";
    QTest::newRow("answered No") << 3 << false << "1 1 1"
                                 << "Unsaved edit";
    // The question is asked even when no mark is set, and Yes still drops the unsaved edit.
    QTest::newRow("Yes with nothing marked") << 0 << true << "0 0 0"
                                             << "B2";
}

void InclusionTools::unselect()
{
    QFETCH(int, biologySelected);
    QFETCH(bool, yes);
    QFETCH(QString, biologyMarks);
    QFETCH(QString, shown);
    EditorFixture f;
    const int chemistry = fill(f, 3, biologySelected, 2, 2);
    FrmQuestion& e = f.open();
    f.click("cmdNext");
    f.type("txtQuestion", "Unsaved edit");
    // Brings the tick in line with the row. fill marked either all three questions or none, so
    // question 2 should already agree and the click is not expected to be needed.
    if (f.check("chkInclude")->isChecked() != bool(biologySelected))
        f.click("chkInclude");
    // The answer has to be waiting before the command runs, since the prompt comes up during the
    // trigger.
    f.tp.prompt.answer(yes ? MessageAnswer::Yes : MessageAnswer::No);
    f.trigger("mnuUnselect");

    QCOMPARE(f.tp.prompt.shown.size(), 1);
    const ShownMessage& asked = f.tp.prompt.shown.first();
    QCOMPARE(asked.text, QStringLiteral("Unselect all questions within this category?"));
    QCOMPARE(asked.caption, QStringLiteral("Confirm Action"));
    QCOMPARE(asked.icon, MessageIcon::None);
    QCOMPARE(asked.buttons, MessageButtons::YesNo);
    QCOMPARE(f.stored("INCLUDE").join(' '), biologyMarks);
    // Chemistry keeps both its marks whatever the answer, because the command covers the shown
    // category alone.
    QCOMPARE(f.stored("INCLUDE", chemistry).join(' '), QStringLiteral("1 1"));
    // Yes shows the question again from the store: the edit is gone and the mark cleared.
    QCOMPARE(f.box("txtQuestion")->text(), shown);
    // True just for the No row with 3 selected; after Yes the mark is cleared, whatever it was.
    QCOMPARE(f.check("chkInclude")->isChecked(), !yes && biologySelected);
    QCOMPARE(f.label(), QStringLiteral("Question 2"));
    QCOMPARE(e.row_number(), 2);
    // Neither answer stores the edit: Yes discards it, and No leaves it in the box, not yet
    // written back.
    QCOMPARE(countOf(*f.db, "select * from questions where question = 'Unsaved edit'"), 0);
}

void InclusionTools::unselect_unavailable_when_empty_or_adding()
{
    EditorFixture f;
    // No question was added, so the editor opens on an empty category, and cmdAdd then starts the
    // first entry.
    f.open();
    QVERIFY(!f.action("mnuUnselect")->isEnabled());
    f.click("cmdAdd");
    QVERIFY(!f.action("mnuUnselect")->isEnabled());
}

QTEST_MAIN(InclusionTools)
#include "tst_inclusion_tools.moc"
