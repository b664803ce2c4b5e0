// Print Test on the main window: the printer prompt until its box is ticked, then the print
// utility, with the button disabled while it is open.
#include "bank.h"
#include "modal.h"
#include "scripted_platform.h"
#include "windows/categories/frmMain.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace examora;
using namespace examora::test;

namespace
{

struct MainWindow {
    MainWindow()
    {
        makeDataFile(t.folder.path());
        addCategory(*openBank(t.folder.path()), "Algebra");
        w = std::make_unique<FrmMain>(t.platform);
        w->Form_Load();
        w->show();
    }
    QPushButton* cmdPrint() const { return w->findChild<QPushButton*>("cmdPrint"); }
    TestPlatform t;
    std::unique_ptr<FrmMain> w;
};

// What one Print Test showed: the windows in the order they opened, and the button's state
// while the print utility was open.
struct Opened {
    QStringList windows;
    bool buttonWhileOpen = true;
};

// Answers the windows Print Test opens: the prompt (its box ticked when `tick`) with Continue,
// the print utility with Cancel.
void answerWindows(MainWindow& m, Opened& seen, bool tick)
{
    whenModal([&m, &seen, tick](QWidget* w) {
        seen.windows << w->objectName();
        if (w->objectName() == "frmHelpPrint") {
            if (tick)
                QTest::mouseClick(w->findChild<QCheckBox*>("chkNot"), Qt::LeftButton);
            answerWindows(m, seen, false);
            QTest::mouseClick(w->findChild<QPushButton*>("cmdContinue"), Qt::LeftButton);
            return;
        }
        seen.buttonWhileOpen = m.cmdPrint()->isEnabled();
        QTest::mouseClick(w->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    });
}

} // namespace

class TestPrintTestCommand : public QObject
{
    Q_OBJECT

private slots:
    void promptUntilItsBoxIsTicked_data()
    {
        QTest::addColumn<QString>("setting"); // none: never set
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QStringList>("windows");
        QTest::addColumn<QString>("stored");
        const QStringList both{"frmHelpPrint", "frmPrint"};
        QTest::newRow("never set") << QString() << false << both << QString();
        QTest::newRow("ticked on the prompt") << QString() << true << both << "1";
        QTest::newRow("set to 0") << "0" << false << both << "0";
        QTest::newRow("switched off") << "1" << false << QStringList{"frmPrint"} << "1";
        QTest::newRow("read as a number") << " 1.0 " << false << QStringList{"frmPrint"} << " 1.0 ";
    }

    void promptUntilItsBoxIsTicked()
    {
        QFETCH(QString, setting);
        QFETCH(bool, tick);
        QFETCH(QStringList, windows);
        QFETCH(QString, stored);
        MainWindow m;
        if (!setting.isNull())
            m.t.settings.values["Print"] = setting;
        QVERIFY(m.cmdPrint()->isEnabled());
        Opened seen;
        answerWindows(m, seen, tick);
        QTest::mouseClick(m.cmdPrint(), Qt::LeftButton);

        QCOMPARE(seen.windows, windows);
        QVERIFY(!seen.buttonWhileOpen);
        QVERIFY(m.cmdPrint()->isEnabled());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m.t.settings.values.value("Print"), stored);
        QVERIFY(m.t.prompt.shown.isEmpty());
    }

    // Once ticked, the next Print Test goes straight to the print utility.
    void tickedOnceThenStraightToTheUtility()
    {
        MainWindow m;
        Opened first;
        answerWindows(m, first, true);
        QTest::mouseClick(m.cmdPrint(), Qt::LeftButton);
        Opened second;
        answerWindows(m, second, false);
        QTest::mouseClick(m.cmdPrint(), Qt::LeftButton);
        QCOMPARE(first.windows, (QStringList{"frmHelpPrint", "frmPrint"}));
        QCOMPARE(second.windows, QStringList{"frmPrint"});
    }

    // A setting that is not a number is reported and nothing opens.
    void settingThatIsNoNumber()
    {
        MainWindow m;
        m.t.settings.values["Print"] = "yes";
        QTest::mouseClick(m.cmdPrint(), Qt::LeftButton);
        QCOMPARE(m.t.prompt.shown.size(), 1);
        QCOMPARE(m.t.prompt.shown[0].text, QString("13 Type mismatch"));
        QCOMPARE(m.t.prompt.shown[0].caption, QString("Examora"));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(m.cmdPrint()->isEnabled());
    }
};

QTEST_MAIN(TestPrintTestCommand)
#include "tst_print_test_command.moc"
