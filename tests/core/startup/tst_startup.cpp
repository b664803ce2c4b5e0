// The main window's load step: compaction, recovery and the start-up message.
#include "bank.h"
#include "core/startup/startup.h"
#include "core/store/datafile.h"
#include "rows.h"
#include "scripted_platform.h"
#include "windows/categories/frmMain.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <sqlite3.h>

using namespace examora;
using namespace examora::test;

namespace
{

// A file that cannot be opened, such as a missing one, gives an empty array, while an empty file
// still gives a 32-byte digest. Comparing two results therefore also shows a file that appeared or
// vanished in between.
QByteArray hashOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Replaces whatever the file held. The bytes are on disk by the time this returns, because the
// QFile closes as it goes out of scope. A failed QVERIFY marks the test as failed but returns only
// from this helper, so the caller runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void runSql(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // Copied before sqlite3_free, since the text is still needed for the failure report below.
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

using OtherProgram = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// Another program's connection to the data file.
OtherProgram connectOther(const QString& path)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a wrong path is not turned into a new, empty database.
    sqlite3_open_v2(path.toUtf8(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return OtherProgram(db, &sqlite3_close);
}

} // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once for each row.
// Every test builds its own TestPlatform and works in that platform's folder, so no bank carries
// over from one test or row to the next.
class TestStartup : public QObject
{
    Q_OBJECT

    bool enabled(FrmMain& w, const char* name) { return w.findChild<QWidget*>(name)->isEnabled(); }
    QString entry(FrmMain& w) { return w.findChild<QLabel*>("lblEntry")->text(); }

private slots:
    void staleScratchFileIsReplaced()
    {
        TestPlatform t;
        makeDataFile(t.folder.path());
        addCategory(*openBank(t.folder.path()), "Only");
        // These bytes are no database, and a whole data file lies beside them: the start must drop
        // the scratch file and take its rows from the data file.
        writeFile(scratchPath(t.folder.path()), "left over from an earlier run");
        FrmMain w(t.platform);
        w.Form_Load();
        QVERIFY(t.prompt.shown.isEmpty());
        QVERIFY(!QFile::exists(scratchPath(t.folder.path())));
        QCOMPARE(w.windowTitle(), QString("Examora "));
        QCOMPARE(w.row_count(), 1);
    }

    void compactionKeepsEveryRow()
    {
        TestPlatform t;
        makeDataFile(t.folder.path());
        {
            auto db = openBank(t.folder.path());
            Database::Transaction tx(*db);
            for (int c = 0; c < 20; ++c) {
                const int key = addCategory(*db, QStringLiteral("C%1").arg(c));
                for (int q = 0; q < 30; ++q)
                    addQuestion(*db, key, questionRow(QString(300, 'q')));
            }
            // 20 categories of 30 questions make 600 rows; deleting the even rowids leaves the 300
            // counted below and empties enough pages for the free list.
            db->execute("DELETE FROM QUESTIONS WHERE rowid % 2 = 0");
            tx.commit();
            // Makes sure there is something to compact. Without free pages here, the zero checked
            // after the load would prove nothing.
            QVERIFY(query(*db, "PRAGMA freelist_count")->value(0).toInt() > 0);
        }
        FrmMain w(t.platform);
        w.Form_Load();
        QCOMPARE(w.row_count(), 20);
        Database* db = w.store();
        QCOMPARE(query(*db, "PRAGMA freelist_count")->value(0).toInt(), 0);
        QCOMPARE(countOf(*db, "SELECT * FROM QUESTIONS"), 300);
        QCOMPARE(countOf(*db, "SELECT * FROM CATEGORIES"), 20);
    }

    void failedStarts_data()
    {
        // The kind selects the setup in failedStarts(), the cause is a piece of the message, and
        // the number is what the message ends with, just before the program's name.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("cause");
        // No branch of the setup matches this kind, so nothing is written and the start finds no
        // data file.
        QTest::newRow("missing") << "missing" << 3024 << "Could not find file";
        // A damaged scratch file beside no data.mdb may be all that is left: it is kept.
        QTest::newRow("missing beside a damaged data1.mdb")
            << "damaged scratch" << 3024 << "Could not find file";
        QTest::newRow("damaged") << "damaged" << 3343 << "file is not a database";
        QTest::newRow("foreign") << "foreign" << 3343 << "Unrecognized database format";
        QTest::newRow("missing a column")
            << "missing a column" << 3343 << "the table 'QUESTIONS' has no column 'MODIFIED'";
        QTest::newRow("in use by a second copy") << "in use" << 3045 << "file already in use";
        QTest::newRow("pending write of another program")
            << "pending write" << 3045 << "another program is using the file";
        QTest::newRow("read-only data.mdb") << "read-only" << 3027 << "is read-only";
    }
    void failedStarts()
    {
        QFETCH(QString, kind);
        QFETCH(int, number);
        QFETCH(QString, cause);
        TestPlatform t;
        const QString path = storePath(t.folder.path());
        std::unique_ptr<FrmMain> first;
        // Declared out here, like the first window, so that a lock taken in a branch below is
        // still held when the window under test loads.
        OtherProgram other(nullptr, &sqlite3_close);
        if (kind == "damaged" || kind == "damaged scratch") {
            // The literal gives 15 characters and the added zero byte completes SQLite's 16-byte
            // file signature. The 12288 filler bytes after it make the rest of the header invalid,
            // so the file looks like a database only at its very start.
            QByteArray bytes = "SQLite format 3";
            bytes.append('\0');
            bytes.append(QByteArray(4096 * 3, '\x5a'));
            writeFile(kind == "damaged" ? path : scratchPath(t.folder.path()), bytes);
        } else if (kind == "foreign") {
            // A sound SQLite database without the bank's tables. It shares the number 3343 with
            // the damaged file, and only the cause tells the two apart.
            sqlite3* db = nullptr;
            sqlite3_open(path.toUtf8(), &db);
            sqlite3_exec(db, "CREATE TABLE marks (student TEXT, mark INTEGER)", nullptr, nullptr,
                         nullptr);
            sqlite3_close(db);
        } else if (kind == "missing a column") {
            makeDataFile(t.folder.path());
            // The index goes first because SQLite refuses to drop a column that an index still
            // uses. The temporary connection lasts until the end of this statement, so it is
            // closed before the window loads.
            runSql(connectOther(path).get(), "DROP INDEX QUESTIONS_BY_CATEGORY; "
                                             "ALTER TABLE QUESTIONS DROP COLUMN MODIFIED");
        } else if (kind == "in use") {
            makeDataFile(t.folder.path());
            addCategory(*openBank(t.folder.path()), "Busy");
            first = std::make_unique<FrmMain>(t.platform);
            first->Form_Load();
            // Both windows report to the same prompt, so it must be empty here for the single
            // message counted below to be the second window's.
            QVERIFY(t.prompt.shown.isEmpty());
        } else if (kind == "pending write") {
            makeDataFile(t.folder.path());
            addCategory(*openBank(t.folder.path()), "Committed");
            other = connectOther(path);
            // BEGIN IMMEDIATE takes the write lock at once, and the transaction stays open until
            // the COMMIT at the end of the test.
            runSql(other.get(), "BEGIN IMMEDIATE; "
                                "INSERT INTO CATEGORIES (CATEGORY) VALUES ('Pending')");
        } else if (kind == "read-only") {
            makeDataFile(t.folder.path());
            QVERIFY(QFile::setPermissions(path,
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        // Taken after the setup and before the window exists, so any difference found later comes
        // from the refused start.
        const QByteArray before = hashOf(path);
        const QByteArray scratchBefore = hashOf(scratchPath(t.folder.path()));
        const QStringList filesBefore = QDir(t.folder.path()).entryList(QDir::Files);

        FrmMain w(t.platform);
        w.Form_Load();
        w.show();
        QCOMPARE(t.prompt.shown.size(), 1);
        const ShownMessage m = t.prompt.shown.first();
        QVERIFY2(m.text.startsWith("error at formload"), qPrintable(m.text));
        QVERIFY2(m.text.contains(cause), qPrintable(m.text));
        // The number and the name stand together without a space: the first row's message ends in
        // "3024Examora".
        QVERIFY2(m.text.endsWith(QString::number(number) + "Examora"), qPrintable(m.text));
        QCOMPARE(m.caption, QString("Examora"));
        QCOMPARE(m.buttons, MessageButtons::Ok);
        QVERIFY(w.isVisible());
        // Left as it was, and nothing in the window can reach the missing store.
        QCOMPARE(hashOf(path), before);
        QCOMPARE(hashOf(scratchPath(t.folder.path())), scratchBefore);
        // The list of names catches what the hashes cannot, such as a journal or lock file left
        // behind by the refused start.
        QCOMPARE(QDir(t.folder.path()).entryList(QDir::Files), filesBefore);
        QVERIFY(w.store() == nullptr);
        QCOMPARE(entry(w), QString("No Records Found!"));
        for (const char* name :
             {"cmdAdd", "cmdDelete", "cmdFirst", "cmdPrevious", "cmdNext", "cmdLast",
              "cmdQuestions", "cmdPrint", "cmdExamlet", "txtCategory"})
            QVERIFY2(!enabled(w, name), name);
        QVERIFY(enabled(w, "cmdHelp"));
        QVERIFY(enabled(w, "cmdExit"));

        // Set only in the "pending write" row.
        if (other) {
            // The other program's change, held back while the start gave up, is kept.
            runSql(other.get(), "COMMIT");
            // Closed first, so that the bank is read back from the file with no other connection
            // open.
            other.reset();
            QCOMPARE(columnOf(*openBank(t.folder.path()), "SELECT * FROM CATEGORIES", "CATEGORY"),
                     QStringList({"Committed", "Pending"}));
        }
    }

    // From the copy to the rename no other program can begin a change that the renamed copy
    // would lose; once the copy has taken the file's place it can.
    void otherWritersWaitForTheCompaction()
    {
        TestPlatform t;
        makeDataFile(t.folder.path());
        const QString path = storePath(t.folder.path());
        QList<int> refusedBefore;
        // The callback runs inside the compaction and tries, at each step it is told of, to begin
        // a write as another program would. Its connection closes when the callback returns, which
        // rolls back a BEGIN that succeeded, so the probe itself never holds up the next step.
        OpenedStore opened = compactAndOpen(t.folder.path(), [&](int step) {
            OtherProgram other = connectOther(path);
            // With no waiting, a held lock answers SQLITE_BUSY immediately.
            sqlite3_busy_timeout(other.get(), 0);
            if (sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) ==
                SQLITE_BUSY)
                refusedBefore << step;
        });
        // Attempts at steps 3 to 6 are refused; at any other step reported to the callback, the
        // write can begin.
        QCOMPARE(refusedBefore, QList<int>({3, 4, 5, 6}));
    }

    // A lock file left by a run that was killed or lost its power, whatever it holds, does not
    // keep later starts out.
    void leftLockFileIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unreadable") << QByteArray("\xff\x00\x13 not a lock", 13);
        QTest::newRow("a killed command's") << QByteArray("command\n");
    }
    void leftLockFileIsTakenOver()
    {
        QFETCH(QByteArray, contents);
        TestPlatform t;
        makeDataFile(t.folder.path());
        addCategory(*openBank(t.folder.path()), "Only");
        // Only the file is left here, with no running program behind it. Each of the three
        // contents must lead to the same normal start.
        writeFile(storePath(t.folder.path()) + ".lock", contents);
        FrmMain w(t.platform);
        w.Form_Load();
        // On an empty list value(0) gives a default message where first() would be invalid, so the
        // description can be built even when nothing was shown.
        QVERIFY2(t.prompt.shown.isEmpty(), qPrintable(t.prompt.shown.value(0).text));
        QCOMPARE(w.row_count(), 1);
        // The lock file says who holds it now.
        QVERIFY(StoreLock::holderOf(storePath(t.folder.path())) == LockHolder::Program);
        // The first window is still open, so this time the lock has a living holder and the start
        // must be refused.
        FrmMain second(t.platform);
        second.Form_Load();
        QCOMPARE(t.prompt.shown.size(), 1);
        QVERIFY(t.prompt.shown.first().text.contains("file already in use"));
    }

    void interruptedCompactionIsRecovered()
    {
        TestPlatform t;
        const QString scratch = scratchPath(t.folder.path());
        // A complete bank under the scratch name and no data file: the start has to put it in the
        // data file's place. A damaged scratch file, in contrast, is left alone and the start
        // fails, as failedStarts() checks.
        createDataFile(scratch, "' engine", true);
        FrmMain w(t.platform);
        w.Form_Load();
        QVERIFY(t.prompt.shown.isEmpty());
        QVERIFY(QFile::exists(storePath(t.folder.path())));
        QVERIFY(!QFile::exists(scratch));
        QCOMPARE(w.row_count(), 1);
        QCOMPARE(countOf(*w.store(), "SELECT * FROM QUESTIONS"), 3);
    }

    void startBegunBeforeTheWindow()
    {
        // The program begins the compaction before it builds its window: the window then
        // shows the compacted bank, and a second copy begun meanwhile is told the file is in
        // use. A start given up before its store was opened leaves the bank whole and free.
        TestPlatform t;
        makeDataFile(t.folder.path());
        addCategory(*openBank(t.folder.path()), "Only");
        {
            // Destroyed at the closing brace without ever being handed to a window.
            StartingStore abandoned(t.folder.path());
        }
        // Let go the moment it is given up, however late its pool thread ends: the lock file is
        // gone and the next start takes the bank at once.
        QVERIFY(!QFile::exists(storePath(t.folder.path()) + ".lock"));
        QVERIFY(!QFile::exists(scratchPath(t.folder.path())));

        StartingStore starting(t.folder.path());
        FrmMain w(t.platform);
        w.Form_Load(starting);
        QVERIFY2(t.prompt.shown.isEmpty(), qPrintable(t.prompt.shown.value(0).text));
        QCOMPARE(w.row_count(), 1);
        QVERIFY(!QFile::exists(scratchPath(t.folder.path())));

        // Begun while the first window still holds the bank, so its refusal reaches the user only
        // through the Form_Load below.
        StartingStore second(t.folder.path());
        FrmMain other(t.platform);
        other.Form_Load(second);
        QCOMPARE(t.prompt.shown.size(), 1);
        QVERIFY(t.prompt.shown.front().text.contains("3045"));
        // The refused copy has not disturbed the store that the first window is using.
        QCOMPARE(countOf(*w.store(), "SELECT * FROM CATEGORIES"), 1);
    }

    void lockIsReleasedWhenTheWindowCloses()
    {
        TestPlatform t;
        makeDataFile(t.folder.path());
        {
            FrmMain w(t.platform);
            w.Form_Load();
            // The first window object outlives the second load, so it is close() that must release
            // the lock, not the destructor.
            w.close();
            QVERIFY(w.store() == nullptr);
            FrmMain again(t.platform);
            again.Form_Load();
            QVERIFY(t.prompt.shown.isEmpty());
        }
    }

    void firstCategoryOrEmptyState_data()
    {
        QTest::addColumn<int>("categories");
        QTest::addColumn<int>("rowNumber");
        QTest::addColumn<QString>("label");
        // Row numbers count from 1, and 0 stands for no current row.
        QTest::newRow("empty") << 0 << 0 << "No Records Found!";
        QTest::newRow("three") << 3 << 1 << "Category 1";
    }
    void firstCategoryOrEmptyState()
    {
        QFETCH(int, categories);
        QFETCH(int, rowNumber);
        QFETCH(QString, label);
        TestPlatform t;
        makeDataFile(t.folder.path());
        for (int i = 1; i <= categories; ++i)
            addCategory(*openBank(t.folder.path()), QStringLiteral("Category %1").arg(i));
        FrmMain w(t.platform);
        w.Form_Load();
        QCOMPARE(w.row_number(), rowNumber);
        QCOMPARE(w.row_count(), categories);
        QCOMPARE(entry(w), label);
        // An empty bank shows the same label as a failed start, but here a category can be added,
        // whereas failedStarts() expects cmdAdd to be disabled.
        QVERIFY(enabled(w, "cmdAdd"));
        QCOMPARE(enabled(w, "cmdDelete"), categories > 0);
    }
};

// The tests create widgets, so they need the application object that this macro sets up before
// running them.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
