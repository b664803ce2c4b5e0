// The rows the record windows browse: their order, rows added and deleted, what a row reads
// after the store changed, and what a write-back and a new row store.

#include "bank.h"
#include "core/error.h"
#include "core/records/category_cursor.h"
#include "core/records/question_cursor.h"
#include "core/store/question_repository.h"
#include "rows.h"
#include "scripted_platform.h"

#include <QTemporaryDir>
#include <QTest>

using namespace examora;
using namespace examora::test;

class RecordCursors : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<Database> db_;
    FixedClock clock_;
    int key_ = 0;

    int errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const Error& e) {
            return e.number();
        }
        return 0;
    }

private slots:
    void init()
    {
        clock_ = FixedClock();
        QFile::remove(folder_.filePath("data.mdb"));
        makeDataFile(folder_.path());
        db_ = openBank(folder_.path());
        key_ = addCategory(*db_, "Biology");
        for (int i = 0; i < 3; ++i) {
            QVariantMap row = questionRow(QString::number(i));
            row["MODIFIED"] = QDateTime(QDate(2026, 1, 1), QTime(i, 0));
            addQuestion(*db_, key_, row);
        }
    }
    void cleanup() { db_.reset(); }

    // The order is the one at opening: a renewed MODIFIED does not move a row, a new one comes
    // last; the store's order changes only for the next opening.
    void orderStaysAndNewRowsComeLast()
    {
        QuestionCursor model(*db_, clock_, key_);
        QCOMPARE(model.storedCount(), 3);
        model.load(0);
        model.setValue(QuestionCursor::QuestionText, "0");
        model.write(); // MODIFIED is now the clock's, later than the others
        const int added = model.beginNew();
        QCOMPARE(added, 3);
        QCOMPARE(model.storedCount(), 3);
        model.setValue(QuestionCursor::QuestionText, "new");
        model.write();
        QCOMPARE(model.storedCount(), 4);
        QStringList seen;
        for (int row = 0; row < model.storedCount(); ++row) {
            model.load(row);
            seen << model.value(QuestionCursor::QuestionText).toString();
        }
        QCOMPARE(seen, QStringList({"0", "1", "2", "new"}));
        QCOMPARE(QuestionCursor(*db_, clock_, key_).storedCount(), 4);
        QCOMPARE(columnOf(*db_,
                          "select * from questions where cat_key = " + QString::number(key_) +
                              " ORDER BY MODIFIED",
                          "QUESTION"),
                 QStringList({"new", "1", "2", "0"}));
    }

    // A row shown again reads what the store holds after a statement changed it, as the
    // editor's Unselect All needs.
    void aRowReadAgainSeesTheStore()
    {
        QuestionCursor model(*db_, clock_, key_);
        model.load(1);
        QCOMPARE(model.value(QuestionCursor::Include).toBool(), true);
        QuestionRepository(*db_).unselectAll(key_);
        model.load(1);
        QCOMPARE(model.value(QuestionCursor::Include).toBool(), false);
        QCOMPARE(model.value(QuestionCursor::QuestionText).toString(), QString("1"));
    }

    // A deleted row is gone for good; the rows after it move up.
    void deletedRowIsNeverShownAgain()
    {
        QuestionCursor model(*db_, clock_, key_);
        model.load(1);
        model.removeLoaded();
        QCOMPARE(model.loadedRow(), -1);
        QCOMPARE(model.storedCount(), 2);
        model.load(1);
        QCOMPARE(model.value(QuestionCursor::QuestionText).toString(), QString("2"));
        QCOMPARE(countOf(*db_, "select * from questions"), 2);
    }

    void noCurrentRow()
    {
        QuestionCursor model(*db_, clock_, key_);
        QCOMPARE(errorOf([&] { model.load(3); }), 3021);
        QCOMPARE(errorOf([&] { model.load(-1); }), 3021);
        QCOMPARE(errorOf([&] { model.removeLoaded(); }), 3021);
        // A row another program deleted while the window was open.
        db_->execute("DELETE FROM QUESTIONS WHERE QUESTION = '2'");
        QCOMPARE(errorOf([&] { model.load(2); }), 3021);
        QuestionCursor empty(*db_, clock_, 999);
        QCOMPARE(empty.storedCount(), 0);
        empty.write(); // nothing held, nothing written
        QCOMPARE(countOf(*db_, "select * from questions"), 2);
    }

    // A write-back makes line breaks blanks and trims; Save trims the question only.
    void whatTheTwoWritersStore()
    {
        QuestionCursor model(*db_, clock_, key_);
        model.load(0);
        model.setValue(QuestionCursor::QuestionText, " Line\r\none ");
        model.setValue(QuestionCursor::ResponseA + 1, "\r\nB ");
        model.setValue(QuestionCursor::CheckA, false);
        model.setValue(QuestionCursor::CheckA + 2, true);
        model.setValue(QuestionCursor::CheckA + 3, true);
        model.write();
        Rows left(*db_, "select * from questions where rowid = 1");
        QCOMPARE(left.value("QUESTION").toString(), QString("Line  one"));
        QCOMPARE(left.value("RESPONSEB").toString(), QString("B"));
        QCOMPARE(left.value("ANSWER").toString(), QString("CD"));
        QCOMPARE(left.value("MODIFIED").toDateTime(),
                 QDateTime(QDate(2026, 12, 22), QTime(9, 30, 15, 250)));

        QCOMPARE(model.beginNew(), model.storedCount());
        QCOMPARE(model.value(QuestionCursor::Include).toBool(), true); // new ones start marked
        model.setValue(QuestionCursor::QuestionText, "  New\r\nquestion  ");
        model.setValue(QuestionCursor::ResponseA, " A\r\n ");
        model.setValue(QuestionCursor::CheckA + 4, true);
        model.setValue(QuestionCursor::Type, "MC");
        model.write();
        Rows saved(*db_, "select * from questions where question like 'New%'");
        QCOMPARE(saved.value("QUESTION").toString(), QString("New\r\nquestion"));
        QCOMPARE(saved.value("RESPONSEA").toString(), QString(" A\r\n "));
        QCOMPARE(saved.value("ANSWER").toString(), QString("E"));
        QCOMPARE(saved.value("CAT_KEY").toInt(), key_);
        QCOMPARE(saved.value("INCLUDE").toString(), QString("1"));
        QVERIFY(saved.value("MODIFIED").isNull());
    }

    // A write that fails keeps what was set and says why; the same write later succeeds.
    void failedSubmitKeepsTheValues()
    {
        CategoryCursor model(*db_);
        model.load(0);
        model.setValue(CategoryCursor::Title, "Kept");
        db_->execute("CREATE TRIGGER refuse BEFORE UPDATE ON CATEGORIES BEGIN SELECT "
                     "RAISE(ABORT, 'refused'); END");
        QCOMPARE(errorOf([&] { model.write(); }), 3000);
        QCOMPARE(model.value(CategoryCursor::Title).toString(), QString("Kept"));
        db_->execute("DROP TRIGGER refuse");
        model.write();
        QCOMPARE(columnOf(*db_, "select * from categories", "TITLE"), QStringList{"Kept"});
    }

    // A category left is stored as typed, a new one trimmed.
    void categoriesAsTypedAndTrimmed()
    {
        CategoryCursor model(*db_);
        model.load(0);
        model.setValue(CategoryCursor::Course, "  spaced  ");
        model.write();
        QCOMPARE(model.beginNew(), model.storedCount());
        model.setValue(CategoryCursor::Name, "  Chemistry ");
        model.write();
        QCOMPARE(model.loadedKey(), key_ + 1);
        QCOMPARE(columnOf(*db_, "select * from categories", "COURSE"),
                 QStringList({"  spaced  ", ""}));
        QCOMPARE(columnOf(*db_, "select * from categories", "CATEGORY"),
                 QStringList({"Biology", "Chemistry"}));
    }
};

QTEST_GUILESS_MAIN(RecordCursors)
#include "tst_record_cursors.moc"
