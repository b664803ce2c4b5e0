// The main window's menus and tool buttons that reach the shared commands.
#include "main_window_fixture.h"
#include "widgets/program_icon.h"
#include "widgets/shared_commands.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QtTest>

#include "modal.h"

using namespace examora;
using namespace examora::test;

// Drives the main window through its menu actions and buttons and reads the effects off the
// scripted services behind it: addresses that were opened, messages that were shown, the
// clipboard. A test that needs the window builds its own MainWindowFixture, so no test inherits
// another's entries; the system clipboard is the exception, being shared by the whole process. The
// last test needs no window and reads the built help pages from disk.
class TestMainWindowCommands : public QObject
{
    Q_OBJECT

    QAction* action(MainWindowFixture& f, const char* name) { return f.find<QAction>(name); }

private slots:
    void editMenuWorksOnTheFocusedBox()
    {
        // The text travels by clipboard alone: Cut empties the title, the focus moves, and Paste
        // fills the course box. The focus must be set before each trigger, since it decides which
        // box the action works on.
        MainWindowFixture f(QList<QStringList>{{"Algebra", "Linear equations"}});
        QCOMPARE(action(f, "mnuCut")->shortcut(), QKeySequence("Ctrl+X"));
        QCOMPARE(action(f, "mnuCopy")->shortcut(), QKeySequence("Ctrl+C"));
        QCOMPARE(action(f, "mnuPaste")->shortcut(), QKeySequence("Ctrl+V"));
        SpellText* title = f.box("txtTitle");
        title->setFocus();
        title->selectAll();
        action(f, "mnuCut")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Linear equations"));
        QCOMPARE(title->text(), QString());
        f.box("txtCourse")->setFocus();
        action(f, "mnuPaste")->trigger();
        QCOMPARE(f.text("txtCourse"), QString("Linear equations"));
        // On a navigation button the commands do nothing.
        f.find<QPushButton>("cmdFirst")->setEnabled(true);
        // A disabled widget cannot take the focus, which is why the button is enabled first. The
        // clipboard text set next must survive the Cut.
        f.find<QPushButton>("cmdFirst")->setFocus();
        QGuiApplication::clipboard()->setText("kept");
        action(f, "mnuCut")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
    }

    void helpCommandsOpenTheHelpPages()
    {
        MainWindowFixture f;
        const QUrl site = f.t.platform.helpSite;
        f.click("cmdHelp");
        action(f, "mnuContents")->trigger();
        action(f, "mnuWebsite")->trigger();
        const QUrl index = help_page(site, "/help/index.htm");
        // The Help button and Help Contents open the same index page, so it is expected twice,
        // before the bare site address.
        QCOMPARE(f.t.addresses.opened, QList({index, index, site}));
    }

    // A failure that is not one of the program's errors is shown as one; the window stays as
    // it was, with what was typed.
    void anyFailureOfACommandIsShown()
    {
        MainWindowFixture f(QList<QStringList>{{"Algebra", "Linear equations"}});
        f.type("txtTitle", "Quadratic equations");
        f.t.addresses.fails = true;
        f.click("cmdHelp");
        QCOMPARE(f.t.prompt.shown.size(), 1);
        const ShownMessage& box = f.t.prompt.shown[0];
        // Only the start of the text is compared, because the rest of the file address depends on
        // the machine.
        QVERIFY2(box.text.startsWith("51 Internal error: no handler for file://"),
                 qPrintable(box.text));
        QCOMPARE(box.caption, QString("Examora"));
        QCOMPARE(box.icon, MessageIcon::Critical);
        QVERIFY(f.w->isVisible());
        QCOMPARE(f.text("txtTitle"), QString("Quadratic equations"));
        QCOMPARE(f.entry(), QString("Category 1"));
        // The window goes on working: the next command runs.
        f.t.addresses.fails = false;
        f.click("cmdHelp");
        QCOMPARE(f.t.addresses.opened.size(), 1);
    }

    void menuCaptions()
    {
        MainWindowFixture f;
        QCOMPARE(f.find<QMenu>("mnuEdit")->title(), QString("&Edit"));
        QCOMPARE(f.find<QMenu>("mnuHelp")->title(), QString("He&lp "));
        QCOMPARE(action(f, "mnuContents")->text(), QString("Help Co&ntents"));
        QCOMPARE(f.find<QMenu>("mnuVisit")->title(), QString("&Visit"));
        QCOMPARE(action(f, "mnuWebsite")->text(), QString("Examora Website"));
        QCOMPARE(action(f, "mnuAbout")->text(), QString("A&bout"));
    }

    void aboutBoxShowsTheVersion()
    {
        MainWindowFixture f;
        QString version;
        QString caption;
        QImage picture;
        // The callback has to be in place before the trigger, which does not return until the box
        // is closed. It copies the texts and picture out while the box exists and clicks OK last.
        whenModal([&](QWidget* w) {
            caption = w->windowTitle();
            version = w->findChild<QLabel*>("lblVersion")->text();
            picture = w->findChild<QLabel*>("Picture1")->pixmap().toImage();
            QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        action(f, "mnuAbout")->trigger();
        QCOMPARE(caption, QString("About Examora"));
        QCOMPARE(version, QString("Version 4.0.10"));
        // The program's own icon, at the picture's size.
        QVERIFY(!picture.isNull());
        // QPixmap has no equality operator, so both sides are compared as images; a different size
        // would fail too.
        QCOMPARE(picture, program_icon().pixmap(32, 32).toImage());
    }

    void theHelpFolderIsBuiltBesideTheProgram()
    {
        for (const char* page : {"/help/index.htm", "/help/help/index.htm"}) {
            QFile f(QStringLiteral(EXAMORA_OUTPUT_DIR) + page);
            QVERIFY2(f.open(QIODevice::ReadOnly), page);
            const QByteArray html = f.readAll();
            // The version is spelled out here and in aboutBoxShowsTheVersion, so a new version
            // changes both.
            QVERIFY(html.contains("Examora 4.0.10"));
        }
    }
};

QTEST_MAIN(TestMainWindowCommands)
#include "tst_main_window_commands.moc"
