// The data file the build puts beside the program, and the tool that writes it.
#include "bank.h"
#include "core/store/datafile.h"
#include "core/store/schema.h"
#include "rows.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace examora;
using namespace examora::test;

// Looks at three data files in turn: one written in this process by createDataFile, one written by
// the tool run as a separate process, and the one in the build's output directory.
class TestDataFile : public QObject
{
    Q_OBJECT

    static QByteArray hashOf(const QString& path)
    {
        // A file that can't be opened gives an empty array, which no real SHA-256 hash equals.
        QFile f(path);
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }

private slots:
    void freshFileHasEveryTableAndTheSample()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.mdb");
        // The engine text carries an apostrophe, double quotes, CR LF and a letter beyond ASCII,
        // so the comparison below shows that none of them is altered on the way in or out.
        createDataFile(path, "' the engine\r\nResponse.Write \"é\"\r\n");
        auto db = Database::open(path);
        for (const TableDef& t : allTables()) {
            auto rs = query(*db, "SELECT * FROM " + t.name);
            QStringList expected;
            for (const ColumnDef& c : t.columns)
                expected << c.name;
            // Comparing whole lists checks the order of the columns as well as their names.
            QCOMPARE(rs->columnNames(), expected);
        }
        auto script = query(*db, "SELECT * FROM script");
        QCOMPARE(script->recordCount(), 1);
        QCOMPARE(script->value("program").toString(),
                 QString("' the engine\r\nResponse.Write \"é\"\r\n"));
        QCOMPARE(countOf(*db, "SELECT * FROM CATEGORIES"), 1);
        // Sorting by MODIFIED fixes the order of the samples, so this list and the next line up:
        // TF has A, MC has B, MA has ABC.
        QCOMPARE(columnOf(*db, "SELECT * FROM QUESTIONS ORDER BY MODIFIED", "QUESTION_TYPE"),
                 QStringList({"TF", "MC", "MA"}));
        QCOMPARE(columnOf(*db, "SELECT * FROM QUESTIONS ORDER BY MODIFIED", "ANSWER"),
                 QStringList({"A", "B", "ABC"}));
        QCOMPARE(countOf(*db, "SELECT * FROM TMP") + countOf(*db, "SELECT * FROM OUT_BIN"), 0);
    }

    void theToolNeverReplacesABank()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.mdb");
        const QString engine = dir.filePath("engine.vbs");
        QFile e(engine);
        QVERIFY(e.open(QIODevice::WriteOnly));
        e.write("' engine text\n' second line\n");
        // Closed before the tool starts, so that the buffered text is in the file when the other
        // process reads it.
        e.close();
        const QString tool = QStringLiteral(MAKE_DATAFILE);
        QCOMPARE(QProcess::execute(tool, {path, engine}), 0);
        {
            // The block ends the store's life before the file is hashed and the tool runs again.
            auto db = Database::open(path);
            // Stored with CR LF line ends and no break after the last line: the page adds it.
            QCOMPARE(query(*db, "SELECT * FROM script")->value("program").toString(),
                     QString("' engine text\r\n' second line"));
            // Makes the bank differ from a fresh one; a tool that wrote the file anew would lose
            // this row and change the hash.
            addCategory(*db, "The teacher's own");
        }
        const QByteArray before = hashOf(path);
        // Finding a bank already there counts as success: the exit code is 0 again and the bytes
        // stay the same.
        QCOMPARE(QProcess::execute(tool, {path, engine}), 0);
        QCOMPARE(hashOf(path), before);
        // The second run must not leave a half-way file beside the bank either.
        QVERIFY(!QFile::exists(path + ".new"));
    }

    void theShippedFileCarriesTheEngine()
    {
        // A bank already in use may carry an older engine; a fresh one carries this build's.
        auto db = Database::open(QStringLiteral(EXAMORA_OUTPUT_DIR) + "/data.mdb");
        auto script = query(*db, "SELECT * FROM script");
        QCOMPARE(script->recordCount(), 1);
        QVERIFY(!script->value("program").toString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
