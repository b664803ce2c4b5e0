// Settings live in the desktop's settings store under the program's title, section Properties.
#include "core/error.h"
#include "core/setting_number.h"
#include "core/version.h"
#include "platform/desktop_settings.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace examora;

// Stores settings through `DesktopSettings` in a real configuration file, then checks how
// `settingAsNumber` reads text. The slots run in the order declared, so the test of defaults must
// stay ahead of the one that writes "Category".
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The test support points XDG_CONFIG_HOME at a fresh folder of this run's own.
        QVERIFY(!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"));
        // The check above must come first: with an empty path QDir means the working directory,
        // which would then be deleted.
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).removeRecursively();
    }

    void neverWrittenReadsAsDefault()
    {
        DesktopSettings s(kProgramTitle);
        QCOMPARE(s.read("Print", "0"), QString("0"));
        QCOMPARE(s.read("Category", ""), QString(""));
    }

    void writtenValuesPersist()
    {
        DesktopSettings s(kProgramTitle);
        s.write("Counter", "40001");
        s.write("Category", "Ärzte, Chemie");
        // The first object is still alive here, so its values must be visible, and the file below
        // written, before its destructor runs.
        DesktopSettings other(kProgramTitle);
        QCOMPARE(other.read("Counter", ""), QString("40001"));
        QCOMPARE(other.read("Category", ""), QString("Ärzte, Chemie"));
        QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Examora/Examora.conf");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("[Properties]"));
    }

    void readAsNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("blanks") << " 1 " << 1;
        QTest::newRow("not a number") << "yes" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void readAsNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        // A throw skips the assignment and leaves -1, the number the "yes" and empty rows expect;
        // the error must then be number 13.
        int got = -1;
        try {
            got = settingAsNumber(text);
        } catch (const Error& e) {
            QCOMPARE(e.number(), 13);
        }
        QCOMPARE(got, number);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
