// The data file's semantics that every window relies on.
#include "bank.h"
#include "core/error.h"
#include "core/store/recordset.h"
#include "core/store/value.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace examora;
using namespace examora::test;

class TestStore : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;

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
        QVERIFY(dir_.isValid());
        QFile::remove(dir_.filePath("data.mdb"));
        makeDataFile(dir_.path());
        db_ = openBank(dir_.path());
    }
    void cleanup() { db_.reset(); }

    void namesMatchInAnyCase()
    {
        auto rs = db_->openTable("categories");
        rs->addNew();
        rs->setValue("cATEGORY", "History");
        rs->setValue("cOURSE", "HIS101");
        rs->update();
        auto back = db_->openQuery("select * from CATEGORIES where category = ?", {"History"});
        QCOMPARE(back->recordCount(), 1);
        QCOMPARE(back->value("course").toString(), QString("HIS101"));
        QCOMPARE(back->value("COURSE").toString(), QString("HIS101"));
    }

    void textEqualityIgnoresCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::newRow("ascii") << "Biology"
                               << "bIOLOGY";
        QTest::newRow("umlaut") << "Ärzte"
                                << "ÄRZTE";
        QTest::newRow("lower umlaut") << "ärzte"
                                      << "ÄRZTE";
        QTest::newRow("greek") << "Ωμέγα"
                               << "ωΜΈΓΑ";
        QTest::newRow("apostrophe") << "O'Brien's Class"
                                    << "o'brien's class";
    }
    void textEqualityIgnoresCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        const int a = addCategory(*db_, stored);
        const int b = addCategory(*db_, asked);
        addQuestion(*db_, a, questionRow("q1"));
        addQuestion(*db_, b, questionRow("q2"));
        QCOMPARE(countOf(*db_, "SELECT * FROM CATEGORIES WHERE CATEGORY = ?"), 0); // unbound: Null
        auto found = db_->openQuery("SELECT * FROM CATEGORIES WHERE CATEGORY = ?", {asked});
        QCOMPARE(found->recordCount(), 2);
        auto distinct = db_->openQuery(
            "SELECT DISTINCT CATEGORIES.CATEGORY FROM CATEGORIES INNER JOIN QUESTIONS ON "
            "CATEGORIES.KEY = QUESTIONS.CAT_KEY");
        QCOMPARE(distinct->recordCount(), 1);
    }

    void includeAndFlagsReadAsText()
    {
        const int key = addCategory(*db_, "C");
        QVariantMap row = questionRow("q", "MA", "BD");
        row["INCLUDE"] = 1;
        addQuestion(*db_, key, row);
        row["INCLUDE"] = 0;
        addQuestion(*db_, key, row);
        auto rs = db_->openTable("QUESTIONS");
        QCOMPARE(rs->value("include").toString(), QString("1"));
        QVERIFY(equalsText(rs->value("CHECK_B"), "1"));
        QVERIFY(!equalsText(rs->value("CHECK_A"), "1"));
        QCOMPARE(countOf(*db_, "select * from questions where include = '1'"), 1);
        QCOMPARE(countOf(*db_, "select * from questions where check_b = '1'"), 2);
        db_->execute("update questions set include = 0 where cat_key = ?", {key});
        QCOMPARE(countOf(*db_, "select * from questions where include = '1'"), 0);
        QCOMPARE(columnOf(*db_, "select * from questions", "INCLUDE"), QStringList({"0", "0"}));
        QCOMPARE(rs->value("opttfalse").typeId(), QMetaType::Bool);
    }

    void modifiedOrder()
    {
        const int key = addCategory(*db_, "C");
        const QDateTime t(QDate(2026, 3, 1), QTime(10, 0, 0, 5));
        const struct {
            const char* text;
            QVariant modified;
        } rows[] = {{"later ms", t.addMSecs(1)}, {"tie 1", t}, {"never", QVariant()}, {"tie 2", t}};
        for (const auto& r : rows) {
            QVariantMap row = questionRow(r.text);
            row["MODIFIED"] = r.modified;
            addQuestion(*db_, key, row);
        }
        QCOMPARE(columnOf(*db_,
                          "select * from questions where cat_key = " + QString::number(key) +
                              " ORDER BY MODIFIED",
                          "QUESTION"),
                 QStringList({"never", "tie 1", "tie 2", "later ms"}));
        auto rs = db_->openQuery("SELECT * FROM QUESTIONS ORDER BY MODIFIED");
        rs->moveLast();
        QCOMPARE(rs->value("MODIFIED").toDateTime(), t.addMSecs(1));
    }

    void cursorKeepsItsOrderAndAppendsNewRows()
    {
        const int key = addCategory(*db_, "C");
        for (int i = 0; i < 3; ++i) {
            QVariantMap row = questionRow(QString::number(i));
            row["MODIFIED"] = QDateTime(QDate(2026, 1, 1), QTime(i, 0));
            addQuestion(*db_, key, row);
        }
        auto rs =
            db_->openQuery("select * from questions where cat_key = ? ORDER BY MODIFIED", {key});
        QCOMPARE(rs->recordCount(), 3);
        // Renewing the first row's time does not move it while the cursor is open.
        rs->edit();
        rs->setValue("MODIFIED", QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        rs->update();
        rs->addNew();
        rs->setValue("QUESTION", "new");
        rs->setValue("CAT_KEY", key);
        rs->update();
        QCOMPARE(rs->recordCount(), 4);
        QStringList seen;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            seen << rs->value("QUESTION").toString();
        QCOMPARE(seen, QStringList({"0", "1", "2", "new"}));
        QCOMPARE(columnOf(*db_,
                          "select * from questions where cat_key = " + QString::number(key) +
                              " ORDER BY MODIFIED",
                          "QUESTION"),
                 QStringList({"new", "1", "2", "0"}));
    }

    void errorNumbers_data()
    {
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("what");
        QTest::newRow("read empty cursor") << 3021 << "read-empty";
        QTest::newRow("move past end") << 3021 << "move-past";
        QTest::newRow("read after delete") << 3021 << "read-deleted";
        QTest::newRow("edit without row") << 3021 << "edit-empty";
        QTest::newRow("null into a text box") << 94 << "null-text";
        QTest::newRow("text into a flag") << 3421 << "text-flag";
        QTest::newRow("empty text into the key") << 3421 << "empty-key";
        QTest::newRow("overlong category") << 3163 << "too-long";
        QTest::newRow("write a join") << 3027 << "join-write";
        QTest::newRow("unknown column") << 3265 << "no-column";
    }
    void errorNumbers()
    {
        QFETCH(int, expected);
        QFETCH(QString, what);
        const int key = addCategory(*db_, "C");
        addQuestion(*db_, key, questionRow("q"));
        db_->execute("UPDATE CATEGORIES SET AUTHOR = NULL");
        auto empty = db_->openTable("TMP");
        auto questions = db_->openTable("QUESTIONS");
        auto categories = db_->openTable("CATEGORIES");
        const QMap<QString, std::function<void()>> cases{
            {"read-empty", [&] { empty->value("QUESTION"); }},
            {"move-past", [&] { empty->moveLast(); }},
            {"read-deleted",
             [&] {
                 questions->remove();
                 questions->value(0);
             }},
            {"edit-empty", [&] { empty->edit(); }},
            {"null-text", [&] { textOf(categories->value("AUTHOR")); }},
            {"text-flag",
             [&] {
                 questions->edit();
                 questions->setValue("CHECK_A", "abc");
             }},
            {"empty-key",
             [&] {
                 questions->addNew();
                 questions->setValue("CAT_KEY", "");
             }},
            {"too-long",
             [&] {
                 categories->edit();
                 categories->setValue("CATEGORY", QString(101, 'x'));
             }},
            {"join-write",
             [&] {
                 db_->openQuery("SELECT * FROM CATEGORIES INNER JOIN QUESTIONS ON CATEGORIES.KEY = "
                                "QUESTIONS.CAT_KEY")
                     ->edit();
             }},
            {"no-column", [&] { questions->value("NOPE"); }},
        };
        QCOMPARE(errorOf(cases.value(what)), expected);
    }

    void deleteAfterwardsMovesOn()
    {
        const int key = addCategory(*db_, "C");
        for (const char* t : {"a", "b", "c"})
            addQuestion(*db_, key, questionRow(t));
        auto rs = db_->openTable("QUESTIONS");
        rs->moveNext();
        rs->remove();
        QVERIFY(!rs->hasCurrent());
        rs->moveNext();
        QCOMPARE(rs->value("QUESTION").toString(), QString("c"));
        QCOMPARE(rs->recordCount(), 2);
    }

    void deletingACategoryDeletesItsQuestions()
    {
        const int keep = addCategory(*db_, "Keep");
        const int drop = addCategory(*db_, "Drop");
        addQuestion(*db_, keep, questionRow("k"));
        addQuestion(*db_, drop, questionRow("d1"));
        addQuestion(*db_, drop, questionRow("d2"));
        auto rs = db_->openTable("CATEGORIES");
        rs->moveLast();
        rs->remove();
        QCOMPARE(countOf(*db_, "select * from questions where cat_key = " + QString::number(drop)),
                 0);
        QCOMPARE(columnOf(*db_, "SELECT * FROM QUESTIONS", "QUESTION"), QStringList{"k"});
    }

    void keysAndCountsPastSixteenBits()
    {
        db_->execute("INSERT INTO sqlite_sequence (name, seq) VALUES ('CATEGORIES', 40000)");
        const int key = addCategory(*db_, "Big");
        QCOMPARE(key, 40001);
        Database::Transaction tx(*db_);
        auto rs = db_->openTable("QUESTIONS");
        for (int i = 0; i < 40000; ++i) {
            rs->addNew();
            rs->setValue("CAT_KEY", key);
            rs->setValue("QUESTION", QString::number(i));
            rs->update();
        }
        tx.commit();
        auto cursor = db_->openQuery("select * from questions where cat_key = ?", {key});
        QCOMPARE(cursor->recordCount(), 40000);
        cursor->moveLast();
        QCOMPARE(cursor->value("CAT_KEY").toInt(), 40001);
    }

    void readByPosition()
    {
        addQuestion(*db_, 0, questionRow("first", "TF", "B"), "OUT_BIN");
        auto rs = db_->openTable("out_bin");
        QCOMPARE(rs->value(0).toString(), QString("first"));
        QCOMPARE(rs->value(1).toString(), QString("B"));
    }

    void transactionRollsBack()
    {
        {
            Database::Transaction tx(*db_);
            addCategory(*db_, "gone");
        }
        QCOMPARE(countOf(*db_, "SELECT * FROM CATEGORIES"), 0);
    }

    void openingAForeignFileFails()
    {
        QFile junk(dir_.filePath("junk.mdb"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(8192, 'x'));
        junk.close();
        QCOMPARE(errorOf([&] { Database::open(junk.fileName()); }), int(ErrorNumber::NotADatabase));
        QCOMPARE(errorOf([&] { Database::open(dir_.filePath("missing.mdb")); }),
                 int(ErrorNumber::FileNotFound));
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
