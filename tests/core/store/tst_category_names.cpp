// The category names the exam tools offer, and the questions counted under one name.
#include "bank.h"
#include "core/store/category_repository.h"
#include "core/store/question_repository.h"

#include <QTemporaryDir>
#include <QTest>

using namespace examora;
using namespace examora::test;

namespace
{

// Each row gets the same INCLUDE value, so one call makes a group that is wholly marked (1) or
// wholly unmarked (0). The texts restart at q0 in each call, so questions are told apart by
// category, not by text.
void addQuestions(Database& db, int key, int count, int include)
{
    for (int i = 0; i < count; ++i) {
        QVariantMap row = questionRow(QStringLiteral("q%1").arg(i));
        row["INCLUDE"] = include;
        addQuestion(db, key, row);
    }
}

// The names folded, in one order, so that lists compare whatever case and order the store
// returns them in.
QStringList folded(QStringList names)
{
    // Folding has to come before the sort: sorted as they stand, "ALGEBRA" and "algebra" could
    // take different places among the other names.
    for (QString& name : names)
        name = name.toCaseFolded();
    names.sort();
    return names;
}

} // namespace

class TestCategoryNames : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;
    // Declared after folder_, so it is destroyed first and the store is gone before the directory
    // with its file is removed.
    std::unique_ptr<Database> store_;

private slots:
    // Runs once, and the later tests read this store without writing to it, so their numbers don't
    // depend on the order they run in. The keyed questions are 2 + 1 for Algebra, 1 + 1 for Übung,
    // 1 for the quoted name and 1 for the nameless category.
    void initTestCase()
    {
        makeDataFile(folder_.path());
        store_ = openBank(folder_.path());
        Database& db = *store_;
        addQuestions(db, addCategory(db, "Algebra"), 2, 1);
        addQuestions(db, addCategory(db, "ALGEBRA"), 1, 0);
        addCategory(db, "Geometry"); // no question
        addQuestions(db, addCategory(db, QString::fromUtf8("Übung")), 1, 1);
        addQuestions(db, addCategory(db, QString::fromUtf8("üBUNG")), 1, 0);
        addQuestions(db, addCategory(db, "O'Brien's \"quiz\""), 1, 0);
        db.execute("INSERT INTO CATEGORIES (CATEGORY) VALUES (NULL)");
        // The key has to be taken right after the insert, before another insert replaces it.
        addQuestions(db, int(db.lastInsertId()), 1, 1);
        db.execute("INSERT INTO QUESTIONS (QUESTION, INCLUDE) VALUES ('no category', '1')");
    }

    void namesOfCategoriesWithQuestionsOnceEach()
    {
        CategoryRepository categories(*store_);
        const QStringList all = categories.namesWithQuestions();
        // Six categories give three names: two pairs differ in case alone, one name stands by
        // itself, Geometry has no question and the NULL name isn't offered.
        QCOMPARE(all.size(), 3);
        QCOMPARE(folded(all),
                 folded({"algebra", "o'brien's \"quiz\"", QString::fromUtf8("übung")}));
    }

    void namesOfCategoriesWithMarkedQuestions()
    {
        CategoryRepository categories(*store_);
        const QStringList marked = categories.namesWithMarkedQuestions();
        // One marked question under either spelling is enough: ALGEBRA and üBUNG hold unmarked
        // ones, yet both names stay. The quoted name drops out because its single question has
        // INCLUDE 0.
        QCOMPARE(marked.size(), 2);
        QCOMPARE(folded(marked), folded({"algebra", QString::fromUtf8("übung")}));
    }

    void noNamesWithoutQuestions()
    {
        // Needs a bank of its own, since the shared one holds questions.
        QTemporaryDir dir;
        makeDataFile(dir.path());
        auto db = openBank(dir.path());
        addCategory(*db, "Empty");
        QVERIFY(CategoryRepository(*db).namesWithQuestions().isEmpty());
        QVERIFY(CategoryRepository(*db).namesWithMarkedQuestions().isEmpty());
    }

    void countsUnderOneName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        // 2 questions under Algebra and 1 under ALGEBRA make 3, asked for in a spelling that
        // neither category has.
        QTest::newRow("two categories, any case") << "aLGEBRA" << 3;
        QTest::newRow("beyond ASCII") << QString::fromUtf8("ÜBUNG") << 2;
        QTest::newRow("quotes") << "o'brien's \"QUIZ\"" << 1;
        QTest::newRow("without questions") << "Geometry" << 0;
        QTest::newRow("no such category") << "Nowhere" << 0;
        QTest::newRow("the all entry is a name like any other") << "All Available Categories" << 0;
    }
    void countsUnderOneName()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        QCOMPARE(QuestionRepository(*store_).countInCategoriesNamed(name), count);
    }

    void countOfQuestionsInAnyCategory()
    {
        // Every question but the one without a category, the nameless category's included.
        QCOMPARE(QuestionRepository(*store_).countInCategories(), 7);
    }
};

QTEST_GUILESS_MAIN(TestCategoryNames)
#include "tst_category_names.moc"
