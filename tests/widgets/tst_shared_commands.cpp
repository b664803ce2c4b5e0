// Clipboard commands, help addresses, the critical-error report and the two help prompts.
#include "core/error.h"
#include "scripted_platform.h"
#include "widgets/clipboard_commands.h"
#include "widgets/command_guard.h"
#include "widgets/frmHelpPrint.h"
#include "widgets/frmHelpServer.h"
#include "widgets/shared_commands.h"
#include "widgets/spell_text.h"
#include "widgets/text_box.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

using namespace examora;
using namespace examora::test;

// Runs the commands that windows share against real widgets and the real clipboard, while
// addresses, message boxes and settings go to a TestPlatform made afresh in the test. Slots ending
// in _data supply the rows for the slot of the same name.
class TestSharedCommands : public QObject
{
    Q_OBJECT

    QClipboard* clipboard() { return QGuiApplication::clipboard(); }

private slots:
    // Each row gives the state before and after one command. selectFrom and selectTo are character
    // positions, so 0 and 5 select "Hello"; equal positions mean a bare caret. An empty
    // clipboardBefore leaves the clipboard cleared.
    void clipboardCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("boxKind"); // spell, plain, button
        QTest::addColumn<QString>("clipboardBefore");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<QString>("boxAfter");
        QTest::addColumn<QString>("clipboardAfter");
        // The box holds "Hello world".
        QTest::newRow("cut a word") << "cut"
                                    << "spell"
                                    << "old" << 0 << 5 << " world"
                                    << "Hello";
        QTest::newRow("cut in a plain box") << "cut"
                                            << "plain"
                                            << "old" << 6 << 11 << "Hello "
                                            << "world";
        // A cut without a selection still replaces the clipboard: "old" is gone afterwards, though
        // the box keeps its text.
        QTest::newRow("cut with nothing selected") << "cut"
                                                   << "spell"
                                                   << "old" << 3 << 3 << "Hello world"
                                                   << "";
        // Both boxes have "Hello" selected here, yet the command is given the button, so neither
        // they nor the clipboard may change.
        QTest::newRow("cut on a button") << "cut"
                                         << "button"
                                         << "old" << 0 << 5 << "Hello world"
                                         << "old";
        QTest::newRow("copy") << "copy"
                              << "spell"
                              << "old" << 6 << 11 << "Hello world"
                              << "world";
        QTest::newRow("copy on a button") << "copy"
                                          << "button"
                                          << "old" << 0 << 5 << "Hello world"
                                          << "old";
        QTest::newRow("paste over a selection") << "paste"
                                                << "spell"
                                                << "big" << 6 << 11 << "Hello big"
                                                << "big";
        QTest::newRow("paste at the caret") << "paste"
                                            << "plain"
                                            << "big " << 6 << 6 << "Hello big world"
                                            << "big ";
        // Pasting nothing still removes the selection: positions 0 to 6 cover "Hello " with its
        // blank, which leaves "world".
        QTest::newRow("paste an empty clipboard") << "paste"
                                                  << "spell"
                                                  << "" << 0 << 6 << "world"
                                                  << "";
        QTest::newRow("paste on a button") << "paste"
                                           << "button"
                                           << "big" << 0 << 5 << "Hello world"
                                           << "big";
    }
    // Builds one widget of each kind with the same text and selection, passes the one the row
    // names to the command, then compares the clipboard and the box.
    void clipboardCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, boxKind);
        QFETCH(QString, clipboardBefore);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(QString, boxAfter);
        QFETCH(QString, clipboardAfter);

        QWidget window;
        auto* spell = new SpellText(&window);
        auto* plain = new TextBox(&window);
        auto* button = new QPushButton("<<", &window);
        spell->setText("Hello world");
        plain->setText("Hello world");
        // The first setPosition drops the anchor at selectFrom; KeepAnchor then stretches the
        // selection to selectTo. The cursor is a copy, so it has no effect until setTextCursor.
        QTextCursor c = spell->textCursor();
        c.setPosition(selectFrom);
        c.setPosition(selectTo, QTextCursor::KeepAnchor);
        spell->setTextCursor(c);
        // The plain box takes a start and a length, not two positions: 6 and 11 become 6 and 5.
        plain->setSelection(selectFrom, selectTo - selectFrom);
        // The caret is placed explicitly when there is no selection; "paste at the caret" needs it
        // at 6 to get "Hello big world".
        if (selectFrom == selectTo)
            plain->setCursorPosition(selectFrom);
        // The clipboard outlives a row, so it is cleared first to keep the last row's text out of
        // this one.
        clipboard()->clear();
        if (!clipboardBefore.isEmpty())
            clipboard()->setText(clipboardBefore);

        // The casts give the three branches one common type, which the conditional operator
        // requires. The widget goes to the command as an argument, so the window need not be shown
        // or have the focus.
        QWidget* focused = boxKind == "spell"   ? static_cast<QWidget*>(spell)
                           : boxKind == "plain" ? static_cast<QWidget*>(plain)
                                                : static_cast<QWidget*>(button);
        if (command == "cut")
            cut_text(focused);
        else if (command == "copy")
            copy_text(focused);
        else
            paste_text(focused);

        QCOMPARE(clipboard()->text(), clipboardAfter);
        // For a button row this looks at the spell box, and the check below covers the plain one.
        const QString shown = boxKind == "plain" ? plain->text() : spell->text();
        QCOMPARE(shown, boxAfter);
        if (boxKind == "button")
            QCOMPARE(plain->text(), QString("Hello world"));
    }

    // The break must come through copy and paste as one CR LF, neither doubled nor cut to a bare
    // line feed. Emptying the box in between makes sure the final text comes from the clipboard.
    void lineBreaksTravelAsCrLf()
    {
        SpellText box;
        box.setText("one\r\ntwo");
        box.selectAll();
        copy_text(&box);
        QCOMPARE(clipboard()->text(), QString("one\r\ntwo"));
        box.setText("");
        paste_text(&box);
        QCOMPARE(box.text(), QString("one\r\ntwo"));
    }

    // The help folder's path reaches the desktop as that path, whatever it holds.
    void helpAddresses_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "/usr/share/examora/help";
        QTest::newRow("trailing slash") << "/opt/Examora/help/";
        QTest::newRow("blank and hash") << "/home/teacher/Class #3/help";
        QTest::newRow("percent and question mark") << "/tmp/100% sure?/help";
        QTest::newRow("an escape's look") << "/tmp/a%23b/help";
        QTest::newRow("non-ASCII") << "/tmp/Prüfung Ω/help";
    }
    // Compares local paths after the round trip through a URL. An unescaped "#3/help" would end up
    // as a fragment, and "a%23b" decoded once too often would become "a#b". cleanPath drops the
    // trailing slash, so "/opt/Examora/help/" is expected back as "/opt/Examora/help".
    void helpAddresses()
    {
        QFETCH(QString, folder);
        TestPlatform t;
        const QUrl site = help_site(folder);
        QVERIFY(site.isLocalFile());
        QCOMPARE(site.toLocalFile(), QDir::cleanPath(folder));
        show_help_index(t.addresses, site);
        show_website(t.addresses, site);
        QCOMPARE(t.addresses.opened.size(), 2);
        QCOMPARE(t.addresses.opened[0].toLocalFile(), QDir::cleanPath(folder) + "/help/index.htm");
        QCOMPARE(t.addresses.opened[1].toLocalFile(), QDir::cleanPath(folder));
        QVERIFY(t.addresses.opened[0].fragment().isEmpty() &&
                t.addresses.opened[0].query().isEmpty());
    }

    // Whatever a command lets out reaches the window's report once, as an error with a number.
    void guardReportsEveryFailure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the program's error") << 0 << "3021 No current record.";
        QTest::newRow("a standard exception") << 1 << "51 Internal error: vector::at";
        QTest::newRow("anything else") << 2 << "51 Internal error";
        QTest::newRow("nothing") << 3 << "";
    }
    // run returns true when the command ends normally and false when something was thrown, after
    // passing one Error to the handler. The lambda throws according to kind; 3 matches no branch
    // and returns normally.
    void guardReportsEveryFailure()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QStringList reported;
        const CommandGuard guard([&](const Error& e) { reported << errorText(e); });
        const bool ran = guard.run([kind] {
            if (kind == 0)
                throw Error::noCurrentRecord();
            if (kind == 1)
                throw std::out_of_range("vector::at");
            // An int is no std::exception, so it has no text to add and the report stops at
            // "Internal error".
            if (kind == 2)
                throw 42;
        });
        // An empty shown marks the row without a failure, so it also gives the expected return
        // value and the empty list of reports.
        QCOMPARE(ran, shown.isEmpty());
        QCOMPARE(reported, shown.isEmpty() ? QStringList() : QStringList{shown});
    }

    // The number and message follow a bare carriage return in the box's text. No answer is queued,
    // since ScriptedPrompt answers Ok boxes itself.
    void criticalErrorReport()
    {
        TestPlatform t;
        report_critical_error(t.prompt, Error::noCurrentRecord());
        QCOMPARE(t.prompt.shown.size(), 1);
        const ShownMessage m = t.prompt.shown.first();
        QCOMPARE(m.caption, QString("Critical Error:  Contact Technical Support"));
        QCOMPARE(m.text, QString("A critical error has occurred\r3021 No current record."));
        QCOMPARE(m.icon, MessageIcon::Critical);
        QCOMPARE(m.buttons, MessageButtons::Ok);
    }

    // Each click saves at once, so ticking and clearing gives two writes, not just the final
    // state. An untouched box writes nothing.
    void prompts_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("print: tick") << "print" << 1 << QStringList{"Print=1"};
        QTest::newRow("print: tick and clear") << "print" << 2 << QStringList{"Print=1", "Print=0"};
        QTest::newRow("print: untouched") << "print" << 0 << QStringList{};
        QTest::newRow("server: tick") << "server" << 1 << QStringList{"Server=1"};
        QTest::newRow("server: tick and clear")
            << "server" << 2 << QStringList{"Server=1", "Server=0"};
    }
    // Drives either prompt through the base class, as both use the same control names: click the
    // box, ask for help, try Escape, then continue.
    void prompts()
    {
        QFETCH(QString, which);
        QFETCH(int, clicks);
        QFETCH(QStringList, writes);
        TestPlatform t;
        // The box starts cleared whatever the setting holds.
        t.settings.values.insert(which == "print" ? "Print" : "Server", "1");
        // The base pointer lets the steps below serve both windows.
        std::unique_ptr<HelpPrompt> prompt;
        if (which == "print")
            prompt = std::make_unique<FrmHelpPrint>(t.platform);
        else
            prompt = std::make_unique<FrmHelpServer>(t.platform);
        prompt->show();
        auto* chkNot = prompt->findChild<QCheckBox*>("chkNot");
        QVERIFY(!chkNot->isChecked());
        QCOMPARE(chkNot->text(), QString("Don't show this dialog box in the future"));
        QCOMPARE(prompt->windowTitle(), QString("Examora"));
        QVERIFY(!(prompt->windowFlags() & Qt::WindowCloseButtonHint));
        // Clicks near the left edge, on the mark itself; the middle of a wide check box can fall
        // beside its label.
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(chkNot, Qt::LeftButton, {}, QPoint(5, chkNot->height() / 2));
        QTest::mouseClick(prompt->findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
        QVERIFY(prompt->isVisible()); // Help leaves the prompt open
        // Escape closes an ordinary dialog by default; this prompt has to stay.
        QTest::keyClick(prompt.get(), Qt::Key_Escape);
        QVERIFY(prompt->isVisible()); // only Continue closes it
        QTest::mouseClick(prompt->findChild<QPushButton*>("cmdContinue"), Qt::LeftButton);
        QVERIFY(!prompt->isVisible());
        // writes lists the saves in order, and the value put into the settings above is not among
        // them because it went straight into the hash.
        QCOMPARE(t.settings.writes, writes);
        // Help was clicked once, so exactly one address is expected, the page belonging to this
        // prompt.
        const QString page = which == "print" ? "/help/print.htm" : "/help/server.htm";
        QCOMPARE(t.addresses.opened, QList{help_page(t.platform.helpSite, page)});
    }

    // The ampersand in a button's text marks its shortcut letter and is part of what text()
    // returns. The server prompt is compared by its opening words alone.
    void promptTexts()
    {
        TestPlatform t;
        FrmHelpPrint print(t.platform);
        FrmHelpServer server(t.platform);
        QCOMPARE(print.findChild<QLabel*>("lblMessage")->text(),
                 QString("The Examora print utility uses the printer designated as the 'default' "
                         "printer by Windows.  For more information click 'Help' below."));
        QVERIFY(server.findChild<QLabel*>("lblMessage")
                    ->text()
                    .startsWith("The Examlet exam you just created is an Active Server Page "
                                "document.  It must be loaded"));
        QCOMPARE(print.findChild<QPushButton*>("cmdHelp")->text(), QString("&Help"));
        QCOMPARE(print.findChild<QPushButton*>("cmdContinue")->text(), QString("&Continue"));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSharedCommands)
#include "tst_shared_commands.moc"
