// The search index follows every write of the questions at once, an older bank gains it at its
// first start, one out of step is built again, and the compaction of every start keeps it.
#include "bank.h"
#include "core/search/question_search.h"
#include "core/search/search_index.h"
#include "core/startup/startup.h"
#include "core/store/category_repository.h"
#include "core/store/question_repository.h"
#include "rows.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// The first words of the questions that Find finds for `typed`.
QStringList found(Database& db, const QString& typed)
{
    // Hits stay in the order the search returns them and none are merged, so comparing the list
    // also checks how many questions were found.
    QStringList first;
    for (const FoundQuestion& q : QuestionSearch(db, {typed, {}, false, {}}).all())
        first << q.text.section(QLatin1Char(' '), 0, 0);
    return first;
}

// FTS5's own check of the index against the texts in QUESTIONS; throws when they differ.
void checkAgainstTexts(Database& db)
{
    // No row is stored by this INSERT: FTS5 takes commands through the column named after the
    // table. The rank of 1 makes it compare with the content table too; without it only the
    // index's own structure would be checked.
    db.execute(QStringLiteral(
        "INSERT INTO QUESTIONS_SEARCH (QUESTIONS_SEARCH, rank) VALUES ('integrity-check', 1)"));
}

QStringList columnsOf(Database& db, const QString& table)
{
    return columnOf(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table),
                    QStringLiteral("name"));
}

} // namespace

// Three views of the index are combined here: searchIndexInStep gives the program's own verdict,
// found shows what a search returns, and checkAgainstTexts lets FTS5 compare index and texts. Each
// test works on a bank in its own temporary folder.
class TestSearchIndex : public QObject
{
    Q_OBJECT

private slots:
    void writesAreFoundAtOnce()
    {
        QTemporaryDir dir;
        makeDataFile(dir.path());
        auto db = openBank(dir.path());
        // A new data file has its index from the start, so the writes below need no start-up
        // before them.
        QVERIFY(searchIndexInStep(*db));
        CategoryRepository categories(*db);
        QuestionRepository questions(*db);
        const int biology = categories.insert({0, QStringLiteral("Biology"), {}, {}, {}});
        const int physics = categories.insert({0, QStringLiteral("Physics"), {}, {}, {}});

        Question q;
        q.categoryKey = biology;
        q.question = QStringLiteral("Osmosis moves water.");
        q.responses = {QStringLiteral("True"), QStringLiteral("False"), {}, {}, {}};
        q.type = kTrueFalse;
        q.answer = QStringLiteral("A");
        q.id = questions.insert(q);
        QCOMPARE(found(*db, "osmosis"), QStringList{"Osmosis"});

        // A change of text: the old word is gone and the new one is there.
        q.question = QStringLiteral("Diffusion moves water.");
        // An update has to take the old words out as well as put the new ones in; otherwise
        // "osmosis" would still find this question.
        questions.update(q);
        QCOMPARE(found(*db, "osmosis"), QStringList{});
        QCOMPARE(found(*db, "diffusion"), QStringList{"Diffusion"});
        // A change of a response, and of letter case only.
        q.responses[1] = QStringLiteral("Never");
        questions.update(q);
        QCOMPARE(found(*db, "never"), QStringList{"Diffusion"});
        // The search ignores letter case, so the typed word stays the same while the text returned
        // must show the new spelling.
        q.question = QStringLiteral("DIFFUSION moves water.");
        questions.update(q);
        QCOMPARE(found(*db, "diffusion"), QStringList{"DIFFUSION"});
        // A write-back that changes no text, and the marks of a category cleared.
        q.modified = QDateTime(QDate(2026, 3, 1), QTime(8, 0));
        // Neither write touches an indexed text. "water" must still give one hit, not two from a
        // second entry or none from a lost one.
        q.include = true;
        questions.update(q);
        questions.unselectAll(biology);
        QCOMPARE(found(*db, "water"), QStringList{"DIFFUSION"});
        checkAgainstTexts(*db);

        Question other = q;
        other.categoryKey = physics;
        other.question = QStringLiteral("Water boils at 100 degrees.");
        other.id = questions.insert(other);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(found(*db, "water"), (QStringList{"DIFFUSION", "Water"}));
        questions.remove(q.id);
        QCOMPARE(found(*db, "water"), QStringList{"Water"});
        // The questions of a deleted category go with it, from the index too.
        categories.remove(physics);
        QCOMPARE(found(*db, "water"), QStringList{});
        checkAgainstTexts(*db);
    }

    void olderBankGainsItsIndexAtFirstStart()
    {
        QTemporaryDir dir;
        writeOlderBank(dir.path(), 20000);
        QStringList columns;
        {
            // The inner scope closes this connection before compactAndOpen works on the same file.
            auto db = openBank(dir.path());
            QVERIFY(!searchIndexInStep(*db));
            for (const char* table : {"CATEGORIES", "QUESTIONS", "TMP", "OUT_BIN", "script"})
                columns << columnsOf(*db, table);
        }

        QList<qint64> progress;
        // Returning true lets the build go on. A QCOMPARE cannot stand in this lambda, since on
        // failure it returns without a value, so a different total is told as a warning.
        OpenedStore opened = compactAndOpen(dir.path(), {}, [&](qint64 done, qint64 total) {
            if (total != 20000)
                qWarning("told of %lld questions", total);
            progress << done;
            return true;
        });
        // The counts are running totals, told after each chunk of 8192 questions: 8192, 16384,
        // then the last 3616 make 20000.
        QCOMPARE(progress, (QList<qint64>{8192, 16384, 20000}));
        Database& db = *opened.store;
        QVERIFY(searchIndexInStep(db));
        // Both typed words must match, and the number picks one question out of 20000;
        // "westphalia" alone is in every one of them.
        QCOMPARE(found(db, "treaty 19999").size(), 1);
        QCOMPARE(QuestionSearch(db, {"westphalia", {}, false, {}}).all().size(), size_t(20000));
        checkAgainstTexts(db);
        // The five tables keep their columns.
        QStringList after;
        for (const char* table : {"CATEGORIES", "QUESTIONS", "TMP", "OUT_BIN", "script"})
            after << columnsOf(db, table);
        QCOMPARE(after, columns);
    }

    void compactionKeepsTheIndex()
    {
        QTemporaryDir dir;
        makeDataFile(dir.path());
        {
            auto db = openBank(dir.path());
            addQuestion(*db, addCategory(*db, "Art"), questionRow("Who painted Guernica?"));
        }
        bool built = false;
        // The callback is called only while an index is being built, so the flag stays false when
        // the compacted file still has a usable one.
        OpenedStore opened = compactAndOpen(dir.path(), {}, [&](qint64, qint64) {
            built = true;
            return true;
        });
        QVERIFY(!built);
        QVERIFY(searchIndexInStep(*opened.store));
        QCOMPARE(found(*opened.store, "guernica"), QStringList{"Who"});
        checkAgainstTexts(*opened.store);
    }

    void indexOutOfStepIsBuiltAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("marker of another definition")
            << "UPDATE SEARCH_MARKER SET DEFINITION = DEFINITION + 1";
        QTest::newRow("two markers") << "INSERT INTO SEARCH_MARKER SELECT * FROM SEARCH_MARKER";
        QTest::newRow("no marker") << "DROP TABLE SEARCH_MARKER";
        // The trigger goes first, so that the UPDATE reaches QUESTIONS but leaves the index on the
        // old text.
        QTest::newRow("a trigger gone, and a text changed without it")
            << "DROP TRIGGER QUESTIONS_SEARCH_UPDATE; "
               "UPDATE QUESTIONS SET QUESTION = 'Who painted the Mona Lisa?'; "
               "DELETE FROM SEARCH_MARKER";
        // The marker alone still looks right here, so the check must also notice that the table it
        // vouches for is missing.
        QTest::newRow("the index gone, its marker kept") << "DROP TABLE QUESTIONS_SEARCH";
    }
    void indexOutOfStepIsBuiltAgain()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        makeDataFile(dir.path());
        {
            auto db = openBank(dir.path());
            addQuestion(*db, addCategory(*db, "Art"), questionRow("Who painted Guernica?"));
            // This row holds three statements, which are run one at a time in their written order.
            if (change.startsWith("DROP TRIGGER")) {
                // As a program that knows nothing of the index would change the text.
                for (const QString& statement : change.split("; "))
                    db->execute(statement);
            } else {
                db->execute(change);
            }
            QVERIFY(!searchIndexInStep(*db));
        }
        OpenedStore opened = compactAndOpen(dir.path());
        QVERIFY(searchIndexInStep(*opened.store));
        checkAgainstTexts(*opened.store);
        // Whatever the question holds now, and only that, is found.
        const bool changed = change.contains("Mona Lisa");
        // An index merely marked as current again would still find "guernica" after the change to
        // the Mona Lisa. Both texts begin with "Who", so the typed word tells them apart.
        QCOMPARE(found(*opened.store, "guernica"), changed ? QStringList{} : QStringList{"Who"});
        QCOMPARE(found(*opened.store, "mona lisa"), changed ? QStringList{"Who"} : QStringList{});
    }

    void stoppedBuildLeavesTheBankAsItWas()
    {
        QTemporaryDir dir;
        writeOlderBank(dir.path(), 10000);
        // The first call comes with done at 8192, where 8192 < 8192 is false, so the build stops
        // with 1808 questions not yet indexed. The bank is opened all the same.
        OpenedStore opened =
            compactAndOpen(dir.path(), {}, [](qint64 done, qint64) { return done < 8192; });
        Database& db = *opened.store;
        QVERIFY(!searchIndexInStep(db));
        // The pattern covers the index, the tables FTS5 keeps under its name and the triggers
        // named after it, so a count of 0 means the stopped build left nothing behind.
        QCOMPARE(countOf(db, "SELECT * FROM sqlite_schema WHERE name LIKE 'QUESTIONS_SEARCH%' OR "
                             "name = 'SEARCH_MARKER'"),
                 0);
        QCOMPARE(countOf(db, "SELECT * FROM QUESTIONS"), 10000);
        // A stopped build is no lasting state: the same open bank can be given its index later.
        QVERIFY(ensureSearchIndex(db));
        QCOMPARE(found(db, "treaty 9999"), QStringList{"Treaty"});
    }
};

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_search_index.moc"
