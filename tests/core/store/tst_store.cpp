// The data file's semantics that every window relies on.
#include "bank.h"
#include "core/error.h"
#include "core/store/category_repository.h"
#include "core/store/exam_repository.h"
#include "core/store/question_repository.h"
#include "rows.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace examora;
using namespace examora::test;

// Each test, and each data row of a test, starts from a newly made bank: init builds it and
// cleanup lets go of it. Tests may therefore close, destroy or fill the store without regard to
// the others, and may count rows from zero.
class TestStore : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;

    // Turns a thrown Error into its number, so that failures can be compared like values. 0 means
    // f returned normally; an exception of another type isn't caught here and goes on to the
    // caller.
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
        // The directory lives as long as the test object, so the last test's file has to be
        // removed before a new one is made under the same path. That relies on cleanup having
        // dropped the store first.
        QVERIFY(dir_.isValid());
        QFile::remove(dir_.filePath("data.mdb"));
        makeDataFile(dir_.path());
        db_ = openBank(dir_.path());
    }
    // Resetting an empty pointer does nothing, so a test that has already destroyed the store
    // needs no special case.
    void cleanup() { db_.reset(); }

    void namesMatchInAnyCase()
    {
        // The odd letter case is the point: the statement names table and columns differently from
        // the later query, and the value is read back under two spellings of one column.
        db_->execute("insert into categories (cATEGORY, cOURSE) values (?, ?)",
                     {"History", "HIS101"});
        auto back = query(*db_, "select * from CATEGORIES where category = ?", {"History"});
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
        // Both spellings are stored as categories of their own, so a case-blind search for one has
        // to return 2 rows, while an exact one would return 1.
        const int a = addCategory(*db_, stored);
        const int b = addCategory(*db_, asked);
        addQuestion(*db_, a, questionRow("q1"));
        addQuestion(*db_, b, questionRow("q2"));
        QCOMPARE(countOf(*db_, "SELECT * FROM CATEGORIES WHERE CATEGORY = ?"), 0); // unbound: Null
        auto found = query(*db_, "SELECT * FROM CATEGORIES WHERE CATEGORY = ?", {asked});
        QCOMPARE(found->recordCount(), 2);
        // Each category has one question, so the join gives two rows, and DISTINCT must fold their
        // two spellings into one.
        auto distinct = query(
            *db_, "SELECT DISTINCT CATEGORIES.CATEGORY FROM CATEGORIES INNER JOIN QUESTIONS ON "
                  "CATEGORIES.KEY = QUESTIONS.CAT_KEY");
        QCOMPARE(distinct->recordCount(), 1);
    }

    void includeAndFlagsReadAsText()
    {
        const int key = addCategory(*db_, "C");
        // The answer BD should set the flags of B and D and leave that of A at 0, which the reads
        // below check. The row is added twice, first marked and then unmarked.
        QVariantMap row = questionRow("q", "MA", "BD");
        row["INCLUDE"] = 1;
        addQuestion(*db_, key, row);
        row["INCLUDE"] = 0;
        addQuestion(*db_, key, row);
        auto rs = query(*db_, "SELECT * FROM QUESTIONS");
        QCOMPARE(rs->value("include").toString(), QString("1"));
        QCOMPARE(rs->value("CHECK_B").toString(), QString("1"));
        QCOMPARE(rs->value("CHECK_A").toString(), QString("0"));
        // The question values read the mark and the flags as the program keeps them.
        const std::vector<Question> read = QuestionRepository(*db_).inCategory(key);
        QCOMPARE(read[0].include, true);
        QCOMPARE(read[1].include, false);
        // The index counts answers from zero: 1 is B, which belongs to BD, and 0 is A, which
        // doesn't.
        QVERIFY(read[0].isCorrect(1) && !read[0].isCorrect(0));
        // INCLUDE was given as a number, yet a comparison with the text '1' has to find it. Of the
        // two rows one is marked, while both have check_b set.
        QCOMPARE(countOf(*db_, "select * from questions where include = '1'"), 1);
        QCOMPARE(countOf(*db_, "select * from questions where check_b = '1'"), 2);
        // Writes a bare number where the queries compare with text; the value must still read back
        // as "0" and no longer match '1'.
        db_->execute("update questions set include = 0 where cat_key = ?", {key});
        QCOMPARE(countOf(*db_, "select * from questions where include = '1'"), 0);
        QCOMPARE(columnOf(*db_, "select * from questions", "INCLUDE"), QStringList({"0", "0"}));
        // Not every flag reads as text: this column comes back as a real bool.
        QCOMPARE(rs->value("opttfalse").typeId(), QMetaType::Bool);
        QCOMPARE(QuestionRepository(*db_).countIncluded(), 0);
    }

    void modifiedOrder()
    {
        const int key = addCategory(*db_, "C");
        // Starts at 5 ms so that a loss of milliseconds shows. "later ms" is 10:00:00.006 against
        // 10:00:00.005 for the ties; cut to seconds, all three would be equal, and "later ms",
        // added first, could come before them.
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
        // The order expected is no date first, then by time, with equal times in the order they
        // were added.
        QCOMPARE(columnOf(*db_,
                          "select * from questions where cat_key = " + QString::number(key) +
                              " ORDER BY MODIFIED",
                          "QUESTION"),
                 QStringList({"never", "tie 1", "tie 2", "later ms"}));
        // A row without a date sorts first, so the last row holds the latest time, here t plus 1
        // ms.
        auto rs = query(*db_, "SELECT * FROM QUESTIONS ORDER BY MODIFIED");
        rs->moveLast();
        QCOMPARE(rs->value("MODIFIED").toDateTime(), t.addMSecs(1));
        // The editor's order is the same, and the question values keep the milliseconds.
        QuestionRepository questions(*db_);
        const std::vector<Question> ordered = questions.inCategory(key);
        QStringList texts;
        for (const Question& q : ordered)
            texts << *q.question;
        QCOMPARE(texts, QStringList({"never", "tie 1", "tie 2", "later ms"}));
        // A missing date stays missing in the question value and isn't turned into some default
        // time.
        QVERIFY(!ordered[0].modified);
        QCOMPARE(*ordered[3].modified, t.addMSecs(1));
        QCOMPARE(questions.idsInCategory(key).size(), size_t(4));
    }

    void errorNumbers_data()
    {
        // The number is what errorOf should return, and "what" picks the action from the map in
        // the test, so the two sets of names must agree.
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("what");
        QTest::newRow("text into a flag") << 3421 << "text-flag";
        QTest::newRow("empty text into the key") << 3421 << "empty-key";
        QTest::newRow("overlong category") << 3163 << "too-long";
        QTest::newRow("question of no category") << 3201 << "no-category";
        QTest::newRow("closed store") << 3420 << "closed";
    }
    void errorNumbers()
    {
        QFETCH(int, expected);
        QFETCH(QString, what);
        // The failing statements need a row to work on, and the missing category needs a key known
        // to be free, which key + 1 is.
        const int key = addCategory(*db_, "C");
        addQuestion(*db_, key, questionRow("q"));
        // The actions are merely stored here; one of them runs per data row, so closing the store
        // in one doesn't touch the rest.
        const QMap<QString, std::function<void()>> cases{
            {"text-flag", [&] { db_->execute("UPDATE QUESTIONS SET CHECK_A = 'abc'"); }},
            {"empty-key", [&] { db_->execute("UPDATE QUESTIONS SET CAT_KEY = ''"); }},
            {"too-long",
             [&] {
                 // 101 characters is too long for the name, and the insert must fail rather than
                 // shorten it.
                 CategoryRepository(*db_).insert({0, QString(101, 'x'), {}, {}, {}});
             }},
            {"no-category",
             [&] {
                 Question q;
                 q.categoryKey = key + 1;
                 QuestionRepository(*db_).insert(q);
             }},
            {"closed",
             [&] {
                 // The repository is made and used after the close, so the error has to come from
                 // using the closed store, not from closing it.
                 db_->close();
                 CategoryRepository(*db_).all();
             }},
        };
        // A name that isn't in the map gives an empty function. Calling that throws
        // std::bad_function_call, which errorOf doesn't catch, so a misspelt row can't pass
        // unnoticed.
        QCOMPARE(errorOf(cases.value(what)), expected);
    }

    void deletingACategoryDeletesItsQuestions()
    {
        // The kept category is there to show that the removal reaches the questions of the dropped
        // key and no others.
        const int keep = addCategory(*db_, "Keep");
        const int drop = addCategory(*db_, "Drop");
        addQuestion(*db_, keep, questionRow("k"));
        addQuestion(*db_, drop, questionRow("d1"));
        addQuestion(*db_, drop, questionRow("d2"));
        CategoryRepository(*db_).remove(drop);
        QCOMPARE(countOf(*db_, "select * from questions where cat_key = " + QString::number(drop)),
                 0);
        QCOMPARE(columnOf(*db_, "SELECT * FROM QUESTIONS", "QUESTION"), QStringList{"k"});
    }

    void keysAndCountsPastSixteenBits()
    {
        // SQLite takes the next automatic key from this table, so a stored 40000 makes the next
        // one 40001, past the 32767 that a signed 16-bit number holds, without adding 40000
        // categories.
        db_->execute("INSERT INTO sqlite_sequence (name, seq) VALUES ('CATEGORIES', 40000)");
        const int key = addCategory(*db_, "Big");
        QCOMPARE(key, 40001);
        // One transaction around the 40000 inserts spares a separate commit for each. It must be
        // committed explicitly, because leaving the scope without that undoes the work.
        Database::Transaction tx(*db_);
        QuestionRepository questions(*db_);
        for (int i = 0; i < 40000; ++i) {
            Question q;
            q.categoryKey = key;
            q.question = QString::number(i);
            questions.insert(q);
        }
        tx.commit();
        const std::vector<qint64> ids = questions.idsInCategory(key);
        QCOMPARE(ids.size(), size_t(40000));
        // Cut to 16 bits, 40001 would come back as -25535. The last id belongs to the last
        // question added, whose text is 39999 because the loop counts from 0.
        QCOMPARE(questions.find(ids.back())->categoryKey, 40001);
        QCOMPARE(*questions.find(ids.back())->question, QString("39999"));
    }

    // OUT_BIN begins with QUESTION and ANSWER, and the exam reads back in the order added.
    void theExamsTable()
    {
        // Key 0 belongs to no category. QUESTIONS refuses a question of a missing category, but
        // OUT_BIN takes it.
        addQuestion(*db_, 0, questionRow("first", "TF", "B"), "OUT_BIN");
        addQuestion(*db_, 0, questionRow("second", "MC", "A"), "OUT_BIN");
        auto rs = query(*db_, "SELECT * FROM out_bin");
        // Read by position on purpose: 0 and 1 hold only if QUESTION and ANSWER are the first two
        // columns.
        QCOMPARE(rs->value(0).toString(), QString("first"));
        QCOMPARE(rs->value(1).toString(), QString("B"));
        const std::vector<Question> exam = ExamRepository(*db_).questions();
        QCOMPARE(exam.size(), size_t(2));
        QCOMPARE(*exam[1].question, QString("second"));
        // The answer B shows up as the second check, index 1.
        QCOMPARE(exam[0].checks[1], 1);
    }

    // Every type and answer reads back as it is stored, the ones the program writes and others.
    void codesReadBackAsStored_data()
    {
        // QVariant columns let a row hold no value at all, which QString columns couldn't keep
        // apart from empty text; the last two rows depend on that difference.
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("true/false") << QVariant("TF") << QVariant("A");
        QTest::newRow("multiple answer") << QVariant("MA") << QVariant("BDE");
        QTest::newRow("all five") << QVariant("MC") << QVariant("ABCDE");
        QTest::newRow("out of order") << QVariant("mc") << QVariant("BA");
        QTest::newRow("twice") << QVariant("XX") << QVariant("AA");
        QTest::newRow("lower case, other letter") << QVariant("T") << QVariant("aF");
        QTest::newRow("empty") << QVariant("") << QVariant("");
        QTest::newRow("no value") << QVariant() << QVariant();
    }
    void codesReadBackAsStored()
    {
        QFETCH(QVariant, type);
        QFETCH(QVariant, answer);
        // Keeps Null and empty text apart: a null variant becomes a Text without a value, "" a
        // Text that holds an empty string.
        const auto text = [](const QVariant& v) { return v.isNull() ? Text() : v.toString(); };
        const int key = addCategory(*db_, "Codes");
        // The same values go into both tables. CHECK_B is 1 whatever the answer says, so with the
        // answer A a check at index 1 can come only from the flag column and not from the letters.
        for (const char* table : {"QUESTIONS", "OUT_BIN"})
            db_->execute(QStringLiteral("INSERT INTO %1 (QUESTION, CAT_KEY, QUESTION_TYPE, ANSWER, "
                                        "CHECK_B) VALUES ('q', ?, ?, ?, 1)")
                             .arg(QLatin1String(table)),
                         {key, type, answer});
        QuestionRepository questions(*db_);
        // at(0) throws when no id is found, where an unchecked index would read past the end.
        const std::optional<Question> stored = questions.find(questions.idsInCategory(key).at(0));
        const std::vector<Question> whole = ExamRepository(*db_).questions();
        std::vector<Question> texts;
        // The question is copied inside the callback, so that it can be compared after the walk
        // has ended.
        ExamRepository(*db_).forEachText([&](const Question& q) { texts.push_back(q); });
        // One stored row read in three ways, by id, as part of the whole exam and as texts only,
        // must give the same type, answer and question.
        for (const Question& q : {*stored, whole.at(0), texts.at(0)}) {
            QCOMPARE(q.type, text(type));
            QCOMPARE(q.answer, text(answer));
            QCOMPARE(q.question, Text("q"));
        }
        QCOMPARE(whole.at(0).checks[1], 1);
        QCOMPARE(texts.at(0).checks[1], 0); // the texts only
    }

    void transactionRollsBack()
    {
        {
            // The block ends without commit(), and it is the destructor of tx that takes the
            // insert back.
            Database::Transaction tx(*db_);
            addCategory(*db_, "gone");
        }
        QCOMPARE(countOf(*db_, "SELECT * FROM CATEGORIES"), 0);
    }

    // A statement may outlive the store it came from: used, it fails as a closed store does;
    // gone, it frees what it held (the sanitizers' run checks that nothing is used after it was
    // freed, or leaked).
    void statementOutlivesItsStore_data()
    {
        QTest::addColumn<bool>("destroyed"); // the store object itself goes, not only closed
        QTest::newRow("store closed") << false;
        QTest::newRow("store destroyed") << true;
    }
    void statementOutlivesItsStore()
    {
        QFETCH(bool, destroyed);
        addCategory(*db_, "Algebra");
        addCategory(*db_, "Biology");
        // One statement is left in the middle of its rows and the other never stepped, since both
        // states have to survive the end of the store.
        auto names = db_->prepare("SELECT CATEGORY FROM CATEGORIES ORDER BY KEY");
        QVERIFY(names.step());
        QCOMPARE(names.text(0), Text("Algebra"));
        auto unstarted = db_->prepare("SELECT count(*) FROM QUESTIONS");
        if (destroyed)
            db_.reset();
        else
            db_->close();
        // A row was still to come, Biology, so the error can't be mistaken for the normal end of
        // the rows.
        QCOMPARE(errorOf([&] { names.step(); }), int(ErrorNumber::ObjectClosed));
        QCOMPARE(errorOf([&] { unstarted.step(); }), int(ErrorNumber::ObjectClosed));
        // Once the store is destroyed db_ is null, so calls on the store itself can be tried only
        // when it was merely closed.
        if (!destroyed) {
            QCOMPARE(errorOf([&] { db_->prepare("SELECT 1"); }), int(ErrorNumber::ObjectClosed));
            QCOMPARE(errorOf([&] { db_->execute("DELETE FROM TMP"); }),
                     int(ErrorNumber::ObjectClosed));
        }
    }

    // Two statements of the same SQL each go their own way: one read inside the other's loop
    // does not disturb it.
    void sameSqlTwiceAtOnce()
    {
        for (const char* name : {"Algebra", "Biology", "Chemistry"})
            addCategory(*db_, name);
        const QString sql = "SELECT CATEGORY FROM CATEGORIES WHERE KEY > ? ORDER BY KEY";
        QStringList outer;
        QStringList inner;
        {
            auto all = db_->prepare(sql);
            // Parameters count from 1. The outer statement asks for keys above 0 and gets all
            // three names; the inner one asks for keys above 2 and gets Chemistry, once per outer
            // row, hence three times.
            all.bindInteger(1, 0);
            while (all.step()) {
                outer << *all.text(0);
                auto after = db_->prepare(sql);
                after.bindInteger(1, 2);
                while (after.step())
                    inner << *after.text(0);
            }
        }
        QCOMPARE(outer, QStringList({"Algebra", "Biology", "Chemistry"}));
        QCOMPARE(inner, QStringList({"Chemistry", "Chemistry", "Chemistry"}));
        // Afterwards the SQL runs again from the start, with nothing bound.
        auto again = db_->prepare(sql);
        QVERIFY(!again.step()); // KEY > NULL holds for no row
    }

    void openingAForeignFileFails()
    {
        // 8192 bytes of x make a file that exists and can be read but has no SQLite header, which
        // sets this failure apart from a missing file.
        QFile junk(dir_.filePath("junk.mdb"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(8192, 'x'));
        junk.close();
        QCOMPARE(errorOf([&] { Database::open(junk.fileName()); }), int(ErrorNumber::NotADatabase));
        // Opening must not create the file: a missing path is an error and not a new, empty bank.
        QCOMPARE(errorOf([&] { Database::open(dir_.filePath("missing.mdb")); }),
                 int(ErrorNumber::FileNotFound));
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
