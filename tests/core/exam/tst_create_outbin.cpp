// Question selection into OUT_BIN: which questions, in which order, and what TMP keeps.
#include "bank.h"
#include "core/error.h"
#include "core/exam/create_outbin.h"
#include "core/store/database.h"
#include "core/version.h"
#include "scripted_platform.h"
#include "windows/exam/selection_messages.h"

#include <QTemporaryDir>
#include <QTest>

using namespace examora;
using namespace examora::test;

namespace
{

const QString kNoQuery = QStringLiteral(
    "The create_outbin subroutine errored out because the initial sql statement was not set.");
const QString kNoRecord = QStringLiteral("3021 No current record.");
// Holds both the quote that ends an SQL string and the one that ends an SQL identifier, so the
// name only works if it never becomes part of the statement's syntax.
const QString kQuoted = QStringLiteral("O'Brien's \"quiz\"");

// All times fall on one fixed day, so the hour and minute alone decide the order by MODIFIED.
QDateTime at(int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute));
}

// An invalid QVariant for modified stores NULL, which sorts before every time. include is the mark
// that the selected option looks for; the random option ignores it.
void addMarked(Database& db, int key, const QString& text, const QVariant& modified, int include)
{
    QVariantMap row = questionRow(text);
    row["MODIFIED"] = modified;
    row["INCLUDE"] = include;
    addQuestion(db, key, row);
}

// Leftovers of an earlier exam, which every selection must clear.
void addStaleRows(Database& db)
{
    // The last argument puts the row in that table in place of the question bank.
    addQuestion(db, 1, questionRow("stale"), "TMP");
    addQuestion(db, 1, questionRow("stale"), "OUT_BIN");
}

// A selection as the exam tools run it: the routine, then its report shown.
void runSelection(Database& db, Prompt& prompt, RandomSource& random, bool useRandom,
                  const QString& randomCategory, int count, bool useSelected,
                  const QString& selectedCategory, bool shuffle)
{
    // create_outbin only returns its report and show_selection_report turns it into a message box,
    // so the tests check the two together, through the prompt.
    show_selection_report(prompt, create_outbin(db, random,
                                                {useRandom, randomCategory, count, useSelected,
                                                 selectedCategory, shuffle}));
}

// There is no ORDER BY on purpose: the rows come as the table holds them, and the order in OUT_BIN
// is part of what the tests compare.
QStringList questionsOf(Database& db, const QString& table)
{
    return columnOf(db, "SELECT * FROM " + table, "QUESTION");
}

} // namespace

// The rows of selects() share one bank, since a selection rewrites only TMP and OUT_BIN. Tests
// that change the questions or break the store build a bank of their own.
class TestCreateOutbin : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;
    // Declared after folder_ and therefore destroyed before it, so the connection is closed when
    // the folder is removed.
    std::unique_ptr<Database> store_;

private slots:
    void initTestCase()
    {
        makeDataFile(folder_.path());
        store_ = openBank(folder_.path());
        Database& db = *store_;
        const int algebra = addCategory(db, "Algebra");
        const int geometry = addCategory(db, "Geometry");
        // A second category with the same name but its own key: choosing "Algebra" has to bring in
        // the questions of both.
        const int algebraToo = addCategory(db, "Algebra");
        const int quoted = addCategory(db, kQuoted);
        const int medical = addCategory(db, QString::fromUtf8("Ärztliche Übungen"));
        // In the order added; A2 was never written back, G1 and B1 were written back together.
        addMarked(db, algebra, "A1", at(10), 1);
        addMarked(db, algebra, "A2", QVariant(), 1);
        addMarked(db, algebra, "A3", at(9), 0);
        addMarked(db, algebra, "A4", at(11), 1);
        // G1 has the same time as B1, added later; for such ties the order of adding decides.
        addMarked(db, geometry, "G1", at(10, 30), 1);
        addMarked(db, geometry, "G2", at(8), 0);
        addMarked(db, algebraToo, "B1", at(10, 30), 1);
        addMarked(db, geometry, "G3", at(7), 1);
        addMarked(db, quoted, "O1", at(12), 1);
        addMarked(db, quoted, "O2", at(12, 30), 0);
        addMarked(db, medical, "U1", at(13), 1);
        addMarked(db, medical, "U2", at(6), 1);
        // By MODIFIED: A2 U2 G3 G2 A3 A1 G1 B1 A4 O1 O2 U1; marked: all but G2, A3, O2.
    }

    void selects_data()
    {
        QTest::addColumn<bool>("useRandom");
        QTest::addColumn<QString>("randomCategory");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("useSelected");
        QTest::addColumn<QString>("selectedCategory");
        QTest::addColumn<bool>("shuffle");
        // The values the scripted source hands out, one per draw. A draw takes the candidate at
        // index value times the number left, rounded down, and removes it from the list.
        QTest::addColumn<QList<double>>("randoms");
        QTest::addColumn<QStringList>("outBin");
        QTest::addColumn<QStringList>("tmp");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");

        const QString all = kAllCategories;
        const QString none;
        const QStringList empty;
        // 0.5 of 12 is index 6, G1. 0 of the 11 left is A2. 0.99 of 10 is index 9, U1. 0.3 of 9 is
        // index 2, G2. 0.75 of 8 is index 6, O1. The seven never drawn stay in TMP in their order.
        QTest::newRow("random, 5 of 12")
            << true << all << 5 << false << none << false << QList<double>{0.5, 0, 0.99, 0.3, 0.75}
            << QStringList{"G1", "A2", "U1", "G2", "O1"}
            << QStringList{"U2", "G3", "A3", "A1", "B1", "A4", "O2"} << none << none;
        // The candidates are A2 A3 A1 B1 A4, and 0.99 picks the last one left each time, so they
        // come out reversed and TMP ends empty.
        QTest::newRow("random, as many as the candidates of two categories of one name")
            << true << "Algebra" << 5 << false << none << false
            << QList<double>{0.99, 0.99, 0.99, 0.99, 0.99}
            << QStringList{"A4", "B1", "A1", "A3", "A2"} << empty << none << none;
        QTest::newRow("random, name in other letters")
            << true << "algebra" << 2 << false << none << false << QList<double>{0, 0}
            << QStringList{"A2", "A3"} << QStringList{"A1", "B1", "A4"} << none << none;
        QTest::newRow("random, name with quotes")
            << true << kQuoted << 2 << false << none << false << QList<double>{0.99, 0}
            << QStringList{"O2", "O1"} << empty << none << none;
        // Taken as a plain name, this text matches no category. With no candidates the routine
        // reports the error before it asks for a random value.
        QTest::newRow("random, name that tries to widen the query")
            << true << "Algebra' OR '1'='1" << 2 << false << none << false << QList<double>{}
            << empty << empty << kNoRecord << kCriticalCaption;
        // Category names match in any case, but the entry for all categories does not: in small
        // letters it is looked up as a name, and none is found.
        QTest::newRow("random, all categories matched in its exact letters")
            << true << all.toLower() << 1 << false << none << false << QList<double>{} << empty
            << empty << kNoRecord << kCriticalCaption;
        // Geometry has three candidates and four are wanted. The fourth draw still uses up its
        // random value before it fails, and the three questions already drawn stay in OUT_BIN.
        QTest::newRow("random, more than the candidates")
            << true << "Geometry" << 4 << false << none << false << QList<double>{0, 0, 0, 0.5}
            << QStringList{"G3", "G2", "G1"} << empty << kNoRecord << kCriticalCaption;
        // With the selected rules G2, which is not marked, could not appear. Here 0.5 of G3 G2 G1
        // is index 1, so G2 is drawn, and shuffle has no effect.
        QTest::newRow("random rules when both options are on")
            << true << "Geometry" << 1 << true << "Geometry" << true << QList<double>{0.5}
            << QStringList{"G2"} << QStringList{"G3", "G1"} << none << none;
        // The count of 3 belongs to the random option and is ignored: all four marked questions
        // arrive. They are copied and not moved, so TMP holds the same list.
        QTest::newRow("selected in order, one category")
            << false << all << 3 << true << "Algebra" << false << QList<double>{}
            << QStringList{"A2", "A1", "B1", "A4"} << QStringList{"A2", "A1", "B1", "A4"} << none
            << none;
        QTest::newRow("selected in order, all categories")
            << false << none << 0 << true << all << false << QList<double>{}
            << QStringList{"A2", "U2", "G3", "A1", "G1", "B1", "A4", "O1", "U1"}
            << QStringList{"A2", "U2", "G3", "A1", "G1", "B1", "A4", "O1", "U1"} << none << none;
        // Shuffling draws until no candidate is left, which empties TMP. From A2 A1 B1 A4, 0 gives
        // A2, 0.99 of 3 gives A4, 0.5 of 2 gives B1, and A1 remains.
        QTest::newRow("selected, shuffled")
            << false << none << 0 << true << "Algebra" << true << QList<double>{0, 0.99, 0.5, 0}
            << QStringList{"A2", "A4", "B1", "A1"} << empty << none << none;
        QTest::newRow("selected, name with quotes")
            << false << none << 0 << true << kQuoted << false << QList<double>{}
            << QStringList{"O1"} << QStringList{"O1"} << none << none;
        // The Ä and Ü must match their small forms too, which SQLite's built-in NOCASE does not
        // do, as it folds ASCII letters only.
        QTest::newRow("selected, non-ASCII name in other letters")
            << false << none << 0 << true << QString::fromUtf8("ärztliche übungen") << false
            << QList<double>{} << QStringList{"U2", "U1"} << QStringList{"U2", "U1"} << none
            << none;
        // Both tables are cleared even though nothing is selected, and this message has the
        // program's title as its caption, unlike the numbered errors.
        QTest::newRow("neither option")
            << false << all << 3 << false << all << true << QList<double>{} << empty << empty
            << kNoQuery << kProgramTitle;
    }

    void selects()
    {
        QFETCH(bool, useRandom);
        QFETCH(QString, randomCategory);
        QFETCH(int, count);
        QFETCH(bool, useSelected);
        QFETCH(QString, selectedCategory);
        QFETCH(bool, shuffle);
        QFETCH(QList<double>, randoms);
        QFETCH(QStringList, outBin);
        QFETCH(QStringList, tmp);
        QFETCH(QString, box);
        QFETCH(QString, caption);

        // Added before every row, the failing ones included, so each row also proves that old
        // contents are cleared.
        addStaleRows(*store_);
        ScriptedPrompt prompt;
        ScriptedRandom random;
        random.values = randoms;
        runSelection(*store_, prompt, random, useRandom, randomCategory, count, useSelected,
                     selectedCategory, shuffle);

        // Read back through a second connection: only what was committed counts.
        auto other = openBank(folder_.path());
        QCOMPARE(questionsOf(*other, "OUT_BIN"), outBin);
        QCOMPARE(questionsOf(*other, "TMP"), tmp);
        // One value per draw, the failing draw included; none when nothing is drawn.
        QCOMPARE(random.drawn, int(randoms.size()));
        if (box.isEmpty()) {
            QCOMPARE(prompt.shown.size(), 0);
        } else {
            QCOMPARE(prompt.shown.size(), 1);
            QCOMPARE(prompt.shown[0].text, box);
            QCOMPARE(prompt.shown[0].caption, caption);
            QCOMPARE(prompt.shown[0].icon, MessageIcon::Critical);
            QCOMPARE(prompt.shown[0].buttons, MessageButtons::Ok);
        }
    }

    void noMarkedQuestionLeavesBothTablesEmpty()
    {
        QTemporaryDir dir;
        makeDataFile(dir.path());
        auto db = openBank(dir.path());
        const int key = addCategory(*db, "Unmarked");
        addMarked(*db, key, "Q1", at(9), 1);
        addMarked(*db, key, "Q2", at(10), 1);
        addStaleRows(*db);
        // The questions were added as marked and lose the mark here, so candidates exist in the
        // category but none of them qualifies.
        db->execute("update questions set include = 0 where cat_key = " + QString::number(key));

        ScriptedPrompt prompt;
        ScriptedRandom random;
        runSelection(*db, prompt, random, false, {}, 0, true, kAllCategories, true);

        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown[0].text, kNoRecord);
        QCOMPARE(prompt.shown[0].caption, kCriticalCaption);
        QCOMPARE(prompt.shown[0].icon, MessageIcon::Critical);
        auto other = openBank(dir.path());
        QCOMPARE(countOf(*other, "SELECT * FROM TMP"), 0);
        QCOMPARE(countOf(*other, "SELECT * FROM OUT_BIN"), 0);
    }

    void valuesAsStored_data()
    {
        QTest::addColumn<bool>("useRandom");
        QTest::addColumn<bool>("shuffle");
        // A selection in order copies CAT_KEY along with the rest; rows that were drawn or
        // shuffled arrive with NULL in it.
        QTest::addColumn<bool>("categoryKeyCopied");
        QTest::newRow("in order") << false << false << true;
        QTest::newRow("drawn") << true << false << false;
        QTest::newRow("shuffled") << false << true << false;
    }

    void valuesAsStored()
    {
        QFETCH(bool, useRandom);
        QFETCH(bool, shuffle);
        QFETCH(bool, categoryKeyCopied);

        QTemporaryDir dir;
        makeDataFile(dir.path());
        auto db = openBank(dir.path());
        const int key = addCategory(*db, "Odd values");
        // Outer spaces, a line break, empty strings and NULLs are all values that trimming or a
        // conversion on the way could change.
        QVariantMap row = questionRow("  Line one\r\nline two  ", "MA", "BD");
        row["RESPONSEA"] = "  padded  ";
        row["RESPONSEC"] = QVariant();
        row["RESPONSEE"] = "";
        row["EXPLANATION"] = "";
        row["CHECK_C"] = QVariant();
        addQuestion(*db, key, row);

        ScriptedPrompt prompt;
        ScriptedRandom random;
        // Both options name the category, so one call serves all three rows: random rules when it
        // is on, otherwise the selected option does. With one candidate, any value below 1 picks
        // it.
        runSelection(*db, prompt, random, useRandom, "Odd values", 1, true, "Odd values", shuffle);
        QCOMPARE(prompt.shown.size(), 0);

        const QStringList columns = {"QUESTION",  "ANSWER",        "RESPONSEA", "RESPONSEB",
                                     "RESPONSEC", "RESPONSED",     "RESPONSEE", "EXPLANATION",
                                     "CAT_KEY",   "QUESTION_TYPE", "CHECK_A",   "CHECK_B",
                                     "CHECK_C",   "CHECK_D",       "CHECK_E"};
        for (const QString& column : columns) {
            // The expected value is read from QUESTIONS with the same helper, so the comparison is
            // between the two tables and not with a literal.
            QStringList expected = columnOf(*db, "SELECT * FROM QUESTIONS", column);
            if (column == "CAT_KEY" && !categoryKeyCopied)
                expected = {"<null>"};
            QCOMPARE(columnOf(*db, "SELECT * FROM OUT_BIN", column), expected);
        }
        // An empty string and a NULL must remain different. These two lines pin the actual values,
        // as the loop above would also pass if both tables had lost the difference.
        QCOMPARE(columnOf(*db, "SELECT * FROM OUT_BIN", "RESPONSEE"), QStringList{""});
        QCOMPARE(columnOf(*db, "SELECT * FROM OUT_BIN", "RESPONSEC"), QStringList{"<null>"});
    }

    // More candidates than a 16-bit count holds: the last one can still be drawn.
    void drawsFromABankAboveThe16BitRange()
    {
        QTemporaryDir dir;
        makeDataFile(dir.path());
        auto db = openBank(dir.path());
        const int key = addCategory(*db, "Large");
        // 33000 is just above 32767, the largest signed 16-bit number. One statement creates all
        // the rows, and MODIFIED is not set, so the candidates keep the order of adding, Q1 to
        // Q33000.
        db->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    "33000) INSERT INTO QUESTIONS (QUESTION, ANSWER, RESPONSEA, RESPONSEB, "
                    "CAT_KEY, QUESTION_TYPE, CHECK_A, CHECK_B, CHECK_C, CHECK_D, CHECK_E, "
                    "INCLUDE) SELECT 'Q' || i, 'A', 'a', 'b', ?, 'MC', 1, 0, 0, 0, 0, '1' FROM n",
                    {key});

        ScriptedPrompt prompt;
        ScriptedRandom random;
        // 0.99999999 times 33000 is 32999.9997, index 32999, the last row. As a 32-bit float the
        // value would round to 1 and the index would lie past the end.
        random.values = {0.99999999, 0};
        runSelection(*db, prompt, random, true, kAllCategories, 2, false, {}, false);

        QCOMPARE(prompt.shown.size(), 0);
        QCOMPARE(questionsOf(*db, "OUT_BIN"), (QStringList{"Q33000", "Q1"}));
        QCOMPARE(countOf(*db, "SELECT * FROM TMP"), 32998);
    }

    // A store failure is reported as number and description, and what was written stays.
    void storeFailureKeepsTheCandidates_data()
    {
        QTest::addColumn<bool>("useRandom");
        QTest::newRow("in order") << false;
        QTest::newRow("drawn") << true;
    }

    void storeFailureKeepsTheCandidates()
    {
        QFETCH(bool, useRandom);
        QTemporaryDir dir;
        makeDataFile(dir.path());
        auto db = openBank(dir.path());
        const int key = addCategory(*db, "Refused");
        addMarked(*db, key, "R1", at(9), 1);
        addMarked(*db, key, "R2", at(8), 1);
        // The trigger refuses only inserts into OUT_BIN, so filling TMP succeeds and the failure
        // comes at the first copy.
        db->execute("CREATE TRIGGER refuse BEFORE INSERT ON OUT_BIN BEGIN SELECT RAISE(ABORT, "
                    "'refused'); END");

        ScriptedPrompt prompt;
        ScriptedRandom random;
        runSelection(*db, prompt, random, useRandom, "Refused", 1, true, "Refused", false);

        QCOMPARE(prompt.shown.size(), 1);
        // The store's number comes first, then the text given to RAISE.
        QCOMPARE(prompt.shown[0].text, QStringLiteral("3000 refused"));
        QCOMPARE(prompt.shown[0].caption, kCriticalCaption);
        QCOMPARE(prompt.shown[0].icon, MessageIcon::Critical);
        auto other = openBank(dir.path());
        // R2 was modified first and so leads. The drawn row expects both as well: a question whose
        // copy fails is not lost from TMP.
        QCOMPARE(questionsOf(*other, "TMP"), (QStringList{"R2", "R1"}));
        QCOMPARE(countOf(*other, "SELECT * FROM OUT_BIN"), 0);
    }

    void closedStoreIsReportedAndReturns()
    {
        QTemporaryDir dir;
        makeDataFile(dir.path());
        auto db = openBank(dir.path());
        // The Database object still exists but its connection is gone, so the first access fails.
        // That must end in one message and not in an exception reaching the caller.
        db->close();
        ScriptedPrompt prompt;
        ScriptedRandom random;
        runSelection(*db, prompt, random, true, kAllCategories, 1, false, {}, false);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown[0].text, QStringLiteral("3420 Object invalid or no longer set."));
        QCOMPARE(prompt.shown[0].caption, kCriticalCaption);
    }
};

QTEST_GUILESS_MAIN(TestCreateOutbin)
#include "tst_create_outbin.moc"
