// Files that once broke a reader or came in otherwise than Moodle reads them: the smallest file
// that shows each, with what the bank then holds, the whole report and the exit code; a file
// that must be refused adds nothing and names its line.
#include "core/error.h"
#include "core/interchange/html_text.h"
#include "core/interchange/import_questions.h"
#include "interchange_fixture.h"

#include <QtTest>
#include <random>

using namespace examora;
using namespace examora::test;

namespace
{

QByteArray moodle(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?>\n<quiz>\n" + body + "\n</quiz>\n";
}

// A multichoice question of Moodle XML on one line, its texts as given.
QByteArray choice(const QByteArray& text, const QByteArray& right = "yes",
                  const QByteArray& wrong = "no")
{
    // The right answer is written first, so the stored answer is A. The texts go in unescaped:
    // markup passed raw becomes XML elements, and a caller that wants it read as characters must
    // escape it or wrap it with cdata().
    return "<question type=\"multichoice\"><questiontext><text>" + text +
           "</text></questiontext><answer fraction=\"100\"><text>" + right +
           "</text></answer><answer fraction=\"0\"><text>" + wrong + "</text></answer></question>";
}

// The text as one CDATA section, split where it holds "]]>".
QByteArray cdata(const QString& text)
{
    // For "a]]>b" this gives "<![CDATA[a]]]]><![CDATA[>b]]>": the first section ends after "a]]"
    // and the second begins with ">b", so neither holds the closing mark and the reader joins them
    // to the text as it was.
    return "<![CDATA[" + text.toUtf8().replace("]]>", "]]]]><![CDATA[>") + "]]>";
}

// The file is closed when the function returns, so its content is written out before the importer
// opens the path. WriteOnly truncates, so a name can be used again in one bank with new content.
// The name matters: its base becomes the category of questions that name none, and its ending
// takes part in choosing the reader when no format is given.
QString write(const InterchangeBank& bank, const QString& name, const QByteArray& content)
{
    const QString path = bank.file(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

} // namespace

// Two of the tests are driven by tables: Qt Test calls file_data() before file() and
// activeContent_data() before activeContent(), then runs the test once for each row with a bank of
// its own. The other two slots stand alone: aikenNamed() passes the format explicitly, and
// removalLeavesNoActiveContent() calls the cleaning function directly, without a bank.
class TestReaderFaults : public QObject
{
    Q_OBJECT

private slots:
    // A new case needs one value for each column, in the order the columns are added here; file()
    // fetches them by these names.
    void file_data()
    {
        QTest::addColumn<QString>("name");
        // A bare string literal is put in a row as a QString, so content must be given as a
        // QByteArray, through moodle() or an explicit constructor.
        QTest::addColumn<QByteArray>("content");
        // A row reads: category, type, answer letters, five responses, explanation, mark, question
        // text, parted by " | ". Unused responses stay as empty fields, and a line break in a text
        // is shown as "\n" in two characters.
        QTest::addColumn<QStringList>("rows"); // storedRows, or none
        QTest::addColumn<QString>("report");   // the report's text, or the error's
        QTest::addColumn<int>("exit");         // the command line's; 2 for an error

        // These are real XML elements, not escaped markup, so the XML reader itself has to go down
        // 58000 levels unless it stops at its limit.
        const QByteArray deep =
            QByteArray("<b>").repeated(58000) + "x" + QByteArray("</b>").repeated(58000);
        QTest::newRow("moodle: nested past any text's need")
            << "deep.xml" << moodle(choice(deep)) << QStringList()
            << "321 Invalid file format: line 3: elements nested more than 256 deep" << 2;
        // The nesting here lies outside any <text>, so the limit has to hold for the structure of
        // the question as well as for the content of its texts.
        QTest::newRow("moodle: feedback inside feedback")
            << "deep.xml"
            << moodle("<question type=\"truefalse\"><questiontext><text>Q?</text></questiontext>"
                      "<answer fraction=\"100\"><text>true</text>" +
                      QByteArray("<feedback>").repeated(60000) +
                      QByteArray("</feedback>").repeated(60000) + "</answer></question>")
            << QStringList()
            << "321 Invalid file format: line 3: elements nested more than 256 deep" << 2;
        // The 200 elements stand inside quiz, question, questiontext and text, 204 levels in all
        // and so under the limit of 256. Tags written as elements leave just their characters in
        // the bank: "Deep?".
        QTest::newRow("moodle: nested markup within bounds")
            << "fine.xml"
            << moodle(choice(QByteArray("<i>").repeated(200) + "Deep?" +
                             QByteArray("</i>").repeated(200)))
            << QStringList{"fine | MC | A | yes | no |  |  |  |  | 0 | Deep?"}
            << "line 3 \"Deep?\": imported into \"fine\"\n"
               "fine.xml: 1 imported as they stand, 0 adapted, 0 skipped.\n"
            << 0;
        QTest::newRow("moodle: indented texts trimmed as Moodle trims them")
            << "trim.xml"
            << moodle("<question type=\"multichoice\">\n"
                      "  <name>\n    <text>\n      Indented\n    </text>\n  </name>\n"
                      "  <questiontext format=\"html\">\n    <text>\n      Which is right?\n"
                      "    </text>\n  </questiontext>\n"
                      "  <generalfeedback>\n    <text>\t Because.\r\n  </text>\n"
                      "  </generalfeedback>\n"
                      "  <answer fraction=\"100\">\n    <text>\n      right answer\n"
                      "    </text>\n  </answer>\n"
                      "  <answer fraction=\"0\">\n    <text><![CDATA[\n  <b>wrong</b>\n"
                      "]]></text>\n  </answer>\n</question>")
            << QStringList{"trim | MC | A | right answer | <b>wrong</b> |  |  |  | Because. | 0 | "
                           "Which is right?"}
            << "line 3 \"Indented\": imported into \"trim\"\n"
               "trim.xml: 1 imported as they stand, 0 adapted, 0 skipped.\n"
            << 0;

        // The summary counts questions; a category's description is a loss of its own.
        const QByteArray described =
            "<question type=\"category\"><category><text>$course$/top/A</text></category>"
            "<info format=\"html\"><text>About A.</text></info></question>\n";
        QTest::newRow("moodle: one question under two category descriptions")
            << "d.xml"
            << moodle(described + QByteArray(described).replace("/A<", "/B<").replace("A.", "B.") +
                      choice("Q?"))
            << QStringList{"B | MC | A | yes | no |  |  |  |  | 0 | Q?"}
            << "line 3 \"A\": adapted\n    the category's description is not kept\n"
               "line 4 \"B\": adapted\n    the category's description is not kept\n"
               "line 5 \"Q?\": imported into \"B\"\n"
               "d.xml: 1 imported as they stand, 0 adapted, 0 skipped; 2 category descriptions "
               "not kept.\n"
            << 1;

        // GIFT as Moodle reads it.
        const QString second = "    a second set of answers in one question; the bank holds one "
                               "set per question (a blank line must end each question)\n";
        QTest::newRow("gift: a second set of answers skips that question alone")
            << "g.gift"
            << QByteArray("Before. {T}\n\nTwo gaps {=a ~b} and {=c ~d}.\n\n"
                          "::Cloze::Gaps {1:MC:~a~=b} and {1:SA:=c}.\n\nAfter. {F}\n")
            << QStringList{"g | TF | A | True | False |  |  |  |  | 0 | Before.",
                           "g | TF | B | True | False |  |  |  |  | 0 | After."}
            << "line 1 \"Before.\": imported into \"g\"\n"
               "line 3 \"Two gaps\": skipped\n" +
                   second + "line 5 \"Cloze\": skipped\n" + second +
                   "line 7 \"After.\": imported into \"g\"\n"
                   "g.gift: 2 imported as they stand, 0 adapted, 2 skipped.\n"
            << 1;
        // With a single group there is no second set to complain of, so the reason given is the
        // type of question. The label shows the group as "_____", as it would in a question text.
        QTest::newRow("gift: one gap of embedded answers")
            << "g.gift" << QByteArray("Capital {1:MC:~Lyon~=Paris} of France.\n") << QStringList()
            << "line 1 \"Capital _____ of France.\": skipped\n"
               "    an embedded-answers (cloze) question; the bank holds True/False, Multiple "
               "Choice and Multiple Answer questions\n"
               "g.gift: 0 imported as they stand, 0 adapted, 1 skipped.\n"
            << 1;
        // Shared by both questions of the next row; each adapted question carries its own note.
        const QString gap = "    its answers stood inside the text: the gap is shown as _____\n";
        // The gap takes the place of the braces and adds no blank: the full stop stays next to it
        // in the first question, and the second begins with it. An adapted question makes the exit
        // code 1 even when nothing is skipped.
        QTest::newRow("gift: a gap with the text's own spacing")
            << "g.gift"
            << QByteArray("The sun rises in {=the east ~the west}.\n\n{=Paris ~Lyon} is the "
                          "capital.\n")
            << QStringList{"g | MC | A | the east | the west |  |  |  |  | 0 | The sun rises in "
                           "_____.",
                           "g | MC | A | Paris | Lyon |  |  |  |  | 0 | _____ is the capital."}
            << "line 1 \"The sun rises in _____.\": adapted into \"g\"\n" + gap +
                   "line 3 \"_____ is the capital.\": adapted into \"g\"\n" + gap +
                   "g.gift: 0 imported as they stand, 2 adapted, 0 skipped.\n"
            << 1;
        // Each line of the text loses its indent but the break between them stays, and blanks
        // around the responses go. The carriage returns must not survive in any field.
        QTest::newRow("gift: continued lines trimmed")
            << "g.gift"
            << QByteArray("::Indented::First line\r\n    second line {\r\n\t=right  \r\n"
                          "    ~wrong\r\n}\r\n")
            << QStringList{"g | MC | A | right | wrong |  |  |  |  | 0 | First line\\nsecond line"}
            << "line 1 \"Indented\": imported into \"g\"\n"
               "g.gift: 1 imported as they stand, 0 adapted, 0 skipped.\n"
            << 0;

        // Aiken, found in a .txt file when every question of it is plainly Aiken.
        const QByteArray aiken = "What is 2 + 2?\nA. 3\nB) 4\n  C. 5\nANSWER: B\n\n"
                                 "Capital of France?\r\nA) Paris\r\nB) Lyon\r\nANSWER: A\r\n";
        QTest::newRow("aiken: a .txt file of Aiken questions")
            << "q.txt" << aiken
            << QStringList{"q | MC | B | 3 | 4 | 5 |  |  |  | 0 | What is 2 + 2?",
                           "q | MC | A | Paris | Lyon |  |  |  |  | 0 | Capital of France?"}
            << "line 1 \"What is 2 + 2?\": imported into \"q\"\n"
               "line 7 \"Capital of France?\": imported into \"q\"\n"
               "q.txt: 2 imported as they stand, 0 adapted, 0 skipped.\n"
            << 0;
        // One question in braces makes the whole file GIFT. The Aiken blocks have no braces, so
        // they are read as descriptions and skipped, with their lines joined by blanks in the
        // label.
        QTest::newRow("aiken: a .txt file with one question of GIFT is GIFT")
            << "q.txt" << aiken + "\nSky blue? {T}\n"
            << QStringList{"q | TF | A | True | False |  |  |  |  | 0 | Sky blue?"}
            << "line 1 \"What is 2 + 2? A. 3 B) 4 C. 5 ANSWER: B\": skipped\n"
               "    a description (no question to answer); the bank holds True/False, Multiple "
               "Choice and Multiple Answer questions\n"
               "line 7 \"Capital of France? A) Paris B) Lyon ANSWER: A\": skipped\n"
               "    a description (no question to answer); the bank holds True/False, Multiple "
               "Choice and Multiple Answer questions\n"
               "line 12 \"Sky blue?\": imported into \"q\"\n"
               "q.txt: 1 imported as they stand, 0 adapted, 2 skipped.\n"
            << 1;

        // Active content goes from every reader's texts, and the report says so.
        const QString scriptNote =
            "    its active content, which would run in students' browsers, is removed: ";
        // The "=" of the attribute is escaped for GIFT, since a bare one would start another
        // response. What is taken from the question text and from the response is gathered in one
        // note.
        QTest::newRow("gift: script in the question and a response")
            << "g.gift"
            << QByteArray("[html]Pick<script>alert(1)</script> one. "
                          "{=<b onclick\\=\"x()\">yes</b> ~no}\n")
            << QStringList{"g | MC | A | <b>yes</b> | no |  |  |  |  | 0 | Pick one."}
            << "line 1 \"Pick one.\": adapted into \"g\"\n" + scriptNote +
                   "<script> and onclick\ng.gift: 0 imported as they stand, 1 adapted, 0 "
                   "skipped.\n"
            << 1;
        QTest::newRow("csv: an iframe in the explanation")
            << "c.csv"
            << QByteArray("QUESTION,ANSWER,RESPONSEA,RESPONSEB,EXPLANATION\n"
                          "Pick.,A,a,b,\"See <iframe src=\"\"https://x.example\"\"></iframe>"
                          "this.\"\n")
            << QStringList{"c | MC | A | a | b |  |  |  | See this. | 0 | Pick."}
            << "line 2 \"Pick.\": adapted into \"c\"\n" + scriptNote +
                   "<iframe>\nc.csv: 0 imported as they stand, 1 adapted, 0 skipped.\n"
            << 1;
        // The general feedback comes first in the explanation, then the answer's feedback on a new
        // line after its letter, "A) ". The link keeps its text and loses its href. The note names
        // onerror before the javascript: address although the general feedback stands first in the
        // file, so its order is not that of the file.
        QTest::newRow("moodle: answer feedback and general feedback")
            << "m.xml"
            << moodle("<question type=\"multichoice\"><questiontext><text>Pick.</text>"
                      "</questiontext><generalfeedback><text><![CDATA[<a href=\"javascript:go()\">"
                      "Why</a>]]></text></generalfeedback><answer fraction=\"100\"><text>yes"
                      "</text><feedback><text><![CDATA[<img src=\"a.png\" onerror=\"x()\">]]>"
                      "</text></feedback></answer><answer fraction=\"0\"><text>no</text></answer>"
                      "</question>")
            << QStringList{"m | MC | A | yes | no |  |  |  | <a>Why</a>\\nA) <img src=\"a.png\"> | "
                           "0 | Pick."}
            << "line 3 \"Pick.\": adapted into \"m\"\n" + scriptNote +
                   "onerror and a javascript: address\n"
                   "    the feedback of response A is added to the explanation\n"
                   "m.xml: 0 imported as they stand, 1 adapted, 0 skipped.\n"
            << 1;

        // A question text that shows nothing is no question text.
        const QString noText = "skipped\n    it has no question text\n";
        QTest::newRow("moodle: a text of an empty paragraph")
            << "e.xml" << moodle(choice("&lt;p dir=\"ltr\"&gt;&lt;/p&gt;")) << QStringList()
            << "line 3: " + noText + "e.xml: 0 imported as they stand, 0 adapted, 1 skipped.\n"
            << 1;
        // The references stand in CDATA, so XML leaves them alone and they are decoded as HTML:
        // both are no-break spaces, and these count as blank.
        QTest::newRow("moodle: a text of blanks and a line break")
            << "e.xml" << moodle(choice("<![CDATA[&nbsp; <br> &#160;]]>")) << QStringList()
            << "line 3: " + noText + "e.xml: 0 imported as they stand, 0 adapted, 1 skipped.\n"
            << 1;
        // The text is judged after the script is taken out. Nothing is left, so the question is
        // skipped for want of a text, and no note on active content is given.
        QTest::newRow("gift: a text of a script only")
            << "e.gift" << QByteArray("[html]<script>x()</script> {T}\n") << QStringList()
            << "line 1: " + noText + "e.gift: 0 imported as they stand, 0 adapted, 1 skipped.\n"
            << 1;
        QTest::newRow("csv: a text of markup only")
            << "e.csv" << QByteArray("QUESTION,ANSWER,RESPONSEA,RESPONSEB\n<p><br></p>,A,a,b\n")
            << QStringList()
            << "line 2: " + noText + "e.csv: 0 imported as they stand, 0 adapted, 1 skipped.\n"
            << 1;
        // An image counts as something shown, so a text without a single word is accepted. The
        // report still has no label for it.
        QTest::newRow("moodle: a text of an image")
            << "i.xml" << moodle(choice("<![CDATA[<p><img src=\"a.png\"></p>]]>"))
            << QStringList{"i | MC | A | yes | no |  |  |  |  | 0 | <p><img src=\"a.png\"></p>"}
            << "line 3: imported into \"i\"\ni.xml: 1 imported as they stand, 0 adapted, 0 "
               "skipped.\n"
            << 0;
    }

    // Named with --format, a file is Aiken however its questions look; a question past the
    // five responses is adapted by the bank's rules, one whose answer names no option skipped,
    // and a block that is no Aiken question stops the file at its line.
    void aikenNamed()
    {
        // One bank serves the whole test, so the last check can show that none of the refused
        // files added a row.
        InterchangeBank bank;
        const QByteArray six = "Pick the sixth.\nA. a\nB. b\nC. c\nD. d\nE. e\nF. f\n"
                               "ANSWER: f\n\nNo such.\nA. a\nB. b\nANSWER: Z\n";
        const InterchangeReport report =
            importQuestions(*bank.db, write(bank, "six.txt", six), {{}, Format::Aiken});
        QCOMPARE(report.text(), QString("line 1 \"Pick the sixth.\": adapted into \"six\"\n"
                                        "    the bank holds five responses: \"e\" left out\n"
                                        "line 10 \"No such.\": skipped\n"
                                        "    its ANSWER Z names none of its options\n"
                                        "six.txt: 0 imported as they stand, 1 adapted, 1 "
                                        "skipped.\n"));
        QCOMPARE(storedRows(*bank.db),
                 QStringList{"six | MC | E | a | b | c | d | f |  | 0 | Pick the sixth."});

        // Gives the error's text, or an empty string when the import goes through, so that a file
        // wrongly accepted fails the comparison instead of passing unseen.
        const auto refused = [&](const QByteArray& content) {
            try {
                importQuestions(*bank.db, write(bank, "bad.aiken", content), {{}, Format::Aiken});
            } catch (const Error& e) {
                return errorText(e);
            }
            return QString();
        };
        QCOMPARE(refused("Q?\nA. a\nB. b\n\nNext?\nA. x\nANSWER: A\n"),
                 QString("321 Invalid file format: line 3: an Aiken question ends with a line "
                         "\"ANSWER: X\""));
        // Option letters must run on from A without a gap, since the ANSWER line refers to them.
        QCOMPARE(refused("Q?\nA. a\nC. c\nANSWER: A\n"),
                 QString("321 Invalid file format: line 3: option C where B was expected"));
        QCOMPARE(refused("Q?\nanswer\n"),
                 QString("321 Invalid file format: line 2: an Aiken question's options follow "
                         "its text, one a line as \"A. text\" or \"A) text\""));
        QCOMPARE(refused("Q?\nA. a\nANSWER: A\nmore\n"),
                 QString("321 Invalid file format: line 4: a line after the ANSWER line (a blank "
                         "line must end each question)"));
        // The one row is the question from six.txt.
        QCOMPARE(storedRows(*bank.db).size(), 1);
    }

    // Each form of active content goes, once named; harmless markup stays as written.
    void activeContent_data()
    {
        // The first column is the text as written in the file, the second what the bank must hold,
        // the third the names in the order the note gives them.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("removed");

        QTest::newRow("script") << "<p>Hi<script>alert(1)</script></p>"
                                << "<p>Hi</p>" << QStringList{"<script>"};
        // HTML ignores the slash in a script's start tag, so the element is still open and
        // everything up to </script> is script, not text.
        QTest::newRow("script written <script/>") << "Hi<SCRIPT/>alert(1)</script>."
                                                  << "Hi." << QStringList{"<script>"};
        QTest::newRow("style") << "<style>p{color:red}</style><p>Hi</p>"
                               << "<p>Hi</p>" << QStringList{"<style>"};
        QTest::newRow("event attribute") << "<p onclick=\"steal()\">Hi</p>"
                                         << "<p>Hi</p>" << QStringList{"onclick"};
        // The kept attributes stay as written, with their own quotes and the closing slash, while
        // the note gives the removed name in lower case.
        QTest::newRow("event attribute among others, any case, unquoted")
            << "<img src=\"x.png\" ONERROR=alert(1) alt='x'/>"
            << "<img src=\"x.png\" alt='x'/>" << QStringList{"onerror"};
        // A slash parts attributes just as a blank does, so onload is an attribute here. The tag
        // is put together again with a blank before src.
        QTest::newRow("event attribute after a slash")
            << "<img/src=\"x\"/onload=go()>Hi"
            << "<img src=\"x\">Hi" << QStringList{"onload"};
        QTest::newRow("javascript: address")
            << "<a href=\"javascript:alert(1)\">link</a>"
            << "<a>link</a>" << QStringList{"a javascript: address"};
        // Decoded, the address is " java", a tab, then "script:alert(1)". Browsers drop the
        // leading blank and the tab from an address and would run it, so it has to be compared
        // after the same decoding and dropping.
        QTest::newRow("javascript: address spelt with references and blanks")
            << "<a href=\" &#106;ava&#x09;script&colon;alert(1)\" title=\"t\">x</a>"
            << "<a title=\"t\">x</a>" << QStringList{"a javascript: address"};
        QTest::newRow("vbscript: address") << "<a href='VBScript:msgbox(1)'>x</a>"
                                           << "<a>x</a>" << QStringList{"a vbscript: address"};
        QTest::newRow("iframe") << "Map <iframe src=\"https://x.example\"></iframe>here"
                                << "Map here" << QStringList{"<iframe>"};
        // The tags go but the content stays, unlike that of a script or style: "fallback" becomes
        // part of the text.
        QTest::newRow("object and its parameters")
            << "<object data=\"x.swf\"><param name=\"a\" value=\"b\">fallback</object>"
            << "fallback" << QStringList{"<object>", "<param>"};
        QTest::newRow("embed") << "<embed src=\"x.swf\">Hi"
                               << "Hi" << QStringList{"<embed>"};
        // The button's label stays for the same reason, and so runs into the "Hi" that follows.
        QTest::newRow("form and its controls")
            << "<form action=\"https://x.example\"><input name=\"p\"><button>Send</button>"
               "</form>Hi"
            << "SendHi" << QStringList{"<form>", "<input>", "<button>"};
        // Taking out the inner <script></script> and the stray </script> leaves
        // "<script>alert(1)</script>Hi", a script that was not there before. One pass is therefore
        // not enough; the result has to be cleaned again until nothing more is found. The name is
        // still given once.
        QTest::newRow("markup that a removal would join into a script")
            << "<<script></script>script>alert(1)<</script>/script>Hi"
            << "Hi" << QStringList{"<script>"};
        // A browser that runs scripts reads the content of noscript as raw text up to </noscript>,
        // so the image is a real tag; one that does not sees it inside the title. The element goes
        // with its raw text, and the image then loses its handler. The last "> is left over as
        // plain text.
        QTest::newRow("raw text that hides a tag in an attribute")
            << "<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\">"
            << "<img src=x>\">" << QStringList{"<noscript>", "onerror"};
        // Inside svg the section ends at "]]>" and the image after it is a real tag. Elsewhere in
        // HTML the same characters open a comment that ends at the first ">", which puts the image
        // in the title. Removing the whole section leaves one reading.
        QTest::newRow("a CDATA section read otherwise inside svg")
            << "<svg><![CDATA[</svg><a title=\"]]><img src=x onerror=alert(1)>\">"
            << "<svg><img src=x>\">" << QStringList{"<![CDATA[", "onerror"};
        // HTML takes "<!-->" as a complete, empty comment, so the image after it is live and not
        // commented out.
        QTest::newRow("a comment closed at once")
            << "<!--><img src=x onerror=alert(1)>-->"
            << "<!--><img src=x>-->" << QStringList{"onerror"};
        // Markup that follows the text on a page could close the tag, so its handler must go even
        // without a ">".
        QTest::newRow("a tag left open at the end") << "Hi <img src=x onerror=alert(1) "
                                                    << "Hi <img src=x" << QStringList{"onerror"};

        // Near misses that a coarser search would hit: "on" at the start of a title's value,
        // "onclick" in plain text outside a tag, a script inside a real comment, a "<" followed by
        // a blank, and an unknown tag <y>.
        const QString harmless =
            "<p dir=\"ltr\" style=\"text-align: center;\"><b>Bold</b> <i>it</i><br><span "
            "class=\"x\">&nbsp;\u00e9</span> <a href=\"https://example.org/a?b=1&amp;c=2\" "
            "title=\"on top\">link</a> <img src=\"@@PLUGINFILE@@/a.png\" alt=\"a\"> 1 < 2, "
            "x<y> <table><tr><td>1</td></tr></table> <!-- <script>no</script> --> "
            "<a href=\"mailto:a@example.org\">mail</a> one=\"onclick\"</p>";
        QTest::newRow("harmless markup") << harmless << harmless << QStringList();
    }

    void activeContent()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QStringList, removed);

        InterchangeBank bank;
        // The markup goes through twice, as the question text and, after "no", as the wrong
        // response, so both kinds of text are cleaned. CDATA makes it reach the importer as
        // characters; written bare, it would be parsed as XML.
        const QString path =
            write(bank, "a.xml", moodle(choice(cdata(text), "yes", cdata("no" + text))));
        const InterchangeReport report = importQuestions(*bank.db, path, {});
        QCOMPARE(report.lines.size(), size_t(1));
        const QStringList rows = storedRows(*bank.db);
        QCOMPARE(rows.size(), 1);
        // Field 10 is the last one and is taken to the end of the row; field 4 is response B.
        QCOMPARE(rows[0].section(" | ", 10), stored);
        QCOMPARE(rows[0].section(" | ", 4, 4), "no" + stored);
        if (removed.isEmpty()) {
            QCOMPARE(report.lines[0].notes, QStringList());
            QCOMPARE(report.exitCode(), 0);
        } else {
            // Builds the list as the note words it: "<form>", "<input>" and "<button>" give
            // "<form>, <input> and <button>", and a single name stands alone. A name found in both
            // texts is still listed once.
            QString list = removed.last();
            if (removed.size() > 1)
                list = removed.mid(0, removed.size() - 1).join(", ") + " and " + list;
            QCOMPARE(report.lines[0].notes,
                     QStringList{"its active content, which would run in students' browsers, "
                                 "is removed: " +
                                 list});
            QCOMPARE(report.exitCode(), 1);
        }
    }

    // Whatever the markup, what the removal leaves holds no active content: passing it again
    // changes nothing and finds nothing.
    void removalLeavesNoActiveContent()
    {
        // Whole tags stand beside halves such as "scr" and "ipt", so that removing what lies
        // between two pieces can join them into a new tag. The quotes, comment marks and raw text
        // elements change how the pieces after them are read.
        static const char* const pieces[] = {
            "<",         ">",       "/",           "script", "scr",     "ipt",        "<script>",
            "</script>", "<img",    " onerror=",   "on",     "load",    "\"",         "'",
            "=",         " ",       "javascript:", "&#106;", "&colon;", "<a href=",   "<!--",
            "-->",       "--!>",    "<![CDATA[",   "]]>",    "<svg>",   "<noscript>", "</noscript>",
            "<style>",   "</style", "x",           "\n",     "<iframe", "<form>",     "<?",
            "</ ",       "\t",      "<p title=\""};
        // The fixed seed gives the same texts on each run with the same standard library, so a
        // failure can be repeated.
        std::mt19937 random(7);
        // Both bounds are included, hence the - 1.
        std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
        std::uniform_int_distribution<int> length(1, 30);
        for (int i = 0; i < 5000; ++i) {
            QString text;
            for (int n = length(random); n > 0; --n)
                text += QLatin1String(pieces[piece(random)]);
            QStringList removed;
            const QString once = withoutActiveContent(text, removed);
            QStringList again;
            // The first call may remove anything; the second must be given nothing to do. It fills
            // the list before && looks at it. A failure prints the text, the first result and what
            // the second call found.
            QVERIFY2(withoutActiveContent(once, again) == once && again.isEmpty(),
                     qPrintable(text + " -> " + once + " -> " + again.join(", ")));
        }
    }

    void file()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, rows);
        QFETCH(QString, report);
        QFETCH(int, exit);

        InterchangeBank bank;
        const QString path = write(bank, name, content);
        // A row expects either a report or an error, and both share one column. An unexpected
        // error fails on its text, and so does a report where an error was due.
        try {
            const InterchangeReport result = importQuestions(*bank.db, path, {});
            QCOMPARE(result.text(), report);
            QCOMPARE(result.exitCode(), exit);
        } catch (const Error& e) {
            QCOMPARE(errorText(e), report);
            // An error has no report to ask for an exit code, so this checks the row itself:
            // whoever expects an error must write 2.
            QCOMPARE(2, exit);
        }
        // Checked after an error too, where the expected list is empty: a refused file must leave
        // nothing behind.
        QCOMPARE(storedRows(*bank.db), rows);
        QString fault;
        QVERIFY2(allWhole(*bank.db, &fault), qPrintable(fault));
    }
};

// The guiless main runs without a display. The class is defined in this .cpp, so its moc output
// has to be included after it.
QTEST_GUILESS_MAIN(TestReaderFaults)
#include "tst_reader_faults.moc"
