// The main window while another program holds the data file: nothing typed is lost, no category
// is written into another, and once the file is free again the same command stores the text.
#include "exclusive_lock.h"
#include "main_window_fixture.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

// Checks Next, Save, closing and Exit while an ExclusiveLock holds the data file. A test types
// into the window, tries the command in a block that owns the lock, and expects one message box
// with the typed text still there. After the block ends, the same command is repeated and must
// store the text. The fixture has to exist before the lock, because the lock takes its path from
// the fixture's folder.
class TestCategoryHeldFile : public QObject
{
    Q_OBJECT
    const QList<QStringList> three{{"Algebra", "Title A", "Ann", "MATH1"},
                                   {"Biology", "Title B", "Bob", "BIO2"},
                                   {"Chemistry", "Title C", "Cy", "CHEM3"}};

    static QString dataFile(const MainWindowFixture& f) { return f.t.folder.filePath("data.mdb"); }

private slots:
    void nextStaysOnTheCategoryWithTheTypedText()
    {
        MainWindowFixture f(three);
        f.type("txtTitle", "Typed under the lock");
        {
            ExclusiveLock other(dataFile(f));
            f.click("cmdNext");
            QCOMPARE(f.t.prompt.shown.size(), 1);
            QCOMPARE(f.t.prompt.shown[0].caption, QStringLiteral("Examora"));
            QCOMPARE(f.t.prompt.shown[0].icon, MessageIcon::Critical);
            // Just the leading number is compared here, and the whole message is printed on
            // failure.
            QVERIFY2(f.t.prompt.shown[0].text.startsWith("3260 "),
                     qPrintable(f.t.prompt.shown[0].text));
            // Label and boxes must stay together on Algebra. If the label moved on while the boxes
            // kept their text, a later write could put it into Biology.
            QCOMPARE(f.entry(), QString("Category 1"));
            QCOMPARE(f.text("txtCategory"), QString("Algebra"));
            QCOMPARE(f.text("txtTitle"), QString("Typed under the lock"));
            QVERIFY(f.enabled("cmdNext"));
            QVERIFY(!f.enabled("cmdPrevious"));
        }
        // The store is read after the lock has gone. The unchanged titles show that the refused
        // command wrote nothing.
        QCOMPARE(f.stored("TITLE"), QStringList({"Title A", "Title B", "Title C"}));

        f.click("cmdNext");
        QCOMPARE(f.entry(), QString("Category 2"));
        QCOMPARE(f.text("txtTitle"), QString("Title B"));
        // Comparing whole columns shows that the typed title reached Algebra's row and left the
        // other two alone.
        QCOMPARE(f.stored("TITLE"), QStringList({"Typed under the lock", "Title B", "Title C"}));
        QCOMPARE(f.stored("CATEGORY"), QStringList({"Algebra", "Biology", "Chemistry"}));
    }

    void saveStaysAddingWithTheTypedText()
    {
        MainWindowFixture f(three);
        f.click("cmdAdd");
        f.type("txtCategory", "Physics");
        f.type("txtTitle", "Title P");
        {
            ExclusiveLock other(dataFile(f));
            f.click("cmdSave");
            QCOMPARE(f.t.prompt.shown.size(), 1);
            QCOMPARE(f.t.prompt.shown[0].icon, MessageIcon::Critical);
            QVERIFY(f.visible("cmdSave"));
            QVERIFY(f.visible("cmdCancel"));
            QVERIFY(!f.enabled("cmdAdd"));
            QCOMPARE(f.text("txtCategory"), QString("Physics"));
            QCOMPARE(f.text("txtTitle"), QString("Title P"));
        }
        QCOMPARE(f.stored("CATEGORY"), QStringList({"Algebra", "Biology", "Chemistry"}));

        f.click("cmdSave");
        // Save was clicked twice but Physics appears once, so the refused attempt left no row
        // behind.
        QCOMPARE(f.stored("CATEGORY"), QStringList({"Algebra", "Biology", "Chemistry", "Physics"}));
        QCOMPARE(f.entry(), QString("Category 4"));
        QVERIFY(!f.visible("cmdSave"));
    }

    // Closing while the shown category cannot be written back: the window stays open with the
    // text; closing again once the file is free keeps it.
    void closingStaysOpenUntilTheTextIsKept()
    {
        MainWindowFixture f({{"Only"}});
        f.type("txtTitle", "Kept later");
        {
            ExclusiveLock other(dataFile(f));
            // QWidget::close() returns false when the window refuses the close event, which is how
            // the test sees that it stayed open.
            QVERIFY(!f.w->close());
            QVERIFY(f.w->isVisible());
            QCOMPARE(f.t.prompt.shown.size(), 1);
            QCOMPARE(f.text("txtTitle"), QString("Kept later"));
        }
        QVERIFY(f.w->close());
        // The window is closed by now, so the bank is opened again from its folder to look for the
        // row.
        QCOMPARE(countOf(*openBank(f.t.folder.path()),
                         "SELECT * FROM CATEGORIES WHERE TITLE = 'Kept later'"),
                 1);
    }

    // Exit Program writes the shown category back before it ends the program.
    void exitKeepsTheShownCategory()
    {
        MainWindowFixture f(three);
        f.type("txtAuthor", "Anna");
        {
            ExclusiveLock other(dataFile(f));
            f.click("cmdExit");
            QCOMPARE(f.t.prompt.shown.size(), 1);
        }
        // Index 0 is Algebra's row: it keeps "Ann" after the refused Exit and becomes "Anna" after
        // the second.
        QCOMPARE(f.stored("AUTHOR").at(0), QString("Ann"));
        f.click("cmdExit");
        QCOMPARE(f.stored("AUTHOR").at(0), QString("Anna"));
    }
};

QTEST_MAIN(TestCategoryHeldFile)
#include "tst_category_held_file.moc"
