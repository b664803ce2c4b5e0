// test.txt and key.txt beside the bank: written from OUT_BIN, replaced together, and after any
// failure both left as they were.
#include "bank.h"
#include "core/error.h"
#include "core/print/test_files.h"
#include "core/store/exam_repository.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace examora;
using namespace examora::test;

// Lets a ReplaceStep travel through a QVariant, which is how QTest keeps the cells of a data
// table; failureAtEachStep has a column of this type.
Q_DECLARE_METATYPE(examora::ReplaceStep)

namespace
{

// No test here writes these two texts as new content, so finding them afterwards proves that a
// file was left alone or restored.
const QByteArray kOldTest = "old test\r\n";
const QByteArray kOldKey = "old key\r\n";
// The steps of a replacement in the order of ReplaceStep.
const char* const kStepNames[] = {"journal", "new",    "keep",     "flush",
                                  "place",   "remove", "put back", "discard"};

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A file's permissions as ls shows them, "rw-r--r--".
QString modeOf(const QString& path)
{
    const QFileDevice::Permissions p = QFile::permissions(path);
    QString mode;
    // The order of the pairs gives the order of the letters: read and write for the user plus read
    // for the group comes out as "rw-r-----". The tests set Qt's Owner bits and this reads the
    // User bits, which speak of the user running the test; the two agree because that user made
    // the files.
    for (auto [bit, c] : {std::pair{QFileDevice::ReadUser, 'r'},
                          {QFileDevice::WriteUser, 'w'},
                          {QFileDevice::ExeUser, 'x'},
                          {QFileDevice::ReadGroup, 'r'},
                          {QFileDevice::WriteGroup, 'w'},
                          {QFileDevice::ExeGroup, 'x'},
                          {QFileDevice::ReadOther, 'r'},
                          {QFileDevice::WriteOther, 'w'},
                          {QFileDevice::ExeOther, 'x'}})
        mode += p.testFlag(bit) ? QChar(c) : QChar('-');
    return mode;
}

void put(const QString& path, const QByteArray& bytes)
{
    // A failed check in here returns from this helper only: the test is marked as failed, but its
    // remaining lines still run.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A bank whose OUT_BIN holds a small exam.
struct Bank {
    Bank()
    {
        makeDataFile(dir.path());
        store = openBank(dir.path());
        for (const char* text : {"First question", "Second question"})
            addQuestion(*store, 0, questionRow(text, "MA", "AC"), QStringLiteral("OUT_BIN"));
    }
    QString test() const { return test_file(dir.path()); }
    QString key() const { return key_file(dir.path()); }
    void putOldFiles()
    {
        put(test(), kOldTest);
        put(key(), kOldKey);
    }
    // The names in the folder that belong to the two files (temporary files included).
    QStringList printFiles() const
    {
        // AllEntries lists folders too, which the tests with a folder named test.txt or key.txt
        // rely on. QDir sorts by name, so the expected lists are written in that order.
        QStringList names =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Temporary names start with the name of the file they stand for, as key.txt.TAG.new does,
        // so the prefix keeps any leftover in the list while the bank's own files drop out.
        names.removeIf(
            [](const QString& n) { return !n.startsWith("test") && !n.startsWith("key"); });
        return names;
    }
    // The folder is declared before the store so that it is destroyed after it: the database
    // object is gone by the time QTemporaryDir deletes the files under it.
    QTemporaryDir dir;
    std::unique_ptr<Database> store;
};

// Builds the text with the same writers but into memory, so a comparison with it shows that the
// file received the writer's bytes whole. It cannot show that the wording is right.
QByteArray expected(Database& store, bool key, const TestHeadings& h)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const std::vector<Question> exam = ExamRepository(store).questions();
    key ? write_answer_key(out, exam, h) : write_test(out, exam, h);
    return out.data();
}

} // namespace

// Every test function builds its own Bank in a new temporary folder, so none depends on what
// another left behind or on the order they run in.
class TestTestFiles : public QObject
{
    Q_OBJECT

private slots:
    void bothFilesReplaced()
    {
        Bank bank;
        bank.putOldFiles();
        // The two files get different permissions, and neither set is the rw-r--r-- of a first
        // file, so swapped or default permissions would both show at the end.
        QFile::setPermissions(bank.key(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup);
        QFile::setPermissions(bank.test(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QStringList steps;
        const TestHeadings h{"Title", "Instructions"};
        const QDir folder(bank.dir.path());
        save_test_and_key(*bank.store, bank.dir.path(), h, [&](ReplaceStep s, const QString& path) {
            // The temporary names carry a tag of the run: shown as TAG.
            QString name = path == bank.dir.path() ? "folder" : folder.relativeFilePath(path);
            // The pattern wants exactly eight characters between two dots. The "replacing" in
            // key.txt.replacing.new has nine, so the journal's temporary name stays readable in
            // the list.
            name.replace(QRegularExpression("\\.[a-z0-9]{8}\\."), ".TAG.");
            // The step's value is the index into kStepNames, so a value added to ReplaceStep needs
            // its name at the same place there; without it this would read a wrong name or past
            // the end of the array.
            steps << QStringLiteral("%1 %2").arg(kStepNames[int(s)], name);
        });

        QCOMPARE(contentsOf(bank.test()), expected(*bank.store, false, h));
        QCOMPARE(contentsOf(bank.key()), expected(*bank.store, true, h));
        QCOMPARE(bank.printFiles(), (QStringList{"key.txt", "test.txt"}));
        // The journal is on disk before any temporary file; every new text and the copy of the
        // old key are on disk before the journal is complete; then the key takes its name first,
        // the test follows, and what was kept goes before the journal does.
        const QStringList order{"journal key.txt.replacing",
                                "journal key.txt.replacing",
                                "flush key.txt.replacing",
                                "flush folder",
                                "new key.txt",
                                "new key.txt",
                                "flush key.txt.TAG.new",
                                "new test.txt",
                                "new test.txt",
                                "flush test.txt.TAG.new",
                                "keep key.txt",
                                "keep key.txt",
                                "flush key.txt.TAG.old",
                                "flush folder",
                                "journal key.txt.replacing.new",
                                "journal key.txt.replacing.new",
                                "flush key.txt.replacing.new",
                                "journal key.txt.replacing",
                                "flush folder",
                                "place key.txt",
                                "place test.txt",
                                "flush folder",
                                "discard key.txt.TAG.old",
                                "flush folder",
                                "discard key.txt.replacing",
                                "flush folder"};
        // The whole sequence is compared, so a flush that moves, disappears or comes twice fails
        // the test even when both files end up with the right text.
        QCOMPARE(steps, order);
        // A replaced file keeps its permissions.
        QCOMPARE(modeOf(bank.key()), QString("rw-r-----"));
        QCOMPARE(modeOf(bank.test()), QString("rw-------"));
    }

    void firstFilesAreReadableByAll()
    {
        Bank bank;
        // There are no old files to take permissions from here, so the replacement has to choose
        // them itself.
        save_test_and_key(*bank.store, bank.dir.path(), {});
        for (const QString& path : {bank.test(), bank.key()})
            QCOMPARE(modeOf(path), QString("rw-r--r--"));
    }

    void emptyExamTouchesNothing()
    {
        Bank bank;
        bank.store->execute("DELETE FROM OUT_BIN");
        bank.putOldFiles();
        try {
            // The hook fails on its very first call, so the empty exam has to be refused before
            // the replacement begins. QFAIL inside the lambda returns from the lambda only, but
            // the test still counts as failed.
            save_test_and_key(*bank.store, bank.dir.path(), {}, [](ReplaceStep, const QString&) {
                QFAIL("no file step for an empty exam");
            });
            QFAIL("an empty exam was written");
        } catch (const Error& e) {
            QCOMPARE(e.number(), 3021);
        }
        QCOMPARE(contentsOf(bank.test()), kOldTest);
        QCOMPARE(contentsOf(bank.key()), kOldKey);
        QCOMPARE(bank.printFiles(), (QStringList{"key.txt", "test.txt"}));
    }

    // A failure at any step leaves the pair as it was: the old files byte for byte, or no
    // files when there were none, and no temporary file.
    void failureAtEachStep_data()
    {
        QTest::addColumn<ReplaceStep>("step");
        QTest::addColumn<bool>("onKey");
        QTest::addColumn<bool>("oldFiles");
        for (bool old : {true, false}) {
            const char* with = old ? " over old files" : " with no old files";
            QTest::addRow("writing the key%s", with) << ReplaceStep::WriteNew << true << old;
            QTest::addRow("writing the test%s", with) << ReplaceStep::WriteNew << false << old;
            // Without old files there is no old key to keep, hence the condition. The test has no
            // such row because bothFilesReplaced expects only the key to be kept. That makes five
            // rows with old files and four without.
            if (old)
                QTest::addRow("keeping the old key%s", with) << ReplaceStep::KeepOld << true << old;
            QTest::addRow("putting the key in place%s", with)
                << ReplaceStep::PutInPlace << true << old;
            QTest::addRow("putting the test in place%s", with)
                << ReplaceStep::PutInPlace << false << old;
        }
    }

    void failureAtEachStep()
    {
        QFETCH(ReplaceStep, step);
        QFETCH(bool, onKey);
        QFETCH(bool, oldFiles);
        Bank bank;
        if (oldFiles)
            bank.putOldFiles();
        const QString failing = onKey ? bank.key() : bank.test();
        try {
            save_test_and_key(*bank.store, bank.dir.path(), {"T", "I"},
                              [&](ReplaceStep s, const QString& path) {
                                  // The hook can be called more than once for the same step and
                                  // file, as bothFilesReplaced shows for WriteNew; the throw comes
                                  // at the first of those calls.
                                  if (s == step && path == failing)
                                      throw Error(ErrorNumber::DiskFull, "Disk full");
                              });
            QFAIL("the failing step went unnoticed");
        } catch (const Error& e) {
            // DiskFull carries the number 61, so the error thrown in the hook has to reach the
            // caller itself, not one raised while the replacement is being undone.
            QCOMPARE(e.number(), 61);
        }
        if (oldFiles) {
            QCOMPARE(contentsOf(bank.test()), kOldTest);
            QCOMPARE(contentsOf(bank.key()), kOldKey);
            QCOMPARE(bank.printFiles(), (QStringList{"key.txt", "test.txt"}));
        } else {
            // Names are filtered by prefix, so an empty list means that neither file, nor a
            // temporary one or a journal named after them, is left.
            QCOMPARE(bank.printFiles(), QStringList());
        }
    }

    // The second file's writer fails part way, after the first was written whole.
    void writeFailingPartWay()
    {
        Bank bank;
        bank.putOldFiles();
        try {
            // Calls replace_together directly, because here the error has to come out of a writer
            // and not out of the hook.
            replace_together({{bank.key(), [](QIODevice& out) { out.write("a whole new key"); }},
                              {bank.test(), [](QIODevice& out) {
                                   out.write("half of a ");
                                   throw Error(ErrorNumber::DiskFull, "Disk full");
                               }}});
            QFAIL("the failed write went unnoticed");
        } catch (const Error& e) {
            QCOMPARE(e.number(), 61);
        }
        QCOMPARE(contentsOf(bank.test()), kOldTest);
        QCOMPARE(contentsOf(bank.key()), kOldKey);
        QCOMPARE(bank.printFiles(), (QStringList{"key.txt", "test.txt"}));
    }

    // A test.txt that is a folder cannot be replaced: the key already in place gets its old
    // text back.
    void testThatIsAFolder()
    {
        Bank bank;
        put(bank.key(), kOldKey);
        QVERIFY(QDir(bank.dir.path()).mkdir("test.txt"));
        try {
            // No hook is passed: unlike in failureAtEachStep, the failure comes from the file
            // system itself.
            save_test_and_key(*bank.store, bank.dir.path(), {});
            QFAIL("a folder was replaced");
        } catch (const Error& e) {
            QCOMPARE(e.number(), 75);
        }
        QCOMPARE(contentsOf(bank.key()), kOldKey);
        QVERIFY(QFileInfo(bank.test()).isDir());
        QCOMPARE(bank.printFiles(), (QStringList{"key.txt", "test.txt"}));
    }

    void keyThatIsAFolder()
    {
        Bank bank;
        put(bank.test(), kOldTest);
        // The key is the first of the pair to be replaced, so this is the mirror of
        // testThatIsAFolder: the failure meets the first file, and the old test must stay
        // untouched.
        QVERIFY(QDir(bank.dir.path()).mkdir("key.txt"));
        try {
            save_test_and_key(*bank.store, bank.dir.path(), {});
            QFAIL("a folder was replaced");
        } catch (const Error& e) {
            QCOMPARE(e.number(), 75);
        }
        QCOMPARE(contentsOf(bank.test()), kOldTest);
        QVERIFY(QFileInfo(bank.key()).isDir());
        QCOMPARE(bank.printFiles(), (QStringList{"key.txt", "test.txt"}));
    }

    // A file of the set can be removed in the same replacement; when a later step fails it is
    // back as it was.
    void removalGoesWithTheReplacement_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("whole") << false;
        QTest::newRow("the removal failing") << true;
    }
    void removalGoesWithTheReplacement()
    {
        QFETCH(bool, failing);
        Bank bank;
        bank.putOldFiles();
        // The name starts with "key" so that printFiles lists it; under another prefix its removal
        // or return would go unseen there.
        const QString sheets = bank.dir.filePath("key-sheets.txt");
        put(sheets, "old sheets");
        const auto replace = [&] {
            replace_together({FileToWrite::removal(sheets),
                              {bank.key(), [](QIODevice& out) { out.write("new key"); }}},
                             [&](ReplaceStep s, const QString& path) {
                                 // The throw comes when the key is about to take its name, and the
                                 // removal is listed before the key, so undoing has to cover a
                                 // file that was to disappear as well as one that was to change.
                                 if (failing && s == ReplaceStep::PutInPlace && path == bank.key())
                                     throw Error(ErrorNumber::FileAccess, "cannot rename");
                             });
        };
        if (failing) {
            QVERIFY_THROWS_EXCEPTION(Error, replace());
            QCOMPARE(contentsOf(sheets), QByteArray("old sheets"));
            QCOMPARE(contentsOf(bank.key()), kOldKey);
            // The hyphen sorts before the dot, so key-sheets.txt comes ahead of key.txt.
            QCOMPARE(bank.printFiles(), (QStringList{"key-sheets.txt", "key.txt", "test.txt"}));
        } else {
            replace();
            QCOMPARE(contentsOf(bank.key()), QByteArray("new key"));
            QCOMPARE(bank.printFiles(), (QStringList{"key.txt", "test.txt"}));
        }
    }

    // A file named like a journal that the program did not write is left alone; one that a kill
    // cut short as it was first written goes.
    void filesNamedLikeJournals()
    {
        Bank bank;
        bank.putOldFiles();
        const QString foreign = bank.dir.filePath("key-notes.txt.replacing");
        put(foreign, "my own notes");
        // Both names have the same form, so only the contents can tell this file from the notes
        // above. Neither belongs to key.txt or test.txt, yet saving those two is expected to clear
        // this one away.
        put(bank.dir.filePath("key-cut.txt.replacing"), "examora repl");
        save_test_and_key(*bank.store, bank.dir.path(), {});
        QCOMPARE(contentsOf(foreign), QByteArray("my own notes"));
        QCOMPARE(bank.printFiles(),
                 (QStringList{"key-notes.txt.replacing", "key.txt", "test.txt"}));
    }

    void missingFolder()
    {
        Bank bank;
        const QString gone = bank.dir.filePath("gone");
        try {
            save_test_and_key(*bank.store, gone, {});
            QFAIL("wrote into a folder that does not exist");
        } catch (const Error& e) {
            QCOMPARE(e.number(), 76);
        }
        // The missing folder must not be created on the way to the error either.
        QVERIFY(!QFileInfo::exists(gone));
    }
};

QTEST_MAIN(TestTestFiles)
#include "tst_test_files.moc"
