// The printed test and its answer key, line for line: the headings, each question's block, the
// correct letters and the explanation.
#include "core/print/test_texts.h"

#include <QBuffer>
#include <QtTest>

using namespace examora;

namespace
{

// A Multiple Choice question with responses "A1", "B1", ... (those given), A correct.
Question question(const QString& text, const QString& type = QStringLiteral("MC"),
                  const QStringList& responses = {"A1", "B1", "C1"}, const QString& correct = "A",
                  const Text& explanation = {})
{
    // Responses past the fifth are ignored, and places without a response stay as a new Question
    // has them.
    Question q;
    q.question = text;
    q.type = type;
    for (int i = 0; i < responses.size() && i < 5; ++i)
        q.responses[size_t(i)] = responses[i];
    // The string is a set of letters: "BD" gives the flags 0, 1, 0, 1, 0. A flag is set even where
    // the response is blank or was not given, which the row with a flag on a blank response makes
    // use of.
    for (int i = 0; i < 5; ++i)
        q.checks[size_t(i)] = correct.contains(responseLetter(i)) ? 1 : 0;
    q.explanation = explanation;
    return q;
}

// The default title and instructions take one line each, which makes the header 7 lines long;
// oneQuestion and tenthQuestionNumber count on that when they skip it.
QByteArray testOf(const std::vector<Question>& exam, const TestHeadings& h = {"Title", "Do it."})
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    write_test(out, exam, h);
    return out.data();
}

// With the same default headings the key's header is 9 lines long: the banner and two empty lines
// replace the one empty line that opens the test.
QByteArray keyOf(const std::vector<Question>& exam, const TestHeadings& h = {"Title", "Do it."})
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    write_answer_key(out, exam, h);
    return out.data();
}

// The text's lines, each without its CR LF; fails the test unless every line ends with one.
QStringList linesOf(const QByteArray& text)
{
    // QVERIFY2 returns without a value when it fails, which a function returning a list cannot do,
    // so it runs inside a lambda. The failure is recorded and the function goes on. Only the end
    // of the text is checked here; a lone LF further up stays inside its line and shows when the
    // lines are compared.
    [&] { QVERIFY2(text.endsWith("\r\n"), text.right(20).constData()); }();
    QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    // Splitting "a\r\nb\r\n" gives "a", "b" and an empty string after the last break. That string
    // is no line of the file, so it goes; empty lines before it stay.
    lines.removeLast();
    return lines;
}

} // namespace

// Lets a whole Question be a cell of a data table, as the first column of oneQuestion_data is.
Q_DECLARE_METATYPE(examora::Question)

class TestTestTexts : public QObject
{
    Q_OBJECT

private slots:
    void threeQuestionsWholeFiles()
    {
        // One question of each type, with 3, 2 and 4 responses, and an explanation on the first
        // only, so both files show a block with and without each optional part.
        const std::vector<Question> exam = {
            question("What is 2 + 2?", "MC", {"3", "4", "5"}, "B", QStringLiteral("Counting.")),
            question("The sun is a star.", "TF", {"True", "False"}, "A"),
            question("Which are even?", "MA", {"1", "2", "3", "4"}, "BD"),
        };
        const QByteArray test = testOf(exam, {"Unit test", "Answer every question."});
        // Compared as bytes and not through linesOf, so the line endings themselves are part of
        // what is checked.
        QCOMPARE(test, QByteArray("\r\n"
                                  "Unit test\r\n"
                                  "\r\n"
                                  "Answer every question.\r\n"
                                  "\r\n\r\n\r\n"
                                  " 1. (Multiple Choice) What is 2 + 2?\r\n"
                                  "\r\n"
                                  "(A): 3\r\n(B): 4\r\n(C): 5\r\n"
                                  "\r\n\r\n"
                                  " 2. (True/False) The sun is a star.\r\n"
                                  "\r\n"
                                  "(A): True\r\n(B): False\r\n"
                                  "\r\n\r\n"
                                  " 3. (Multiple Answer's Permitted) Which are even?\r\n"
                                  "\r\n"
                                  "(A): 1\r\n(B): 2\r\n(C): 3\r\n(D): 4\r\n"
                                  "\r\n\r\n"));
        // A block in the test has a label, an empty line, the responses and two empty lines, so 4
        // lines more than it has responses: 7, 6 and 8 after the header's 7, which makes 28.
        QCOMPARE(linesOf(test).size(), 7 + 7 + 6 + 8);

        const QByteArray key = keyOf(exam, {"Unit test", "Answer every question."});
        QCOMPARE(key, QByteArray("*****THIS IS AN ANSWER KEY!!!*******\r\n"
                                 "\r\n\r\n"
                                 "Unit test\r\n"
                                 "\r\n"
                                 "Answer every question.\r\n"
                                 "\r\n\r\n\r\n"
                                 " 1. (Multiple Choice) What is 2 + 2?\r\n"
                                 "\r\n"
                                 "(A): 3\r\n(B): 4\r\n(C): 5\r\n"
                                 "\r\n"
                                 "Correct Answer: B\r\n"
                                 "Explanation: Counting.\r\n"
                                 "\r\n\r\n"
                                 " 2. (True/False) The sun is a star.\r\n"
                                 "\r\n"
                                 "(A): True\r\n(B): False\r\n"
                                 "\r\n"
                                 "Correct Answer: A\r\n"
                                 "\r\n\r\n"
                                 " 3. (Multiple Answer's Permitted) Which are even?\r\n"
                                 "\r\n"
                                 "(A): 1\r\n(B): 2\r\n(C): 3\r\n(D): 4\r\n"
                                 "\r\n"
                                 "Correct Answer: B, D\r\n"
                                 "\r\n\r\n"));
        // A block in the key adds an empty line and the correct answer, so it has 6 lines more
        // than it has responses, and one more for an explanation: 3 + 6 + 1 = 10, then 8 and 10.
        // With the header's 9 that makes 37.
        QCOMPARE(linesOf(key).size(), 9 + 10 + 8 + 10);
    }

    // One question's block in the test (after the header) and in the key.
    void oneQuestion_data()
    {
        QTest::addColumn<Question>("q");
        QTest::addColumn<QStringList>("test");
        QTest::addColumn<QStringList>("key");

        // D holds only spaces and E is empty; both count as blank and lose their line.
        Question blankTail = question("Pick one", "MC", {"a", "b", "c", "   ", ""});
        QTest::newRow("blank D and E left out")
            << blankTail << QStringList{" 1. (Multiple Choice) Pick one",
                                        "",
                                        "(A): a",
                                        "(B): b",
                                        "(C): c",
                                        "",
                                        ""}
            << QStringList{" 1. (Multiple Choice) Pick one",
                           "",
                           "(A): a",
                           "(B): b",
                           "(C): c",
                           "",
                           "Correct Answer: A",
                           "",
                           ""};

        Question blankHead = question("Pick one", "MC", {"  ", "", "c"}, "C");
        // A holds two spaces and B becomes null, a different case from an empty text. Both still
        // get their line, so blankness alone does not drop A or B as it does the later responses.
        // The line for A ends in three spaces, one from the label and two from the text.
        blankHead.responses[1] = std::nullopt;
        QTest::newRow("blank A and B kept")
            << blankHead << QStringList{" 1. (Multiple Choice) Pick one",
                                        "",
                                        "(A):   ",
                                        "(B): ",
                                        "(C): c",
                                        "",
                                        ""}
            << QStringList{" 1. (Multiple Choice) Pick one",
                           "",
                           "(A):   ",
                           "(B): ",
                           "(C): c",
                           "",
                           "Correct Answer: C",
                           "",
                           ""};

        // The fullest block: all five responses give 9 lines in the test and 11 in the key, and
        // the correct letters are joined by a comma and a space in the order of the responses.
        QTest::newRow("A, C and E") << question("Odd?", "MA", {"1", "2", "3", "4", "5"}, "ACE")
                                    << QStringList{" 1. (Multiple Answer's Permitted) Odd?",
                                                   "",
                                                   "(A): 1",
                                                   "(B): 2",
                                                   "(C): 3",
                                                   "(D): 4",
                                                   "(E): 5",
                                                   "",
                                                   ""}
                                    << QStringList{" 1. (Multiple Answer's Permitted) Odd?",
                                                   "",
                                                   "(A): 1",
                                                   "(B): 2",
                                                   "(C): 3",
                                                   "(D): 4",
                                                   "(E): 5",
                                                   "",
                                                   "Correct Answer: A, C, E",
                                                   "",
                                                   ""};

        // A flag on a blank response does not count; nor does a flag other than 1.
        Question flagOnBlank = question("Which?", "MA", {"x", "y", "", "z"}, "CD");
        // The flags become 2, 0, 1, 1, 0. A is out because its flag is not 1, C because its
        // response is blank, and D alone is left as correct. A's response is still printed, and D
        // keeps its letter although the line for C is missing.
        flagOnBlank.checks[0] = 2;
        QTest::newRow("flag on a blank response")
            << flagOnBlank << QStringList{" 1. (Multiple Answer's Permitted) Which?",
                                          "",
                                          "(A): x",
                                          "(B): y",
                                          "(D): z",
                                          "",
                                          ""}
            << QStringList{" 1. (Multiple Answer's Permitted) Which?",
                           "",
                           "(A): x",
                           "(B): y",
                           "(D): z",
                           "",
                           "Correct Answer: D",
                           "",
                           ""};

        // The line for the correct answer stays even with nothing to name, ending in the space
        // after its colon, whereas a missing explanation loses its whole line.
        QTest::newRow("no flag set")
            << question("None?", "MC", {"a", "b"}, "")
            << QStringList{" 1. (Multiple Choice) None?", "", "(A): a", "(B): b", "", ""}
            << QStringList{" 1. (Multiple Choice) None?",
                           "",
                           "(A): a",
                           "(B): b",
                           "",
                           "Correct Answer: ",
                           "",
                           ""};

        // The key names the response by its letter B, not by its text "False".
        QTest::newRow("True/False shows the letter")
            << question("False?", "TF", {"True", "False"}, "B")
            << QStringList{" 1. (True/False) False?", "", "(A): True", "(B): False", "", ""}
            << QStringList{" 1. (True/False) False?", "", "(A): True", "(B): False", "",
                           "Correct Answer: B",       "", ""};

        // The type is compared exactly: only "MA" and "TF" have labels of their own.
        Question noType = question("Typeless", "ma", {"a", "b"});
        Question nullType = question("Null type", "MC", {"a", "b"});
        // A type that is null has to fall back to the Multiple Choice label just as the unknown
        // "ma" does, instead of leaving the brackets empty.
        nullType.type = std::nullopt;
        QTest::newRow("other type")
            << noType
            << QStringList{" 1. (Multiple Choice) Typeless", "", "(A): a", "(B): b", "", ""}
            << QStringList{" 1. (Multiple Choice) Typeless",
                           "",
                           "(A): a",
                           "(B): b",
                           "",
                           "Correct Answer: A",
                           "",
                           ""};
        QTest::newRow("no type")
            << nullType
            << QStringList{" 1. (Multiple Choice) Null type", "", "(A): a", "(B): b", "", ""}
            << QStringList{" 1. (Multiple Choice) Null type",
                           "",
                           "(A): a",
                           "(B): b",
                           "",
                           "Correct Answer: A",
                           "",
                           ""};

        // An explanation of spaces only is treated like none at all, so the key's block keeps the
        // 8 lines of a question with two responses.
        QTest::newRow("blank explanation left out")
            << question("Why?", "MC", {"a", "b"}, "A", QStringLiteral("   "))
            << QStringList{" 1. (Multiple Choice) Why?", "", "(A): a", "(B): b", "", ""}
            << QStringList{" 1. (Multiple Choice) Why?", "", "(A): a", "(B): b", "",
                           "Correct Answer: A",          "", ""};

        // Texts are written as they are: line breaks inside them, no trimming, no escaping;
        // a question without text writes nothing after its label.
        Question asTyped = question("", "MC", {" <b>&amp;</b> ", "Two\r\nlines"}, "B",
                                    QStringLiteral("First\r\nsecond "));
        asTyped.question = std::nullopt;
        // A line break inside a text gives one more entry when the file is split, so "lines" and
        // "second " stand alone in the lists. The two spaces after "(A):" are the label's own and
        // the one the text begins with. The label of the question also keeps its closing space
        // with nothing after it.
        QTest::newRow("texts as they are") << asTyped << QStringList{" 1. (Multiple Choice) ",
                                                                     "",
                                                                     "(A):  <b>&amp;</b> ",
                                                                     "(B): Two",
                                                                     "lines",
                                                                     "",
                                                                     ""}
                                           << QStringList{" 1. (Multiple Choice) ",
                                                          "",
                                                          "(A):  <b>&amp;</b> ",
                                                          "(B): Two",
                                                          "lines",
                                                          "",
                                                          "Correct Answer: B",
                                                          "Explanation: First",
                                                          "second ",
                                                          "",
                                                          ""};
    }

    void oneQuestion()
    {
        QFETCH(Question, q);
        QFETCH(QStringList, test);
        QFETCH(QStringList, key);
        // The default headings have a fixed length, so cutting 7 lines here and 9 from the key
        // leaves exactly the one block to compare.
        QCOMPARE(linesOf(testOf({q})).mid(7), test);
        QCOMPARE(linesOf(keyOf({q})).mid(9), key);
    }

    void tenthQuestionNumber()
    {
        std::vector<Question> exam;
        // With True/False questions and no explanations, all the blocks of a file have the same
        // length, so the place of any label can be calculated.
        for (int i = 1; i <= 10; ++i)
            exam.push_back(question(QStringLiteral("Q%1").arg(i), "TF", {"True", "False"}));
        const QStringList test = linesOf(testOf(exam));
        const QStringList key = linesOf(keyOf(exam));
        // Header 7 lines, then blocks of 6 in the test and 8 in the key.
        QCOMPARE(test.size(), 7 + 10 * 6);
        // Eight blocks come before the ninth question, so its label is at index 7 + 48 = 55,
        // counting from 0.
        QCOMPARE(test.at(7 + 8 * 6), QString(" 9. (True/False) Q9"));
        // The space before the number is not padding: it stays when the number grows to two
        // digits, so the labels from 10 on are one character wider.
        QCOMPARE(test.at(7 + 9 * 6), QString(" 10. (True/False) Q10"));
        QCOMPARE(key.at(9 + 9 * 8), QString(" 10. (True/False) Q10"));
    }

    void headings_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<QStringList>("test");
        QTest::addColumn<QStringList>("key");
        const QString banner = "*****THIS IS AN ANSWER KEY!!!*******";
        // Empty headings still get their lines, so the test keeps its 7 lines and the key its 9,
        // the same as with headings of one line each.
        QTest::newRow("empty title and instructions")
            << ""
            << "" << QStringList{"", "", "", "", "", "", ""}
            << QStringList{banner, "", "", "", "", "", "", "", ""};
        // These instructions take four lines, one of them empty, where the header otherwise has
        // one, so the test has 7 + 3 = 10 lines and the key 9 + 3 = 12.
        QTest::newRow("instructions on several lines")
            << "Quiz 1"
            << "Read each question.\r\nTick one answer.\r\n\r\nGood luck."
            << QStringList{"",
                           "Quiz 1",
                           "",
                           "Read each question.",
                           "Tick one answer.",
                           "",
                           "Good luck.",
                           "",
                           "",
                           ""}
            << QStringList{banner,
                           "",
                           "",
                           "Quiz 1",
                           "",
                           "Read each question.",
                           "Tick one answer.",
                           "",
                           "Good luck.",
                           "",
                           "",
                           ""};
    }

    void headings()
    {
        QFETCH(QString, title);
        QFETCH(QString, instructions);
        QFETCH(QStringList, test);
        QFETCH(QStringList, key);
        // The writers accept an exam without questions and then write the headings alone, so the
        // lists are whole files. Refusing an empty exam is left to save_test_and_key.
        QCOMPARE(linesOf(testOf({}, {title, instructions})), test);
        QCOMPARE(linesOf(keyOf({}, {title, instructions})), key);
    }

    // Every character a teacher types reaches the file: UTF-8 without a byte-order mark.
    void utf8WithoutByteOrderMark()
    {
        // The title mixes characters of one, two, three and four bytes in UTF-8; the last one
        // takes two code units in a QString, so it would break if the units were converted one at
        // a time.
        const QString title = QStringLiteral("Prüfung – Ärzte 日本 😀");
        const QByteArray test = testOf({question("Ça va?", "MC", {"Oui", "Non"})}, {title, ""});
        QVERIFY(!test.startsWith("\xEF\xBB\xBF"));
        // The title has to follow the very first line break, so this also rules out any other
        // bytes at the start of the file.
        QVERIFY(test.startsWith("\r\n" + title.toUtf8() + "\r\n"));
        // The literal is split because a hex escape takes every hex digit that follows it: with
        // the "a" directly after \x87, the compiler would read it as part of the number.
        QVERIFY(test.contains(" 1. (Multiple Choice) \xC3\x87"
                              "a va?\r\n"));
        // The banner comes first in the key, so the title is looked for inside the text and not at
        // its start.
        QVERIFY(keyOf({}, {title, ""}).contains("\r\n" + title.toUtf8() + "\r\n"));
    }
};

QTEST_MAIN(TestTestTexts)
#include "tst_test_texts.moc"
