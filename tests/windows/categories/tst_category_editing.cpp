// Adding, saving, cancelling and deleting categories in the main window.
#include "main_window_fixture.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

// Drives the main window through a fixture and compares what it shows with what the store holds
// afterwards. A test fills a new MainWindowFixture, often from named(), clicks and types by
// control name, then reads back the label, the boxes, the enabled states, the recorded message
// boxes and the stored columns. The answer to a confirmation has to be queued before the click
// that raises it. Refused writes are produced with SQLite triggers that abort the statement, so
// the same window code runs as for a write that succeeds.
class TestCategoryEditing : public QObject
{
    Q_OBJECT

    static QList<QStringList> named(int n)
    {
        // Rows carry the first two columns. named(2) gives {"Category 1", "Title 1"} and
        // {"Category 2", "Title 2"}, and named(0) gives an empty list for an empty store. The
        // number equals the position, so the entry label and the category name read alike for
        // these rows.
        QList<QStringList> list;
        for (int i = 1; i <= n; ++i)
            list << QStringList{QStringLiteral("Category %1").arg(i),
                                QStringLiteral("Title %1").arg(i)};
        return list;
    }

private slots:
    void addingState()
    {
        MainWindowFixture f(named(2));
        f.click("cmdAdd");
        // While adding, the controls that leave the new entry or act on stored categories are off.
        // Passing the control name to QVERIFY2 tells which pass of the loop failed.
        for (const char* b : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast", "cmdAdd",
                              "cmdDelete", "cmdQuestions", "cmdPrint", "cmdExamlet"})
            QVERIFY2(!f.enabled(b), b);
        QVERIFY(f.visible("cmdSave"));
        QVERIFY(f.visible("cmdCancel"));
        QCOMPARE(f.entry(), QString());
        // Two categories were loaded, so empty boxes here mean that Add cleared the shown one.
        for (const char* b : {"txtCategory", "txtTitle", "txtAuthor", "txtCourse"}) {
            QVERIFY(f.enabled(b));
            QCOMPARE(f.text(b), QString());
        }
        QVERIFY(f.box("txtCategory")->hasFocus());
        QVERIFY(f.enabled("cmdHelp"));
        QVERIFY(f.enabled("cmdExit"));
    }

    void blankNameIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        // Both rows expect the same refusal: a name of five spaces counts as missing, just like an
        // empty one.
        QTest::newRow("empty") << "";
        QTest::newRow("spaces only") << "     ";
    }
    void blankNameIsRefused()
    {
        QFETCH(QString, name);
        MainWindowFixture f(named(1));
        f.click("cmdAdd");
        f.type("txtTitle", "Kept title");
        f.type("txtCategory", name);
        // Focus is moved away from the name box first, so the check below shows that the refusal
        // brought it back.
        f.box("txtTitle")->setFocus();
        f.click("cmdSave");
        QCOMPARE(f.t.prompt.shown.size(), 1);
        const ShownMessage m = f.t.prompt.shown.first();
        QCOMPARE(m.text, QString("You must enter a name for this category!"));
        QCOMPARE(m.caption, QString("Examora"));
        QCOMPARE(m.icon, MessageIcon::Information);
        QCOMPARE(m.buttons, MessageButtons::Ok);
        QVERIFY(f.box("txtCategory")->hasFocus());
        QCOMPARE(f.text("txtTitle"), QString("Kept title"));
        QVERIFY(f.visible("cmdSave"));
        QCOMPARE(f.stored("CATEGORY").size(), 1);
    }

    void savedTrimmedAndShown_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("label");
        // The label is the position after the insert, existing + 1: 0 gives "Category 1" and 3
        // gives "Category 4".
        QTest::newRow("empty store") << 0 << "Category 1";
        QTest::newRow("three categories") << 3 << "Category 4";
    }
    void savedTrimmedAndShown()
    {
        QFETCH(int, existing);
        QFETCH(QString, label);
        MainWindowFixture f(named(existing));
        f.click("cmdAdd");
        // Outer spaces are to be removed and inner ones kept. The umlaut also checks that text
        // outside ASCII survives the way into the store and back.
        f.type("txtCategory", "   Ärzte und Pflege  ");
        f.type("txtAuthor", "  ");
        f.click("cmdSave");
        QVERIFY(f.t.prompt.shown.isEmpty());
        QCOMPARE(f.stored("CATEGORY").last(), QString("Ärzte und Pflege"));
        // Title and course were left untouched and the author was two spaces; the three columns
        // must read back as empty text.
        for (const char* c : {"TITLE", "AUTHOR", "COURSE"})
            QCOMPARE(f.stored(c).last(), QString(""));
        QCOMPARE(f.entry(), label);
        QCOMPARE(f.text("txtCategory"), QString("Ärzte und Pflege"));
        QVERIFY(!f.enabled("cmdNext"));
        QVERIFY(!f.enabled("cmdLast"));
        // The new category is the last one, so Next is off, and Previous depends on whether
        // something stood before it: on for 3 existing, off for 0.
        QCOMPARE(f.enabled("cmdPrevious"), existing > 0);
        for (const char* b : {"cmdAdd", "cmdDelete", "cmdQuestions"})
            QVERIFY2(f.enabled(b), b);
        QVERIFY(!f.visible("cmdSave"));
        QCOMPARE(f.w->row_count(), existing + 1);
        // The new category is written back like any other once the author moves on.
        if (existing > 0) {
            f.type("txtTitle", "Later");
            f.click("cmdFirst");
            QCOMPARE(f.stored("TITLE").last(), QString("Later"));
        }
    }

    void cancelShowsTheStoredCategory()
    {
        MainWindowFixture f(named(3));
        f.click("cmdNext");
        // This text is dropped as well: after Cancel the title is "Title 2" again. Unlike moving
        // to another category, Add does not write the shown boxes back.
        f.type("txtTitle", "typed before Add");
        f.click("cmdAdd");
        f.type("txtCategory", "abandoned");
        f.click("cmdCancel");
        QCOMPARE(f.entry(), QString("Category 2"));
        QCOMPARE(f.text("txtCategory"), QString("Category 2"));
        QCOMPARE(f.text("txtTitle"), QString("Title 2"));
        QCOMPARE(f.stored("CATEGORY").size(), 3);
        QVERIFY(f.enabled("cmdPrevious"));
    }

    void cancelOnAnEmptyStore()
    {
        MainWindowFixture f;
        f.click("cmdAdd");
        // With no stored category to return to, Cancel has to restore the empty display: boxes
        // off, Add still on.
        f.click("cmdCancel");
        QCOMPARE(f.entry(), QString("No Records Found!"));
        QVERIFY(f.enabled("cmdAdd"));
        QVERIFY(!f.enabled("txtCategory"));
    }

    void deletion_data()
    {
        QTest::addColumn<int>("categories");
        QTest::addColumn<int>("shownBefore");
        QTest::addColumn<int>("answer"); // MessageAnswer
        // The label and the name box are separate columns because they differ once the store is
        // empty: "No Records Found!" against an empty box.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("answered No") << 5 << 3 << int(MessageAnswer::No) << "Category 3"
                                     << "Category 3";
        // After a deletion the window goes back to the first category, not to a neighbour of the
        // deleted one.
        QTest::newRow("third of five") << 5 << 3 << int(MessageAnswer::Yes) << "Category 1"
                                       << "Category 1";
        QTest::newRow("the only one") << 1 << 1 << int(MessageAnswer::Yes) << "No Records Found!"
                                      << "";
    }
    void deletion()
    {
        QFETCH(int, categories);
        QFETCH(int, shownBefore);
        QFETCH(int, answer);
        QFETCH(QString, label);
        QFETCH(QString, shownAfter);
        MainWindowFixture f(named(categories));
        const QList<int> keys = [&] {
            QList<int> k;
            for (const QString& s : f.stored("KEY"))
                k << s.toInt();
            return k;
        }();
        // Three questions per category make 15 for five categories, so the counts below can tell
        // the deleted category's questions from the rest.
        for (int key : keys)
            for (int q = 0; q < 3; ++q)
                addQuestion(f.store(), key, questionRow(QStringLiteral("q%1").arg(q)));
        // The window opens on the first category, so reaching number 3 takes two clicks.
        for (int i = 1; i < shownBefore; ++i)
            f.click("cmdNext");
        // The key must be read before the click; afterwards the window shows another category or
        // none.
        const int deletedKey = f.w->category_key();
        f.t.prompt.answer(MessageAnswer(answer));
        f.click("cmdDelete");

        QCOMPARE(f.t.prompt.shown.size(), 1);
        const ShownMessage m = f.t.prompt.shown.first();
        QCOMPARE(m.text, QString("Delete this category and each question contained within?"));
        QCOMPARE(m.caption, QString("Confirm Deletion"));
        QCOMPARE(m.icon, MessageIcon::None);
        QCOMPARE(m.buttons, MessageButtons::YesNo);
        QCOMPARE(f.entry(), label);
        QCOMPARE(f.text("txtCategory"), shownAfter);
        const bool deleted = MessageAnswer(answer) == MessageAnswer::Yes;
        // For five categories, Yes leaves 4 keys, 0 questions under the deleted key and 12 in
        // total; No leaves 5, 3 and 15. The total shows that other categories kept theirs.
        QCOMPARE(f.stored("KEY").size(), categories - (deleted ? 1 : 0));
        QCOMPARE(countOf(f.store(),
                         "select * from questions where cat_key = " + QString::number(deletedKey)),
                 deleted ? 0 : 3);
        QCOMPARE(countOf(f.store(), "SELECT * FROM QUESTIONS"),
                 3 * (categories - (deleted ? 1 : 0)));
        if (deleted && categories == 1) {
            QVERIFY(!f.enabled("cmdDelete"));
            QVERIFY(f.enabled("cmdAdd"));
        }
    }

    void failedDeleteLeavesEverything()
    {
        MainWindowFixture f(named(2));
        const int key = f.w->category_key();
        addQuestion(f.store(), key, questionRow("kept"));
        // The trigger refuses the deletion of questions, not of the category row. Two remaining
        // keys therefore show that the category is not removed when its questions cannot be.
        f.store().execute("CREATE TRIGGER refuse BEFORE DELETE ON QUESTIONS "
                          "BEGIN SELECT RAISE(ABORT, 'the disk is write-protected'); END");
        f.t.prompt.answer(MessageAnswer::Yes);
        f.click("cmdDelete");
        // The first box is the confirmation, the second the error, hence last() below.
        QCOMPARE(f.t.prompt.shown.size(), 2);
        const ShownMessage m = f.t.prompt.shown.last();
        QCOMPARE(m.icon, MessageIcon::Critical);
        QCOMPARE(m.caption, QString("Examora"));
        QVERIFY2(m.text.endsWith(" the disk is write-protected"), qPrintable(m.text));
        QCOMPARE(f.stored("KEY").size(), 2);
        QCOMPARE(countOf(f.store(), "SELECT * FROM QUESTIONS"), 1);
        QCOMPARE(f.entry(), QString("Category 1"));
        QVERIFY(f.enabled("cmdDelete"));
        // The cursor still stands on the category: moving on works as before.
        f.click("cmdNext");
        QCOMPARE(f.text("txtCategory"), QString("Category 2"));
    }

    void failedSaveStaysInAdding()
    {
        MainWindowFixture f(named(1));
        f.store().execute("CREATE TRIGGER refuse BEFORE INSERT ON CATEGORIES "
                          "BEGIN SELECT RAISE(ABORT, 'no room'); END");
        f.click("cmdAdd");
        f.type("txtCategory", "Physics");
        f.click("cmdSave");
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QCOMPARE(f.t.prompt.shown.first().icon, MessageIcon::Critical);
        QVERIFY(f.visible("cmdSave"));
        QCOMPARE(f.text("txtCategory"), QString("Physics"));
        // Once the trigger is gone, the same Save must work with the text still in the box,
        // without typing it again.
        f.store().execute("DROP TRIGGER refuse");
        f.click("cmdSave");
        QCOMPARE(f.stored("CATEGORY"), QStringList({"Category 1", "Physics"}));
        QCOMPARE(f.entry(), QString("Category 2"));
    }
};

QTEST_MAIN(TestCategoryEditing)
#include "tst_category_editing.moc"
