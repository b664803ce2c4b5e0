// "examora find" as a person runs it from a terminal without a display: one line per question
// found (category, type, key, text), exit code 0 when something was found, 1 when nothing,
// 2 on an error; what a teacher types is never read as query syntax.
#include "bank.h"
#include "core/search/search_index.h"
#include "program_run.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

using Run = ProgramRun;

// The program in `folder`, run with `args` without a display and with settings of its own.
Run run(const QString& folder, const QStringList& args)
{
    // The copy inside the folder is started, not EXAMORA_PROGRAM itself, and "find" is put first,
    // so a test passes only what follows it.
    return runProgram(folder + "/examora", QStringList{"find"} + args, folder, folder);
}

QVariantMap row(const QString& text, const QString& type, bool marked,
                const QStringList& responses = {}, const QString& explanation = {})
{
    return searchableRow(text, type, marked, responses, explanation);
}

// The output lines of the questions, by their keys 1 to 4 as the fixture adds them.
const QString kLines[] = {
    "Biology\tMC\t1\tWhere does photosynthesis take place?\n",
    "Biology\tMC\t2\tWhich organelle makes the energy of the cell?\n",
    "Biology\tTF\t3\tA virus is a cell.\n",
    "Français\tMA\t4\tÉcrivez un RÉSUMÉ de la cellule (C++ -style \"quotes\"): AND, NEAR?\n",
};

} // namespace

// All tests share one folder and one bank, built once before the first of them. Qt Test runs the
// slots in the order they are declared, so the test that drops the search index stands last and
// the table-driven ones meet the bank as the fixture left it.
class TestFindCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    // Holds both the program copy and its bank; it lies under root_, which deletes it at the end.
    QString folder_;

private slots:
    // The order of the addQuestion calls matters: the tables and kLines name the questions by the
    // keys 1 to 4 that follow from it.
    void initTestCase()
    {
        folder_ = root_.filePath("program");
        QDir().mkpath(folder_);
        QVERIFY(QFile::copy(EXAMORA_PROGRAM, folder_ + "/examora"));
        // The copy must be executable or no run could start, so the permissions are set from the
        // original and checked.
        QVERIFY(QFile::setPermissions(folder_ + "/examora", QFile::permissions(EXAMORA_PROGRAM)));
        makeDataFile(folder_);
        auto db = openBank(folder_);
        const int biology = addCategory(*db, "Biology");
        const int french = addCategory(*db, "Français");
        addQuestion(*db, biology,
                    row("Where does photosynthesis take place?", "MC", true,
                        {"In the chloroplast", "In the nucleus"}, "Light is caught."));
        addQuestion(*db, biology,
                    row("Which organelle makes the energy of the cell?", "MC", false,
                        {"The mitochondrion", "The ribosome"}, "Think of the Krebs cycle."));
        addQuestion(*db, biology, row("A virus is a cell.", "TF", true));
        // The tab and the line break in this text come out as spaces in kLines[3]; otherwise they
        // would read as a field separator and as the end of the question's line.
        addQuestion(*db, french,
                    row("Écrivez un RÉSUMÉ de la cellule\t(C++ -style \"quotes\"): AND,\nNEAR?",
                        "MA", false));
    }

    void finds_data()
    {
        QTest::addColumn<QStringList>("args");
        // The order of the keys counts, since the expected output is joined from them; an empty
        // list also means exit code 1.
        QTest::addColumn<QList<int>>("found"); // the keys of the lines printed
        QTest::newRow("one word") << QStringList{"photosynthesis"} << QList<int>{1};
        QTest::newRow("start of a word") << QStringList{"PHOTO"} << QList<int>{1};
        QTest::newRow("accents ignored") << QStringList{"resume"} << QList<int>{4};
        // The argument is split into words that must all occur, in whatever order: "cell" alone
        // finds 2, 3 and 4, but "energy" leaves only 2.
        QTest::newRow("several words in one argument")
            << QStringList{"cell energy"} << QList<int>{2};
        QTest::newRow("several arguments") << QStringList{"cell", "virus"} << QList<int>{3};
        QTest::newRow("a word only in a response") << QStringList{"ribosome"} << QList<int>{2};
        QTest::newRow("a word only in the explanation") << QStringList{"krebs"} << QList<int>{2};
        // Question 4 has no word "cell"; it is found because "cellule" starts with it.
        QTest::newRow("in question order") << QStringList{"cell"} << QList<int>{2, 3, 4};
        QTest::newRow("--type") << QStringList{"cell", "--type", "TF"} << QList<int>{3};
        QTest::newRow("--type in small letters")
            << QStringList{"cell", "--type", "ma"} << QList<int>{4};
        // Questions 1 and 3 are marked, and of these only 3 holds "cell". The option stands first
        // to show that it does not take the next word as its value.
        QTest::newRow("--marked") << QStringList{"--marked", "cell"} << QList<int>{3};
        QTest::newRow("--category, letter case ignored")
            << QStringList{"cell", "--category", "FRANÇAIS"} << QList<int>{4};
        // "in" occurs only in the responses of question 1, so the row needs the response text as
        // well as the three filters.
        QTest::newRow("every filter")
            << QStringList{"in", "--type", "MC", "--marked", "--category", "Biology"}
            << QList<int>{1};
        QTest::newRow("a double quote") << QStringList{"\"quotes"} << QList<int>{4};
        QTest::newRow("a star") << QStringList{"photo*"} << QList<int>{1};
        // Taken as "not", the minus would shut out question 4, the only one with "style".
        QTest::newRow("a minus inside a word") << QStringList{"C++ -style"} << QList<int>{4};
        // The double dash ends the options, so "-virus" arrives as a word to find, and its minus
        // excludes nothing.
        QTest::newRow("a minus first, after --") << QStringList{"--", "-virus"} << QList<int>{3};
        QTest::newRow("AND is a word") << QStringList{"and"} << QList<int>{4};
        // As an operator AND would find question 3, which has both other words; as a word it must
        // occur too, and question 3 lacks it.
        QTest::newRow("AND between words") << QStringList{"virus AND cell"} << QList<int>{};
        // Question 3 has "virus" close to "cell", so a proximity operator would find it; as a
        // plain word "near" occurs only in question 4.
        QTest::newRow("NEAR with parentheses") << QStringList{"NEAR(virus cell)"} << QList<int>{};
        QTest::newRow("NEAR is a word") << QStringList{"near", "quotes"} << QList<int>{4};
        // Read as a column filter this would find question 3; as a word, "question" occurs in
        // none.
        QTest::newRow("a colon after a column name")
            << QStringList{"question:", "virus"} << QList<int>{};
        QTest::newRow("a colon") << QStringList{"style:"} << QList<int>{4};
        QTest::newRow("parentheses") << QStringList{"(virus)"} << QList<int>{3};
        QTest::newRow("a word in no question") << QStringList{"zebra"} << QList<int>{};
        // No word is left to look for, yet this counts as nothing found, code 1, unlike the blank
        // argument in errors_data, which is an error.
        QTest::newRow("punctuation only") << QStringList{"\"*():"} << QList<int>{};
    }
    void finds()
    {
        QFETCH(QStringList, args);
        QFETCH(QList<int>, found);
        const Run r = run(folder_, args);
        QString expected;
        // Keys start at 1 and the array at 0, so key 3 takes kLines[2].
        for (int key : found)
            expected += kLines[key - 1];
        QCOMPARE(r.out, expected);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, found.isEmpty() ? 1 : 0);
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no words") << QStringList{}
                                  << "examora: name the words to find; see examora --help.\n";
        // An argument is given here, but it holds no word, so it is refused like no argument at
        // all.
        QTest::newRow("blank words")
            << QStringList{" "} << "examora: name the words to find; see examora --help.\n";
        QTest::newRow("no such type") << QStringList{"cell", "--type", "essay"}
                                      << "examora: the type \"essay\" is none of TF, MC and MA.\n";
        QTest::newRow("no such category")
            << QStringList{"cell", "--category", "Zoology"}
            << "examora: the bank has no category named \"Zoology\".\n";
        QTest::newRow("an unknown option")
            << QStringList{"cell", "--count", "3"}
            << "examora: Unknown option 'count'. See examora --help.\n";
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = run(folder_, args);
        QCOMPARE(r.err, message);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.code, 2);
    }

    // A bank written by a release before the index gains it, and is searched.
    void olderBankGainsItsIndex()
    {
        {
            // The inner block ends the life of db before the program opens the same bank.
            auto db = openBank(folder_);
            dropSearchIndex(*db);
            // Makes sure the index is really out of step; otherwise the test would pass without
            // showing anything.
            QVERIFY(!searchIndexInStep(*db));
        }
        // A single run must both meet the bank without its index and print the match.
        const Run r = run(folder_, {"virus"});
        QCOMPARE(r.out, kLines[2]);
        QCOMPARE(r.code, 0);
        auto db = openBank(folder_);
        QVERIFY(searchIndexInStep(*db));
    }
};

// No GUI application is needed here, as the program under test runs as a process of its own.
QTEST_GUILESS_MAIN(TestFindCommand)
#include "tst_find_command.moc"
