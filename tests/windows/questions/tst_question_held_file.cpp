// The question editor while another program holds the data file: nothing typed is lost, no
// question is written into another, and the same command stores the text once the file is free.

#include "editor_fixture.h"
#include "exclusive_lock.h"

#include <QTest>

using namespace examora;
using namespace examora::test;

// Each test types into the editor, takes an exclusive lock on the data file and clicks one
// command, which must fail with a single critical box and leave the window as it was. The lock
// lives in an inner block, so the closing brace frees the file. The same command is then clicked
// again and has to store the typed text, which shows that the failed attempt lost nothing and left
// the editor usable.
class QuestionHeldFile : public QObject
{
    Q_OBJECT
private slots:
    void next_stays_on_the_question_with_the_typed_text();
    void add_writes_back_first_and_does_not_begin();
    void save_stays_adding_with_the_typed_text();
};

namespace
{

QString dataFile(const EditorFixture& f)
{
    return f.tp.folder.filePath("data.mdb");
}

// The count covers every box since the fixture was made, so this has to follow the first failure.
// The size is compared before the first entry is read. A failed comparison returns from this
// helper only; the calling test carries on, already marked as failed.
void expectOneCriticalBox(const EditorFixture& f)
{
    QCOMPARE(f.tp.prompt.shown.size(), 1);
    QCOMPARE(f.tp.prompt.shown[0].icon, MessageIcon::Critical);
    QVERIFY2(f.tp.prompt.shown[0].text.startsWith("3260 "), qPrintable(f.tp.prompt.shown[0].text));
}

} // namespace

void QuestionHeldFile::next_stays_on_the_question_with_the_typed_text()
{
    EditorFixture f;
    f.addNumbered(3);
    f.open();
    f.type("txtRB", "Typed under the lock");
    {
        ExclusiveLock other(dataFile(f));
        f.click("cmdNext");
        expectOneCriticalBox(f);
        QCOMPARE(f.label(), QStringLiteral("Question 1"));
        QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Q1"));
        QCOMPARE(f.box("txtRB")->text(), QStringLiteral("Typed under the lock"));
    }
    // Read once the lock is gone: all three rows still hold the text they were created with.
    QCOMPARE(f.stored("RESPONSEB"), QStringList(3, QStringLiteral("Response B")));

    f.click("cmdNext");
    QCOMPARE(f.label(), QStringLiteral("Question 2"));
    QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("Q2"));
    // Writing Q1 back gave it the newest MODIFIED, so it moves from first to last, and last() on
    // the next line reads Q1's response.
    QCOMPARE(f.stored("QUESTION").join(' '), QStringLiteral("Q2 Q3 Q1"));
    QCOMPARE(f.stored("RESPONSEB").last(), QStringLiteral("Typed under the lock"));
}

void QuestionHeldFile::add_writes_back_first_and_does_not_begin()
{
    EditorFixture f;
    f.addNumbered(2);
    f.open();
    f.type("txtExplanation", "Why, under the lock");
    {
        ExclusiveLock other(dataFile(f));
        f.click("cmdAdd");
        expectOneCriticalBox(f);
        // A visible cmdSave marks the adding state, so a hidden one shows that Add stopped at the
        // failed write-back.
        QVERIFY(!f.button("cmdSave")->isVisible());
        QVERIFY(f.button("cmdAdd")->isEnabled());
        QCOMPARE(f.label(), QStringLiteral("Question 1"));
        QCOMPARE(f.box("txtExplanation")->text(), QStringLiteral("Why, under the lock"));
    }
    f.click("cmdAdd");
    QVERIFY(f.button("cmdSave")->isVisible());
    QCOMPARE(f.stored("EXPLANATION").last(), QStringLiteral("Why, under the lock"));
}

void QuestionHeldFile::save_stays_adding_with_the_typed_text()
{
    EditorFixture f;
    f.addNumbered(1);
    f.open();
    f.click("cmdAdd");
    f.type("txtQuestion", "New question");
    f.type("txtRA", "Yes");
    f.type("txtRB", "No");
    f.tick("chkRA");
    f.choose("optMChoice");
    {
        ExclusiveLock other(dataFile(f));
        f.click("cmdSave");
        expectOneCriticalBox(f);
        QVERIFY(f.button("cmdSave")->isVisible());
        QVERIFY(f.button("cmdCancel")->isVisible());
        QCOMPARE(f.box("txtQuestion")->text(), QStringLiteral("New question"));
        QVERIFY(f.check("chkRA")->isChecked());
    }
    QCOMPARE(f.stored("QUESTION"), QStringList{QStringLiteral("Q1")});
    f.click("cmdSave");
    // Still the one box from the locked attempt: the second Save reported nothing.
    QCOMPARE(f.tp.prompt.shown.size(), 1);
    // The new question sorts first because Save leaves its MODIFIED empty, whereas Add had already
    // written Q1 back with a time.
    QCOMPARE(f.stored("QUESTION"),
             (QStringList{QStringLiteral("New question"), QStringLiteral("Q1")}));
    QCOMPARE(f.label(), QStringLiteral("Question 2"));
    QVERIFY(!f.button("cmdSave")->isVisible());
}

QTEST_MAIN(QuestionHeldFile)
#include "tst_question_held_file.moc"
