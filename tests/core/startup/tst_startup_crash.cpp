// A start-up killed at any moment of the compaction, or of building the search index of an
// older bank, loses nothing: the next start opens every category and question, with the index.
#include "bank.h"
#include "core/search/search_index.h"
#include "core/startup/startup.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace examora;
using namespace examora::test;

class TestStartupCrash : public QObject
{
    Q_OBJECT
private slots:
    void killedThenStartedAgain_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("older"); // a bank without the search index
        QTest::addColumn<int>("perCategory");
        for (int step = 3; step <= 9; ++step)
            QTest::addRow("before step %d", step) << "step" << step << false << 100;
        for (int ms : {0, 2, 5, 10, 20, 40})
            QTest::addRow("%d ms into the compaction", ms) << "during" << ms << false << 100;
        // Building the index of 10,000 questions: after its first chunk, after its last (before
        // the marker is written and the whole committed), and at moments spread over the
        // opening and the build.
        for (int chunk : {1, 2})
            QTest::addRow("index built up to chunk %d", chunk) << "indexed" << chunk << true << 250;
        for (int ms : {0, 3, 10, 25, 50, 100, 200, 400})
            QTest::addRow("%d ms into opening and indexing", ms) << "indexing" << ms << true << 250;
    }
    void killedThenStartedAgain()
    {
        QFETCH(QString, mode);
        QFETCH(int, n);
        QFETCH(bool, older);
        QFETCH(int, perCategory);
        QTemporaryDir dir;
        makeDataFile(dir.path());
        {
            auto db = openBank(dir.path());
            if (older)
                dropSearchIndex(*db);
            Database::Transaction tx(*db);
            for (int c = 0; c < 40; ++c) {
                const int key = addCategory(*db, QStringLiteral("Category %1").arg(c));
                for (int q = 0; q < perCategory; ++q)
                    addQuestion(
                        *db, key,
                        questionRow(QStringLiteral("Question %1 of category %2 ").arg(q).arg(c) +
                                    QString(400, QChar(u'a' + q % 26))));
            }
            tx.commit();
        }

        QProcess crasher;
        crasher.start(QCoreApplication::applicationDirPath() + "/startup_crasher",
                      {dir.path(), mode, QString::number(n)});
        QVERIFY(crasher.waitForFinished(300000));
        QCOMPARE(crasher.exitStatus(), QProcess::CrashExit);

        OpenedStore opened = compactAndOpen(dir.path());
        QCOMPARE(countOf(*opened.store, "SELECT * FROM CATEGORIES"), 40);
        QCOMPARE(countOf(*opened.store, "SELECT * FROM QUESTIONS"), 40 * perCategory);
        QVERIFY(!QFile::exists(scratchPath(dir.path())));
        // The index is whole: built by this start where the one killed had not finished it.
        QVERIFY(searchIndexInStep(*opened.store));
        opened.store->execute("INSERT INTO QUESTIONS_SEARCH (QUESTIONS_SEARCH, rank) VALUES "
                              "('integrity-check', 1)");
        QCOMPARE(countOf(*opened.store,
                         "SELECT * FROM QUESTIONS_SEARCH WHERE QUESTIONS_SEARCH MATCH 'question'"),
                 40 * perCategory);
    }
};

QTEST_GUILESS_MAIN(TestStartupCrash)
#include "tst_startup_crash.moc"
