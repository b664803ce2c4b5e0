// A folder or data file that the user may not write is refused with a message that says so,
// and every file stays as it was. Runs the start-up as an ordinary user (nobody when the tests
// run as root, since root may write anything).
#include "bank.h"
#include "core/startup/startup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace examora;
using namespace examora::test;

namespace
{

constexpr QFile::Permissions kReadable =
    QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ReadUser;
constexpr QFile::Permissions kWritable = kReadable | QFile::WriteOwner | QFile::WriteUser;
constexpr QFile::Permissions kOpenFolder =
    QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser;

// Every file of the folder with the hash of its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

// Hands the folder and its files to the user the start-up runs as.
bool handOver(const QString& folder)
{
    if (::geteuid() != 0)
        return true;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (::chown(QFile::encodeName(dir.filePath(name)).constData(), 65534, 65534) != 0)
            return false;
    return ::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0;
}

} // namespace

class TestStartupPermissions : public QObject
{
    Q_OBJECT
private slots:
    void startedAsOrdinaryUser_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<bool>("othersLockFile");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("cause");
        QTest::newRow("both writable") << true << true << false << 0 << "";
        QTest::newRow("lock file left by another user") << true << true << true << 0 << "";
        QTest::newRow("read-only folder") << false << true << false << 75 << "' cannot be written";
        QTest::newRow("read-only data.mdb") << true << false << false << 3027 << "' is read-only";
    }
    void startedAsOrdinaryUser()
    {
        QFETCH(bool, folderWritable);
        QFETCH(bool, fileWritable);
        QFETCH(bool, othersLockFile);
        QFETCH(int, number);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString folder = dir.path();
        makeDataFile(folder);
        addCategory(*openBank(folder), "Kept");
        QVERIFY(handOver(folder));
        if (othersLockFile) {
            // Left by a run as root that was killed: readable, not writable, for the user.
            QFile lock(storePath(folder) + ".lock");
            QVERIFY(lock.open(QIODevice::WriteOnly));
            QVERIFY(lock.setPermissions(kReadable | QFile::WriteOwner));
        }
        QVERIFY(QFile::setPermissions(storePath(folder), fileWritable ? kWritable : kReadable));
        QVERIFY(
            QFile::setPermissions(folder, (folderWritable ? kWritable : kReadable) | kOpenFolder));
        const auto before = snapshot(folder);

        QProcess start;
        start.start(QCoreApplication::applicationDirPath() + "/startup_as_user", {folder});
        QVERIFY(start.waitForFinished(300000));
        QVERIFY(QFile::setPermissions(folder, kWritable | kOpenFolder));
        if (start.exitCode() == 77)
            QSKIP("cannot run the start-up as an ordinary user here");
        const QString out = QString::fromUtf8(start.readAllStandardOutput());
        QVERIFY2(start.exitStatus() == QProcess::NormalExit,
                 qPrintable(start.readAllStandardError()));

        if (number == 0) {
            QCOMPARE(out, QString("started"));
            QCOMPARE(snapshot(folder).keys(), QStringList({"data.mdb"}));
            return;
        }
        QCOMPARE(start.exitCode(), 1);
        QVERIFY2(out.startsWith("error at formload"), qPrintable(out));
        QVERIFY2(out.contains(cause), qPrintable(out));
        QVERIFY2(out.endsWith(QString::number(number) + "Examora"), qPrintable(out));
        QCOMPARE(snapshot(folder), before);
    }
};

QTEST_GUILESS_MAIN(TestStartupPermissions)
#include "tst_startup_permissions.moc"
