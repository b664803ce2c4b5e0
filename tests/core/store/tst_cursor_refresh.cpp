// A cursor's current row reads what the store holds after a statement changed it, as the
// question editor's Unselect All needs when it shows the question again.

#include "bank.h"

#include "core/store/recordset.h"

#include <QTemporaryDir>
#include <QTest>

using namespace examora;
using namespace examora::test;

class CursorRefresh : public QObject
{
    Q_OBJECT
private slots:
    void current_row_sees_a_statement_s_change();
};

void CursorRefresh::current_row_sees_a_statement_s_change()
{
    QTemporaryDir folder;
    makeDataFile(folder.path());
    auto db = openBank(folder.path());
    const int key = addCategory(*db, "Biology");
    addQuestion(*db, key, questionRow("Q1"));
    addQuestion(*db, key, questionRow("Q2"));
    auto rs = db->openQuery("select * from questions where cat_key = ? ORDER BY MODIFIED", {key});
    rs->moveNext();
    QCOMPARE(rs->value("INCLUDE").toString(), QStringLiteral("1"));

    db->execute("update questions set include = 0 where cat_key = ?", {key});
    QCOMPARE(rs->value("INCLUDE").toString(), QStringLiteral("0"));
    QCOMPARE(rs->value("QUESTION").toString(), QStringLiteral("Q2"));
    // A write through another cursor too.
    auto other = db->openTable("QUESTIONS");
    other->moveLast();
    other->edit();
    other->setValue("QUESTION", "Q2 changed");
    other->update();
    QCOMPARE(rs->value("QUESTION").toString(), QStringLiteral("Q2 changed"));
}

QTEST_MAIN(CursorRefresh)
#include "tst_cursor_refresh.moc"
