// The test and its key replaced together survive a kill at every step of the replacement: the
// next start, or the next print, leaves both old files or both new ones (and a file removed in
// the same replacement gone with the old ones), and no temporary file.
#include "bank.h"
#include "core/print/replace_together.h"
#include "core/startup/startup.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

using Files = QMap<QString, QByteArray>;

// The files of the folder but the bank's own, with their contents.
Files filesIn(const QString& folder)
{
    Files files;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System)) {
        if (name == "data.mdb" || name == "data.mdb.lock")
            continue;
        QFile file(dir.filePath(name));
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

const Files kOld{
    {"key.txt", "old key\r\n"}, {"sheets.txt", "old sheets\r\n"}, {"test.txt", "old test\r\n"}};
const Files kNew{{"key.txt", "new key\r\n"}, {"test.txt", "new test\r\n"}};
const Files kNewer{{"key.txt", "newer key\r\n"}, {"test.txt", "newer test\r\n"}};

} // namespace

class TestReplaceCrash : public QObject
{
    Q_OBJECT
private slots:
    void killedAtEveryStep_data()
    {
        QTest::addColumn<bool>("oldFiles");
        QTest::addColumn<bool>("failing");
        for (bool old : {true, false})
            for (bool failing : {false, true})
                QTest::addRow("%s%s", old ? "over old files" : "no old files",
                              failing ? ", the test failing to take its name" : "")
                    << old << failing;
    }
    // After each kill the folder is copied: the next start finishes the one, the next print
    // the other.
    void killedAtEveryStep()
    {
        QFETCH(bool, oldFiles);
        QFETCH(bool, failing);
        const Files before = oldFiles ? kOld : Files();
        int leftOld = 0;
        int leftNew = 0;
        bool finished = false;
        for (int n = 1; n <= 200 && !finished; ++n) {
            QTemporaryDir dir;
            makeDataFile(dir.path());
            for (auto f = before.begin(); f != before.end(); ++f)
                put(dir.filePath(f.key()), f.value());

            QProcess crasher;
            crasher.start(QCoreApplication::applicationDirPath() + "/replace_crasher",
                          {dir.path(), QString::number(n), failing ? "failing" : "whole"});
            QVERIFY(crasher.waitForFinished(30000));
            if (crasher.exitStatus() == QProcess::NormalExit) {
                // The replacement ended before step n: every step has had its kill.
                QCOMPARE(crasher.exitCode(), failing ? 1 : 0);
                QVERIFY(n > 20);
                QCOMPARE(filesIn(dir.path()), failing ? before : kNew);
                finished = true;
                continue;
            }

            QTemporaryDir printed;
            const Files left = filesIn(dir.path());
            for (auto f = left.begin(); f != left.end(); ++f)
                put(printed.filePath(f.key()), f.value());
            try {
                replace_together({
                    {printed.filePath("key.txt"),
                     [](QIODevice& out) { out.write("newer key\r\n"); }},
                    {printed.filePath("test.txt"),
                     [](QIODevice& out) { out.write("newer test\r\n"); }},
                    FileToWrite::removal(printed.filePath("sheets.txt")),
                });
            } catch (const Error& e) {
                QFAIL(qPrintable(QStringLiteral("killed before step %1, the next print: %2")
                                     .arg(n)
                                     .arg(errorText(e))));
            }
            QCOMPARE(filesIn(printed.path()), kNewer);

            compactAndOpen(dir.path());
            const Files after = filesIn(dir.path());
            if (after == before)
                ++leftOld;
            else if (after == kNew)
                ++leftNew;
            else
                QFAIL(qPrintable(QStringLiteral("killed before step %1, the next start: %2 left")
                                     .arg(n)
                                     .arg(QStringList(after.keys()).join(", "))));
        }
        QVERIFY(finished);
        // Killed before the journal was complete the old files stay; after, the new ones (the
        // key already in place when the test failed to follow included).
        QVERIFY(leftOld > 0);
        QVERIFY(leftNew > 0);
    }
};

QTEST_GUILESS_MAIN(TestReplaceCrash)
#include "tst_replace_crash.moc"
