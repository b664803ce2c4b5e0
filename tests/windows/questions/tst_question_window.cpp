// The editor's window: its controls, captions, tips and menus, the Edit and Help commands, and
// closing only through OK.

#include "editor_fixture.h"

#include "widgets/shared_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace examora;
using namespace examora::test;

// Opens the editor through an EditorFixture built afresh in each test and compares what it shows
// with fixed texts, the clipboard and the stored rows. Each slot ending in _data fills a table,
// and Qt Test runs the slot of the same name without that ending once per row, so rows never share
// an editor. A test that needs questions adds them before open(), then acts through click, type
// and trigger. The last test tries to close the window in three ways before it uses OK.
class QuestionWindow : public QObject
{
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void text_boxes_take_2000_characters();
    void menus();
    void help_contents_opens_the_index();
    void clipboard_commands_act_on_the_focused_box();
    void closes_only_through_ok_data();
    void closes_only_through_ok();
};

void QuestionWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    // The control's name doubles as the row's tag, so a failure names the control. Values must be
    // streamed in the order of the addColumn calls; Qt Test turns each const char* into the
    // QString that the column expects.
    const auto row = [](const char* name, const char* caption, const char* tip) {
        QTest::newRow(name) << name << caption << tip;
    };
    row("Frame3", "Question", "The QUESTION field is required.");
    row("Frame2", "Correct", "");
    row("Frame4", "Answers", "At least two RESPONSES are required.");
    row("Frame5", "Explanation", "");
    row("Frame1", "Question Type", "");
    row("Include", "Select ? ? ?", "");
    row("txtQuestion", "", "The QUESTION field is required, and contains your quiz question.");
    row("txtRA", "", "RESPONSE A is required.");
    row("txtRB", "", "RESPONSE B is required.");
    row("txtRC", "", "RESPONSE C is optional.");
    row("txtRD", "", "RESPONSE D is optional.");
    row("txtRE", "", "RESPONSE E is optional.");
    row("txtExplanation", "", "The EXPLANATION field is optional.");
    // The five tick boxes must have neither a caption nor a tip; an empty string here is compared
    // like any other text.
    for (const char* name : {"chkRA", "chkRB", "chkRC", "chkRD", "chkRE"})
        row(name, "", "");
    row("chkInclude", "Include this question in Examlet.", "");
    row("optTFalse", "True/False", "");
    row("optMChoice", "Multiple Choice", "");
    row("optMAnswer", "Multiple Answer", "");
    row("cmdAdd", "&Add", "ADD a new question to this category.");
    row("cmdDelete", "&Delete", "DELETE the question from the Examora database.");
    row("cmdSave", "&Save", "SAVE the edited question.");
    row("cmdCancel", "&Cancel", "CANCEL your edits, and return to the question view.");
    row("cmdFirst", "<<", "First.");
    row("cmdPrevious", "<", "Previous");
    row("cmdNext", ">", "Next");
    row("cmdLast", ">>", "Last");
    row("cmdOk", "&Ok", "Close this sreen, and return to the main program.");
}

void QuestionWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    EditorFixture f;
    f.open();
    const QByteArray n = name.toLatin1();
    QWidget* w = f.find<QWidget>(n.constData());
    QCOMPARE(w->toolTip(), tip);
    // The widget's kind decides where its caption is found: a group box has a title, while push
    // buttons, tick boxes and option buttons all share QAbstractButton::text(), which keeps the
    // ampersand ("&Add"). What is left must be a SpellText; its caption column is empty and is not
    // compared.
    if (auto* frame = qobject_cast<QGroupBox*>(w))
        QCOMPARE(frame->title(), caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(button->text(), caption);
    else
        QVERIFY(qobject_cast<SpellText*>(w));
}

void QuestionWindow::text_boxes_take_2000_characters()
{
    EditorFixture f;
    f.open();
    for (const char* name :
         {"txtQuestion", "txtRA", "txtRB", "txtRC", "txtRD", "txtRE", "txtExplanation"}) {
        QCOMPARE(f.box(name)->maxLength(), 2000);
        QVERIFY(f.box(name)->isMultiLine());
    }
    // The fixture holds no question here, so Add comes before the paste.
    f.click("cmdAdd");
    f.box("txtQuestion")->setFocus();
    // The pasted text is 1990 + 2 + 20 = 2012 characters, 12 over the limit. The x run and the
    // line break take 1992, which leaves room for 8 of the 20 y characters.
    QGuiApplication::clipboard()->setText(QString(1990, QLatin1Char('x')) + "\r\n" +
                                          QString(20, QLatin1Char('y')));
    f.trigger("mnuPaste");
    // A line break counts as the two characters it reads back as.
    QCOMPARE(f.box("txtQuestion")->text(),
             QString(1990, QLatin1Char('x')) + "\r\n" + QString(8, QLatin1Char('y')));
}

void QuestionWindow::menus()
{
    EditorFixture f;
    f.open();
    QStringList titles;
    for (QAction* a : f.editor->findChild<QMenuBar*>("menuBar")->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{"&Tools", "&Edit", "&Help"}));
    QStringList tools;
    // A separator is written as "-" so that its place between the commands is compared too.
    for (QAction* a : f.editor->findChild<QMenu*>("mnuTools")->actions())
        tools << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(tools, (QStringList{"Unselect All Questions", "-", "Count Selected Questions"}));
    QCOMPARE(f.action("mnuCut")->text(), QStringLiteral("Cut"));
    QCOMPARE(f.action("mnuCut")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QCOMPARE(f.action("mnuCopy")->text(), QStringLiteral("Copy"));
    QCOMPARE(f.action("mnuCopy")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(f.action("mnuPaste")->text(), QStringLiteral("Paste"));
    QCOMPARE(f.action("mnuPaste")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QCOMPARE(f.action("mnuContents")->text(), QStringLiteral("Help Co&ntents"));
}

void QuestionWindow::help_contents_opens_the_index()
{
    EditorFixture f;
    f.open();
    f.trigger("mnuContents");
    // The whole list is compared, so a second address opened by the same command would fail as
    // well.
    QCOMPARE(f.tp.addresses.opened, QList{help_page(f.tp.platform.helpSite, "/help/index.htm")});
}

void QuestionWindow::clipboard_commands_act_on_the_focused_box()
{
    EditorFixture f;
    f.add(questionRow("Cells divide"));
    f.open();
    SpellText* question = f.box("txtQuestion");
    question->setFocus();
    // Cut takes only the selection, so the whole text is selected to leave the box empty.
    question->selectAll();
    f.trigger("mnuCut");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Cells divide"));
    QCOMPARE(question->text(), QString());
    f.box("txtRB")->setFocus();
    // With everything selected, the paste replaces response B instead of being inserted into it.
    f.box("txtRB")->selectAll();
    f.trigger("mnuPaste");
    QCOMPARE(f.box("txtRB")->text(), QStringLiteral("Cells divide"));
    // On a button nothing happens.
    f.button("cmdAdd")->setFocus();
    // Makes sure the focus has left txtRB. If it were still there, a Cut without a selection would
    // also leave the clipboard alone, and the last check would prove nothing.
    QCOMPARE(QApplication::focusWidget(), f.button("cmdAdd"));
    f.trigger("mnuCut");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Cells divide"));
}

void QuestionWindow::closes_only_through_ok_data()
{
    QTest::addColumn<QString>("attempt");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("window close") << "close";
    QTest::newRow("reject") << "reject";
}

void QuestionWindow::closes_only_through_ok()
{
    QFETCH(QString, attempt);
    EditorFixture f;
    f.addNumbered(1);
    f.open();
    QVERIFY(!(f.editor->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(f.editor->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f.editor->windowFlags() & Qt::WindowMaximizeButtonHint));
    // The edit is made before the attempt, so a write-back set off by a refused close would show
    // in the store as "Q1 edited" instead of "Q1".
    f.type("txtQuestion", "Q1 edited");
    // The three ways reach the dialog differently: a key press, a close event and a direct call.
    // The last branch serves the "reject" row.
    if (attempt == "escape")
        QTest::keyClick(f.editor.get(), Qt::Key_Escape);
    else if (attempt == "close")
        f.editor->close();
    else
        f.editor->reject();
    QVERIFY(f.editor->isVisible());
    QCOMPARE(f.stored("QUESTION"), QStringList{"Q1"});

    // OK hides the window with Accepted and stores the text typed before the refused attempt, so
    // that attempt must not have dropped the edit either.
    f.click("cmdOk");
    QVERIFY(!f.editor->isVisible());
    QCOMPARE(f.editor->result(), int(QDialog::Accepted));
    QCOMPARE(f.stored("QUESTION"), QStringList{"Q1 edited"});
}

QTEST_MAIN(QuestionWindow)
#include "tst_question_window.moc"
