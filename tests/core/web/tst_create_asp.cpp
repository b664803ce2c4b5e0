// The server exam page's head: every line as the generator must write it, its escaping and
// defaults, and what each failure leaves behind.

#include "core/exams/exam_record_repository.h"
#include "server_exam_fixture.h"

#include "core/error.h"
#include "core/web/asp_values.h"
#include "core/web/engine_text.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace examora;
using namespace examora::test;

// Tests of the page that create_asp writes. Each test builds its own ServerExamFixture, so no
// bank, random draw or prompt count carries over. Many checks address a line by its index: 5 to 13
// declare the arrays, 24 holds the question count, 25 the identifier, 30 to 32 the mail values, 33
// the password, and 35 starts the first question. A line added to or taken from the head shifts
// these indexes in every such test, and in idOf.
class TestCreateAsp : public QObject
{
    Q_OBJECT

private slots:
    // The identifier takes its date and time form from the default locale, so a fixed one keeps
    // the results the same on each machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void headOfThreeQuestionsMatchesGoldenFile();
    void oneQuestionDeclaresBoundOne();
    void escapedLine_data();
    void escapedLine();
    void withoutMailTheMailLinesAreEmpty();
    void passwordIsStoredAsSaltedHash();
    void engineTextIsCopiedUnchanged();
    void engineSourceIsStoredWithCrLf();
    void shippedEngineClosesItsBlockOnlyAtTheEnd();
    void nonAsciiTextIsWrittenAsUtf8();
    void valuesWithoutValueAreWrittenEmpty();
    void fortyThousandQuestionsAreWrittenWhole();
    void identifier_data();
    void identifier();
    void cancelWritesNothing();
    void serverSettingOneSkipsPrompt();
    void failures_data();
    void failures();
    void recordsTheExamUnderItsIdentifier();
    void aFailedPageRecordsNothing();
    void twoPagesOfOneMomentGetTwoIdentifiers();
};

namespace
{

QString idOf(const QStringList& lines)
{
    QString id = lines.value(25);
    id.remove(QStringLiteral("id = \""));
    id.chop(1);
    return id;
}

} // namespace

// Reads the identifier from the written page and looks the exam up by it, which ties the page to
// its record in the bank.
void TestCreateAsp::recordsTheExamUnderItsIdentifier()
{
    ServerExamFixture f;
    f.addThreeQuestions();
    const QString id = idOf(pageLines(f.writePage(fixedOptions())));
    const auto exam = ExamRecordRepository(*f.db).find(id);
    QVERIFY2(exam, qPrintable(id));
    QCOMPARE(exam->kind, ExamKind::Server);
    QCOMPARE(exam->title, fixedOptions().title);
    QCOMPARE(exam->versions.size(), size_t(1));
    QCOMPARE(exam->questions.size(), size_t(3));
    QCOMPARE(exam->questions[1].responses[2], QStringLiteral("7"));
    // Each entry holds the question's index, the letters of its responses and its answer. The
    // True/False question has only A and B, the second question loses E because that response is
    // blank, and the third keeps all five.
    const std::vector<PlacedQuestion> order = {
        {0, "AB", "A"}, {1, "ABCD", "C"}, {2, "ABCDE", "ABD"}};
    QCOMPARE(exam->versions[0], order);
    // A later change to OUT_BIN changes nothing recorded.
    f.db->execute(QStringLiteral("DELETE FROM OUT_BIN"));
    // The lookup runs again after OUT_BIN is emptied, so the record must hold its own copy of the
    // questions.
    QCOMPARE(ExamRecordRepository(*f.db).find(id), exam);
}

// Without a script row the engine text cannot be read, so the page fails after its questions were
// written; the exam must not be on record by then.
void TestCreateAsp::aFailedPageRecordsNothing()
{
    ServerExamFixture f(QStringLiteral("%>"));
    f.addThreeQuestions();
    f.db->execute(QStringLiteral("DELETE FROM script"));
    f.writePage(fixedOptions());
    QCOMPARE(f.t.prompt.shown.size(), 1);
    QVERIFY(ExamRecordRepository(*f.db).ids().isEmpty());
}

void TestCreateAsp::twoPagesOfOneMomentGetTwoIdentifiers()
{
    ServerExamFixture f;
    f.addThreeQuestions();
    // A page draws five values, one for the identifier and four for the salt. The first page
    // therefore uses 0.5 and the four zeros, and the second starts with 0.5 again, which would
    // give the same identifier.
    f.t.random.values = {0.5, 0, 0, 0, 0, 0.5};
    const QString first = idOf(pageLines(f.writePage(fixedOptions(), QStringLiteral("a.asp"))));
    const QString second = idOf(pageLines(f.writePage(fixedOptions(), QStringLiteral("b.asp"))));
    QCOMPARE(first, QStringLiteral("12/22/26*9:30:15*AM595000"));
    // The number 595000 is taken, so the second page gets the next one up, 595001.
    QCOMPARE(second, QStringLiteral("12/22/26*9:30:15*AM595001"));
    QCOMPARE(ExamRecordRepository(*f.db).ids(), (QStringList{first, second}));
}

// Compares the whole page with a stored one. Data, options and random values are all fixed, so any
// change to the generator's output shows up here and needs a new golden file if it is meant.
void TestCreateAsp::headOfThreeQuestionsMatchesGoldenFile()
{
    ServerExamFixture f;
    f.addThreeQuestions();
    // The first value makes the identifier, the other four the password salt.
    f.t.random.values = {0.5, 0.25, 0.5, 0.75, 0.125};

    const QByteArray page = f.writePage(fixedOptions());

    QFile golden(QStringLiteral(EXAMORA_GOLDEN_DIR "/server_page.asp"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    if (page != expected) {
        const QStringList got = pageLines(page), want = pageLines(expected);
        // Going line by line first makes the test report the first line that differs instead of
        // two whole pages. value() gives an empty string past the end, so pages of unequal length
        // can be compared too.
        for (qsizetype i = 0; i < qMax(got.size(), want.size()); ++i)
            QCOMPARE(got.value(i), want.value(i));
    }
    // Still needed after the loop, which cannot see a missing byte-order mark, since pageLines
    // removes it, nor a missing empty line at the end.
    QCOMPARE(page, expected);
    QCOMPARE(f.t.saveAs.filters, QStringList{QStringLiteral(
                                     "Active Server Pages (*.asp)|*.asp|PHP pages (*.php)|*.php")});
    QCOMPARE(f.t.prompt.shown.size(), 0);
    QCOMPARE(f.prompts, 1);
}

// The arrays are declared with the question count as their upper bound. VBScript counts from 0, so
// dim question(1) has the places 0 and 1, and a single question fills only place 0.
void TestCreateAsp::oneQuestionDeclaresBoundOne()
{
    ServerExamFixture f;
    f.addToExam(questionRow(QStringLiteral("Only one?"), "MC", "B"));

    const QStringList lines = pageLines(f.writePage(fixedOptions()));

    for (int i = 5; i <= 13; ++i)
        QVERIFY2(lines[i].endsWith(QStringLiteral("(1)")), qPrintable(lines[i]));
    QCOMPARE(lines[24], QStringLiteral("rnumber = 1"));
    QCOMPARE(lines[35], QStringLiteral("'xxxxxxxxxxxx Question 1"));
    QCOMPARE(lines[37], QStringLiteral("question_type(0) = \"MC\""));
    QCOMPARE(lines[45], QStringLiteral("explanation(0) = \"Because.\""));
    // Nothing may be assigned to place 1, which stays spare.
    QCOMPARE(lines.filter(QStringLiteral("(1) = ")).size(), 0);
    QCOMPARE(lines.filter(QStringLiteral("'xxxxxxxxxxxx Question")).size(), 1);
}

// Each row sets one value and gives the whole line expected for it. A lower-case field names an
// exam option, an upper-case one a column of the question.
void TestCreateAsp::escapedLine_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");

    const QString defaultInstructions = QStringLiteral(
        "instructions = \"Please choose the best answer.  For some questions, more than one answer "
        "may appear to be correct.  In this case you should choose the answer that is most "
        "appropriate.\"");
    // CR and LF each become one blank, so a CR LF pair leaves two. A bare line break would end the
    // VBScript string in the middle.
    QTest::newRow("title line break") << "title"
                                      << "Unit\r\n3"
                                      << "title = \"Unit  3\"";
    // Outer blanks go, and inner quotes are doubled as VBScript needs.
    QTest::newRow("title quote, blanks") << "title"
                                         << "  A \"big\" test "
                                         << "title = \"A \"\"big\"\" test\"";
    QTest::newRow("title empty") << "title"
                                 << ""
                                 << "title = \"Computer Based Examination\"";
    // A title of blanks alone counts as empty, so the default is used here too.
    QTest::newRow("title blanks") << "title"
                                  << "   "
                                  << "title = \"Computer Based Examination\"";
    QTest::newRow("instructions blanks") << "instructions"
                                         << "  " << defaultInstructions;
    QTest::newRow("instructions breaks") << "instructions"
                                         << " One\r\nTwo\nThree "
                                         << "instructions = \"One  Two Three\"";
    QTest::newRow("question blanks") << "QUESTION"
                                     << "  Why?  "
                                     << "question(0) = \"Why?\"";
    QTest::newRow("question quote") << "QUESTION"
                                    << "Say \"hi\""
                                    << "question(0) = \"Say \"\"hi\"\"\"";
    QTest::newRow("response line break") << "RESPONSEC"
                                         << "one\r\ntwo"
                                         << "responsec(0) = \"one  two\"";
    QTest::newRow("explanation line break") << "EXPLANATION"
                                            << "a\nb\rc"
                                            << "explanation(0) = \"a b c\"";
    // ASP would end the code block at %> even inside a string, so the two characters are put in
    // separate strings joined by &.
    QTest::newRow("block end in a value") << "RESPONSEA"
                                          << "50%> 40%"
                                          << "responsea(0) = \"50%\" & \"> 40%\"";
    QTest::newRow("NUL joined in") << "QUESTION" << QStringLiteral("a") + QChar(0) + "b"
                                   << "question(0) = \"a\" & Chr(0) & \"b\"";
    // The NULs stand outside the blanks and shield them from trimming, so " x " keeps both. The
    // empty strings at either end come from the value starting and ending with a NUL.
    QTest::newRow("NUL at the ends") << "title" << QChar(0) + QStringLiteral(" x ") + QChar(0)
                                     << "title = \"\" & Chr(0) & \" x \" & Chr(0) & \"\"";
    // Long enough that the characters to replace fall in the middle of the text, after and
    // between characters far outside ASCII.
    QTest::newRow("replacements inside a long value")
        << "QUESTION" << QStringLiteral("abcdefg\"hi\u8C46\"jklm%>nopq\uFF46\r\nrstuvw") + QChar(0)
        << QStringLiteral(
               "question(0) = \"abcdefg\"\"hi\u8C46\"\"jklm%\" & \">nopq\uFF46  rstuvw\" "
               "& Chr(0) & \"\"");
    // A tab is neither turned into a blank nor trimmed, unlike line breaks and outer blanks.
    QTest::newRow("tab kept") << "RESPONSEB"
                              << "\tx"
                              << "responseb(0) = \"\tx\"";
    QTest::newRow("mail address trimmed") << "email"
                                          << " a@b.c "
                                          << "email_to = \"a@b.c\"";
    QTest::newRow("mail server quote") << "server"
                                       << "x\"y.z.w"
                                       << "email_server = \"x\"\"y.z.w\"";
}

// Puts the value into the option or column named by the row, writes a page with that one question
// and looks for the expected line anywhere in it.
void TestCreateAsp::escapedLine()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, line);

    ServerExamFixture f;
    QVariantMap row = questionRow(QStringLiteral("Q"), "MC", "A");
    ServerExamOptions options = fixedOptions();
    if (field == "title")
        options.title = value;
    else if (field == "instructions")
        options.instructions = value;
    else if (field == "email")
        options.email = value;
    else if (field == "server")
        options.server = value;
    else
        row[field] = value;
    f.addToExam(row);

    const QStringList lines = pageLines(f.writePage(options));
    // On failure it prints 24 lines from the question count onwards, which take in the identifier,
    // the options and the question's fields.
    QVERIFY2(lines.contains(line), qPrintable(lines.mid(24, 24).join('\n')));
}

// The three lines stay in place with empty values, so the password and the questions keep their
// line numbers whether or not mail is used.
void TestCreateAsp::withoutMailTheMailLinesAreEmpty()
{
    ServerExamFixture f;
    f.addThreeQuestions();
    const QStringList lines = pageLines(f.writePage(fixedOptions(false)));
    QCOMPARE(lines[30], QStringLiteral("email = \"no\""));
    QCOMPARE(lines[31], QStringLiteral("email_to = \"\""));
    QCOMPARE(lines[32], QStringLiteral("email_server = \"\""));
}

// The password line has the form sha256:salt:digest, with a salt of 32 hex digits and a digest of
// 64. The plain password must not occur anywhere in the page.
void TestCreateAsp::passwordIsStoredAsSaltedHash()
{
    ServerExamFixture f;
    f.addThreeQuestions();
    // Each draw after the first gives eight hex digits, the value times 2^32 with its fraction cut
    // off: 0.2 gives 33333333, 0.3 gives 4ccccccc, 0.4 gives 66666666 and 0.5 gives 80000000.
    f.t.random.values = {0.1, 0.2, 0.3, 0.4, 0.5};
    ServerExamOptions options = fixedOptions();
    options.password = QStringLiteral("Tr0ub4dor");

    const QByteArray page = f.writePage(options);
    QVERIFY(!page.contains("Tr0ub4dor"));

    const QString line = pageLines(page)[33];
    static const QRegularExpression form(
        QStringLiteral("^password = \"sha256:([0-9a-f]{32}):([0-9a-f]{64})\"$"));
    const auto match = form.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    const QString salt = match.captured(1);
    // the first draw went to the identifier
    QCOMPARE(salt, QStringLiteral("333333334ccccccc") + QStringLiteral("6666666680000000"));
    // The salt enters the hash as its 32 hex characters followed by the password, not as the 16
    // bytes they stand for. Whatever checks a password against this line must join them the same
    // way.
    const QByteArray digest =
        QCryptographicHash::hash((salt + "Tr0ub4dor").toUtf8(), QCryptographicHash::Sha256);
    QCOMPARE(match.captured(2), QString::fromLatin1(digest.toHex()));
    // One draw for the identifier and four for the salt; an extra draw would shift the values that
    // other tests script.
    QCOMPARE(f.t.random.drawn, 5);

    // Another salt gives another hash of the same password.
    ServerExamFixture g;
    g.addThreeQuestions();
    // The first draw is the same as before, so only the salt differs between the two pages.
    g.t.random.values = {0.1, 0.9, 0.2, 0.3, 0.4};
    QVERIFY(pageLines(g.writePage(options))[33] != line);
}

// The engine is code and must skip the escaping that values get. Its doubled quotes, the blank
// before the line break and the tab before %> would each show a stray replacement or trim.
void TestCreateAsp::engineTextIsCopiedUnchanged()
{
    const QString engine =
        QStringLiteral("' first\r\n  Response.Write \"a \"\"b\"\" \" \r\nx = 1\t%>");
    ServerExamFixture f(engine);
    f.addThreeQuestions();
    const QByteArray page = f.writePage(fixedOptions());
    QVERIFY(page.endsWith(QStringLiteral("\r\n\r\n").toUtf8() + engine.toUtf8() + "\r\n"));
}

void TestCreateAsp::engineSourceIsStoredWithCrLf()
{
    // The byte-order mark goes, a lone LF becomes CR LF, an existing CR LF is not doubled, and
    // line breaks at the end are dropped. The literal is split because a hex escape would
    // otherwise take the following a and b as further digits.
    QCOMPARE(engineTextFromSource("\xEF\xBB\xBF"
                                  "a\nb\r\n\xC3\xBC\n\n"),
             QStringLiteral("a\r\nb\r\n\u00fc"));
    QCOMPARE(engineTextFromSource("%>"), QStringLiteral("%>"));
}

// ASP ends the block at the first "%>" wherever it stands, so the engine may hold only one.
void TestCreateAsp::shippedEngineClosesItsBlockOnlyAtTheEnd()
{
    QFile source(QStringLiteral(EXAMORA_ENGINE_SOURCE));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QString engine = engineTextFromSource(source.readAll());
    // The first %> must be the last two characters, which rules out an earlier one, even in a
    // string or a comment.
    QCOMPARE(engine.indexOf(QStringLiteral("%>")), engine.size() - 2);
    // The engine continues a block that the page's head has opened, so it must not open another.
    QVERIFY(!engine.contains(QStringLiteral("<%")));
    // Equal counts mean that each LF has a CR before it.
    QCOMPARE(engine.count(QLatin1Char('\n')), engine.count(QStringLiteral("\r\n")));
}

void TestCreateAsp::nonAsciiTextIsWrittenAsUtf8()
{
    ServerExamFixture f;
    f.addToExam(questionRow(QStringLiteral("Grö\u00dfe \u20ac \u4e2d?"), "MC", "A"));
    ServerExamOptions options = fixedOptions();
    options.title = QStringLiteral("Pr\u00fcfung");
    const QByteArray page = f.writePage(options);
    // The first line tells the server the page's own text is UTF-8.
    QVERIFY(page.startsWith("\xEF\xBB\xBF<%@ Language=VBScript CODEPAGE=65001%>\r\n"));
    // The literal is split before "fung" because f is a hex digit and would be read as part of the
    // escape.
    QVERIFY(page.contains("title = \"Pr\xC3\xBC"
                          "fung\"\r\n"));
    QVERIFY(page.contains("question(0) = \"Gr\xC3\xB6\xC3\x9F"
                          "e \xE2\x82\xAC \xE4\xB8\xAD?\"\r\n"));
}

// A null column must come out as an empty string with its line still present, and must not stop
// the page.
void TestCreateAsp::valuesWithoutValueAreWrittenEmpty()
{
    ServerExamFixture f;
    QList<QVariantMap> rows = threeQuestions();
    // Only C is null here, between B and D, to show that the later responses keep their letters
    // and do not move up.
    rows[1]["RESPONSEC"] = QVariant();
    for (const char* column : {"QUESTION_TYPE", "QUESTION", "RESPONSEA", "RESPONSEB", "RESPONSEC",
                               "RESPONSED", "RESPONSEE", "ANSWER", "EXPLANATION"})
        rows[2][column] = QVariant();
    for (const QVariantMap& row : rows)
        f.addToExam(row);

    const QByteArray page = f.writePage(fixedOptions());
    QCOMPARE(f.t.prompt.shown.size(), 0);
    // The engine text still follows the questions, so the page was not cut short by the nulls.
    QVERIFY(page.endsWith("\r\n\r\n' engine line 1\r\n%>\r\n"));
    const QStringList lines = pageLines(page);
    QVERIFY(lines.contains("responseb(1) = \"6\""));
    QVERIFY(lines.contains("responsec(1) = \"\""));
    QVERIFY(lines.contains("responsed(1) = \"9\""));
    const qsizetype third = lines.indexOf("'xxxxxxxxxxxx Question 3");
    QVERIFY(third > 0);
    // The nine fields begin two lines below the question's heading.
    QCOMPARE(lines.mid(third + 2, 9),
             (QStringList{"question_type(2) = \"\"", "question(2) = \"\"", "responsea(2) = \"\"",
                          "responseb(2) = \"\"", "responsec(2) = \"\"", "responsed(2) = \"\"",
                          "responsee(2) = \"\"", "qanswer(2) = \"\"", "explanation(2) = \"\""}));
}

// Past what a 16-bit count holds: the arrays are declared with the whole count.
void TestCreateAsp::fortyThousandQuestionsAreWrittenWhole()
{
    ServerExamFixture f;
    // One recursive statement numbers the rows from 1 to 40000, far quicker than adding them one
    // at a time. The responses and the explanation are not set, so they have no value.
    f.db->execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
        "INSERT INTO OUT_BIN (QUESTION, ANSWER, QUESTION_TYPE) "
        "SELECT 'Question ' || i, 'A', 'MC' FROM n"));

    const QStringList lines = pageLines(f.writePage(fixedOptions()));
    QCOMPARE(f.t.prompt.shown.size(), 0);
    QCOMPARE(f.prompts, 1);
    QCOMPARE(lines[5], QStringLiteral("dim question(40000)"));
    QCOMPARE(lines[13], QStringLiteral("dim explanation(40000)"));
    QCOMPARE(lines[24], QStringLiteral("rnumber = 40000"));
    QCOMPARE(lines.filter(QStringLiteral("'xxxxxxxxxxxx Question")).size(), 40000);
    const qsizetype last = lines.indexOf("'xxxxxxxxxxxx Question 40000");
    QVERIFY(last > 0);
    // The last question has index 39999, one below its number. The 13 lines are its nine fields,
    // two empty lines and the two lines of the engine text.
    QCOMPARE(lines.mid(last + 2, 13),
             (QStringList{"question_type(39999) = \"MC\"", "question(39999) = \"Question 40000\"",
                          "responsea(39999) = \"\"", "responseb(39999) = \"\"",
                          "responsec(39999) = \"\"", "responsed(39999) = \"\"",
                          "responsee(39999) = \"\"", "qanswer(39999) = \"A\"",
                          "explanation(39999) = \"\"", "", "", "' engine line 1", "%>"}));
}

// The identifier is the date and time in the locale's short form with a * for each blank, followed
// by 100000 plus the whole part of r times 990000. For r = 0.123456 that is 100000 + 122221 =
// 222221, and for r just below 1 it is 1089999, so the number can have six or seven digits.
void TestCreateAsp::identifier_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("r");
    QTest::addColumn<QString>("id");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("US, r 0") << us << 0.0 << "id = \"12/22/26*9:30:15*AM100000\"";
    QTest::newRow("US, r near 1") << us << 0.99999999 << "id = \"12/22/26*9:30:15*AM1089999\"";
    QTest::newRow("US, r 0.123456") << us << 0.123456 << "id = \"12/22/26*9:30:15*AM222221\"";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << 0.5
                            << "id = \"22.12.26*09:30:15595000\"";
    QTest::newRow("C") << QLocale::c() << 0.5 << "id = \"22*Dec*2026*09:30:15595000\"";
}

void TestCreateAsp::identifier()
{
    QFETCH(QLocale, locale);
    QFETCH(double, r);
    QFETCH(QString, id);
    QLocale::setDefault(locale);
    ServerExamFixture f;
    f.addThreeQuestions();
    f.t.random.values = {r};
    const QStringList lines = pageLines(f.writePage(fixedOptions()));
    // The default locale is put back before the comparison, because a failing QCOMPARE leaves the
    // function at once and would pass the changed locale on to later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(lines[25], id);
}

// Calls create_asp directly, since writePage would choose a file name and so could not leave the
// dialog cancelled.
void TestCreateAsp::cancelWritesNothing()
{
    ServerExamFixture f;
    f.addThreeQuestions();
    create_asp(f.t.platform, *f.db, fixedOptions(), [&] { ++f.prompts; });
    QCOMPARE(f.t.saveAs.filters.size(), 1);
    QCOMPARE(QDir(f.t.folder.path()).entryList({QStringLiteral("*.asp")}).size(), 0);
    QCOMPARE(f.t.prompt.shown.size(), 0);
    // No draw at all shows that the dialog comes before the identifier and the salt are made.
    QCOMPARE(f.t.random.drawn, 0);
    QCOMPARE(f.prompts, 0);
}

// A Server setting of 1 leaves out the closing prompt but not the page. With 0 the prompt comes
// back, and the second run writes over the first page.
void TestCreateAsp::serverSettingOneSkipsPrompt()
{
    ServerExamFixture f;
    f.addThreeQuestions();
    f.t.settings.values["Server"] = QStringLiteral("1");
    QVERIFY(!f.writePage(fixedOptions()).isEmpty());
    QCOMPARE(f.prompts, 0);
    QCOMPARE(f.t.prompt.shown.size(), 0);

    f.t.settings.values["Server"] = QStringLiteral("0");
    f.writePage(fixedOptions());
    QCOMPARE(f.prompts, 1);
}

// Each row names a fault, the error number the message must show, and what may be left on disk.
// Failures before the page is complete must keep an old page as it was; a later one leaves the new
// page in place.
void TestCreateAsp::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("old");     // an old page stands at the chosen name before
    QTest::addColumn<QString>("tail"); // how the page ends; "" when no new page may be left

    QTest::newRow("OUT_BIN empty") << "empty" << 3021 << false << "";
    QTest::newRow("OUT_BIN empty, old page") << "empty" << 3021 << true << "";
    // After the questions: a page that fails part way leaves nothing of itself.
    QTest::newRow("script empty") << "noscript" << 3021 << false << "";
    QTest::newRow("script empty, old page") << "noscript" << 3021 << true << "";
    QTest::newRow("engine without a value") << "nullscript" << 94 << false << "";
    QTest::newRow("engine without a value, old page") << "nullscript" << 94 << true << "";
    // After the page is complete: it stays.
    QTest::newRow("Server not a number") << "setting" << 13 << false << "\r\n\r\n%>\r\n";
    QTest::newRow("folder missing") << "folder" << 76 << false << "";
}

// Sets up one fault, runs the generator and checks the message, then the folder, then the page's
// bytes. Every fault must show exactly one critical message.
void TestCreateAsp::failures()
{
    QFETCH(QString, fault);
    QFETCH(int, number);
    QFETCH(bool, old);
    QFETCH(QString, tail);

    // An engine text of just %> makes the end of a complete page short and known.
    ServerExamFixture f(QStringLiteral("%>"));
    if (fault != "empty")
        f.addThreeQuestions();
    if (fault == "noscript")
        f.db->execute(QStringLiteral("DELETE FROM script"));
    if (fault == "nullscript")
        f.db->execute(QStringLiteral("UPDATE script SET program = NULL"));
    if (fault == "setting")
        f.t.settings.values["Server"] = QStringLiteral("abc");

    // The subfolder is never created, so the page has nowhere to go.
    const QString name =
        fault == "folder" ? QStringLiteral("missing/exam.asp") : QStringLiteral("exam.asp");
    const QByteArray oldPage("<%@ Language=VBScript%>\r\n<% ' an old page %>\r\n");
    if (old) {
        QFile file(f.pagePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(oldPage);
    }
    // With an old page in place these are the old bytes when the run left it alone, which the
    // comparison with oldPage relies on.
    const QByteArray page = f.writePage(fixedOptions(), name);

    QCOMPARE(f.t.prompt.shown.size(), 1);
    const ShownMessage& box = f.t.prompt.shown[0];
    QCOMPARE(box.caption, QStringLiteral("Critical Error:  Contact Technical Support"));
    QCOMPARE(box.icon, MessageIcon::Critical);
    // The blank after the number stops a longer number with the same first digits from matching.
    QVERIFY2(box.text.startsWith(QStringLiteral("A critical error has occurred\r") +
                                 QString::number(number) + QLatin1Char(' ')),
             qPrintable(box.text));
    // The closing prompt belongs to success only, so it is not called even when the page itself
    // was completed.
    QCOMPARE(f.prompts, 0);
    // Nothing else is left beside the page, a temporary file neither.
    const QStringList left =
        QDir(f.t.folder.path())
            .entryList({QStringLiteral("exam.asp*")}, QDir::Files | QDir::Hidden);
    if (tail.isEmpty()) {
        QCOMPARE(left, old ? QStringList{"exam.asp"} : QStringList{});
        if (old)
            QCOMPARE(page, oldPage);
        // The checks below apply only to the fault that strikes after the page is complete.
        return;
    }
    QCOMPARE(left, QStringList{"exam.asp"});
    QVERIFY2(page.endsWith(tail.toUtf8()), page.right(120).constData());
}

QTEST_MAIN(TestCreateAsp)
#include "tst_create_asp.moc"
