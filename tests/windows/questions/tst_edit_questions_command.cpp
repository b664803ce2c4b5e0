// Edit Questions on the main window: it hands the shown category to the editor through the
// Counter and Category settings and stays disabled while the editor is open.

#include "bank.h"
#include "modal.h"
#include "scripted_platform.h"

#include "widgets/spell_text.h"
#include "windows/categories/frmMain.h"

#include <QPushButton>
#include <QTest>

using namespace examora;
using namespace examora::test;

class EditQuestionsCommand : public QObject
{
    Q_OBJECT
private slots:
    void opens_the_editor_on_the_shown_category_data();
    void opens_the_editor_on_the_shown_category();
};

void EditQuestionsCommand::opens_the_editor_on_the_shown_category_data()
{
    // Clicks on cmdNext before the editor is opened, and therefore also the index into keys of the
    // category then shown.
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("question");
    // With no question in Biology the editor shows an empty box, and its OK has nothing to write
    // back.
    QTest::newRow("first category, empty") << 0 << ""
                                           << "Examora Questions - [Biology]"
                                           << "";
    QTest::newRow("second, name edited in the box") << 1 << " (renamed)"
                                                    << "Examora Questions - [Chemistry (renamed)]"
                                                    << "Atoms?";
}

void EditQuestionsCommand::opens_the_editor_on_the_shown_category()
{
    QFETCH(int, steps);
    QFETCH(QString, typed);
    QFETCH(QString, caption);
    QFETCH(QString, question);
    TestPlatform tp;
    makeDataFile(tp.folder.path());
    int keys[2];
    {
        // The block releases this bank before the main window is built on the same folder.
        auto db = openBank(tp.folder.path());
        keys[0] = addCategory(*db, "Biology");
        keys[1] = addCategory(*db, "Chemistry");
        addQuestion(*db, keys[1], questionRow("Atoms?"));
    }
    FrmMain main(tp.platform);
    main.Form_Load();
    main.show();
    auto* cmdQuestions = main.findChild<QPushButton*>("cmdQuestions");
    for (int i = 0; i < steps; ++i)
        QTest::mouseClick(main.findChild<QPushButton*>("cmdNext"), Qt::LeftButton);
    auto* txtCategory = main.findChild<SpellText*>("txtCategory");
    txtCategory->setFocus();
    // The typed text must follow the stored name, so that "Chemistry" and " (renamed)" give
    // "Chemistry (renamed)".
    txtCategory->moveCursor(QTextCursor::End);
    QTest::keyClicks(txtCategory, typed);

    QString seenCaption, seenName, seenQuestion;
    QStringList writesWhenOpen;
    // Both flags start at the value the checks below reject, so the test also fails if the handler
    // never runs.
    bool buttonWhileOpen = true;
    bool modal = false;
    // The handler is set up before the click that opens the editor. It just records what it sees,
    // because a failing QCOMPARE in here would return from the lambda alone and skip the click on
    // OK that closes the editor.
    whenModal([&](QWidget* editor) {
        seenName = editor->objectName();
        modal = editor->isModal();
        seenCaption = editor->windowTitle();
        seenQuestion = editor->findChild<SpellText*>("txtQuestion")->text();
        // Copied before OK is clicked, so that the list holds what had been written by the time
        // the editor was open.
        writesWhenOpen = tp.settings.writes;
        buttonWhileOpen = cmdQuestions->isEnabled();
        QTest::mouseClick(editor->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    });
    QTest::mouseClick(cmdQuestions, Qt::LeftButton);

    QCOMPARE(seenName, QStringLiteral("frmQuestion"));
    QVERIFY(modal);
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenQuestion, question);
    const QString name = steps ? QStringLiteral("Chemistry") : QStringLiteral("Biology");
    // Counter is written before Category, and Category carries the text in the box, not the stored
    // name: the second row expects "Category=Chemistry (renamed)".
    QCOMPARE(writesWhenOpen, (QStringList{QStringLiteral("Counter=%1").arg(keys[steps]),
                                          QStringLiteral("Category=") + name + typed}));
    QVERIFY(!buttonWhileOpen);
    QVERIFY(cmdQuestions->isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
    // The edited name was not written back; the editor's OK wrote the shown question back.
    QCOMPARE(columnOf(*main.store(), "select * from categories", "CATEGORY"),
             (QStringList{"Biology", "Chemistry"}));
    // The bank's one question is "Atoms?". In the first row it is not shown, so MODIFIED stays
    // "<null>" and both sides are true; in the second OK has written it, and both sides are false.
    QCOMPARE(columnOf(*main.store(), "select * from questions", "MODIFIED").first() == "<null>",
             question.isEmpty());
}

QTEST_MAIN(EditQuestionsCommand)
#include "tst_edit_questions_command.moc"
