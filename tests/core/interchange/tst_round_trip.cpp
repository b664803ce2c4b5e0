// A bank exported and imported again gives the same questions, field for field, in each format
// that can carry them; a GIFT export escapes the special characters of the texts.
#include "core/error.h"
#include "core/interchange/export_questions.h"
#include "core/interchange/import_questions.h"
#include "core/interchange/question_shape.h"
#include "interchange_fixture.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// The answer is a string of letters, one for each right response: "ABD" sets the flags 0, 1 and 3.
// There is room for five responses, so more than five, or a letter past E, would go outside the
// arrays.
Question saved(int key, const QString& type, const QString& text, const QStringList& responses,
               const QString& answer, const QString& explanation, bool include)
{
    std::array<QString, 5> r;
    std::array<bool, 5> correct{};
    for (int i = 0; i < responses.size(); ++i)
        r[size_t(i)] = responses[i];
    for (QChar c : answer)
        correct[size_t(c.unicode() - u'A')] = true;
    Question q = wholeRow(type, text, r, correct, explanation, include);
    // The row is built without its category, so the key has to be set before the question is
    // inserted.
    q.categoryKey = key;
    return q;
}

// A bank of two categories with the texts that test each format's escaping and quoting.
void fill(Database& db, bool withDetails, bool crlf = false)
{
    CategoryRepository categories(db);
    QuestionRepository questions(db);
    // The slash in the name is deliberate: it also parts levels in a Moodle category path.
    // insert() returns the key that the questions below need.
    const int algebra =
        categories.insert({0, "Algebra / Geometry", withDetails ? "Year 9" : "",
                           withDetails ? "M. Curie" : "", withDetails ? "Maths, term 1" : ""});
    // This category has no details in either case, so an export that cannot carry them reports one
    // category, not two.
    const int words = categories.insert({0, "Wörter", "", "", ""});
    // Seven questions in all, four here and three under the other category, with three of them
    // marked; tests below count on both numbers.
    questions.insert(saved(algebra, "TF", "Is 2 + 2 = 4?", {"True", "False"}, "A",
                           "Count: {1, 2} and {3, 4}.", true));
    questions.insert(saved(algebra, "MC", "Which sign is ~ called? #1",
                           {"tilde", "equals =", "hash #", "colon :", "backslash \\"}, "A", "",
                           false));
    // "%6" looks like the start of a GIFT weight. The carriage return in the explanation is there
    // when the format under test can bring it back.
    questions.insert(saved(algebra, "MA", "Which are <b>prime</b>?\nPick all.",
                           {"2", "3", "4", "5", "%6"}, "ABD",
                           crlf ? "Line one\r\nline two" : "Line one\nline two", true));
    // Quotes and commas test the CSV quoting, and "]]>" would end a CDATA section early if it were
    // not split.
    questions.insert(saved(algebra, "MA", "Two of four, \"quoted\", with commas, here",
                           {"a, b", "\"c\"", "d", "e"}, "AC", "Ends a section: ]]> here", false));
    questions.insert(saved(words, "MC", "<b>Note :</b> élève", {"<i>é</i> é", "a & b"}, "A",
                           crlf ? "<p>One</p>\r\n<p>two</p>" : "<p>One</p>\n<p>two</p>", false));
    questions.insert(saved(words, "TF", "Ärzte heilen 😀", {"True", "False"}, "B", "Ja.", false));
    // In GIFT a line starting with "//" is a comment and "[html]" at the start of a text names its
    // format. Here both are plain text and have to survive as such.
    questions.insert(saved(words, "MC", "//Starts like a comment", {"[html]not a format", "b"}, "B",
                           "[markdown] kept", true));
}

// The rows show whether the questions came back; the bytes let a test check how they were written,
// which a matching round trip alone would not prove.
struct Exchanged {
    InterchangeReport out;
    InterchangeReport in;
    QStringList before;
    QStringList after;
    QByteArray file;
};

// Exports every category in the format and imports the file into a fresh bank.
Exchanged exchange(Format format, const QString& name, bool withDetails = false)
{
    InterchangeBank from;
    // GIFT writes every line break as "\n": a carriage return does not come back.
    fill(*from.db, withDetails, format != Format::Gift);
    Exchanged e;
    // Taken before the export, so a change the export made to its own bank would show up as a
    // difference.
    e.before = storedRows(*from.db);
    const QString path = from.file(name);
    // All the categories by key, and with false the unmarked questions as well as the marked ones.
    e.out = exportQuestions(*from.db, path, format, {CategoryRepository(*from.db).keys(), false});
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        e.file = file.readAll();
    InterchangeBank to;
    // No format is named, so the import must also recognise the file it is given.
    e.in = importQuestions(*to.db, path, {});
    e.after = storedRows(*to.db);
    return e;
}

// The rows without the mark, which only CSV carries.
QStringList unmarked(QStringList rows)
{
    for (QString& row : rows) {
        QStringList parts = row.split(" | ");
        // Field 9 is the mark. The split relies on no field before it holding " | ", which is true
        // of the texts in fill().
        parts[9] = "0";
        row = parts.join(" | ");
    }
    return rows;
}

} // namespace

// The format tests share exchange(), which fills one bank, exports it and imports the file into a
// second, then compare the rows of the two. The others drive exportQuestions() themselves, for the
// choice of questions, a stopped export and an empty category.
class TestRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    // Texts with markup go as CDATA, as Moodle's own writer has them, so that Moodle's reader
    // keeps the blank between a tag and a letter outside ASCII; carriage returns stand between
    // sections.
    void moodleXml()
    {
        const Exchanged e = exchange(Format::Moodle, "bank.xml");
        // The marks are levelled on the expected side alone, so the import must really leave its
        // questions unmarked.
        QCOMPARE(e.after, unmarked(e.before));
        QVERIFY2(e.out.exitCode() == 0, qPrintable(e.out.text()));
        QVERIFY2(e.in.exitCode() == 0, qPrintable(e.in.text()));
        const QString text = QString::fromUtf8(e.file);
        // An XML reader turns a bare carriage return into a line feed, and a reference is not
        // decoded inside CDATA, so "&#13;" has to stand between two sections. A text without
        // special characters is written without CDATA.
        for (const char* written :
             {"<text><![CDATA[<b>Note :</b> élève]]></text>",
              "<text><![CDATA[<p>One</p>]]>&#13;<![CDATA[\n<p>two</p>]]></text>",
              "<text><![CDATA[Ends a section: ]]]]><![CDATA[> here]]></text>",
              "<text><![CDATA[a & b]]></text>", "<text>Is 2 + 2 = 4?</text>"})
            QVERIFY2(text.contains(QString::fromUtf8(written)), written);
    }

    void gift()
    {
        const Exchanged e = exchange(Format::Gift, "bank.gift");
        QCOMPARE(e.after, unmarked(e.before));
        QVERIFY2(e.out.exitCode() == 0, qPrintable(e.out.text()));
        QVERIFY2(e.in.exitCode() == 0, qPrintable(e.in.text()));
        const QString text = QString::fromUtf8(e.file);
        // A single slash would part two levels of the category path, so the one in the name is
        // doubled.
        for (const char* escaped : {"\\~ called? \\#1", "equals \\=", "colon \\:", "backslash \\\\",
                                    "\\{1, 2\\}", "prime</b>?\\nPick all.",
                                    "$CATEGORY: "
                                    "$course$/top/"
                                    "Algebra // Geometry"})
            QVERIFY2(text.contains(QLatin1String(escaped)), escaped);
    }

    void csv()
    {
        const Exchanged e = exchange(Format::Csv, "bank.csv", true);
        // Compared without unmarked(), as CSV brings the marks back too.
        QCOMPARE(e.after, e.before);
        QVERIFY2(e.out.exitCode() == 0, qPrintable(e.out.text()));
        QVERIFY2(e.in.exitCode() == 0, qPrintable(e.in.text()));
        // The literal is split because C and A are hexadecimal digits: written in one piece,
        // "\xBFCA" would be read as a single escape.
        QVERIFY(e.file.startsWith("\xEF\xBB\xBF"
                                  "CATEGORY,TITLE,AUTHOR,COURSE,QUESTION,"));
        // The rows carry a category's name but not its other details, so the same bytes are
        // imported once more into a bank that can be asked for them.
        InterchangeBank again;
        QFile file(again.file("bank.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(e.file);
        // Closed before the import, so that buffered bytes are in the file when it is read.
        file.close();
        importQuestions(*again.db, file.fileName(), {});
        const Category first = CategoryRepository(*again.db).all().front();
        // The key is taken from the category found, since it may differ from bank to bank; the
        // other four fields are compared.
        QCOMPARE(first, (Category{first.key, "Algebra / Geometry", "Year 9", "M. Curie",
                                  "Maths, term 1"}));
    }

    // Formats without a place for a category's title, author and course say so.
    void categoryDetailsAreReported()
    {
        const Exchanged e = exchange(Format::Gift, "bank.gift", true);
        // All seven questions go out as they stand, yet the lost details make the code 1.
        QCOMPARE(e.out.exitCode(), 1);
        QCOMPARE(e.out.lines.front().notes,
                 QStringList{"its title, author and course are not written: GIFT has no place "
                             "for them"});
        QCOMPARE(e.out.summary(), QString("bank.gift: 7 exported as they stand, 0 adapted, 0 "
                                          "skipped; 1 category without its title, author and "
                                          "course."));
        // The questions are numbered across the export.
        QCOMPARE(e.out.lines.back().place, QString("question 7"));
    }

    // The marked questions of every category, and nothing else.
    void markedQuestions()
    {
        InterchangeBank from;
        fill(*from.db, false);
        const QString path = from.file("marked.csv");
        // With no category listed and the marked ones asked for, the choice goes across both
        // categories.
        const InterchangeReport out = exportQuestions(*from.db, path, Format::Csv, {{}, true});
        QCOMPARE(out.lines.size(), size_t(3));
        InterchangeBank to;
        importQuestions(*to.db, path, {});
        QStringList marked;
        // The expected rows are picked from the source by field 9, the mark, so the comparison
        // also covers their order.
        for (const QString& row : storedRows(*from.db))
            if (row.section(" | ", 9, 9) == "1")
                marked << row;
        QCOMPARE(storedRows(*to.db), marked);
    }

    // A stopped export leaves the file that was there as it was, and no scratch file beside it.
    void cancelledExportKeepsTheFile()
    {
        InterchangeBank bank;
        fill(*bank.db, false);
        // A folder of its own, so that the listing at the end shows nothing but what the export
        // left there.
        QTemporaryDir folder;
        const QString path = folder.filePath("old.xml");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // The progress callback returns true to go on. It does so while nothing is done and stops
        // the export at the first call that reports progress, after the work has begun.
        const InterchangeReport report =
            exportQuestions(*bank.db, path, Format::Moodle, {CategoryRepository(*bank.db).keys()},
                            [](qint64 done, qint64) { return done == 0; });
        QVERIFY(report.cancelled);
        QCOMPARE(report.exitCode(), 1);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"old.xml"});
    }

    void nothingToExport()
    {
        InterchangeBank bank;
        const int empty = CategoryRepository(*bank.db).insert({0, "Empty", "", "", ""});
        try {
            // Given the key of a category that exists but is empty; the export must throw and not
            // write an empty quiz.
            exportQuestions(*bank.db, bank.file("x.xml"), Format::Moodle, {{empty}});
            // Reached when nothing was thrown; without it the test would pass in silence.
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.description(), QString("The chosen categories hold no questions."));
        }
        // The refusal must not leave a new file behind.
        QVERIFY(!QFileInfo::exists(bank.file("x.xml")));
    }
};

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_round_trip.moc"
