// Undo Delete in the question editor's Edit menu: the last question deleted in the window comes
// back as it was stored, at its place; Ctrl+Z reaches it only when no text box has the focus.

#include "editor_fixture.h"

#include <QMenu>
#include <QTest>

using namespace examora;
using namespace examora::test;

namespace
{

// Every column of the question `text` as stored, KEY included.
QVariantList storedRow(Database& db, const QString& text)
{
    const auto rows = query(db, "SELECT * FROM QUESTIONS WHERE QUESTION = ?", {text});
    QVariantList values;
    if (rows->recordCount() == 1)
        for (int i = 0; i < rows->columnNames().size(); ++i)
            values << rows->value(i);
    return values;
}

// The questions as the editor shows them, from the first to the last.
QStringList shownInOrder(EditorFixture& f)
{
    QStringList texts;
    if (f.editor->row_count() == 0)
        return texts;
    f.click("cmdFirst");
    texts << f.box("txtQuestion")->text();
    while (f.button("cmdNext")->isEnabled()) {
        f.click("cmdNext");
        texts << f.box("txtQuestion")->text();
    }
    return texts;
}

void pressCtrlZ()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
}

} // namespace

class QuestionUndoDelete : public QObject
{
    Q_OBJECT
private slots:
    void editMenuGainsUndoDeleteLast();
    void restoresEveryFieldAndPlace_data();
    void restoresEveryFieldAndPlace();
    void onlyTheLastDeletedComesBack();
    void ctrlZOnlyWithoutTextBoxFocus();
    void disabledWhileAdding();
};

void QuestionUndoDelete::editMenuGainsUndoDeleteLast()
{
    EditorFixture f;
    f.addNumbered(1);
    f.open();
    QStringList items;
    for (QAction* a : f.editor->findChild<QMenu*>("mnuEdit")->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items, (QStringList{"Cut", "Copy", "Paste", "-", "Undo Delete"}));
    QCOMPARE(f.action("mnuUndoDelete")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Nothing deleted yet: nothing to undo.
    QVERIFY(!f.action("mnuUndoDelete")->isEnabled());
}

void QuestionUndoDelete::restoresEveryFieldAndPlace_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("position");
    QTest::newRow("the only question") << 1 << 1;
    QTest::newRow("the first of three") << 3 << 1;
    QTest::newRow("the second of three") << 3 << 2;
    QTest::newRow("the last of three") << 3 << 3;
}

void QuestionUndoDelete::restoresEveryFieldAndPlace()
{
    QFETCH(int, questions);
    QFETCH(int, position);
    EditorFixture f;
    // Stored questions with a MODIFIED each, the deleted one with fields of every kind set.
    for (int i = 1; i <= questions; ++i) {
        QVariantMap row = questionRow(QStringLiteral("Q%1").arg(i), i == position ? "MA" : "MC",
                                      i == position ? "BD" : "A");
        row["MODIFIED"] = QDateTime(QDate(2024, 3, i), QTime(9, 30, 15));
        if (i == position) {
            row["EXPLANATION"] = "Kept, line\r\nand all";
            row["RESPONSEE"] = QVariant(); // a column without a value stays without one
            row["INCLUDE"] = 0;
        }
        f.add(row);
    }
    const QString deleted = QStringLiteral("Q%1").arg(position);
    const QStringList order = f.stored("QUESTION");
    FrmQuestion& e = f.open();
    for (int i = 1; i < position; ++i)
        f.click("cmdNext");
    const QVariantList before = storedRow(*f.db, deleted);
    QVERIFY(!before.isEmpty());
    // The questions stepped over were written back; this is the order the editor opens in.
    const QStringList storedOrder = f.stored("QUESTION");
    f.type("txtQuestion", "Typed, then deleted");
    f.click("cmdDelete");
    QVERIFY(storedRow(*f.db, deleted).isEmpty());
    QVERIFY(f.action("mnuUndoDelete")->isEnabled());

    f.trigger("mnuUndoDelete");

    QVERIFY(f.messages().isEmpty());
    // As it was stored, every column: not what was typed before Delete.
    QCOMPARE(storedRow(*f.db, deleted), before);
    QCOMPARE(e.row_count(), questions);
    QCOMPARE(e.row_number(), position);
    QCOMPARE(f.label(), QStringLiteral("Question %1").arg(position));
    QCOMPARE(f.box("txtQuestion")->text(), deleted);
    QVERIFY(f.check("chkRB")->isChecked() && f.check("chkRD")->isChecked());
    QVERIFY(f.option("optMAnswer")->isChecked());
    QVERIFY(!f.check("chkInclude")->isChecked());
    QVERIFY(f.box("txtQuestion")->isEnabled());
    QVERIFY(f.button("cmdDelete")->isEnabled());
    QVERIFY(!f.action("mnuUndoDelete")->isEnabled());
    // Its place in the order the editor opens the category in: Undo Delete wrote back the
    // question shown after Delete (the first one left), as a move does, so that one has moved.
    QStringList expected = storedOrder;
    QStringList now = f.stored("QUESTION");
    if (questions > 1) {
        const QString writtenBack = position == 1 ? "Q2" : "Q1";
        expected.removeAll(writtenBack);
        now.removeAll(writtenBack);
    }
    QCOMPARE(now, expected);
    // And its place in the window.
    QCOMPARE(shownInOrder(f), order);
}

void QuestionUndoDelete::onlyTheLastDeletedComesBack()
{
    EditorFixture f;
    f.addNumbered(3);
    f.open();
    f.click("cmdDelete"); // Q1
    f.click("cmdDelete"); // Q2
    f.trigger("mnuUndoDelete");
    QCOMPARE(shownInOrder(f), (QStringList{"Q2", "Q3"}));
    QVERIFY(!f.action("mnuUndoDelete")->isEnabled());
}

void QuestionUndoDelete::ctrlZOnlyWithoutTextBoxFocus()
{
    EditorFixture f;
    f.addNumbered(2);
    f.open();
    f.click("cmdDelete");
    QCOMPARE(f.editor->row_count(), 1);

    // In a text box Ctrl+Z undoes the typing.
    f.box("txtExplanation")->setFocus();
    QTest::keyClicks(f.box("txtExplanation"), "x");
    pressCtrlZ();
    QCOMPARE(f.box("txtExplanation")->text(), QString("Because."));
    QCOMPARE(f.editor->row_count(), 1);

    // Elsewhere it brings the question back.
    f.check("chkInclude")->setFocus();
    QCOMPARE(QApplication::focusWidget(), f.check("chkInclude"));
    pressCtrlZ();
    QCOMPARE(f.editor->row_count(), 2);
    QCOMPARE(f.box("txtQuestion")->text(), QString("Q1"));
}

void QuestionUndoDelete::disabledWhileAdding()
{
    EditorFixture f;
    f.addNumbered(2);
    f.open();
    f.click("cmdDelete");
    f.click("cmdAdd");
    QVERIFY(!f.action("mnuUndoDelete")->isEnabled());
    f.click("cmdCancel");
    QVERIFY(f.action("mnuUndoDelete")->isEnabled());
}

QTEST_MAIN(QuestionUndoDelete)
#include "tst_question_undo_delete.moc"
