// Stepping through the categories of the main window, and the write-back on leaving one.
#include "main_window_fixture.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

// Each test builds its own fixture, and with it its own bank, then works the window by control
// name and checks the boxes or the store behind it. The rows of "three" give category, title,
// author and course, in the order the fixture hands them to addCategory. Checks on stored columns
// go by row index, so at(1) is Biology.
class TestCategoryBrowser : public QObject
{
    Q_OBJECT
    const QList<QStringList> three{{"Algebra", "Title A", "Ann", "MATH1"},
                                   {"Biology", "Title B", "Bob", "BIO2"},
                                   {"Chemistry", "Title C", "Cy", "CHEM3"}};

private slots:
    // Each move fills each box once, with the category moved to.
    void eachMoveShowsEachFieldOnce()
    {
        MainWindowFixture f(three);
        // Counting starts after the fixture has opened the window, so the first filling is not
        // included.
        QHash<QString, int> fills;
        for (const char* name : {"txtCategory", "txtTitle", "txtAuthor", "txtCourse"})
            connect(f.box(name), &SpellText::textChanged, this, [&fills, name] { ++fills[name]; });
        // The moves go from Algebra to Biology, Chemistry, Biology and back to Algebra. Every one
        // changes all four boxes, so each must signal exactly four times; a box cleared before it
        // is filled would signal eight times.
        const QStringList moves{"cmdNext", "cmdLast", "cmdPrevious", "cmdFirst"};
        for (const QString& b : moves)
            f.click(b.toLatin1());
        QCOMPARE(f.text("txtCategory"), QString("Algebra"));
        for (const char* name : {"txtCategory", "txtTitle", "txtAuthor", "txtCourse"})
            QCOMPARE(fills.value(name), int(moves.size()));
    }

    void navigationStates_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("category");
        // One digit for each button in that order, 1 for enabled. The first category gives "0011"
        // as there is nothing before it, the last "1100", and one in the middle "1111".
        QTest::addColumn<QString>("enabledButtons"); // of << < > >>
        QTest::newRow("opened") << QStringList{} << "Category 1"
                                << "Algebra"
                                << "0011";
        QTest::newRow("last") << QStringList{"cmdLast"} << "Category 3"
                              << "Chemistry"
                              << "1100";
        QTest::newRow("next") << QStringList{"cmdNext"} << "Category 2"
                              << "Biology"
                              << "1111";
        // Reaches the middle category from behind; the state must be the same as after "next".
        QTest::newRow("last then previous") << QStringList{"cmdLast", "cmdPrevious"} << "Category 2"
                                            << "Biology"
                                            << "1111";
        QTest::newRow("last then first") << QStringList{"cmdLast", "cmdFirst"} << "Category 1"
                                         << "Algebra"
                                         << "0011";
    }
    void navigationStates()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, label);
        QFETCH(QString, category);
        QFETCH(QString, enabledButtons);
        MainWindowFixture f(three);
        for (const QString& b : clicks)
            f.click(b.toLatin1());
        QCOMPARE(f.entry(), label);
        QCOMPARE(f.text("txtCategory"), category);
        QString states;
        for (const char* b : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"})
            states += f.enabled(b) ? '1' : '0';
        QCOMPARE(states, enabledButtons);
        for (const char* b : {"cmdAdd", "cmdDelete", "cmdQuestions", "cmdHelp", "cmdExit"})
            QVERIFY2(f.enabled(b), b);
        // Save and Cancel stay hidden while browsing, and moving about must leave the number of
        // rows as it was.
        QVERIFY(!f.visible("cmdSave"));
        QVERIFY(!f.visible("cmdCancel"));
        QCOMPARE(f.w->row_count(), 3);
    }

    void oneCategory()
    {
        // The only category is both first and last, so neither direction is open. Its title,
        // author and course are empty, because value() past the end of the list returns an empty
        // string.
        MainWindowFixture f({{"Only"}});
        for (const char* b : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"})
            QVERIFY2(!f.enabled(b), b);
        QCOMPARE(f.entry(), QString("Category 1"));
    }

    void editsReachTheStoreOnlyWhenMovingOn()
    {
        MainWindowFixture f(three);
        f.click("cmdNext");
        // Both edits are made on Biology and written when the window steps back to Algebra.
        // Comparing the whole TITLE column also shows that the neighbouring rows were not touched.
        f.type("txtTitle", "New title");
        f.type("txtCourse", "  spaced  ");
        f.click("cmdPrevious");
        QCOMPARE(f.stored("TITLE"), QStringList({"Title A", "New title", "Title C"}));
        QCOMPARE(f.stored("COURSE").at(1), QString("  spaced  ")); // as typed, untrimmed

        // Typed and then Add: not written back.
        f.click("cmdNext");
        f.type("txtTitle", "Lost title");
        f.click("cmdAdd");
        // The title saved by the earlier move must still be there: Add leaves the category without
        // the write-back that a move does.
        QCOMPARE(f.stored("TITLE").at(1), QString("New title"));
    }

    void blankNameIsStoredWhenMovingOn()
    {
        MainWindowFixture f(three);
        f.type("txtCategory", "");
        f.click("cmdNext");
        QCOMPARE(f.stored("CATEGORY").at(0), QString(""));
    }

    void movingRewritesTheRowEvenUnchanged()
    {
        MainWindowFixture f(three);
        // Changed behind the window's back while shown: moving on writes the boxes over it.
        f.store().execute(
            "UPDATE CATEGORIES SET AUTHOR = 'Someone else' WHERE CATEGORY = 'Algebra'");
        f.click("cmdNext");
        QCOMPARE(f.stored("AUTHOR").at(0), QString("Ann"));
    }

    void missingValueShowsAnEmptyBox()
    {
        MainWindowFixture f(three);
        // The NULL is put in Biology while Algebra is shown. In the shown row it would be
        // overwritten by the write-back on moving on.
        f.store().execute("UPDATE CATEGORIES SET AUTHOR = NULL WHERE CATEGORY = 'Biology'");
        // The box holds "Ann" before the move, so a box that was merely skipped for NULL would
        // still show the previous author and fail below.
        QCOMPARE(f.text("txtAuthor"), QString("Ann"));
        f.click("cmdNext");
        QCOMPARE(f.text("txtAuthor"), QString(""));
        QCOMPARE(f.text("txtCategory"), QString("Biology"));
        QCOMPARE(f.text("txtTitle"), QString("Title B"));
        QCOMPARE(f.text("txtCourse"), QString("BIO2"));
        QVERIFY(f.t.prompt.shown.isEmpty());
    }

    // Closing the window writes the shown category back, as leaving it would: with a single
    // category it is the only way an edit is ever kept. A category being added is not saved.
    void closingWritesTheShownCategoryBack_data()
    {
        QTest::addColumn<QList<QStringList>>("categories");
        QTest::addColumn<bool>("adding");
        // The number of rows expected to carry the typed title afterwards: one after an edit, none
        // for a category still being added.
        QTest::addColumn<int>("stored");
        QTest::newRow("three") << three << false << 1;
        QTest::newRow("a single one") << QList<QStringList>{{"Only"}} << false << 1;
        QTest::newRow("while adding") << three << true << 0;
    }

    void closingWritesTheShownCategoryBack()
    {
        QFETCH(QList<QStringList>, categories);
        QFETCH(bool, adding);
        QFETCH(int, stored);
        MainWindowFixture f(categories);
        if (adding)
            f.click("cmdAdd");
        f.type("txtTitle", "Kept at closing");
        f.w->close();
        QVERIFY(!f.w->isVisible());
        // The bank is opened afresh after closing, so the counts come from what reached the data
        // file and not from the window's own state.
        QCOMPARE(countOf(*openBank(f.t.folder.path()),
                         "SELECT * FROM CATEGORIES WHERE TITLE = 'Kept at closing'"),
                 stored);
        // The total must match the starting number, so the unfinished addition has left no row
        // behind, not even one without the title.
        QCOMPARE(countOf(*openBank(f.t.folder.path()), "SELECT * FROM CATEGORIES"),
                 int(categories.size()));
    }

    void boxesTakeAtMostAHundredCharacters()
    {
        MainWindowFixture f(three);
        // Of 120 characters typed the box keeps the first 100, and the move then stores exactly
        // those.
        f.type("txtCategory", QString(120, 'x'));
        QCOMPARE(f.text("txtCategory").size(), 100);
        f.click("cmdNext");
        QCOMPARE(f.stored("CATEGORY").at(0), QString(100, 'x'));
    }

    void emptyState()
    {
        // Without categories there is nothing to move to, edit, delete or print, so those controls
        // are off. Add has to stay enabled, as it is the way out of this state.
        MainWindowFixture f;
        QCOMPARE(f.entry(), QString("No Records Found!"));
        for (const char* b : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast", "cmdDelete",
                              "cmdQuestions", "cmdPrint", "cmdExamlet", "txtCategory", "txtTitle"})
            QVERIFY2(!f.enabled(b), b);
        for (const char* b : {"cmdAdd", "cmdHelp", "cmdExit"})
            QVERIFY2(f.enabled(b), b);
    }
};

QTEST_MAIN(TestCategoryBrowser)
#include "tst_category_browser.moc"
