// Where imported questions go, and an import as one transaction: a failure part way or a stop
// adds nothing.
#include "core/error.h"
#include "core/interchange/import_questions.h"
#include "interchange_fixture.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

QString write(const InterchangeBank& bank, const QString& name, const QByteArray& content)
{
    // The file is closed when it goes out of scope at the return, so its bytes are on the disk
    // before the caller imports it. A file of the same name is overwritten.
    const QString path = bank.file(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

// The two categories use different prefixes, $course$/top/ and $course$/, and both are dropped:
// the bank sees Physics and Chemistry.
const QByteArray kTwoCategories = "$CATEGORY: $course$/top/Physics\n\n"
                                  "Light is fast. {T}\n\n"
                                  "$CATEGORY: $course$/Chemistry\n\n"
                                  "Water is wet. {T}\n";

QStringList categoryNames(Database& db)
{
    QStringList names;
    for (const Category& c : CategoryRepository(db).all())
        names << c.category;
    return names;
}

QStringList categoryColumn(Database& db)
{
    // One entry per question, not per category: two questions in the same category give its name
    // twice.
    QStringList rows = storedRows(db);
    for (QString& row : rows)
        row = row.section(" | ", 0, 0);
    return rows;
}

QString failure(const std::function<void()>& run)
{
    try {
        run();
    } catch (const Error& e) {
        return errorText(e);
    }
    // An empty text means that nothing was thrown, so comparing with an expected message also
    // fails when the import goes through.
    return {};
}

} // namespace

class TestImportQuestions : public QObject
{
    Q_OBJECT

private slots:
    // The first category of the name, in any letter case; the categories the file names are
    // made when there is none.
    void intoTheCategoriesTheFileNames()
    {
        InterchangeBank bank;
        CategoryRepository categories(*bank.db);
        // "Other" comes first so that taking simply the first category would be noticed, and the
        // two spellings of physics show which of several matches wins.
        categories.insert({0, "Other", "", "", ""});
        categories.insert({0, "PHYSICS", "", "", ""});
        categories.insert({0, "physics", "", "", ""});
        const InterchangeReport report =
            importQuestions(*bank.db, write(bank, "two.gift", kTwoCategories), {});
        // Only Chemistry is new; Physics found "PHYSICS" and made no third spelling.
        QCOMPARE(categoryNames(*bank.db),
                 QStringList({"Other", "PHYSICS", "physics", "Chemistry"}));
        QCOMPARE(categoryColumn(*bank.db), QStringList({"PHYSICS", "Chemistry"}));
        // The report keeps the spelling of the file, although the question went into "PHYSICS".
        QCOMPARE(report.lines[0].category, QString("Physics"));
    }

    // The second import finds the first category of the name, which holds its questions
    // already.
    void intoTheNamedCategory()
    {
        InterchangeBank bank;
        const QString path = write(bank, "two.gift", kTwoCategories);
        // A category named in the options overrides those in the file, so both questions go into
        // "Revision" and neither Physics nor Chemistry is made.
        importQuestions(*bank.db, path, {"Revision", {}});
        CategoryRepository(*bank.db).insert({0, "Later", "", "", ""});
        const InterchangeReport again = importQuestions(*bank.db, path, {"REVISION", {}});
        // Finding both questions already there proves that "REVISION" led to the same category as
        // "Revision". The rows still number two at the end, so nothing was stored twice.
        QCOMPARE(again.count(Fate::AlreadyInBank), 2);
        QCOMPARE(again.lines[0].category, QString("REVISION"));
        QCOMPARE(categoryNames(*bank.db), QStringList({"Revision", "Later"}));
        QCOMPARE(categoryColumn(*bank.db), QStringList(2, "Revision"));
    }

    void intoACategoryNamedAfterTheFile()
    {
        InterchangeBank bank;
        // Only the last extension is cut off: "week 3.quiz.txt" gives "week 3.quiz".
        importQuestions(*bank.db, write(bank, "week 3.quiz.txt", "Sun is a star. {T}\n"), {});
        QCOMPARE(categoryNames(*bank.db), QStringList{"week 3.quiz"});
    }

    // The format comes from the option before the extension.
    void formats()
    {
        InterchangeBank bank;
        // A .txt file is otherwise read as GIFT, as the test above relies on, so this one succeeds
        // only if the option is looked at first.
        const QString csv =
            write(bank, "list.txt", "QUESTION,ANSWER,RESPONSEA,RESPONSEB\nQ?,B,x,y\n");
        QVERIFY(importQuestions(*bank.db, csv, {{}, Format::Csv}).count(Fate::AsItStands) == 1);
        QCOMPARE(failure([&] { importQuestions(*bank.db, write(bank, "list.doc", "x"), {}); }),
                 QString("321 Invalid file format: 'list.doc' ends in none of .xml, .gift, .txt "
                         "and .csv; name its format."));
        QCOMPARE(failure([&] { importQuestions(*bank.db, write(bank, "p.zip", "x"), {}); }),
                 QString("321 Invalid file format: a QTI 2.1 package can be exported, not "
                         "imported."));
        QCOMPARE(failure([&] { importQuestions(*bank.db, bank.file("none.gift"), {}); }),
                 QString("3024 Could not find file '%1'.").arg(bank.file("none.gift")));
        QCOMPARE(failure([&] {
                     importQuestions(*bank.db,
                                     write(bank, "latin.gift", "Q1 {T}\n\nCaf\xe9? {T}\n"), {});
                 }),
                 QString("321 Invalid file format: line 3: the text is not UTF-8; save the file "
                         "as UTF-8 and try again"));
        // The one row is from the CSV import; the four failed ones added none.
        QCOMPARE(storedRows(*bank.db).size(), 1);
    }

    // A store error on the third question: nothing of the file stays, not even its categories,
    // and the message names the question's line.
    void failurePartWayAddsNothing()
    {
        InterchangeBank bank;
        // ABORT undoes only the refused insert and leaves the transaction open with the first two
        // questions in it. That they are gone afterwards is therefore the work of the import's own
        // rollback.
        bank.db->execute("CREATE TRIGGER refuse BEFORE INSERT ON QUESTIONS WHEN "
                         "NEW.QUESTION = 'Refused.' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const QString path = write(bank, "three.gift",
                                   "$CATEGORY: New\n\nFirst. {T}\n\nSecond. {F}\n\nRefused. {T}\n");
        const QString message = failure([&] { importQuestions(*bank.db, path, {}); });
        QVERIFY2(message.startsWith("3000 line 7: "), qPrintable(message));
        QCOMPARE(storedRows(*bank.db), QStringList());
        QCOMPARE(categoryNames(*bank.db), QStringList());
    }

    void stoppedImportAddsNothing()
    {
        InterchangeBank bank;
        QByteArray many;
        for (int i = 0; i < 200; ++i)
            many += "Question " + QByteArray::number(i) + " {T}\n\n";
        QList<qint64> seen;
        const InterchangeReport report = importQuestions(*bank.db, write(bank, "many.gift", many),
                                                         {}, [&](qint64 done, qint64 total) {
                                                             seen << done;
                                                             // A wrong total would stop the import at its first
                                                             // call and leave only 0 in the list, so the list
                                                             // checks the total too. With the right one the call
                                                             // at 128 returns false and is the last.
                                                             return total == 200 && done < 128;
                                                         });
        QVERIFY(report.cancelled);
        QCOMPARE(seen, QList<qint64>({0, 64, 128}));
        QCOMPARE(report.summary(), QString("Import cancelled: nothing was added to the bank."));
        QCOMPARE(storedRows(*bank.db), QStringList());
        QCOMPARE(categoryNames(*bank.db), QStringList());
    }

    void namedCategoryIsChecked()
    {
        InterchangeBank bank;
        // The file itself is good, so either error can come only from the category's name: one of
        // blanks alone, and one of 101 characters, a single one over the limit.
        const QString path = write(bank, "one.gift", "Q {T}\n");
        QCOMPARE(failure([&] {
                     importQuestions(*bank.db, path, {"  ", {}});
                 }),
                 QString("321 The category's name must not be blank."));
        QCOMPARE(failure([&] {
                     importQuestions(*bank.db, path, {QString(101, 'n'), {}});
                 }),
                 QString("3163 The category's name is longer than 100 characters."));
    }
};

QTEST_GUILESS_MAIN(TestImportQuestions)
#include "tst_import_questions.moc"
