// The text of the practice quiz page, written to memory from exams of question values.

#include "core/error.h"
#include "core/web/practice_page.h"
#include "exam_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace examora;
using namespace examora::test;

namespace
{

// The UTF-8 byte order mark, kept as a constant because the tests both look for it and cut it off
// by its size.
const QByteArray kBom("\xEF\xBB\xBF");

// The buffer must be open before the writer gets it, as a closed QBuffer takes no bytes. An Error
// from the writer passes through to the caller.
QByteArray pageFor(const QList<QVariantMap>& rows, const QString& title,
                   const QString& instructions)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write_practice_page(buffer, examOf(rows), title, instructions);
    return buffer.data();
}

// A line of a page with its carriage return made visible.
QString shown(const QByteArray& line)
{
    // firstDifference() splits at the line feed, so a carriage return stays at the end of each
    // line; unseen, a line lacking it would print just like the expected one.
    return QString::fromUtf8(line).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}

// The first line where two pages differ, for a readable failure.
QString firstDifference(const QByteArray& actual, const QByteArray& expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QByteArray al = i < a.size() ? a[i] : QByteArray("<none>");
        const QByteArray el = i < e.size() ? e[i] : QByteArray("<none>");
        if (al != el)
            return QStringLiteral("line ") + QString::number(i + 1) +
                   QStringLiteral(":\n  got      ") + shown(al) + QStringLiteral("\n  expected ") +
                   shown(el);
    }
    return {};
}

// The row is taken by value, so the shared rows of the data table stay as they are. A key the row
// lacks is added, and an invalid QVariant stands for a null column.
QVariantMap with(QVariantMap row, const QVariantMap& changes)
{
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        row[it.key()] = it.value();
    return row;
}

} // namespace

// These tests need no platform and no database: rows become an exam through examOf(), and the page
// goes to a buffer. One test compares a whole page with the golden file; the edge cases look for
// pieces of text that must or must not occur, so each row names just the lines it is about.
class PracticePageTest : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheHandWrittenPage()
    {
        const QByteArray page = pageFor(sampleQuiz(), QStringLiteral("  Sample Quiz "),
                                        QStringLiteral("Choose the best answer. Ω = café."));
        QFile golden(QStringLiteral(EXAMORA_GOLDEN_DIR "/sample_quiz.htm"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QByteArray expected = golden.readAll();
        // The bytes are compared with == and the message built by hand, as a plain dump of two
        // long pages would hide the one line that differs.
        QVERIFY2(page == expected, qPrintable(firstDifference(page, expected)));
    }

    void linesForEdgeCases_data()
    {
        QTest::addColumn<QList<QVariantMap>>("rows");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        // One valid question of each type; the rows below change single columns of these through
        // with(), so the changed column is what a result depends on.
        const QVariantMap mc = questionRow("Pick one", "MC", "B");
        const QVariantMap tf = questionRow("Is it?", "TF", "A");
        const QVariantMap ma = questionRow("Pick some", "MA", "AC");

        // Text of nothing but spaces counts as blank. The absent pieces make sure that the spaces
        // are not written as well.
        QTest::newRow("blank title and instructions get the fixed texts")
            << QList<QVariantMap>{mc} << "   "
            << "  "
            << QStringList{"<title>Examora Practice Exam</title>\r\n"
                           "<h2><center>Examora Practice Exam</center></h2>\r\n",
                           "\r\n<p>This is a self-grading exam.  Answers are entered by clicking "
                           "the "
                           "button corresponding to your selection.  The examination is scored by "
                           "clicking "
                           "'Grade Test' at the bottom of the form.  Correct answers and "
                           "explanations are "
                           "found through hyperlinks at the bottom of the page.  You may bypass "
                           "taking the "
                           "examination and simply view the answers by clicking the answer "
                           "hyperlinks.</p>\r\n<hr><br><form name=\"form\" "
                           "autocomplete=\"off\">\r\n"}
            << QStringList{"<title>   </title>", "<p>  </p>"};

        // Instructions that are not blank keep their outer spaces and their own line break; just
        // blank ones are replaced.
        QTest::newRow("instructions with line breaks are written as received")
            << QList<QVariantMap>{mc} << "T"
            << " Line one\r\nline two "
            << QStringList{"\r\n<p> Line one\r\nline two </p>\r\n<hr><br>"} << QStringList{};

        // A null answer is written to the script as an empty string and, like B, shown as False: A
        // alone means True.
        QTest::newRow("true/false answer other than A shows False")
            << QList<QVariantMap>{with(tf, {{"ANSWER", "B"}}), with(tf, {{"ANSWER", QVariant()}})}
            << "T"
            << "I"
            << QStringList{"\r\nanswer1=\"B\"\r\n", "\r\nanswer2=\"\"\r\n",
                           "<p> Answer: False\r\n</p><p><i>Because.\r\n</i> <a href=\"#links\">"
                           "BACK</a></p>\r\n<pre>",
                           "Question # 2  (True/False) Is it?</p>\r\n<p> Answer: False\r\n"}
            << QStringList{"Answer: True"};

        // The stored third response is ignored: the list closes straight after B.
        QTest::newRow("true/false offers only A and B")
            << QList<QVariantMap>{with(tf, {{"RESPONSEC", "Maybe"}})} << "T"
            << "I" << QStringList{"onclick=aa1=\"B\"> B) False<br>\r\n</ol>\r\n"}
            << QStringList{"> C) "};

        // With no letter to match, the answer line stays empty, with neither a letter nor "Null".
        // The blank explanation leaves a single line end between the italic tags.
        QTest::newRow("multiple choice answer matching no letter")
            << QList<QVariantMap>{with(mc, {{"ANSWER", "X"}, {"EXPLANATION", "  "}})} << "T"
            << "I"
            << QStringList{"</p>\r\n<p> Answer: </p><p><i>\r\n</i> <a "
                           "href=\"#links\">BACK</a></p>\r\n"}
            << QStringList{};

        // Null is treated differently in the two parts of the page: the form leaves the place
        // empty, while the answer section writes the word "Null", for the question as for the
        // response.
        QTest::newRow("null question and matching response")
            << QList<QVariantMap>{with(mc, {{"QUESTION", QVariant()}, {"RESPONSEB", QVariant()}})}
            << "T"
            << "I"
            << QStringList{"\r\n<p> Question # 1 (Multiple Choice) \r\n<ol>\r\n",
                           "onclick=aa1=\"B\"> B) <br>\r\n",
                           "\r\nQuestion # 1  (Multiple Choice) Null</p>\r\n<p> Answer: (B) "
                           "Null\r\n"
                           "</p><p><i>\r\nBecause.\r\n"}
            << QStringList{};

        // A and B are offered whatever they hold. The single space of A is kept, which gives two
        // spaces after "A)", while the null B leaves one.
        QTest::newRow("blank responses C to E are not offered, blank A and B are")
            << QList<QVariantMap>{with(mc, {{"RESPONSEA", " "},
                                            {"RESPONSEB", QVariant()},
                                            {"RESPONSEC", "  "},
                                            {"RESPONSED", QVariant()},
                                            {"RESPONSEE", ""}})}
            << "T"
            << "I"
            << QStringList{"<ol>\r\n<input type=\"radio\" name=\"q1\" onclick=aa1=\"A\"> A)  "
                           "<br>\r\n"
                           "<input type=\"radio\" name=\"q1\" onclick=aa1=\"B\"> B) <br>\r\n</ol>"}
            << QStringList{"> C) ", "> D) ", "> E) "};

        // Leaving out C does not move the letters up: the box after B is still D and sets aa1d.
        // Each box has a variable of its own, holding its letter while checked and an empty string
        // otherwise.
        QTest::newRow("multiple answer with a blank correct response")
            << QList<QVariantMap>{with(ma, {{"RESPONSEC", " "}})} << "T"
            << "I"
            << QStringList{"\r\nanswer1=\"AC\"\r\n",
                           "</p>\r\n<p> (A) Response A<BR>\r\n</p><p><i>\r\nBecause.\r\n",
                           "onclick=aa1b=this.checked?\"B\":\"\"> B) Response B<br>\r\n"
                           "<input type=\"checkbox\" name=\"q1\" "
                           "onclick=aa1d=this.checked?\"D\":\"\">"}
            << QStringList{"> C) ", "<p> (C) "};

        // The answer section follows the CHECK_ columns and not ANSWER: the answer is still "AC",
        // yet A and B are listed, because CHECK_B is set and CHECK_C is 0. The text "1" counts as
        // set just like a number.
        QTest::newRow("multiple answer flags stored as text")
            << QList<QVariantMap>{with(ma, {{"CHECK_B", "1"}, {"CHECK_C", 0}})} << "T"
            << "I" << QStringList{"<p> (A) Response A<BR>\r\n<p> (B) Response B<BR>\r\n</p><p><i>"}
            << QStringList{"<p> (C) "};

        // An unknown or null type falls back to multiple choice in the form, with radio buttons
        // and one variable for each question, so "aa1a" must not occur. The first link has no
        // comma and the later ones carry it in front.
        QTest::newRow("a type of its own is graded but has no answer block")
            << QList<QVariantMap>{with(mc, {{"QUESTION_TYPE", "XX"}}),
                                  with(mc, {{"QUESTION_TYPE", QVariant()}})}
            << "T"
            << "I"
            << QStringList{"<p> Question # 1 (Multiple Choice) Pick one\r\n",
                           "<input type=\"radio\" name=\"q2\" onclick=aa2=\"A\">",
                           "if  (aa2!=answer2) {\r\n",
                           "<a href=\"#m1\">1</a>\r\n<a href=\"#m2\">, 2</a>\r\n"}
            << QStringList{"<pre>", "<a name=\"m1\">", "aa1a"};

        // 101 questions pass both places where the number gains a digit, 10 and 100. The pieces
        // follow question 101 through each part of the page: its variables, the grading, the reset
        // at the script's end, the form, the links and the answer section.
        QList<QVariantMap> many = numberedQuiz(101);
        QTest::newRow("numbers of two and three digits, and past 100")
            << many << "T"
            << "I"
            << QStringList{"\r\n<p> Question # 10 (Multiple Choice) Question 10\r\n",
                           "\r\n<p> Question # 100 (Multiple Choice) Question 100\r\n",
                           "\r\nQuestion # 10  (Multiple Choice) Question 10</p>\r\n",
                           "\r\nQuestion # 100  (Multiple Choice) Question 100</p>\r\n",
                           "\r\nanswer101=\"A\"\r\naa101=\"N\"\r\n",
                           "\r\nif  (aa101!=answer101) {\r\na=a+1\r\nincorrect=incorrect+\"101, "
                           "\"\r\n",
                           "\r\naa101=\"N\"\r\n}\r\n</script>\r\n",
                           "\r\n<a name =\"q101\">\r\n<p> Question # 101 (Multiple Choice) "
                           "Question 101\r\n",
                           "<input type=\"radio\" name=\"q101\" onclick=aa101=\"E\"> E) Response "
                           "E<br>",
                           "<a href=\"#m100\">, 100</a>\r\n<a href=\"#m101\">, "
                           "101</a>\r\n<pre>\r\n",
                           "<a name=\"m101\"><p>\r\nQuestion # 101  (Multiple Choice) Question "
                           "101</p>"}
            << QStringList{};
    }

    void linesForEdgeCases()
    {
        QFETCH(QList<QVariantMap>, rows);
        QFETCH(QString, title);
        QFETCH(QString, instructions);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QByteArray page = pageFor(rows, title, instructions);
        QVERIFY(page.startsWith(kBom + "<HTML>\r\n"));
        // Two ends are possible: the link back after the last answer block or, when no question
        // has such a block, the last of the numbered links.
        QVERIFY(page.endsWith("</i> <a href=\"#links\">BACK</a></p>\r\n") ||
                page.endsWith("</a>\r\n"));
        // The mark is cut off before decoding, so the pieces are searched for in the page's text
        // alone.
        const QString text = QString::fromUtf8(page.mid(kBom.size()));
        for (const QString& piece : present)
            QVERIFY2(text.contains(piece), qPrintable("missing: " + piece));
        for (const QString& piece : absent)
            QVERIFY2(!text.contains(piece), qPrintable("present: " + piece));
    }

    void everyLineEndsWithCrLf()
    {
        const QByteArray page = pageFor(sampleQuiz(), "T", "I");
        // Both counts are needed: the first finds a line feed without its carriage return, the
        // second a carriage return without its line feed.
        QCOMPARE(page.count('\n'), page.count("\r\n"));
        QCOMPARE(page.count('\r'), page.count("\r\n"));
    }

    void emptyExamWritesNothing()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        try {
            write_practice_page(buffer, {}, "T", "I");
            // Reached just when nothing was thrown, so a writer that accepts an empty exam fails
            // the test.
            QFAIL("an empty OUT_BIN must fail");
        } catch (const Error& e) {
            QCOMPARE(e.code(), ErrorNumber::NoCurrentRecord);
        }
        // The error has to come before the first byte: not even the byte order mark may be
        // written.
        QVERIFY(buffer.data().isEmpty());
    }

    void aFullDiskIsReported()
    {
        // This Linux device opens normally and fails each write as if no space were left, so the
        // error comes from writing and not from opening.
        QFile full(QStringLiteral("/dev/full"));
        // Unbuffered hands each write straight to the device. With QFile's own buffer, the failure
        // could stay hidden until a later flush, after the write had seemed to succeed.
        QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        try {
            write_practice_page(full, examOf(sampleQuiz()), "T", "I");
            QFAIL("a full disk must fail");
        } catch (const Error& e) {
            QCOMPARE(e.code(), ErrorNumber::DiskFull);
            QCOMPARE(e.description(), QStringLiteral("Disk full"));
        }
    }
};

QTEST_GUILESS_MAIN(PracticePageTest)
#include "tst_practice_page.moc"
