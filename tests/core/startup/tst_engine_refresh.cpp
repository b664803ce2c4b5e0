// Bringing a data file's engine up to date at start-up: an engine that an earlier release
// stored gives way to the current one; a text changed by hand stays.
#include "bank.h"
#include "core/startup/engine_refresh.h"
#include "core/startup/startup.h"
#include "rows.h"

#include <QFile>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

QString sourceText(const QString& path)
{
    // A file that cannot be opened gives an empty text, which the size check on the first engine
    // would catch.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? engineTextFromSource(f.readAll()) : QString();
}

// The first engine as the release stored it (the file is a byte-for-byte copy of its source).
QString firstEngine()
{
    return sourceText(QStringLiteral(EXAMORA_FIRST_ENGINE));
}

QString storedEngine(const QString& folder)
{
    // Opens its own connection, so callers let go of theirs first and see what was really saved in
    // the file.
    return query(*openBank(folder), "SELECT * FROM script")->value("program").toString();
}

} // namespace

// An engine is replaced only when its version and the hash of its whole text match a shipped one
// older than the current. The tests check this rule on the real engines, on a small made-up table,
// and through a whole start-up.
class TestEngineRefresh : public QObject
{
    Q_OBJECT

private slots:
    void theCurrentEngineIsTheLastShippedOne()
    {
        const QString current = currentEngineText();
        QCOMPARE(current, sourceText(QStringLiteral(EXAMORA_ENGINE_SOURCE)));
        // The list runs from oldest to newest, so its last entry must describe the engine the
        // program carries now. The failure message prints the version and hash to record.
        const ShippedEngine& last = shippedEngines().back();
        QVERIFY2(engineVersion(current) == last.version && engineHash(current) == last.sha256,
                 qPrintable(QStringLiteral("engine.vbs has changed: give it the next version "
                                           "and record {%1, \"%2\"} among the shipped engines")
                                .arg(engineVersion(current))
                                .arg(QString::fromLatin1(engineHash(current)))));
        // The current text is in the shipped list too, yet it must not count as outdated against
        // itself.
        QVERIFY(!engineNeedsRefresh(current, current));
    }

    void theFirstEngineIsRecognisedByItsWholeText()
    {
        const QString first = firstEngine();
        QVERIFY(first.size() > 1000);
        QCOMPARE(engineVersion(first), 1);
        QCOMPARE(engineHash(first), QByteArray(shippedEngines().front().sha256));
        const QString current = currentEngineText();
        QVERIFY(engineNeedsRefresh(first, current));

        // One changed phrase gives another hash, and so does a single line end added below. Such a
        // text counts as the teacher's own and is kept, as is an empty one.
        QString edited = first;
        edited.replace(QStringLiteral("Your score: "), QStringLiteral("Score: "));
        QVERIFY(!engineNeedsRefresh(edited, current));
        QVERIFY(!engineNeedsRefresh(first + QStringLiteral("\r\n"), current));
        QVERIFY(!engineNeedsRefresh(QString(), current));
    }

    void laterEnginesAreRecognisedByVersionLineAndText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("version 1, shipped") << "' one\r\nx" << true;
        QTest::newRow("version 2, shipped") << "' Examora engine version 2\r\ny" << true;
        // The version line still says 2, but the hash of the text with "y2" is not in the table.
        QTest::newRow("version 2, changed by hand") << "' Examora engine version 2\r\ny2" << false;
        QTest::newRow("version line changed by hand") << "' Examora engine version 1\r\ny" << false;
        // The hash of "y" is listed under version 2, but without its version line the text does
        // not claim that version, so the two do not agree.
        QTest::newRow("shipped text, version line taken off") << "y" << false;
        // Version and hash agree here, but 4 is above the current 3: a bank used with a newer
        // program keeps its engine.
        QTest::newRow("newer than the program") << "' Examora engine version 4\r\nw" << false;
        QTest::newRow("a version line without a number")
            << "' Examora engine version two\r\ny" << false;
    }
    void laterEnginesAreRecognisedByVersionLineAndText()
    {
        QFETCH(QString, stored);
        QFETCH(bool, replaced);
        const QString current = QStringLiteral("' Examora engine version 3\r\nz");
        // hashes of the shipped texts, so the table is the one a release of version 3 carries
        const QByteArray h1 = engineHash(QStringLiteral("' one\r\nx"));
        const QByteArray h2 = engineHash(QStringLiteral("' Examora engine version 2\r\ny"));
        const QByteArray h3 = engineHash(current);
        const QByteArray h4 = engineHash(QStringLiteral("' Examora engine version 4\r\nw"));
        const QByteArray hy = engineHash(QStringLiteral("y"));
        // The entries only point into the byte arrays above, which therefore have to be named
        // variables that outlive the table.
        const ShippedEngine shipped[] = {
            {1, h1.constData()}, {2, h2.constData()}, {3, h3.constData()},
            {4, h4.constData()}, {2, hy.constData()}, // the last two as no release would have
        };
        QCOMPARE(engineNeedsRefresh(stored, current, shipped), replaced);
    }

    void startUpReplacesAnEarlierEngineAndKeepsAnEditedOne_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("the first engine") << firstEngine() << true;
        QTest::newRow("the first engine, changed by hand")
            << firstEngine().replace(QStringLiteral("Thank you, "), QStringLiteral("Thanks, "))
            << false;
        QTest::newRow("the teacher's own engine") << "' my engine\r\nResponse.Write 1" << false;
    }
    void startUpReplacesAnEarlierEngineAndKeepsAnEditedOne()
    {
        QFETCH(QString, stored);
        QFETCH(bool, replaced);
        QTemporaryDir folder;
        makeDataFile(folder.path(), stored);
        // The category shows that replacing the engine leaves the rest of the bank alone.
        addCategory(*openBank(folder.path()), "Kept");
        {
            // One script row afterwards means the engine was replaced in place, not added beside
            // the old one. The scope closes the bank before storedEngine opens it again.
            OpenedStore opened = compactAndOpen(folder.path());
            QCOMPARE(countOf(*opened.store, "SELECT * FROM CATEGORIES"), 1);
            QCOMPARE(countOf(*opened.store, "SELECT * FROM script"), 1);
        }
        QCOMPARE(storedEngine(folder.path()), replaced ? currentEngineText() : stored);
    }

    void aDataFileWithoutAnEngineRowStartsAsItIs()
    {
        QTemporaryDir folder;
        makeDataFile(folder.path(), firstEngine());
        // With no row there is nothing to bring up to date: the start-up adds none, and
        // refreshStoredEngine returns false.
        openBank(folder.path())->execute("DELETE FROM script");
        OpenedStore opened = compactAndOpen(folder.path());
        QCOMPARE(countOf(*opened.store, "SELECT * FROM script"), 0);
        QVERIFY(!refreshStoredEngine(*opened.store));
    }
};

QTEST_GUILESS_MAIN(TestEngineRefresh)
#include "tst_engine_refresh.moc"
