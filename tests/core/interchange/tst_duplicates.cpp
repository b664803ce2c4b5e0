// A question its category already holds (the same type, text, responses and correct letters)
// is not added again by an import, unless asked; it is found through an index of the texts,
// which an older bank gains when it is opened.
#include "core/interchange/import_questions.h"
#include "core/startup/startup.h"
#include "core/store/schema.h"
#include "interchange_fixture.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// The file is closed when the local QFile goes out of scope, so its content is on the disk before
// the caller imports the path. Writing the same name again replaces the content.
QString write(const InterchangeBank& bank, const QString& name, const QByteArray& content)
{
    const QString path = bank.file(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

const QByteArray kFirst = "$CATEGORY: $course$/top/Physics\n\n"
                          "Light is fast. {T}\n\n"
                          "Pick one. {=a ~b ~c}\n";

// Leaves out the indexes SQLite makes by itself, whose names start with "sqlite_", and sorts the
// rest so that whole lists can be compared.
QStringList indexesOf(Database& db)
{
    return columnOf(db,
                    "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = "
                    "'QUESTIONS' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                    "name");
}

} // namespace

class TestDuplicates : public QObject
{
    Q_OBJECT

private slots:
    // A second file after kFirst: what goes in, and the report.
    void secondImport_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("duplicates");
        // Rows gained by the second import, on top of the two from kFirst.
        QTest::addColumn<int>("added");
        // Left empty where the text of the report is not compared.
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("exit");

        // A question already in the bank is no failure: nothing is added, yet the exit code stays
        // 0.
        QTest::newRow("the same file")
            << kFirst << false << 0
            << "line 3 \"Light is fast.\": already in the bank, in \"Physics\"\n"
               "line 5 \"Pick one.\": already in the bank, in \"Physics\"\n"
               "two.gift: 0 imported as they stand, 0 adapted, 0 skipped, 2 already in the "
               "bank.\n"
            << 0;
        // With duplicates allowed, the closing line has no count of those already in the bank.
        QTest::newRow("the same file, duplicates asked for")
            << kFirst << true << 2
            << "line 3 \"Light is fast.\": imported into \"Physics\"\n"
               "line 5 \"Pick one.\": imported into \"Physics\"\n"
               "two.gift: 2 imported as they stand, 0 adapted, 0 skipped.\n"
            << 0;
        // Its explanation is not what makes a question another.
        QTest::newRow("another explanation, and a question of another category")
            << QByteArray("$CATEGORY: Physics\n\nLight is fast. {T####Very.}\n\n"
                          "$CATEGORY: Optics\n\nLight is fast. {T}\n")
            << false << 1
            << "line 3 \"Light is fast.\": already in the bank, in \"Physics\"\n"
               "line 7 \"Light is fast.\": imported into \"Optics\"\n"
               "two.gift: 1 imported as they stand, 0 adapted, 0 skipped, 1 already in the "
               "bank.\n"
            << 0;
        // One difference each: the answer F, the response C for c, two correct responses instead
        // of one, and a small l in the text. All four are added; 50 + 50 makes 100, so none is
        // adapted and the exit code is 0.
        QTest::newRow("another answer, response, type or letter case")
            << QByteArray("$CATEGORY: Physics\n\nLight is fast. {F}\n\n"
                          "Pick one. {=a ~b ~C}\n\nPick one. {~%50%a ~%50%b ~c}\n\n"
                          "light is fast. {T}\n")
            << false << 4 << QString() << 0;
        // The second question matches one stored moments before by the same import. The feedback
        // went into the explanation, which is not compared, so the two count as equal. The exit
        // code 1 comes from the adaptation, not from the duplicate.
        QTest::newRow("a question twice in one file, adapted the first time")
            << QByteArray("$CATEGORY: Physics\n\nNew one. {=a #fine ~b}\n\nNew one. {=a ~b}\n")
            << false << 1
            << "line 3 \"New one.\": adapted into \"Physics\"\n"
               "    the feedback of response A is added to the explanation\n"
               "line 5 \"New one.\": already in the bank, in \"Physics\"\n"
               "two.gift: 0 imported as they stand, 1 adapted, 0 skipped, 1 already in the "
               "bank.\n"
            << 1;
    }

    void secondImport()
    {
        QFETCH(QByteArray, second);
        QFETCH(bool, duplicates);
        QFETCH(int, added);
        QFETCH(QString, report);
        QFETCH(int, exit);

        InterchangeBank bank;
        // Puts the two questions of kFirst into an empty bank; every case starts from them.
        importQuestions(*bank.db, write(bank, "one.gift", kFirst), {});
        const QStringList before = storedRows(*bank.db);
        ImportOptions options;
        options.duplicates = duplicates;
        const InterchangeReport result =
            importQuestions(*bank.db, write(bank, "two.gift", second), options);
        const QStringList after = storedRows(*bank.db);
        QCOMPARE(after.size(), before.size() + added);
        // The first two rows must be the old ones, unchanged: a duplicate neither replaces nor
        // alters what is stored.
        QCOMPARE(after.mid(0, 2), before);
        if (!report.isEmpty())
            QCOMPARE(result.text(), report);
        QCOMPARE(result.exitCode(), exit);
    }

    // The category's questions are found by the index of the texts' first characters, never by
    // reading the category; a text past the indexed length is still told apart by its end.
    void foundThroughTheIndex()
    {
        InterchangeBank bank;
        QVERIFY(indexesOf(*bank.db).contains("QUESTIONS_BY_TEXT"));
        // Asks SQLite how it would run the search, without running it. The index can serve only if
        // the substr() expression is the one it was built on, so the length comes from the same
        // constant; arg() fills in both places of %1.
        const QString plan =
            columnOf(*bank.db,
                     QString("EXPLAIN QUERY PLAN SELECT 1 FROM QUESTIONS WHERE CAT_KEY = 1 AND "
                             "substr(QUESTION, 1, %1) = substr('x', 1, %1)")
                         .arg(kIndexedTextLength),
                     "detail")
                .join(' ');
        QVERIFY2(plan.contains("USING INDEX QUESTIONS_BY_TEXT"), qPrintable(plan));

        // Exactly as long as the indexed part, so both texts look the same to the index and differ
        // only in " one" and " two" after it.
        const QByteArray start(kIndexedTextLength, 'x');
        const QByteArray twoLong =
            "$CATEGORY: Long\n\n" + start + " one {T}\n\n" + start + " two {T}\n";
        importQuestions(*bank.db, write(bank, "long.gift", twoLong), {});
        const InterchangeReport again =
            importQuestions(*bank.db, write(bank, "long.gift", twoLong), {});
        // Two rows show both things at once: had only the indexed start been compared, the second
        // question would have been taken for the first and one row stored; had the repeat not been
        // recognised, there would be four.
        QCOMPARE(storedRows(*bank.db).size(), 2);
        QCOMPARE(again.count(Fate::AlreadyInBank), 2);
    }

    // A bank of an earlier release, without the index, gains it when a start opens it, and
    // when a command of the command line does (upgradeSchema); the five tables keep their
    // columns.
    void olderBankGainsTheIndex()
    {
        QTemporaryDir dir;
        makeDataFile(dir.path());
        QStringList columns;
        {
            // The inner block lets go of this connection before compactAndOpen opens the same
            // folder.
            auto db = openBank(dir.path());
            // Dropping the index from a new bank gives the state of an older one.
            db->execute("DROP INDEX QUESTIONS_BY_TEXT");
            QCOMPARE(indexesOf(*db), QStringList{"QUESTIONS_BY_CATEGORY"});
            columns = columnOf(*db, "SELECT name FROM pragma_table_info('QUESTIONS')", "name");
        }
        {
            OpenedStore opened = compactAndOpen(dir.path());
            QCOMPARE(indexesOf(*opened.store),
                     QStringList({"QUESTIONS_BY_CATEGORY", "QUESTIONS_BY_TEXT"}));
            QCOMPARE(
                columnOf(*opened.store, "SELECT name FROM pragma_table_info('QUESTIONS')", "name"),
                columns);
            // Removed once more to try upgradeSchema by itself. It is called twice because it also
            // meets banks that already have the index, where it must change nothing and not fail.
            opened.store->execute("DROP INDEX QUESTIONS_BY_TEXT");
            upgradeSchema(*opened.store);
            upgradeSchema(*opened.store);
            QCOMPARE(indexesOf(*opened.store),
                     QStringList({"QUESTIONS_BY_CATEGORY", "QUESTIONS_BY_TEXT"}));
        }
    }
};

QTEST_GUILESS_MAIN(TestDuplicates)
#include "tst_duplicates.moc"
