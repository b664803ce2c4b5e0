// Where the bank is: beside a portable program, or in the user's data folder of an installed
// one, made from the template on the first start and never silently made again.
#include "bank.h"
#include "core/startup/bank_location.h"
#include "core/startup/startup.h"
#include "core/store/datafile.h"
#include "core/version.h"
#include "scripted_platform.h"
#include "windows/categories/frmMain.h"

#include <QLabel>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// A data file at `path` holding one category.
void writeBank(const QString& path, const QString& category)
{
    createDataFile(path, "' engine", false);
    addCategory(*Database::open(path), category);
}

QStringList categoriesOf(const QString& path)
{
    return columnOf(*Database::open(path), "SELECT * FROM CATEGORIES", "CATEGORY");
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A prefix with the program in bin/ and, when installed, the template in share/examora/ (and the
// help pages in share/doc/examora/help/); the user's data home beside it.
struct Layout {
    QTemporaryDir root;
    QString program = root.filePath("prefix/bin");
    QString share = root.filePath("prefix/share/examora");
    QString help = root.filePath("prefix/share/doc/examora/help");
    QString dataHome = root.filePath("home/data");
    QString userFolder = root.filePath("home/data/Examora");
    MemorySettings settings;

    explicit Layout(bool installed)
    {
        QDir().mkpath(program);
        if (installed) {
            QDir().mkpath(share);
            writeBank(storePath(share), "From the template");
        }
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    }
    // "data.mdb" or "data1.mdb" in `folder`, holding the author's own category.
    void put(const QString& folder, const QString& file)
    {
        QDir().mkpath(folder);
        writeBank(QDir(folder).filePath(file), "Mine");
    }
};

} // namespace

class TestBankLocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The user's data folder is named after the program, as in the program itself.
        QCoreApplication::setApplicationName(kProgramTitle);
    }

    void whereTheBankIs_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("besideProgram"); // data file beside the program, if any
        QTest::addColumn<bool>("made");             // the settings record a made bank
        QTest::addColumn<QString>("inUserFolder");  // data file in the user's folder, if any
        QTest::addColumn<bool>("usesUserFolder");
        // What the start-up then opens: a category list, or its error number.
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<int>("error");

        const QStringList mine{"Mine"};
        const QStringList fromTemplate{"From the template"};
        QTest::newRow("portable") << true << "data.mdb" << false << "" << false << mine << 0;
        QTest::newRow("portable, scratch file only")
            << true << "data1.mdb" << false << "" << false << mine << 0;
        QTest::newRow("neither portable nor installed")
            << false << "" << false << "" << false << QStringList() << 3024;
        QTest::newRow("installed, first start")
            << true << "" << false << "" << true << fromTemplate << 0;
        QTest::newRow("installed, later start")
            << true << "" << true << "data.mdb" << true << mine << 0;
        QTest::newRow("installed, bank lost after it was made")
            << true << "" << true << "" << true << QStringList() << 3024;
        QTest::newRow("installed, scratch file left after it was made")
            << true << "" << true << "data1.mdb" << true << mine << 0;
        QTest::newRow("installed, a bank the settings do not know")
            << true << "" << false << "data.mdb" << true << mine << 0;
        QTest::newRow("installed, a scratch file the settings do not know")
            << true << "" << false << "data1.mdb" << true << mine << 0;
    }
    void whereTheBankIs()
    {
        QFETCH(bool, installed);
        QFETCH(QString, besideProgram);
        QFETCH(bool, made);
        QFETCH(QString, inUserFolder);
        QFETCH(bool, usesUserFolder);
        QFETCH(QStringList, opened);
        QFETCH(int, error);

        Layout l(installed);
        if (!besideProgram.isEmpty())
            l.put(l.program, besideProgram);
        if (made)
            l.settings.write(kBankMadeSetting, "1");
        if (!inUserFolder.isEmpty())
            l.put(l.userFolder, inUserFolder);

        const BankLocation where = locateBank(l.program, l.settings);
        QVERIFY(!where.error);
        if (usesUserFolder) {
            QCOMPARE(where.bankFolder, l.userFolder);
            QCOMPARE(where.helpFolder, l.help);
            // Once a bank is there the settings know it, so losing it later is an error.
            QCOMPARE(l.settings.values.value(kBankMadeSetting), QString("1"));
        } else {
            QCOMPARE(where.bankFolder, l.program);
            QCOMPARE(where.helpFolder, l.program + "/help");
            QVERIFY(!QFileInfo::exists(l.dataHome));
            QVERIFY(l.settings.writes.isEmpty());
        }
        // Nothing but the bank itself in its folder: no copy left half-way under another name.
        if (usesUserFolder && opened == QStringList{"From the template"})
            QCOMPARE(filesIn(l.userFolder), QStringList{"data.mdb"});
        if (usesUserFolder && inUserFolder.isEmpty() && error != 0) {
            QVERIFY(QFileInfo(l.userFolder).isDir());
            QVERIFY(filesIn(l.userFolder).isEmpty());
        }

        try {
            OpenedStore store = compactAndOpen(where.bankFolder);
            QCOMPARE(error, 0);
            QCOMPARE(columnOf(*store.store, "SELECT * FROM CATEGORIES", "CATEGORY"), opened);
        } catch (const Error& e) {
            QCOMPARE(e.number(), error);
            QVERIFY(startupMessage(e).startsWith("error at formload"));
            QVERIFY(!QFileInfo::exists(storePath(where.bankFolder)));
        }
        // The template itself is never touched.
        if (installed)
            QCOMPARE(categoriesOf(storePath(l.share)), QStringList{"From the template"});
    }

    void secondStartKeepsTheBank()
    {
        Layout l(true);
        const QString bank = locateBank(l.program, l.settings).bankFolder;
        addCategory(*openBank(bank), "Added by the author");
        const BankLocation again = locateBank(l.program, l.settings);
        QCOMPARE(again.bankFolder, bank);
        QCOMPARE(categoriesOf(storePath(bank)),
                 QStringList({"From the template", "Added by the author"}));
    }

    void firstStartThatCannotMakeTheFolder()
    {
        Layout l(true);
        // The data home is a file, so no folder can be made inside it.
        QDir().mkpath(QFileInfo(l.dataHome).path());
        QFile blocker(l.dataHome);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        const BankLocation where = locateBank(l.program, l.settings);
        QVERIFY(where.error);
        QCOMPARE(where.error->number(), 75);
        QVERIFY2(where.error->description().contains(l.userFolder),
                 qPrintable(where.error->description()));
        QVERIFY(l.settings.writes.isEmpty());

        // The main window shows it as the start-up's error and offers nothing to work on.
        TestPlatform t;
        FrmMain w(t.platform);
        w.Form_Load_failed(*where.error);
        QCOMPARE(t.prompt.shown.size(), 1);
        QCOMPARE(t.prompt.shown.first().text, startupMessage(*where.error));
        QCOMPARE(t.prompt.shown.first().caption, QString("Examora"));
        QCOMPARE(w.windowTitle(), QString("Examora "));
        QVERIFY(w.store() == nullptr);
        QCOMPARE(w.findChild<QLabel*>("lblEntry")->text(), QString("No Records Found!"));
        QVERIFY(!w.findChild<QWidget*>("cmdAdd")->isEnabled());

        // Once the folder can be made, the next start makes the bank.
        QVERIFY(QFile::remove(l.dataHome));
        const BankLocation next = locateBank(l.program, l.settings);
        QVERIFY(!next.error);
        QCOMPARE(categoriesOf(storePath(next.bankFolder)), QStringList{"From the template"});
        QCOMPARE(l.settings.values.value(kBankMadeSetting), QString("1"));
    }
};

QTEST_MAIN(TestBankLocation)
#include "tst_bank_location.moc"
