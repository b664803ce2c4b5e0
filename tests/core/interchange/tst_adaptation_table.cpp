// What the bank cannot hold as it stands is adapted by a stated rule or skipped, never lost
// without a word: one row per case, with the report's lines for it.
#include "core/error.h"
#include "core/interchange/import_questions.h"
#include "interchange_fixture.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// Sets the body between fixed line breaks after <quiz> and before </quiz>; the row with the long
// category name cuts a document apart at exactly these breaks, so changing them breaks that row.
QString moodle(const QString& body)
{
    return "<?xml version=\"1.0\"?>\n<quiz>\n" + body + "\n</quiz>\n";
}

// A multichoice question of Moodle XML with the answers given as (fraction, text) pairs.
QString choice(const QList<QPair<QString, QString>>& answers, const QString& extra = {},
               const QString& single = "true", const QString& text = "Pick one.")
{
    // Text, fractions and extra go in unescaped, so a caller must pass valid XML; extra is meant
    // for whole elements and lands between <single> and the first answer.
    QString xml = "<question type=\"multichoice\"><name><text>Q</text></name>"
                  "<questiontext format=\"html\"><text>" +
                  text + "</text></questiontext><single>" + single + "</single>" + extra;
    // The order of the list is the order in the file, from which the letters A, B, C follow.
    // Fractions stay strings so that a note can be expected to quote them digit for digit, as with
    // 33.33333.
    for (const auto& [fraction, answer] : answers)
        xml += "<answer fraction=\"" + fraction + "\"><text>" + answer + "</text></answer>";
    return moodle(xml + "</question>");
}

// Eleven columns: a row below needs ten commas, and what it leaves empty still counts. In
// "C,Pick.,MC,A,a,b,,,,,yes" the five commas after b pass over responses C to E and the
// explanation, so that "yes" falls under INCLUDE.
const QString kCsvHeader = "CATEGORY,QUESTION,QUESTION_TYPE,ANSWER,RESPONSEA,RESPONSEB,RESPONSEC,"
                           "RESPONSED,RESPONSEE,EXPLANATION,INCLUDE\n";

// Begins with its semicolon because it is joined straight onto the name of the kind, as in "a
// matching question; the bank holds ...".
const QString kSkipKind =
    "; the bank holds True/False, Multiple Choice and Multiple Answer questions";

} // namespace

// Qt Test calls caseIsReported once for each row that caseIsReported_data adds, pairing the two by
// the _data suffix; a new case needs only a new row.
class TestAdaptationTable : public QObject
{
    Q_OBJECT

private slots:
    void caseIsReported_data()
    {
        // Becomes the suffix of the file written for the case; the import gets default options, so
        // no format is named to it.
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("fate"); // imported, adapted or skipped
        // The notes of the one report line, compared as a whole list: their order and wording both
        // count.
        QTest::addColumn<QStringList>("lines");
        // Seven fields from the type to response E. Empty responses keep their separators, so two
        // responses end in "|  |  | "; an empty string means that nothing may be stored.
        QTest::addColumn<QString>("row"); // the stored row, when one is made

        // One character more than the 2000 that the notes below give as the limit.
        const QString long2001(2001, 'x');

        // The correct response is never the one to go: F comes sixth, so the wrong E and G are
        // dropped instead. F then moves up to the fifth place, which is why the stored answer is
        // the letter E and not F.
        QTest::newRow("moodle: more than five responses")
            << "xml"
            << choice({{"0", "A"},
                       {"0", "B"},
                       {"0", "C"},
                       {"0", "D"},
                       {"0", "E"},
                       {"100", "F"},
                       {"0", "G"}})
            << "adapted" << QStringList{"the bank holds five responses: \"E\" and \"G\" left out"}
            << "MC | E | A | B | C | D | F";
        // Here no wrong response is left to drop, and leaving out a correct one would change the
        // question, so it is skipped. No note on weights is expected, six times 16.66667 being
        // about 100.
        QTest::newRow("moodle: more than five correct responses")
            << "xml"
            << choice({{"16.66667", "A"},
                       {"16.66667", "B"},
                       {"16.66667", "C"},
                       {"16.66667", "D"},
                       {"16.66667", "E"},
                       {"16.66667", "F"}},
                      {}, "false")
            << "skipped" << QStringList{"it has 6 correct responses; the bank holds five responses"}
            << "";
        // 50 + 30 = 80, not 100. The bank's row has letters but no weights, so A and B both go
        // into the answer "AB" and C stays wrong.
        QTest::newRow("moodle: weights not sharing 100")
            << "xml" << choice({{"50", "A"}, {"30", "B"}, {"0", "C"}}, {}, "false") << "adapted"
            << QStringList{"the weights of the correct responses (\"A\" 50%, \"B\" 30%) do not "
                           "add up to 100%: each of them counts as fully correct"}
            << "MA | AB | A | B | C |  | ";
        // Only credit above zero is worth a note: B's 33.33333 is reported as lost, while the
        // penalty of -50 on C goes without one.
        QTest::newRow("moodle: partial credit in a single choice")
            << "xml" << choice({{"100", "A"}, {"33.33333", "B"}, {"-50", "C"}}) << "adapted"
            << QStringList{"the credit of \"B\" 33.33333% is dropped: only \"A\" counts as correct"}
            << "MC | A | A | B | C |  | ";
        // The highest fraction wins, not the first: 90 beats 80, so B is correct. Two notes are
        // due, first the choice of B and then the credit that A loses by it.
        QTest::newRow("moodle: no full credit")
            << "xml" << choice({{"80", "A"}, {"90", "B"}}) << "adapted"
            << QStringList{"no response gives full credit: \"B\" (90%), the one that gives the "
                           "most, is the correct one",
                           "the credit of \"A\" 80% is dropped: only \"B\" counts as correct"}
            << "MC | B | A | B |  |  | ";
        // With a tie at 100 the earlier response is kept, since a single choice takes one letter.
        QTest::newRow("moodle: two with full credit")
            << "xml" << choice({{"100", "A"}, {"100", "B"}, {"0", "C"}}) << "adapted"
            << QStringList{"the credit of \"B\" 100% is dropped: only \"A\" counts as correct"}
            << "MC | A | A | B | C |  | ";
        // Falling back on the highest credit, as for 80 and 90 above, needs some credit to start
        // from; with 0 for both there is nothing to choose.
        QTest::newRow("moodle: no correct response")
            << "xml" << choice({{"0", "A"}, {"0", "B"}}) << "skipped"
            << QStringList{"none of its responses is correct"} << "";
        QTest::newRow("moodle: one response")
            << "xml" << choice({{"100", "A"}}) << "skipped"
            << QStringList{"it has fewer than two responses"} << "";
        // The gap is closed: C moves up to the second place, so the row reads A, C and the letters
        // are those of the responses that remain.
        QTest::newRow("moodle: a response without text")
            << "xml" << choice({{"100", "A"}, {"0", ""}, {"0", "C"}}) << "adapted"
            << QStringList{"a response without text is left out"} << "MC | A | A | C |  |  | ";
        // The question text is a single blank, which counts as no text.
        QTest::newRow("moodle: no question text")
            << "xml" << choice({{"100", "A"}, {"0", "B"}}, {}, "true", " ") << "skipped"
            << QStringList{"it has no question text"} << "";
        // The general feedback brings no note, only that of the responses does, and both of theirs
        // share one. The answers "true" and "false" are stored as True and False.
        QTest::newRow("moodle: feedback of the responses")
            << "xml"
            << moodle("<question type=\"truefalse\"><questiontext><text>Sky blue?</text>"
                      "</questiontext><generalfeedback><text>Mostly.</text></generalfeedback>"
                      "<answer fraction=\"100\"><text>true</text><feedback><text>Yes.</text>"
                      "</feedback></answer><answer fraction=\"0\"><text>false</text><feedback>"
                      "<text>No.</text></feedback></answer></question>")
            << "adapted"
            << QStringList{"the feedback of responses A and B is added to the explanation"}
            << "TF | A | True | False |  |  | ";
        // The notes do not follow the file: the combined feedback comes first in the XML but last
        // in the list.
        QTest::newRow("moodle: combined feedback, tags, an unknown element")
            << "xml"
            << choice({{"100", "A"}, {"0", "B"}},
                      "<correctfeedback><text>Well done.</text></correctfeedback>"
                      "<tags><tag><text>easy</text></tag></tags><usecase>x</usecase>")
            << "adapted"
            << QStringList{"its tags are not kept", "its element <usecase> is not kept",
                           "its feedback on right, partly right and wrong answers is not kept"}
            << "MC | A | A | B |  |  | ";
        // A picture that cannot be kept does not cost the question: it is adapted, and the note
        // gives the name attribute of the file.
        QTest::newRow("moodle: an image in the explanation")
            << "xml"
            << choice({{"100", "A"}, {"0", "B"}},
                      "<generalfeedback><text>See the map.</text><file name=\"map.png\">AA==</file>"
                      "</generalfeedback>")
            << "adapted"
            << QStringList{"its image file \"map.png\" is not kept; the text still refers to it"}
            << "MC | A | A | B |  |  | ";
        // A question text or response that is too long skips the question, as cutting it could
        // change what is asked; only the explanation and the category's name are cut.
        QTest::newRow("moodle: a question text past its column")
            << "xml" << choice({{"100", "A"}, {"0", "B"}}, {}, "true", long2001) << "skipped"
            << QStringList{"its question text has 2001 characters; the bank holds 2000"} << "";
        QTest::newRow("moodle: a response past its column")
            << "xml" << choice({{"100", "A"}, {"0", long2001}}) << "skipped"
            << QStringList{"its response B has 2001 characters; the bank holds 2000"} << "";
        // The stored row is compared only up to response E, so this case checks the note about the
        // cut and not the cut text itself.
        QTest::newRow("moodle: an explanation past its column")
            << "xml"
            << choice({{"100", "A"}, {"0", "B"}},
                      "<generalfeedback><text>" + long2001 + "</text></generalfeedback>")
            << "adapted" << QStringList{"its explanation is cut to 2000 characters (it had 2001)"}
            << "MC | A | A | B |  |  | ";
        // choice() returns a whole document, so the two section() calls take out the bare
        // <question> to set it beside the category in one quiz. The name is counted without
        // "$course$/", hence 120. The note belongs to the question that follows, as the category
        // has no report line of its own.
        QTest::newRow("moodle: a category name past its column")
            << "xml"
            << moodle("<question type=\"category\"><category><text>$course$/" + QString(120, 'c') +
                      "</text></category></question>" +
                      choice({{"100", "A"}, {"0", "B"}})
                          .section("<quiz>\n", 1)
                          .section("\n</quiz>", 0, 0))
            << "adapted" << QStringList{"the category's name is cut to 100 characters (it had 120)"}
            << "MC | A | A | B |  |  | ";
        QTest::newRow("moodle: matching")
            << "xml"
            << moodle("<question type=\"matching\"><questiontext><text>Pair them.</text>"
                      "</questiontext></question>")
            << "skipped" << QStringList{"a matching question" + kSkipKind} << "";
        // No answer and no question text, yet the only note is about the type: the kind is judged
        // before the content.
        QTest::newRow("moodle: numerical")
            << "xml"
            << moodle("<question type=\"numerical\"><name><text>N</text></name></question>")
            << "skipped" << QStringList{"a numerical question" + kSkipKind} << "";
        QTest::newRow("moodle: essay")
            << "xml" << moodle("<question type=\"essay\"></question>") << "skipped"
            << QStringList{"an essay question" + kSkipKind} << "";
        // A type without a name of its own in the report is quoted as the file spells it, and gets
        // another ending than kSkipKind.
        QTest::newRow("moodle: a type of its own")
            << "xml" << moodle("<question type=\"puzzle\"></question>") << "skipped"
            << QStringList{"a question of the type \"puzzle\", which the bank cannot hold"} << "";
        QTest::newRow("moodle: true/false with another answer")
            << "xml"
            << moodle("<question type=\"truefalse\"><questiontext><text>Q?</text></questiontext>"
                      "<answer fraction=\"100\"><text>maybe</text></answer></question>")
            << "skipped" << QStringList{"a True/False question with the answer \"maybe\""} << "";

        // GIFT names no types, so in this and the next three cases the kind follows from the
        // braces: pairs with "->", a leading "#", nothing between them, or no braces at all.
        QTest::newRow("gift: matching")
            << "gift"
            << "Pair them. {=cat -> meow =dog -> woof}"
            << "skipped" << QStringList{"a matching question" + kSkipKind} << "";
        QTest::newRow("gift: numerical")
            << "gift"
            << "How many? {#5:1}"
            << "skipped" << QStringList{"a numerical question" + kSkipKind} << "";
        QTest::newRow("gift: essay")
            << "gift"
            << "Tell us. {}"
            << "skipped" << QStringList{"an essay question" + kSkipKind} << "";
        QTest::newRow("gift: description")
            << "gift"
            << "Read this first."
            << "skipped" << QStringList{"a description (no question to answer)" + kSkipKind} << "";
        QTest::newRow("gift: true/false feedback")
            << "gift"
            << "Sky blue? {T#Look again.#Right.}"
            << "adapted"
            << QStringList{"the feedback of responses A and B is added to the explanation"}
            << "TF | A | True | False |  |  | ";
        // 60 + 60 = 120: too much is treated like too little in the Moodle case of 50 and 30.
        QTest::newRow("gift: weights past 100")
            << "gift"
            << "Pick. {~%60%a ~%60%b ~c}"
            << "adapted"
            << QStringList{"the weights of the correct responses (\"a\" 60%, \"b\" 60%) do not "
                           "add up to 100%: each of them counts as fully correct"}
            << "MA | AB | a | b | c |  | ";

        // Two letters overrule the type MC, and small letters are accepted: "bd" is stored as
        // "BD".
        QTest::newRow("csv: several letters for Multiple Choice")
            << "csv" << kCsvHeader + "C,Pick.,MC,bd,a,b,c,d,,,"
            << "adapted"
            << QStringList{"its ANSWER names 2 correct responses: it is stored as a Multiple "
                           "Answer question"}
            << "MA | BD | a | b | c | d | ";
        QTest::newRow("csv: another type")
            << "csv" << kCsvHeader + "C,Name it.,SA,A,a,b,,,,,"
            << "skipped" << QStringList{"its QUESTION_TYPE \"SA\" is none of TF, MC and MA"} << "";
        QTest::newRow("csv: answer of other letters")
            << "csv" << kCsvHeader + "C,Pick.,MC,X,a,b,,,,,"
            << "skipped" << QStringList{"its ANSWER \"X\" is not made of the letters A to E"} << "";
        // D is a valid letter, unlike X above, but its column is empty, so the answer would point
        // at nothing.
        QTest::newRow("csv: answer names an empty response")
            << "csv" << kCsvHeader + "C,Pick.,MC,D,a,b,c,,,,"
            << "skipped" << QStringList{"its ANSWER names response D, which has no text"} << "";
        // Unlike an empty Moodle response, this gap is not closed: in a CSV file the column fixes
        // the letter, and c stays response C.
        QTest::newRow("csv: no response B")
            << "csv" << kCsvHeader + "C,Pick.,MC,A,a,,c,,,,"
            << "skipped"
            << QStringList{"its response B has no text; every question needs responses A and B"}
            << "";
        QTest::newRow("csv: no answer")
            << "csv" << kCsvHeader + "C,Pick.,MC,,a,b,,,,,"
            << "skipped" << QStringList{"none of its responses is correct"} << "";
        // The place decides, not the word: B is the second response, so "No" becomes False and the
        // answer remains B.
        QTest::newRow("csv: true/false of other words")
            << "csv" << kCsvHeader + "C,Is it?,TF,B,Yes,No,,,,,"
            << "adapted"
            << QStringList{"its responses \"Yes\" and \"No\" are stored as True and False"}
            << "TF | B | True | False |  |  | ";
        QTest::newRow("csv: a mark neither 1 nor 0")
            << "csv" << kCsvHeader + "C,Pick.,MC,A,a,b,,,,,yes"
            << "adapted"
            << QStringList{"its INCLUDE \"yes\" is neither 1 nor 0: it is left unmarked"}
            << "MC | A | a | b |  |  | ";
        // Has a header of its own, without CATEGORY and QUESTION_TYPE; the one letter in ANSWER
        // gives a question stored as MC.
        QTest::newRow("csv: a column the bank has not")
            << "csv"
            << "QUESTION,ANSWER,RESPONSEA,RESPONSEB,NOTES\nPick.,A,a,b,check this"
            << "adapted" << QStringList{"its column \"NOTES\" is not kept"}
            << "MC | A | a | b |  |  | ";
        QTest::newRow("csv: a category name past its column")
            << "csv" << kCsvHeader + QString(101, 'c') + ",Pick.,MC,A,a,b,,,,,"
            << "adapted" << QStringList{"the category's name is cut to 100 characters (it had 101)"}
            << "MC | A | a | b |  |  | ";
    }

    void caseIsReported()
    {
        QFETCH(QString, extension);
        QFETCH(QString, content);
        QFETCH(QString, fate);
        QFETCH(QStringList, lines);
        QFETCH(QString, row);

        // A new bank for each row, so that no case meets the questions of another.
        InterchangeBank bank;
        const QString path = bank.file("case." + extension);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
        // Closing writes out what is still buffered; the import opens the file anew by its path.
        file.close();

        const InterchangeReport report = importQuestions(*bank.db, path, {});
        // Must come before front(), which needs a line to be there; a failed QCOMPARE leaves the
        // method.
        QCOMPARE(report.lines.size(), size_t(1));
        const ReportLine& line = report.lines.front();
        // Indexed by the number of the fate, so the order here must match that of the enumeration.
        const QString fates[] = {"imported", "adapted", "skipped"};
        QCOMPARE(fates[int(line.fate)], fate);
        QCOMPARE(line.notes, lines);
        // An adapted question gives 1 just as a skipped one does; only a file imported as it
        // stands ends with 0.
        QCOMPARE(report.exitCode(), fate == "imported" ? 0 : 1);

        const QStringList rows = storedRows(*bank.db);
        // A skipped question must leave nothing behind in the bank.
        if (row.isEmpty()) {
            QCOMPARE(rows, QStringList());
        } else {
            // The section() below leaves out field 0 and whatever follows response E, so the table
            // need not state them.
            QCOMPARE(rows.size(), 1);
            // type | answer | responses A to E
            QCOMPARE(rows[0].section(" | ", 1, 7), row);
            QString fault;
            QVERIFY2(allWhole(*bank.db, &fault), qPrintable(fault));
        }
    }
};

// The test needs no window, so it runs without a GUI application. The .moc file is included
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAdaptationTable)
#include "tst_adaptation_table.moc"
