// No output of the program is written over the bank's own files, whatever name points at them:
// the check itself, and every writer refusing with the bank left byte for byte as it was.
#include "bank.h"
#include "core/error.h"
#include "core/interchange/export_questions.h"
#include "core/print/test_files.h"
#include "core/startup/output_guard.h"
#include "core/web/page_files.h"
#include "hard_link.h"
#include "scripted_platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString& folder)
{
    // Hidden and system entries are listed as well, so a temporary file or a dangling link left by
    // a refused writer would show up.
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden |
                                  QDir::System);
}

} // namespace

// Rows name a way of reaching a file; target builds it in folders that init makes anew for every
// row. The first test asks refuseBankTarget directly, the second goes through the writers and
// compares the bank and both folders before and after.
class TestOutputGuard : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    QString bank_;      // the bank's folder
    QString elsewhere_; // another folder, for links and for a data.mdb that is no bank

    // The target named in a row, made in the fresh folders: how it is reached.
    QString target(const QString& how)
    {
        // Some branches make a link, folder or file on disk, others only return a path, so call
        // this once for each row.
        const QString data = bank_ + "/data.mdb";
        if (how == "name")
            return data;
        if (how == "dot forms") {
            // The folder "sub" must exist, because the system looks it up before it follows the
            // ".." behind it.
            QDir().mkpath(bank_ + "/sub");
            return bank_ + "/./sub/../data.mdb";
        }
        if (how == "relative") {
            // The path has a meaning only from this working folder: "../bank/data.mdb" leads from
            // elsewhere to the bank beside it. cleanup moves the working folder back.
            QDir::setCurrent(elsewhere_);
            return "../bank/data.mdb";
        }
        if (how == "symbolic link") {
            // Nothing in the name link.csv points to the bank; the link has to be followed to see
            // it.
            QFile::link(data, elsewhere_ + "/link.csv");
            return elsewhere_ + "/link.csv";
        }
        if (how == "link to a link") {
            QFile::link(data, elsewhere_ + "/first.csv");
            QFile::link(elsewhere_ + "/first.csv", elsewhere_ + "/second.csv");
            return elsewhere_ + "/second.csv";
        }
        if (how == "hard link") {
            // A hard link has no target to follow. Only the identity of the file itself shows that
            // both names mean the same data.
            if (!hardLink(data, elsewhere_ + "/hard.csv"))
                qFatal("cannot make a hard link");
            return elsewhere_ + "/hard.csv";
        }
        if (how == "folder through a link") {
            // Here the link is in the folder part of the path, while the last part is an ordinary
            // file name.
            QFile::link(bank_, elsewhere_ + "/bank-link");
            return elsewhere_ + "/bank-link/data.mdb";
        }
        if (how == "scratch file, not there")
            return bank_ + "/data1.mdb";
        if (how == "link to the scratch file, not there") {
            // The link dangles, but writing through it would create data1.mdb in the bank's
            // folder, so it has to be refused before that file exists.
            QFile::link(bank_ + "/data1.mdb", elsewhere_ + "/dangling.csv");
            return elsewhere_ + "/dangling.csv";
        }
        if (how == "lock file") {
            QFile lock(data + ".lock");
            lock.open(QIODevice::WriteOnly);
            return data + ".lock";
        }
        if (how == "lock file, not there")
            return data + ".lock";
        if (how == "journal, not there")
            return data + "-journal";
        if (how == "another file beside the bank")
            return bank_ + "/export.csv";
        // The name begins with data.mdb but is another file; comparing only the beginning of names
        // would refuse it wrongly.
        if (how == "a longer name")
            return bank_ + "/data.mdb.csv";
        // The same file name in another folder is allowed: the name counts only together with the
        // bank's folder.
        if (how == "another folder's data.mdb")
            return elsewhere_ + "/data.mdb";
        if (how == "a link to another file") {
            QFile::link(bank_ + "/export.csv", elsewhere_ + "/other.csv");
            return elsewhere_ + "/other.csv";
        }
        // qFatal ends the program, so a row with an unknown name cannot pass unnoticed, and no
        // return is needed after it.
        qFatal("no target %s", qPrintable(how));
    }

private slots:
    void init()
    {
        // root_ lasts for the whole class, so the running number keeps the links and files of one
        // row out of the next.
        static int runs = 0;
        const QString run = root_.filePath(QString::number(++runs));
        bank_ = run + "/bank";
        elsewhere_ = run + "/elsewhere";
        QDir().mkpath(bank_);
        QDir().mkpath(elsewhere_);
        makeDataFile(bank_);
    }
    void cleanup() { QDir::setCurrent(root_.path()); }

    void refusesTheBanksOwnFiles_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("what");
        for (const char* how : {"name", "dot forms", "relative", "symbolic link", "link to a link",
                                "hard link", "folder through a link"})
            QTest::newRow(how) << how << "the question bank (data.mdb)";
        for (const char* how : {"scratch file, not there", "link to the scratch file, not there"})
            QTest::newRow(how) << how << "the question bank's scratch file (data1.mdb)";
        for (const char* how : {"lock file", "lock file, not there"})
            QTest::newRow(how) << how << "the question bank's lock file (data.mdb.lock)";
        QTest::newRow("journal") << "journal, not there"
                                 << "the question bank's journal (data.mdb-journal)";
        // An empty "what" marks a target that must be allowed.
        for (const char* how : {"another file beside the bank", "a longer name",
                                "another folder's data.mdb", "a link to another file"})
            QTest::newRow(how) << how << QString();
    }
    void refusesTheBanksOwnFiles()
    {
        QFETCH(QString, how);
        QFETCH(QString, what);
        const QString path = target(how);
        try {
            // Returning normally means the target is allowed; a refusal arrives as an Error. The
            // row's "what" decides which of the two is right.
            refuseBankTarget(path, bank_);
            QVERIFY2(what.isEmpty(), "not refused");
        } catch (const Error& e) {
            QVERIFY2(!what.isEmpty(), qPrintable(e.description()));
            QCOMPARE(e.number(), 75);
            // The message quotes the path as it was given, such as '../bank/data.mdb', not the
            // file it leads to. Passing both values in one arg call keeps a percent sign in the
            // path from being taken for a place marker.
            QCOMPARE(e.description(),
                     QString("Path/File access error: '%1' is %2; nothing was written. Choose "
                             "another file.")
                         .arg(path, what));
        }
    }

    void everyWriterLeavesTheBankAsItWas_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("how");
        for (const char* writer : {"export", "practice page", "server page"})
            for (const char* how : {"name", "symbolic link", "hard link"})
                QTest::addRow("%s, %s", writer, how) << writer << how;
        // This writer is given a folder and chooses the file names itself, so the trap is a link
        // already waiting under the name test.txt.
        QTest::newRow("test and key, test.txt a link") << "test and key"
                                                       << "test.txt";
    }
    void everyWriterLeavesTheBankAsItWas()
    {
        QFETCH(QString, writer);
        QFETCH(QString, how);
        TestPlatform t;
        auto db = openBank(bank_);
        const int key = addCategory(*db, "Physics");
        // QUESTIONS and OUT_BIN both get a row, so a writer that reads either table has something
        // to write.
        addQuestion(*db, key, questionRow("Light is fast."));
        addQuestion(*db, 0, questionRow("Light is fast."), "OUT_BIN");
        const QString path = how == "test.txt" ? bank_ + "/test.txt" : target(how);
        if (how == "test.txt")
            QFile::link(bank_ + "/data.mdb", path);
        // The snapshots are taken after the links are made, so that only what the writer does can
        // change them.
        const QByteArray before = bytesOf(bank_ + "/data.mdb");
        const QStringList bankEntries = entriesOf(bank_);
        const QStringList otherEntries = entriesOf(elsewhere_);

        // Writers report failure in two ways: the page writers hand back an error, the export and
        // the test and key throw one. Both end up here.
        std::optional<Error> failure;
        try {
            if (writer == "export")
                exportQuestions(*db, path, Format::Csv, ExportChoice{{key}, false});
            else if (writer == "practice page")
                failure = save_practice_page(*db, path, "Quiz", "Answer.");
            else if (writer == "server page")
                failure = save_server_page(*db, path, "exam.asp", {}, t.platform.clock,
                                           t.platform.random);
            else
                save_test_and_key(*db, bank_, {"Quiz", "Answer."});
        } catch (const Error& e) {
            failure = e;
        }
        QVERIFY(failure);
        QCOMPARE(failure->number(), 75);
        QVERIFY2(failure->description().contains("is the question bank (data.mdb)"),
                 qPrintable(failure->description()));
        // The bank is closed before its bytes are read. Opening it again to count the question
        // comes last, so that this cannot affect the comparisons.
        db.reset();
        QCOMPARE(bytesOf(bank_ + "/data.mdb"), before);
        QCOMPARE(entriesOf(bank_), bankEntries);
        QCOMPARE(entriesOf(elsewhere_), otherEntries);
        QCOMPARE(countOf(*openBank(bank_), "SELECT * FROM QUESTIONS"), 1);
    }
};

QTEST_GUILESS_MAIN(TestOutputGuard)
#include "tst_output_guard.moc"
