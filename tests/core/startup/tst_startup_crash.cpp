// A start-up killed at any moment of the compaction loses nothing: the next start opens every
// category and question.
#include "bank.h"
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
        for (int step = 3; step <= 9; ++step)
            QTest::addRow("before step %d", step) << "step" << step;
        for (int ms : {0, 2, 5, 10, 20, 40})
            QTest::addRow("%d ms into the compaction", ms) << "during" << ms;
    }
    void killedThenStartedAgain()
    {
        QFETCH(QString, mode);
        QFETCH(int, n);
        QTemporaryDir dir;
        makeDataFile(dir.path());
        {
            auto db = openBank(dir.path());
            Database::Transaction tx(*db);
            for (int c = 0; c < 40; ++c) {
                const int key = addCategory(*db, QStringLiteral("Category %1").arg(c));
                for (int q = 0; q < 100; ++q)
                    addQuestion(*db, key, questionRow(QString(400, QChar(u'a' + q % 26))));
            }
            tx.commit();
        }

        QProcess crasher;
        crasher.start(QCoreApplication::applicationDirPath() + "/startup_crasher",
                      {dir.path(), mode, QString::number(n)});
        QVERIFY(crasher.waitForFinished(30000));
        QCOMPARE(crasher.exitStatus(), QProcess::CrashExit);

        OpenedStore opened = compactAndOpen(dir.path());
        QCOMPARE(countOf(*opened.store, "SELECT * FROM CATEGORIES"), 40);
        QCOMPARE(countOf(*opened.store, "SELECT * FROM QUESTIONS"), 4000);
        QVERIFY(!QFile::exists(scratchPath(dir.path())));
    }
};

QTEST_GUILESS_MAIN(TestStartupCrash)
#include "tst_startup_crash.moc"
