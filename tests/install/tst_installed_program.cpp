// The program installed into a prefix, started as a new user would start it: its bank is made
// in the user's data folder from the installed template, kept on later starts and never made
// again once it is lost. A copy of the program in a folder of its own keeps working there.
#include "bank.h"
#include "core/startup/bank_location.h"
#include "core/startup/startup.h"
#include "core/version.h"
#include "help_links.h"
#include "platform/desktop_settings.h"
#include "scripted_platform.h"

#include <QProcess>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

using namespace examora;
using namespace examora::test;

namespace
{

QStringList categoriesOf(const QString& folder)
{
    return columnOf(*openBank(folder), "SELECT * FROM CATEGORIES", "CATEGORY");
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A home folder of a user who has never run the program.
struct Home {
    QTemporaryDir dir;
    QString dataHome() const { return dir.filePath(".local/share"); }
    QString configHome() const { return dir.filePath(".config"); }
    QString bankFolder() const { return dataHome() + "/Examora"; }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path());
        env.insert("XDG_DATA_HOME", dataHome());
        env.insert("XDG_CONFIG_HOME", configHome());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
};

// The program, started from `program` with the home folder `home`.
std::unique_ptr<QProcess> start(const QString& program, const Home& home)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(home.environment());
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(program, {});
    if (!p->waitForStarted())
        qWarning("could not start %s", qPrintable(program));
    return p;
}

void stop(QProcess& p)
{
    p.kill();
    p.waitForFinished();
}

constexpr int kStartTimeout = 20000;

// The system's list of locks, one line each:
//   "1: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF"
//   "2: POSIX  ADVISORY  WRITE <pid> <major>:<minor>:<inode> <start> <end>"
// Reading it never takes a lock itself.
bool holdsLock(const QString& kind, qint64 pid, ino_t inode)
{
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString owner = QString::number(pid);
    const QString file = ":" + QString::number(inode);
    for (const QString& line : QString::fromLatin1(locks.readAll()).split('\n')) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() >= 6 && f[1] == kind && f[4] == owner && f[5].endsWith(file))
            return true;
    }
    return false;
}

bool hasOpen(qint64 pid, ino_t inode)
{
    const QString fds = QString("/proc/%1/fd").arg(pid);
    for (const QString& fd :
         QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st = {};
        if (::stat(QFile::encodeName(fds + "/" + fd).constData(), &st) == 0 && st.st_ino == inode)
            return true;
    }
    return false;
}

// The program is through its start: it holds the lock on the bank in `folder`, the compaction
// is over (no scratch file, and the connection that kept writers out during it is gone, so no
// lock on data.mdb), and the store it works on is the data.mdb in the folder. Once true this
// stays true, so a run stopped then leaves only the bank and its lock file.
bool runsOn(const QProcess& p, const QString& folder)
{
    struct stat lock = {};
    struct stat store = {};
    if (p.state() != QProcess::Running || QFileInfo::exists(scratchPath(folder)) ||
        ::stat(QFile::encodeName(storePath(folder) + ".lock").constData(), &lock) != 0 ||
        ::stat(QFile::encodeName(storePath(folder)).constData(), &store) != 0)
        return false;
    const qint64 pid = p.processId();
    return holdsLock("FLOCK", pid, lock.st_ino) && hasOpen(pid, store.st_ino) &&
           !holdsLock("POSIX", pid, store.st_ino);
}

// Waits for the program's start; unlike QTRY_VERIFY this does not ask again after it came true.
bool startedOn(const QProcess& p, const QString& folder)
{
    return QTest::qWaitFor([&] { return runsOn(p, folder); }, kStartTimeout);
}

} // namespace

class TestInstalledProgram : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    QString prefix_;
    QString installed_;

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(kProgramTitle);
        prefix_ = root_.filePath("prefix");
        QProcess install;
        install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        install.start(EXAMORA_CMAKE,
                      {"--install", EXAMORA_BUILD_DIR, "--prefix", prefix_, "--strip"});
        QVERIFY(install.waitForFinished(120000));
        QCOMPARE(install.exitCode(), 0);
        installed_ = prefix_ + "/bin/examora";
        for (const QString& file :
             {installed_, prefix_ + "/share/examora/data.mdb",
              prefix_ + "/share/doc/examora/help/index.htm",
              prefix_ + "/share/doc/examora/help/help/index.htm",
              prefix_ + "/share/applications/org.examora.Examora.desktop",
              prefix_ + "/share/metainfo/org.examora.Examora.metainfo.xml",
              prefix_ + "/share/icons/hicolor/scalable/apps/org.examora.Examora.svg",
              prefix_ + "/share/icons/hicolor/48x48/apps/org.examora.Examora.png"})
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    }

    // The program goes in stripped (the build's own keeps its symbols and debugging data), with
    // its manual page and its copyright file beside the help pages.
    void installedProgramIsStripped()
    {
        QFile program(installed_);
        QVERIFY(program.open(QIODevice::ReadOnly));
        const QByteArray elf = program.readAll();
        QVERIFY(elf.startsWith("\x7f"
                               "ELF"));
        QVERIFY(!elf.contains(QByteArrayLiteral(".symtab")));
        QVERIFY(!elf.contains(QByteArrayLiteral(".debug_info")));
        for (const char* file : {"/share/man/man1/examora.1.gz", "/share/doc/examora/copyright",
                                 "/share/doc/examora/changelog.gz"})
            QVERIFY2(QFileInfo(prefix_ + file).isFile(), file);
    }

    // The installed help site is whole: every page, every picture, no link to nowhere.
    void installedHelpSiteHasNoDeadLink()
    {
        const QString site = prefix_ + "/share/doc/examora/help";
        for (const char* page : {"help/print.htm", "help/exam.htm", "help/server.htm"})
            QVERIFY2(QFileInfo(site + "/" + page).isFile(), page);
        const QStringList dead = deadLinks(site);
        QVERIFY2(dead.isEmpty(), qPrintable(dead.join('\n')));
    }

    void bankIsMadeOnceInTheUsersDataFolder()
    {
        Home home;
        const QString bank = home.bankFolder();
        const QStringList fromTemplate = categoriesOf(prefix_ + "/share/examora");

        // First start: the template is copied into the user's data folder.
        auto first = start(installed_, home);
        QVERIFY(startedOn(*first, bank));
        stop(*first);
        QCOMPARE(categoriesOf(bank), fromTemplate);
        addCategory(*openBank(bank), "Written between two runs");

        // Second start: the same bank.
        auto second = start(installed_, home);
        QVERIFY(startedOn(*second, bank));
        stop(*second);
        QCOMPARE(categoriesOf(bank), fromTemplate + QStringList{"Written between two runs"});

        // The bank is lost. The killed run left its lock behind; the next start clears it when
        // it takes the lock itself, which it does only after it has decided where the bank is,
        // and it lets go of its own lock when the start-up fails. So once the folder is empty
        // that start has been through both, and it made no bank.
        QVERIFY(QFile::remove(storePath(bank)));
        QCOMPARE(filesIn(bank), QStringList{"data.mdb.lock"});
        auto third = start(installed_, home);
        QTRY_VERIFY_WITH_TIMEOUT(filesIn(bank).isEmpty(), kStartTimeout);
        QCOMPARE(third->state(), QProcess::Running); // showing its start-up message

        // What that start reported: the same decision with the same folders and settings,
        // and the start-up's error for the missing file.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.dataHome()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.configHome()));
        DesktopSettings settings(kProgramTitle);
        QCOMPARE(settings.read(kBankMadeSetting, "0"), QString("1"));
        const BankLocation where = locateBank(prefix_ + "/bin", settings);
        QVERIFY(!where.error);
        QCOMPARE(where.bankFolder, bank);
        QCOMPARE(where.helpFolder, prefix_ + "/share/doc/examora/help");
        try {
            compactAndOpen(where.bankFolder);
            QFAIL("the start-up opened a bank that is not there");
        } catch (const Error& e) {
            QCOMPARE(e.code(), ErrorNumber::FileNotFound);
            QVERIFY(startupMessage(e).startsWith("error at formload"));
        }
        stop(*third);
        QVERIFY(filesIn(bank).isEmpty());
    }

    void portableCopyRunsOnItsOwnFolder()
    {
        Home home;
        const QString folder = root_.filePath("portable");
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + "/examora";
        QVERIFY(QFile::copy(installed_, program));
        makeDataFile(folder);
        addCategory(*openBank(folder), "Beside the program");

        // Its own data.mdb, and nothing in the user's data folder.
        auto run = start(program, home);
        QVERIFY(startedOn(*run, folder));
        stop(*run);
        QCOMPARE(categoriesOf(folder), QStringList{"Beside the program"});
        QVERIFY(!QFileInfo::exists(home.dataHome()));

        // Only the scratch file of a start cut short: it becomes data.mdb again.
        QVERIFY(QFile::rename(storePath(folder), scratchPath(folder)));
        run = start(program, home);
        QVERIFY(startedOn(*run, folder));
        stop(*run);
        QCOMPARE(categoriesOf(folder), QStringList{"Beside the program"});
        QVERIFY(!QFileInfo::exists(scratchPath(folder)));

        // No data file at all: the start-up's error, and no bank anywhere (the lock the killed
        // run left goes once the new start has taken and released its own, as above).
        QVERIFY(QFile::remove(storePath(folder)));
        QCOMPARE(filesIn(folder), QStringList({"data.mdb.lock", "examora"}));
        run = start(program, home);
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(folder), QStringList{"examora"}, kStartTimeout);
        QCOMPARE(run->state(), QProcess::Running);
        MemorySettings settings;
        const BankLocation where = locateBank(folder, settings);
        QCOMPARE(where.bankFolder, folder);
        try {
            compactAndOpen(where.bankFolder);
            QFAIL("the start-up opened a bank that is not there");
        } catch (const Error& e) {
            QCOMPARE(e.code(), ErrorNumber::FileNotFound);
        }
        stop(*run);
        QCOMPARE(filesIn(folder), QStringList{"examora"});
        QVERIFY(!QFileInfo::exists(home.dataHome()));
    }
};

QTEST_GUILESS_MAIN(TestInstalledProgram)
#include "tst_installed_program.moc"
