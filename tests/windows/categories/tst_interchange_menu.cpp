// The main window's File menu: questions in and out through the Open and Save As choosers,
// with the progress box and the report window, the categories listed again after an import.
#include "core/interchange/interchange_format.h"
#include "core/store/question_repository.h"
#include "exclusive_lock.h"
#include "hard_link.h"
#include "main_window_fixture.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>

#include <sys/resource.h>

#include "modal.h"

using namespace examora;
using namespace examora::test;

namespace
{

// Runs import and export from the File menu and checks the report window, the written files, the
// message boxes and the bank. The fixture supplies the file choosers, progress box and message
// box, while whenModal callbacks operate the dialogs that open. File names and callbacks must be
// set up before the action is triggered, since the dialogs run inside that call. Files go into one
// temporary folder shared by the tests of the class, so the tests use different file names. This
// text is the usual input: two true/false questions and one with empty braces.
const QByteArray kTwoCategories = "$CATEGORY: $course$/top/Chemistry\n\n"
                                  "Water is wet. {T}\n\n"
                                  "$CATEGORY: $course$/top/Biology\n\n"
                                  "Cells divide. {T}\n\n"
                                  "Tell us about cells. {}\n";

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    // Opening with WriteOnly empties an existing file, so a repeated name starts afresh. The QFile
    // closes on return, which flushes the content before an import reads the path.
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file. Callers that
    // compare two readings need to check that one of them holds something.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The address space this process has mapped, as the system counts it against RLIMIT_AS.
rlim_t mappedBytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line looks like "VmSize:   1000 kB". mid(7) drops the label, the first word of the
    // trimmed rest is 1000, and the shift by 10 turns it into 1024000 bytes. Without such a line
    // the result is 0, which the caller rejects.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) << 10;
    return 0;
}

// A true/false question whose answer is True, in the category with `key`.
Question trueFalseQuestion(int key, const QString& text, bool marked = false)
{
    Question q;
    q.categoryKey = key;
    q.question = text;
    q.type = QString("TF");
    // The answer "A" stands for the first response, so it has to agree with the 1 in the first
    // place of checks. Both lists have five places; the unused ones stay empty or 0.
    q.answer = QString("A");
    q.responses = {QString("True"), QString("False"), QString(), QString(), QString()};
    q.checks = {1, 0, 0, 0, 0};
    q.trueFalse = true;
    q.include = marked;
    return q;
}

template <typename T> T* child(QWidget* w, const char* name)
{
    // findChild searches nested children too. A missing control ends the test program with its
    // name, so callers can use the pointer without testing it.
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

} // namespace

class TestInterchangeMenu : public QObject
{
    Q_OBJECT

    QTemporaryDir files_;

    // Runs the action's handler directly and returns when that is done. If the handler opens a
    // modal dialog, the call waits until a callback closes it.
    void trigger(MainWindowFixture& f, const char* action) { f.find<QAction>(action)->trigger(); }

private slots:
    void menuComesFirst()
    {
        MainWindowFixture f;
        const QList<QAction*> menus = f.w->menuBar()->actions();
        QCOMPARE(menus.first()->menu()->objectName(), QString("mnuFile"));
        // The & marks the access key in Qt menu texts, so these comparisons also fix the keyboard
        // letters.
        QCOMPARE(menus.first()->text(), QString("&File"));
        QCOMPARE(f.find<QAction>("mnuImport")->text(), QString("&Import Questions…"));
        QCOMPARE(f.find<QAction>("mnuExport")->text(), QString("&Export Questions…"));
    }

    // The shown category stays shown, with what was typed into it written back; the new
    // category comes last; the report can be saved.
    void importListsTheNewCategories()
    {
        MainWindowFixture f({{"Algebra"}, {"Biology"}});
        f.click("cmdNext");
        f.type("txtTitle", "Cells and tissues");
        f.t.open.choose(writeFile(files_, "cells.gift", kTwoCategories));
        const QString saved = files_.filePath("report.txt");
        // The path is queued now because the report's Save button asks for it while trigger() is
        // still running.
        f.t.saveAs.choose(saved);
        QString shown;
        QString summary;
        // Runs while the report window is open. It copies the texts out, because the window's
        // controls may not be used after it closes, and it has to click Close or trigger() would
        // not return.
        whenModal([&](QWidget* w) {
            shown = child<QPlainTextEdit>(w, "txtReport")->toPlainText();
            summary = child<QLabel>(w, "lblSummary")->text();
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(w, "cmdClose"), Qt::LeftButton);
        });
        trigger(f, "mnuImport");

        QCOMPARE(f.t.open.filters, QStringList{importFilter()});
        // Labels and patterns alternate between the bars, and a semicolon joins several patterns
        // of one format. Aiken is offered for import alone and the QTI package for export alone.
        QCOMPARE(importFilter(), QString("Moodle XML (*.xml)|*.xml|GIFT (*.gift *.txt)|*.gift;"
                                         "*.txt|Aiken (*.txt)|*.txt|CSV (*.csv)|*.csv"));
        QCOMPARE(exportFilter(), QString("Moodle XML (*.xml)|*.xml|GIFT (*.gift *.txt)|*.gift;"
                                         "*.txt|CSV (*.csv)|*.csv|QTI 2.1 package (*.zip)|*.zip"));
        // The file holds three questions. The two marked {T} are imported, and the one with empty
        // braces is the one skipped.
        QCOMPARE(summary, QString("cells.gift: 2 imported as they stand, 0 adapted, 1 skipped."));
        QVERIFY(shown.startsWith("line 3 \"Water is wet.\": imported into \"Chemistry\"\n"));
        QCOMPARE(QString::fromUtf8(contentsOf(saved)), shown);
        QCOMPARE(f.t.progress.labels, QStringList{"Importing questions from cells.gift..."});
        QVERIFY(!f.t.progress.open);

        QCOMPARE(f.text("txtCategory"), QString("Biology"));
        QCOMPARE(f.entry(), QString("Category 2"));
        // Three rows, not four: the file's Biology joins the category of that name, and Chemistry
        // is the new one at the end.
        QCOMPARE(f.stored("TITLE"), QStringList({"", "Cells and tissues", ""}));
        f.click("cmdLast");
        QCOMPARE(f.text("txtCategory"), QString("Chemistry"));
        QCOMPARE(f.entry(), QString("Category 3"));
        QCOMPARE(countOf(f.store(), "SELECT * FROM QUESTIONS"), 2);
    }

    // A second import of the same file adds nothing; with the File menu's check box ticked it
    // adds the questions again.
    void importingTwice()
    {
        MainWindowFixture f({{"Algebra"}});
        QAction* duplicates = f.find<QAction>("mnuImportDuplicates");
        QVERIFY(duplicates->isCheckable());
        QVERIFY(!duplicates->isChecked());
        QCOMPARE(duplicates->text(), QString("Import Questions Already in the &Bank"));
        const QString path = writeFile(files_, "twice.gift", kTwoCategories);
        QStringList summaries;
        // Runs 0 and 1 leave the check box off and run 2 ticks it first. The path is queued again
        // for each import.
        for (int run = 0; run < 3; ++run) {
            if (run == 2)
                duplicates->trigger();
            f.t.open.choose(path);
            whenModal([&](QWidget* w) {
                summaries << child<QLabel>(w, "lblSummary")->text();
                w->close();
            });
            trigger(f, "mnuImport");
        }
        // Questions already in the bank are counted apart from skipped ones, so the second summary
        // still accounts for three: 0 + 0 + 1 + 2.
        QCOMPARE(summaries,
                 QStringList({"twice.gift: 2 imported as they stand, 0 adapted, 1 skipped.",
                              "twice.gift: 0 imported as they stand, 0 adapted, 1 skipped, 2 "
                              "already in the bank.",
                              "twice.gift: 2 imported as they stand, 0 adapted, 1 skipped."}));
        QVERIFY(duplicates->isChecked());
        // The runs add 2, 0 and 2 questions. The categories are not doubled, even by the run that
        // adds the questions again.
        QCOMPARE(countOf(f.store(), "SELECT * FROM QUESTIONS"), 4);
        QCOMPARE(f.stored("CATEGORY"), QStringList({"Algebra", "Chemistry", "Biology"}));
    }

    // An import while a new category is being typed keeps the boxes; Save then adds it last.
    void importWhileAdding()
    {
        MainWindowFixture f({{"Algebra"}});
        f.click("cmdAdd");
        f.type("txtCategory", "Geometry");
        f.t.open.choose(writeFile(files_, "more.gift", kTwoCategories));
        whenModal([](QWidget* w) { w->close(); });
        trigger(f, "mnuImport");
        // The import leaves the window in the adding state. The two new categories are stored
        // before Geometry, which therefore becomes number 4 on Save.
        QCOMPARE(f.text("txtCategory"), QString("Geometry"));
        QVERIFY(f.visible("cmdSave"));
        f.click("cmdSave");
        QCOMPARE(f.stored("CATEGORY"),
                 QStringList({"Algebra", "Chemistry", "Biology", "Geometry"}));
        QCOMPARE(f.entry(), QString("Category 4"));
    }

    // The first import into an empty bank shows the first new category.
    void importIntoAnEmptyBank()
    {
        MainWindowFixture f;
        QVERIFY(!f.enabled("txtCategory"));
        f.t.open.choose(writeFile(files_, "first.gift", kTwoCategories));
        whenModal([](QWidget* w) { w->close(); });
        trigger(f, "mnuImport");
        QCOMPARE(f.text("txtCategory"), QString("Chemistry"));
        QCOMPARE(f.entry(), QString("Category 1"));
        QVERIFY(f.enabled("txtCategory"));
        // Next is on because Biology was imported after Chemistry.
        QVERIFY(f.enabled("cmdNext"));
    }

    void cancelledImportAddsNothing()
    {
        MainWindowFixture f({{"Algebra"}});
        f.t.progress.cancelAt = 0;
        f.t.open.choose(writeFile(files_, "stop.gift", kTwoCategories));
        // No whenModal callback is set up, as a cancelled import ends in a message box and not in
        // the report window.
        trigger(f, "mnuImport");
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QCOMPARE(f.t.prompt.shown[0].text,
                 QString("Import cancelled: nothing was added to the bank."));
        QCOMPARE(f.stored("CATEGORY"), QStringList{"Algebra"});
        QVERIFY(!f.t.progress.open);
    }

    // A file the reader refuses, among them markup nested past any question's need (which
    // once overflowed the stack), is named by its line and adds nothing.
    void malformedFileIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("gift") << "bad.gift" << QByteArray("Fine {T}\n\nOpen {\n=a\n")
                              << "321 Invalid file format: line 3: the answers opened with { are "
                                 "not closed with }";
        QTest::newRow("nested") << "deep.xml"
                                << "<quiz>\n<question type=\"truefalse\"><questiontext><text>" +
                                       QByteArray("<b>").repeated(58000) + "</text>"
                                << "321 Invalid file format: line 2: elements nested more than "
                                   "256 deep";
    }
    void malformedFileIsReported()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        MainWindowFixture f({{"Algebra"}});
        f.t.open.choose(writeFile(files_, name, content));
        trigger(f, "mnuImport");
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QCOMPARE(f.t.prompt.shown[0].text, message);
        QCOMPARE(f.t.prompt.shown[0].icon, MessageIcon::Critical);
        QCOMPARE(countOf(f.store(), "SELECT * FROM QUESTIONS"), 0);
    }

    void nothingChosenNothingDone()
    {
        MainWindowFixture f({{"Algebra"}});
        // Nothing was queued for the chooser, which stands for closing it without a choice. The
        // chooser is still asked once, but neither a message nor a progress box follows.
        trigger(f, "mnuImport");
        QCOMPARE(f.t.open.filters.size(), 1);
        QVERIFY(f.t.prompt.shown.isEmpty());
        QVERIFY(f.t.progress.labels.isEmpty());
    }

    // The ticked categories go to the file the Save As chooser gives, in the format of its
    // extension.
    void exportChosenCategories()
    {
        MainWindowFixture f({{"Algebra"}, {"Biology"}, {"Chemistry"}});
        QuestionRepository questions(f.store());
        // Keys 1 to 3 rely on a new bank numbering its categories in the order given to the
        // fixture. Chemistry's question, key 3, is the marked one.
        for (const auto& [key, text] :
             {std::pair{1, "x + 1 = 2?"}, std::pair{2, "Cells?"}, std::pair{3, "Water?"}})
            questions.insert(trueFalseQuestion(key, QString(text), key == 3));
        const QString path = files_.filePath("chosen.csv");
        f.t.saveAs.choose(path);
        // Starts as true so that the check after the export fails if the callback did not run, as
        // well as if OK was enabled with nothing ticked.
        bool okAtFirst = true;
        whenModal([&](QWidget* w) {
            okAtFirst = child<QPushButton>(w, "cmdOK")->isEnabled();
            auto* list = child<QListWidget>(w, "lstCategories");
            // Items 0 and 2 are Algebra and Chemistry. Biology stays unticked, which is why its
            // question must be missing from the file.
            list->item(0)->setCheckState(Qt::Checked);
            list->item(2)->setCheckState(Qt::Checked);
            // The report window opens as a result of OK, so its callback must be in place before
            // that click.
            whenModal([](QWidget* report) { report->close(); });
            QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        });
        trigger(f, "mnuExport");
        QVERIFY(!okAtFirst);
        QCOMPARE(f.t.saveAs.filters, QStringList{exportFilter()});
        const QString csv = QString::fromUtf8(contentsOf(path));
        // The last field is the mark: 0 for Algebra's question and 1 for Chemistry's. Rows end in
        // CR LF.
        QVERIFY(csv.contains("Algebra,,,,x + 1 = 2?,TF,A,True,False,,,,,0\r\n"));
        QVERIFY(csv.contains("Chemistry,,,,Water?,TF,A,True,False,,,,,1\r\n"));
        QVERIFY(!csv.contains("Cells?"));

        // The marked questions, in GIFT.
        const QString marked = files_.filePath("marked.gift");
        f.t.saveAs.choose(marked);
        whenModal([&](QWidget* w) {
            // This choice ignores the category list and takes the marked questions, so Chemistry's
            // is exported and Algebra's is left out.
            QTest::mouseClick(child<QRadioButton>(w, "optMarked"), Qt::LeftButton);
            whenModal([](QWidget* report) { report->close(); });
            QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        });
        trigger(f, "mnuExport");
        const QString gift = QString::fromUtf8(contentsOf(marked));
        QVERIFY(gift.contains("$CATEGORY: $course$/top/Chemistry\n\nWater? {TRUE\n}"));
        QVERIFY(!gift.contains("Algebra"));
    }

    // The export's report, written out as the export went, shows every question and the
    // summary, and Save writes what the box shows.
    void exportReportIsShownAndSavedWhole()
    {
        MainWindowFixture f({{"Algebra"}});
        QuestionRepository questions(f.store());
        for (const char* text : {"One?", "Two?", "Three?"})
            questions.insert(trueFalseQuestion(1, QString(text)));
        const QString path = files_.filePath("report-export.gift");
        const QString saved = files_.filePath("export-report.txt");
        // One chooser serves both requests in the order queued: first the export file, then the
        // report. Swapping these lines would swap the two files.
        f.t.saveAs.choose(path);
        f.t.saveAs.choose(saved);
        QString shown;
        QString summary;
        whenModal([&](QWidget* w) {
            child<QListWidget>(w, "lstCategories")->item(0)->setCheckState(Qt::Checked);
            whenModal([&](QWidget* report) {
                shown = child<QPlainTextEdit>(report, "txtReport")->toPlainText();
                summary = child<QLabel>(report, "lblSummary")->text();
                QTest::mouseClick(child<QPushButton>(report, "cmdSave"), Qt::LeftButton);
                QTest::mouseClick(child<QPushButton>(report, "cmdClose"), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        });
        trigger(f, "mnuExport");
        QCOMPARE(summary,
                 QString("report-export.gift: 3 exported as they stand, 0 adapted, 0 skipped."));
        const QStringList lines = shown.split(QLatin1Char('\n'));
        // Three question lines, the summary, and an empty piece, because the text ends in a
        // newline and split keeps what follows it.
        QCOMPARE(lines.size(), 5);
        for (int n = 0; n < 3; ++n)
            QVERIFY2(lines[n].endsWith(": exported from \"Algebra\""), qPrintable(lines[n]));
        QCOMPARE(lines[3], summary);
        QCOMPARE(lines[4], QString());
        QCOMPARE(QString::fromUtf8(contentsOf(saved)), shown);
        QVERIFY(f.t.prompt.shown.isEmpty());
    }

    // A file chosen for the export or for the report that is the bank, by name or through a
    // link, is refused with the box of other errors; the bank stays byte for byte as it was.
    void writingOverTheBankIsRefused_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("how");
        QTest::newRow("export, symbolic link") << "export"
                                               << "symbolic link";
        QTest::newRow("export, hard link") << "export"
                                           << "hard link";
        QTest::newRow("report, by name") << "report"
                                         << "name";
        QTest::newRow("report, symbolic link") << "report"
                                               << "symbolic link";
    }
    void writingOverTheBankIsRefused()
    {
        QFETCH(QString, output);
        QFETCH(QString, how);
        MainWindowFixture f({{"Algebra"}});
        const QString bank = f.t.folder.filePath("data.mdb");
        QString target = bank;
        // The assignment inside the call sets target and passes it on as the link's name, so the
        // message can be compared with the same path later.
        if (how == "symbolic link")
            QVERIFY(QFile::link(bank, target = files_.filePath(output + "-link.csv")));
        // The hard link is made in the bank's own folder, because a hard link cannot point to
        // another file system.
        if (how == "hard link")
            QVERIFY(hardLink(bank, target = f.t.folder.filePath("hard.gift")));
        // Holds the bank's bytes from just before the write under test. Taken earlier, it would
        // differ for a harmless reason, since adding a question or importing the file changes the
        // bank too.
        QByteArray before;
        if (output == "export") {
            f.t.saveAs.choose(target);
            whenModal([&](QWidget* w) {
                QTest::mouseClick(child<QRadioButton>(w, "optMarked"), Qt::LeftButton);
                QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
            });
            // Gives the export a marked question to write. It must come before the bytes are read,
            // as the insert itself changes the bank.
            QuestionRepository(f.store()).insert(trueFalseQuestion(1, "Marked?", true));
            before = contentsOf(bank);
            trigger(f, "mnuExport");
        } else {
            f.t.open.choose(writeFile(files_, "report.gift", kTwoCategories));
            f.t.saveAs.choose(target);
            whenModal([&](QWidget* w) {
                // Read inside the report window, when the import has already stored its questions
                // and just the saving of the report is left.
                before = contentsOf(bank);
                QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
                QTest::mouseClick(child<QPushButton>(w, "cmdClose"), Qt::LeftButton);
            });
            trigger(f, "mnuImport");
        }
        QCOMPARE(f.t.prompt.shown.size(), 1);
        // The message names the path as it was chosen, so for a link it shows the link and not the
        // file behind it.
        QCOMPARE(f.t.prompt.shown[0].text,
                 QString("75 Path/File access error: '%1' is the question bank (data.mdb); "
                         "nothing was written. Choose another file.")
                     .arg(target));
        QCOMPARE(f.t.prompt.shown[0].icon, MessageIcon::Critical);
        // contentsOf() gives an empty array for an unreadable file, and two empty arrays would
        // compare equal without proving anything.
        QVERIFY(!before.isEmpty());
        QCOMPARE(contentsOf(bank), before);
        QVERIFY(countOf(f.store(), "SELECT * FROM QUESTIONS") > 0);
    }

    // A file too large for the memory there is: the box of other errors says so and nothing is
    // stored. The import runs in a copy of this test started with a small address-space limit:
    // what the window holds now and 64 MB more, against a question of 40 MB.
    void importTooLargeForMemory()
    {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the address sanitizer reserves more address space than any limit here");
#endif
        // The variable tells the two runs apart. Without it, the test starts its own program again
        // with the variable set and this function's name as argument, then judges the output. The
        // limit thus applies to the copy and not to the tests that follow here.
        if (!qEnvironmentVariableIsSet("EXAMORA_UNDER_MEMORY_LIMIT")) {
            QProcess copy;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("EXAMORA_UNDER_MEMORY_LIMIT", "1");
            copy.setProcessEnvironment(env);
            copy.start(QCoreApplication::applicationFilePath(), {"importTooLargeForMemory"});
            QVERIFY(copy.waitForFinished(60000));
            const QByteArray output = copy.readAllStandardOutput() + copy.readAllStandardError();
            QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0,
                     output.constData());
            // Exit code 0 is not enough, because a skipped test ends with it as well; the PASS
            // line shows that the checks really ran.
            QVERIFY2(output.contains("PASS   : TestInterchangeMenu::importTooLargeForMemory()"),
                     output.constData());
            return;
        }
        MainWindowFixture f({{"Algebra"}});
        const QString path = files_.filePath("big.gift");
        {
            // The block closes the file, and so flushes it, before the import opens it. It also
            // frees the 1 MB buffer before the memory is measured.
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            big.write(kTwoCategories + "\n");
            const QByteArray block(1 << 20, 'x');
            // Forty blocks of 1 << 20 bytes form one question text on a single line. The ending
            // {T} makes it a valid question, so its size is what stops the import.
            for (int mb = 0; mb < 40; ++mb)
                big.write(block);
            big.write(" {T}\n");
        }
        f.t.open.choose(path);
        // Measured after the window and the file are made, since what they take must not count
        // against the 64 MB. One copy of the 40 MB text fits into that margin, but a second beside
        // it does not.
        const rlim_t held = mappedBytes();
        QVERIFY(held > 0);
        // The first value is the soft limit, which the system enforces; the second is the hard
        // limit. With 300 MB mapped, the soft limit would be 364 MB.
        const rlimit limit{held + (64 << 20), RLIM_INFINITY};
        QCOMPARE(::setrlimit(RLIMIT_AS, &limit), 0);
        trigger(f, "mnuImport");
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QCOMPARE(f.t.prompt.shown[0].text,
                 QString("7 Out of memory; nothing was changed by this command."));
        QCOMPARE(f.t.prompt.shown[0].icon, MessageIcon::Critical);
        // The two small questions ahead of the large one must not remain in the bank, nor their
        // categories.
        QCOMPARE(countOf(f.store(), "SELECT * FROM QUESTIONS"), 0);
        QCOMPARE(f.stored("CATEGORY"), QStringList{"Algebra"});
    }

    // A NUL in a question's name is no end of the report: the box and the saved file hold every
    // line and the summary.
    void aNulInANameKeepsTheReportWhole()
    {
        MainWindowFixture f({{"Algebra"}});
        // The NUL is added as a single character, because a literal converted from a C string
        // would end at it. The name between the double colons is then "Na", NUL, "me".
        f.t.open.choose(writeFile(files_, "nul.gift",
                                  QByteArray("::Na") + '\0' +
                                      "me:: Light is fast. {T}\n\nSound is fast. {T}\n"));
        const QString saved = files_.filePath("nul-report.txt");
        f.t.saveAs.choose(saved);
        QString shown;
        QString summary;
        whenModal([&](QWidget* w) {
            shown = child<QPlainTextEdit>(w, "txtReport")->toPlainText();
            summary = child<QLabel>(w, "lblSummary")->text();
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(w, "cmdClose"), Qt::LeftButton);
        });
        trigger(f, "mnuImport");
        // The first line quotes the question's name; the second question has none, so its text is
        // quoted instead. With no category command in the file, both go into a category named
        // after it, "nul" for nul.gift.
        const QString whole = QString("line 1 \"Na") + QChar(0) +
                              "me\": imported into \"nul\"\n"
                              "line 3 \"Sound is fast.\": imported into \"nul\"\n"
                              "nul.gift: 2 imported as they stand, 0 adapted, 0 skipped.\n";
        QCOMPARE(shown, whole);
        QCOMPARE(summary, QString("nul.gift: 2 imported as they stand, 0 adapted, 0 skipped."));
        QCOMPARE(QString::fromUtf8(contentsOf(saved)), whole);
    }

    // While another program is changing the bank, an import says so, and not that a line of
    // the file is at fault; nothing is stored. (An empty bank has no shown category to write
    // back first.)
    void importWhileAnotherProgramWrites()
    {
        MainWindowFixture f;
        f.t.open.choose(writeFile(files_, "held.gift", kTwoCategories));
        {
            // BEGIN IMMEDIATE takes SQLite's write lock at once but still lets others read, so the
            // import is refused when it wants to write.
            ExclusiveLock other(f.t.folder.filePath("data.mdb"), "BEGIN IMMEDIATE");
            trigger(f, "mnuImport");
        }
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QCOMPARE(f.t.prompt.shown[0].text,
                 QString("3260 The question bank '%1' is locked by another program; nothing was "
                         "changed. Close that program and try again.")
                     .arg(f.t.folder.filePath("data.mdb")));
        QCOMPARE(countOf(f.store(), "SELECT * FROM QUESTIONS"), 0);
        // No category either: the import must not leave behind Chemistry or Biology without their
        // questions.
        QCOMPARE(f.stored("CATEGORY"), QStringList());
    }

    void exportNeedsAKnownExtension()
    {
        MainWindowFixture f({{"Algebra"}});
        // The extension decides the format, and .doc belongs to none. The refusal comes after OK
        // as a message box, so no callback for a report window is needed.
        f.t.saveAs.choose(files_.filePath("questions.doc"));
        whenModal([&](QWidget* w) {
            child<QListWidget>(w, "lstCategories")->item(0)->setCheckState(Qt::Checked);
            QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        });
        trigger(f, "mnuExport");
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QCOMPARE(f.t.prompt.shown[0].text,
                 QString("Choose a file name ending in .xml (Moodle XML), .gift or .txt (GIFT), "
                         ".csv (CSV) or .zip (QTI)."));
        // The refusal has to come before the file is created, so not even an empty one may be
        // left.
        QVERIFY(!QFileInfo::exists(files_.filePath("questions.doc")));
    }
};

QTEST_MAIN(TestInterchangeMenu)
#include "tst_interchange_menu.moc"
