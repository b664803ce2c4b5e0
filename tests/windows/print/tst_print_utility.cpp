// The print utility driven as the author uses it: its pages and boxes, the panel's checks, and
// what Print writes beside the bank and hands to the printer, also when something fails.
#include "core/error.h"
#include "core/print/test_files.h"
#include "core/store/exam_repository.h"
#include "print_utility_fixture.h"
#include "widgets/shared_commands.h"

#include <QBuffer>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// Caption the tests expect on boxes that report an error; refusals by the panel's own checks carry
// plain "Examora" instead, so the caption tells the two kinds apart.
const QString kCritical = QStringLiteral("Critical Error:  Contact Technical Support");
const QString kNoCategory =
    QStringLiteral("Examora requires you to select a category of questions for this examination.");
const QString kNoOption = QStringLiteral("Examora requires that you select either random or "
                                         "preselected questions for this examination.");
const QString kNoNumber = QStringLiteral("You must select the number of questions for this exam.");

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// QVERIFY returns from this helper alone: if the open fails, the failure is recorded but the
// calling test runs on. The file closes when f goes out of scope, so the bytes are on disk before
// the window is opened.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The two texts of the exam OUT_BIN now holds.
QByteArray expectedText(Database& store, bool key, const TestHeadings& h)
{
    // Runs the program's own writers on the stored exam. Call it after Print, since OUT_BIN holds
    // the previous exam until then. Comparing with it shows that the files match the exam and the
    // headings, but not that the layout is right; the literal texts in printsTheTestThenTheKey pin
    // that down.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const std::vector<Question> exam = ExamRepository(store).questions();
    key ? write_answer_key(out, exam, h) : write_test(out, exam, h);
    return out.data();
}

// Qt keeps override cursors on a stack and returns null when it is empty. A pointer left after
// Print therefore means that a set was not matched by a restore, on whichever path the command
// ended.
bool busyPointer()
{
    return QGuiApplication::overrideCursor() != nullptr;
}

} // namespace

// Each test builds its own fixture, so the bank, the folder and the recorded boxes, print jobs and
// addresses start fresh, and no test depends on another's order. Whatever should already be there,
// such as an earlier exam or old files, is put in place before Print is clicked.
class TestPrintUtility : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheHeadingsPage()
    {
        PrintUtilityFixture f;
        addMarkedQuestions(*f.store, "Algebra", {"Algebra 1"});
        f.open();
        QCOMPARE(f.w->objectName(), QString("frmPrint"));
        QCOMPARE(f.w->windowTitle(), QString("Examora Print Utility"));
        QVERIFY(f.w->isModal());
        // With no close button on the title bar and Escape ignored, as checked at the end, the
        // window is left through its own buttons.
        QVERIFY(!(f.w->windowFlags() & Qt::WindowCloseButtonHint));
        QTabWidget* tabs = f.tabs();
        QCOMPARE(tabs->count(), 2);
        // The two trailing blanks belong to the caption; the comparison is exact.
        QCOMPARE(tabs->tabText(0), QString("Headings  "));
        QCOMPARE(tabs->tabText(1), QString("Questions  "));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(f.find<QLabel>("lblTitle")->text(), QString("Examination Title"));
        QCOMPARE(f.find<QLabel>("Label1")->text(), QString("Student Instructions"));
        auto* title = f.find<SpellText>("txtTitle");
        auto* instructions = f.find<SpellText>("txtInstructions");
        QCOMPARE(title->maxLength(), 200);
        QVERIFY(!title->isMultiLine());
        QCOMPARE(instructions->maxLength(), 2000);
        QVERIFY(instructions->isMultiLine());
        QCOMPARE(title->text(), QString());
        QCOMPARE(instructions->text(), QString());
        QCOMPARE(f.find<QPushButton>("cmdCreate")->text(), QString("&Print"));
        QCOMPARE(f.find<QPushButton>("cmdCancel")->text(), QString("&Cancel"));
        QCOMPARE(f.find<QPushButton>("cmdHelp")->text(), QString("&Help"));
        // The panel on the second page, with the print utility's captions.
        QCOMPARE(tabs->widget(1), f.find("ExamOptionsPanel"));
        QCOMPARE(f.find<QRadioButton>("optRandom")->text(),
                 QString("Select questions at random from the database."));
        QCOMPARE(f.find<QRadioButton>("optSelect")->text(),
                 QString("Use the questions I have selected"));
        QVERIFY(!f.find<QRadioButton>("optRandom")->isChecked());
        QVERIFY(!f.find<QRadioButton>("optSelect")->isChecked());
        // Escape does not close it.
        QTest::keyClick(f.w.get(), Qt::Key_Escape);
        // QDialog by itself rejects and hides on Escape, so this holds only as long as the window
        // overrides that.
        QVERIFY(f.w->isVisible());
    }

    void printsTheTestThenTheKey()
    {
        PrintUtilityFixture f;
        // The Geometry question is marked too, so its absence from the test below can come only
        // from the category picked.
        addMarkedQuestions(*f.store, "Algebra", {"Algebra 1", "Algebra 2", "Algebra 3"});
        addMarkedQuestions(*f.store, "Geometry", {"Geometry 1"});
        f.open();
        f.printMarked("Unit 3 quiz", {"Answer all.", "No notes."}, "Algebra");

        QCOMPARE(f.t.prompt.shown.size(), 0);
        QVERIFY(!f.w->isVisible());
        QCOMPARE(f.w->result(), int(QDialog::Accepted));
        QVERIFY(!busyPointer());

        const QString test = test_file(f.t.folder.path());
        const QString key = key_file(f.t.folder.path());
        // The instructions are typed as two lines and reach the file joined by a carriage return
        // and line feed, whatever the platform's own line ending.
        const TestHeadings h{"Unit 3 quiz", "Answer all.\r\nNo notes."};
        QCOMPARE(contentsOf(test), expectedText(*f.store, false, h));
        QCOMPARE(contentsOf(key), expectedText(*f.store, true, h));
        QVERIFY(contentsOf(test).startsWith("\r\nUnit 3 quiz\r\n\r\nAnswer all.\r\nNo notes.\r\n"
                                            "\r\n\r\n\r\n"
                                            " 1. (Multiple Answer's Permitted) Algebra 1\r\n"));
        QVERIFY(contentsOf(test).contains(" 3. (Multiple Answer's Permitted) Algebra 3\r\n"));
        QVERIFY(!contentsOf(test).contains("Geometry"));
        // The fixture stores the correct responses as "AC"; the key spells them out with a comma
        // and a blank.
        QVERIFY(contentsOf(key).contains("\r\nCorrect Answer: A, C\r\n"));

        // The test first, then the key, each as it stood on disk, with the print settings and
        // the busy pointer showing.
        const QList<PrintedFile>& printed = f.t.printer.printed;
        QCOMPARE(printed.size(), 2);
        QCOMPARE(printed[0].path, test);
        QCOMPARE(printed[1].path, key);
        for (const PrintedFile& p : printed) {
            // The recorder's contents are compared with the files as they are now, so this also
            // fails if a file is rewritten after being handed to the printer.
            QCOMPARE(p.contents, contentsOf(p.path));
            QCOMPARE(p.settings.fontFamily, QString("Times New Roman"));
            QCOMPARE(p.settings.pointSize, 11.25);
            // A twip is a twentieth of a point: 1440 / 20 = 72 points, the one-inch margin.
            for (int margin : {p.settings.leftTwips, p.settings.topTwips, p.settings.rightTwips,
                               p.settings.bottomTwips})
                QCOMPARE(margin, 1440);
            QVERIFY(!p.settings.landscape);
            // Recorded during printing, whereas the earlier busyPointer check looks after the
            // command has ended. Together they show that the pointer was set and then restored.
            QVERIFY(p.busy);
        }
    }

    void randomQuestions()
    {
        PrintUtilityFixture f;
        addMarkedQuestions(*f.store, "Algebra", {"A1", "A2", "A3", "A4", "A5"});
        // One scripted value for each of the two questions drawn: 0.0 takes A1 from the five,
        // which leaves A2 to A5, and 0.99 lands on the last of these, A5.
        f.t.random.values = {0.0, 0.99};
        f.open();
        f.showPage(1);
        f.choose("optRandom");
        f.pick("cboRandom", "Algebra");
        QCOMPARE(f.find<QLabel>("lblNumber")->text(), QString("2 Questions"));
        // Neither heading has been typed, so this also shows that an empty title and empty
        // instructions do not stop the command.
        f.click("cmdCreate");
        QVERIFY(!f.w->isVisible());
        // The first candidate, then the last of the four left.
        const QByteArray test = contentsOf(test_file(f.t.folder.path()));
        QVERIFY(test.contains(" 1. (Multiple Answer's Permitted) A1\r\n"));
        QVERIFY(test.contains(" 2. (Multiple Answer's Permitted) A5\r\n"));
        QVERIFY(!test.contains(" 3. ("));
        QCOMPARE(f.t.printer.printed.size(), 2);
    }

    // A failed check: its box, the Questions page in front, the focus on the entry, and the
    // window open with nothing chosen, written or printed.
    void panelChecksRefuseTheCommand_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("nothingLeft"); // the category's questions go after it is picked
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");
        // The icon travels through the data table as an int, and the test casts the box's icon the
        // same way before comparing.
        const int info = int(MessageIcon::Information);
        QTest::newRow("Selected without a category")
            << "optSelect" << false << kNoCategory << info << "cboSelectCategory";
        // Random without a category has no number either: the category is asked for first.
        QTest::newRow("Random without a category")
            << "optRandom" << false << kNoCategory << info << "cboRandom";
        // An empty option means that no button is chosen, and an empty focus means that the focus
        // stays on the Print button just clicked.
        QTest::newRow("no option") << "" << false << kNoOption << info << "";
        QTest::newRow("no number")
            << "optRandom" << true << kNoNumber << int(MessageIcon::None) << "";
    }

    void panelChecksRefuseTheCommand()
    {
        QFETCH(QString, option);
        QFETCH(bool, nothingLeft);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        PrintUtilityFixture f;
        addMarkedQuestions(*f.store, "Algebra", {"Algebra 1"});
        // Stands for the exam left by an earlier run. If a refused command cleared or refilled
        // OUT_BIN, the check near the end would miss it.
        addQuestion(*f.store, 0, questionRow("an earlier exam"), "OUT_BIN");
        f.open();
        if (!option.isEmpty()) {
            f.showPage(1);
            f.choose(qPrintable(option));
        }
        // The category is picked while it still has a question, then again after the deletion, so
        // that the panel meets it with nothing left to count. A category is thus chosen, and the
        // check for the number is the one that fails.
        if (nothingLeft) {
            f.pick("cboRandom", "Algebra");
            f.store->execute("DELETE FROM QUESTIONS");
            f.pick("cboRandom", "Algebra");
        }
        // Back to the Headings page, so that finding the Questions page in front afterwards proves
        // that the command moved there.
        f.showPage(0);
        f.type("txtTitle", {"Kept"});
        f.click("cmdCreate");

        QCOMPARE(f.t.prompt.shown.size(), 1);
        QCOMPARE(f.t.prompt.shown[0].text, message);
        QCOMPARE(f.t.prompt.shown[0].caption, QString("Examora"));
        QCOMPARE(int(f.t.prompt.shown[0].icon), icon);
        QCOMPARE(f.t.prompt.shown[0].buttons, MessageButtons::Ok);
        QCOMPARE(f.tabs()->currentIndex(), 1);
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget(), f.find(qPrintable(focus)));
        else
            QCOMPARE(QApplication::focusWidget(), f.find("cmdCreate"));
        QVERIFY(f.w->isVisible());
        QCOMPARE(f.find<SpellText>("txtTitle")->text(), QString("Kept"));
        QCOMPARE(columnOf(*f.store, "SELECT * FROM OUT_BIN", "QUESTION"),
                 QStringList{"an earlier exam"});
        QVERIFY(f.t.printer.printed.isEmpty());
        QVERIFY(!QFile::exists(test_file(f.t.folder.path())));
        QVERIFY(!busyPointer());
    }

    // Both files are written; the box says why nothing was printed and the window stays open.
    void noDefaultPrinter()
    {
        PrintUtilityFixture f;
        // The missing printer does not hold back the files: both are compared with the full
        // expected texts below.
        f.t.printer.hasDefault = false;
        addMarkedQuestions(*f.store, "Algebra", {"Algebra 1", "Algebra 2"});
        f.open();
        f.printMarked("Title", {"Instructions"});

        QCOMPARE(f.t.prompt.shown.size(), 1);
        const ShownMessage& box = f.t.prompt.shown[0];
        QCOMPARE(box.text, QString("482 No default printer is set up."));
        QCOMPARE(box.caption, kCritical);
        QCOMPARE(box.icon, MessageIcon::Critical);
        QCOMPARE(box.buttons, MessageButtons::Ok);
        const TestHeadings h{"Title", "Instructions"};
        QCOMPARE(contentsOf(test_file(f.t.folder.path())), expectedText(*f.store, false, h));
        QCOMPARE(contentsOf(key_file(f.t.folder.path())), expectedText(*f.store, true, h));
        QVERIFY(f.t.printer.printed.isEmpty());
        QVERIFY(f.w->isVisible());
        QCOMPARE(f.find<SpellText>("txtTitle")->text(), QString("Title"));
        QVERIFY(!busyPointer());
    }

    void printerRefusesTheJob()
    {
        PrintUtilityFixture f;
        f.t.printer.refuses = true;
        addMarkedQuestions(*f.store, "Algebra", {"Algebra 1"});
        f.open();
        f.printMarked("Title", {"Instructions"});
        // One box for the whole command, not one for each of the two files. Just the start of its
        // text is compared, as the rest may carry the printer's own wording.
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QVERIFY2(f.t.prompt.shown[0].text.startsWith("482 Printer error"),
                 qPrintable(f.t.prompt.shown[0].text));
        QCOMPARE(f.t.prompt.shown[0].caption, kCritical);
        QVERIFY(f.w->isVisible());
        QVERIFY(!busyPointer());
    }

    // No question marked: the selection's box, then the print command's, and nothing written
    // or printed.
    void emptyExamShowsTwoBoxes()
    {
        PrintUtilityFixture f;
        const int key = addCategory(*f.store, "Algebra");
        QVariantMap row = questionRow("not marked");
        // Replaces the mark in the row, so the category exists and has a question, yet the
        // Selected option finds none to use.
        row["INCLUDE"] = 0;
        addQuestion(*f.store, key, row);
        // Known old contents show that the files were left alone; with no files there beforehand,
        // an untouched folder would prove less.
        put(test_file(f.t.folder.path()), "old test");
        put(key_file(f.t.folder.path()), "old key");
        f.open();
        f.printMarked("Title", {"Instructions"});

        // Taken from the error itself, so a change to its wording does not break this test.
        const QString noRecord = errorText(Error::noCurrentRecord());
        QCOMPARE(f.t.prompt.shown.size(), 2);
        for (const ShownMessage& box : f.t.prompt.shown) {
            QCOMPARE(box.text, noRecord);
            QCOMPARE(box.caption, kCritical);
            QCOMPARE(box.icon, MessageIcon::Critical);
        }
        QCOMPARE(contentsOf(test_file(f.t.folder.path())), QByteArray("old test"));
        QCOMPARE(contentsOf(key_file(f.t.folder.path())), QByteArray("old key"));
        QVERIFY(f.t.printer.printed.isEmpty());
        QVERIFY(f.w->isVisible());
        QVERIFY(!busyPointer());
    }

    // test.txt cannot be replaced (it is a folder): the key written first gets its old text
    // back, the box gives the file system's error, nothing is printed.
    void failedWriteKeepsTheOldFiles()
    {
        PrintUtilityFixture f;
        addMarkedQuestions(*f.store, "Algebra", {"Algebra 1"});
        put(key_file(f.t.folder.path()), "old key\r\n");
        QVERIFY(QDir(f.t.folder.path()).mkdir("test.txt"));
        f.open();
        f.printMarked("Title", {"Instructions"});

        QCOMPARE(f.t.prompt.shown.size(), 1);
        QCOMPARE(f.t.prompt.shown[0].text, QString("75 Path/File access error"));
        QCOMPARE(f.t.prompt.shown[0].caption, kCritical);
        // The key is written before the test although it is printed after it, so a failure on
        // test.txt comes when the key has already been replaced. Without putting the old text
        // back, the folder would hold a key to an exam that has no test.
        QCOMPARE(contentsOf(key_file(f.t.folder.path())), QByteArray("old key\r\n"));
        QVERIFY(QFileInfo(test_file(f.t.folder.path())).isDir());
        QVERIFY(f.t.printer.printed.isEmpty());
        QVERIFY(f.w->isVisible());
        QVERIFY(!busyPointer());
    }

    void cancelClosesWithoutPrinting()
    {
        PrintUtilityFixture f;
        addMarkedQuestions(*f.store, "Algebra", {"Algebra 1"});
        // The choices below are complete enough to print, so an unchanged OUT_BIN shows that
        // picking a category does not touch the stored exam; that waits for Print.
        addQuestion(*f.store, 0, questionRow("an earlier exam"), "OUT_BIN");
        f.open();
        f.type("txtTitle", {"Title"});
        f.showPage(1);
        f.choose("optSelect");
        f.pick("cboSelectCategory", "Algebra");
        f.click("cmdCancel");
        QVERIFY(!f.w->isVisible());
        QCOMPARE(f.w->result(), int(QDialog::Rejected));
        QVERIFY(f.t.prompt.shown.isEmpty());
        QVERIFY(f.t.printer.printed.isEmpty());
        QVERIFY(!QFile::exists(test_file(f.t.folder.path())));
        QVERIFY(!QFile::exists(key_file(f.t.folder.path())));
        QCOMPARE(columnOf(*f.store, "SELECT * FROM OUT_BIN", "QUESTION"),
                 QStringList{"an earlier exam"});
    }

    void helpOpensThePrintingPage()
    {
        PrintUtilityFixture f;
        f.open();
        f.click("cmdHelp");
        QCOMPARE(f.t.addresses.opened, QList{help_page(f.platform.helpSite, "/help/print.htm")});
        QVERIFY(f.w->isVisible());
        // The page is built into the help site beside the program.
        QFile page(QStringLiteral(EXAMORA_OUTPUT_DIR "/help/help/print.htm"));
        // Needs the help site to have been built into the output folder. The path has "help"
        // twice: the first is the site's root, the second belongs to the page's address,
        // "/help/print.htm".
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("<h1>Printing a test and its answer key</h1>"));
    }
};

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPrintUtility)
#include "tst_print_utility.moc"
