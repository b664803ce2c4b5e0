// One file of our own per format, using what the importer keeps and what it notes, and one
// malformed file per format: what reaches the bank, and the report.
#include "core/error.h"
#include "core/interchange/import_questions.h"
#include "interchange_fixture.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// The folder is a macro joined to "/" at compile time, so the build must define it as a string
// literal.
QString fixture(const char* name)
{
    return QStringLiteral(EXAMORA_INTERCHANGE_FILES "/") + QLatin1String(name);
}

} // namespace

class TestImportFiles : public QObject
{
    Q_OBJECT

    // Imports the fixture into a fresh bank; checks the rows, that each is whole, and the report.
    void check(const char* name, const QStringList& rows, const QString& report)
    {
        // Every call gets a bank of its own, so rows and categories of one file cannot hide a
        // mistake in another. The empty options leave format and category to the file.
        InterchangeBank bank;
        const InterchangeReport result = importQuestions(*bank.db, fixture(name), {});
        // A row reads category, type, correct letters, five responses, explanation, a 0 or 1, and
        // the question's text. A line break inside a field is written as a backslash and an n, and
        // rows must come in the order given.
        QCOMPARE(storedRows(*bank.db), rows);
        QString fault;
        // A failed check returns from this helper only, not from the slot that called it; csv, for
        // one, would go on to its second import.
        QVERIFY2(allWhole(*bank.db, &fault), qPrintable(fault));
        QCOMPARE(result.text(), report);
    }

private slots:
    void moodleXml()
    {
        // Six questions make five rows, as the short-answer one is skipped, and the summary adds
        // up the same way: 3 + 2 + 1. "Hardest mineral" is the case to watch: a response worth 50%
        // does not turn it into a Multiple Answer question, it stays MC with A alone, and the loss
        // is noted. Feedback lands in the explanation under the letter of its response.
        check("features.xml",
              {"Earth science | TF | A | True | False |  |  |  | Pressure changes the boiling "
               "point. | 0 | <p>At sea level, water boils at 100 &deg;C.</p>",
               "Earth science | MC | B | Mars | Jupiter | Venus & Mercury |  |  |  | 0 | Which "
               "planet is the largest?",
               "Rocks / minerals | MA | AC | Granite | Limestone | Basalt |  |  | Granite and "
               "basalt cool from magma. | 0 | Which of these are igneous rocks?",
               "Rocks / minerals | MC | A | Diamond | Corundum | Talc |  |  | A) Yes: 10 on the "
               "Mohs scale.\\nB) Close: 9. | 0 | Which mineral is the hardest?",
               "Rocks / minerals | MC | A | Mantle | Crust |  |  |  |  | 0 | <p>Which layer is "
               "shown? <img src=\"@@PLUGINFILE@@/layers.png\"></p>"},
              "line 8 \"Water boils\": imported into \"Earth science\"\n"
              "line 18 \"Largest planet\": imported into \"Earth science\"\n"
              "line 34 \"Igneous rocks\": imported into \"Rocks / minerals\"\n"
              "line 44 \"Hardest mineral\": adapted into \"Rocks / minerals\"\n"
              "    its hint is not kept\n"
              "    the credit of \"Corundum\" 50% is dropped: only \"Diamond\" counts as correct\n"
              "    the feedback of responses A and B is added to the explanation\n"
              "line 54 \"Name the gas\": skipped\n"
              "    a short-answer question; the bank holds True/False, Multiple Choice and "
              "Multiple Answer questions\n"
              "line 60 \"Layers\": adapted into \"Rocks / minerals\"\n"
              "    its image file \"layers.png\" is not kept; the text still refers to it\n"
              "features.xml: 3 imported as they stand, 2 adapted, 1 skipped.\n");
    }

    void gift()
    {
        // Nine questions make eight rows: 5 as they stand, 3 adapted, 1 skipped. In "Halves" only
        // A and C have feedback, and C keeps its letter rather than moving up to B. A question
        // without a name is reported by its text. Escaped signs are stored without their
        // backslashes, so "Escapes" shows {a:b} in its row and a lone backslash in its last
        // response.
        check("features.gift",
              {"Arithmetic | TF | A | True | False |  |  |  | Counting on fingers works. | 0 | 2 "
               "+ 2 = 4",
               "Arithmetic | MC | A | 5 | 2 | 20 |  |  | Divide by two.\\nA) right\\nC) too big | "
               "0 | Which is <b>half</b> of 10?",
               "Arithmetic | MC | A | The colon : between a and b | The tilde ~ | The hash # | "
               "The equals sign = and a backslash \\ |  |  | 0 | Which sign reads {a:b}?",
               "Arithmetic | MA | AB | 2 | 3 | 4 |  |  |  | 0 | Which numbers are prime?",
               "Arithmetic | TF | A | True | False |  |  |  |  | 0 | Unnamed: is 7 odd?",
               "Arithmetic | MC | A | answer | other |  |  |  |  | 0 | First line\\nsecond line",
               "Arithmetic | MC | A | two | three |  |  |  |  | 0 | One plus one is _____ in base "
               "ten.",
               "Notes | TF | B | True | False |  |  |  |  | 0 | Is **this** bold?"},
              "line 4 \"Two and two\": imported into \"Arithmetic\"\n"
              "line 6 \"Halves\": adapted into \"Arithmetic\"\n"
              "    the feedback of responses A and C is added to the explanation\n"
              "line 14 \"Escapes\": imported into \"Arithmetic\"\n"
              "line 21 \"Primes\": imported into \"Arithmetic\"\n"
              "line 27 \"Unnamed: is 7 odd?\": imported into \"Arithmetic\"\n"
              "line 29 \"Line breaks\": imported into \"Arithmetic\"\n"
              "line 34 \"Missing word\": adapted into \"Arithmetic\"\n"
              "    its answers stood inside the text: the gap is shown as _____\n"
              "line 36 \"Short\": skipped\n"
              "    a short-answer question; the bank holds True/False, Multiple Choice and "
              "Multiple Answer questions\n"
              "line 40 \"Markdown\": adapted into \"Notes\"\n"
              "    its Markdown text is kept as written\n"
              "features.gift: 5 imported as they stand, 3 adapted, 1 skipped.\n");
    }

    // Columns in any order and letter case, quoted commas, quotes and line breaks, a
    // byte-order mark, lines ending in CR LF or LF alone; a new category takes the file's title.
    void csv()
    {
        check(
            "features.csv",
            {"Geography | MC | B | Lyon | Paris | Nice |  |  | Paris has been the capital since "
             "987, \"roughly\". | 1 | Which city is the capital of France, the country?",
             "Geography | MA | AC | Rhine | Loire | Danube |  |  |  | 0 | Which rivers "
             "flow\\nthrough Germany?",
             "Geography | TF | A | True | False |  |  |  |  | 0 | The Nile is in Africa.",
             "features | MC | A | Blue | Green |  |  |  | Mostly. | 1 | Which colour is the sky?"},
            "line 2 \"Which city is the capital of France, the country?\": imported into "
            "\"Geography\"\n"
            "line 3 \"Which rivers flow through Germany?\": imported into \"Geography\"\n"
            "line 5 \"The Nile is in Africa.\": imported into \"Geography\"\n"
            "line 6 \"Which colour is the sky?\": imported into \"features\"\n"
            "features.csv: 4 imported as they stand, 0 adapted, 0 skipped.\n");
        // The stored rows carry no category title, and check keeps its bank to itself, so the file
        // is imported once more to look at the categories directly.
        InterchangeBank bank;
        importQuestions(*bank.db, fixture("features.csv"), {});
        const std::vector<Category> made = CategoryRepository(*bank.db).all();
        // The size comes first because a failed comparison returns, which keeps made[0] from being
        // read in an empty vector.
        QCOMPARE(made.size(), size_t(2));
        QCOMPARE(made[0].title, QString("Cities of Europe"));
    }

    // A malformed file adds nothing, and the message names the line at fault.
    void malformed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // Each message is compared whole, place included: the XML fault has a line and a column,
        // the other two a line only. For the CSV file the line is the one where the open quote
        // starts, not the end of the file where it is missed.
        QTest::newRow("xml") << "broken.xml"
                             << "321 Invalid file format: line 7, column 13: Opening and ending "
                                "tag mismatch.";
        QTest::newRow("gift") << "broken.gift"
                              << "321 Invalid file format: line 4: the answers opened with { are "
                                 "not closed with }";
        QTest::newRow("csv") << "broken.csv"
                             << "321 Invalid file format: line 3: the quoted field that starts "
                                "here is not closed";
    }
    void malformed()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        InterchangeBank bank;
        try {
            // The temporary byte array lives until the whole call ends, so the pointer into it
            // stays valid while fixture copies the name.
            importQuestions(*bank.db, fixture(file.toLatin1().constData()), {});
            // Reached only when the import accepts the broken file; without it the test would pass
            // on an import that reports nothing but adds nothing either.
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(errorText(e), message);
        }
        // Rows and categories are checked apart, since a category left behind without questions
        // would not show among the rows.
        QCOMPARE(storedRows(*bank.db), QStringList());
        QVERIFY(CategoryRepository(*bank.db).all().empty());
    }
};

// The test needs no window system, so it runs on a QCoreApplication. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestImportFiles)
#include "tst_import_files.moc"
