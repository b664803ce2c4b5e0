// The QTI 2.1 package: a zip archive whose manifest lists the test and one item per question,
// each item a choice interaction with the bank's responses, correct letters and explanation.
#include "core/interchange/export_questions.h"
#include "core/interchange/question_shape.h"
#include "interchange_fixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>
#include <random>
#include <zip.h>

using namespace examora;
using namespace examora::test;

namespace
{

// The files of a zip archive by name.
QMap<QString, QByteArray> unzip(const QString& path)
{
    // A QMap sorts by key, so its keys come back in alphabetical order whatever the order of
    // entries in the archive; package() compares against that sorted order.
    QMap<QString, QByteArray> files;
    int error = 0;
    // An archive that cannot be opened gives an empty map, so a caller sees the fault as missing
    // files in its comparison.
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return files;
    // Entries are taken by index, so no name has to be known beforehand. Flags of 0 ask for each
    // entry unpacked.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        // The buffer takes the unpacked size from the entry's record, which lets one read fetch
        // the whole file.
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // The name in st belongs to the open archive, so it is copied into a QString before
        // zip_close. Of two entries with one name, the later would replace the earlier.
        files.insert(QString::fromUtf8(st.name), data);
    }
    zip_close(archive);
    return files;
}

// The values of an attribute on every element of that name, in document order.
QStringList attributes(const QByteArray& xml, const QString& element, const QString& attribute)
{
    // An element without the attribute still adds an empty string, so the list has one value per
    // matching element. Names are compared without their namespace prefix.
    QStringList values;
    QXmlStreamReader in(xml);
    while (!in.atEnd())
        if (in.readNext() == QXmlStreamReader::StartElement && in.name() == element)
            values << in.attributes().value(attribute).toString();
    // Reading runs to the end of the document, so each call also checks that the XML is well
    // formed. A parse error replaces the values with a single "error: ..." entry, which then shows
    // up in the failed comparison.
    return in.hasError() ? QStringList{"error: " + in.errorString()} : values;
}

// The texts of every element of that name, markup included as written.
QStringList texts(const QByteArray& xml, const QString& element)
{
    // A plain text search rather than a parse: the parser would resolve references and split inner
    // markup, while the tests compare the exact characters written, such as &lt; or <br/>.
    QStringList values;
    const QString whole = QString::fromUtf8(xml);
    qsizetype at = 0;
    // The bracket is left open so that a tag with attributes matches too. A longer element name
    // with the same beginning would match as well, so the name asked for must not begin another
    // one in the file.
    const QString open = "<" + element;
    const QString close = "</" + element + ">";
    while ((at = whole.indexOf(open, at)) >= 0) {
        // The content starts after the > that ends the opening tag and stops at the first closing
        // tag of that name. An element nested in one of the same name would therefore cut the text
        // short.
        const qsizetype start = whole.indexOf('>', at) + 1;
        const qsizetype end = whole.indexOf(close, start);
        // Line breaks and indentation around the content are trimmed, so the tests do not depend
        // on the layout of the file.
        values << whole.mid(start, end - start).trimmed();
        at = end;
    }
    return values;
}

// Builds a question ready to insert. Takes at most five responses, and answer holds the letters of
// the correct ones, each from A to E; both are used as array positions without a check.
Question saved(int key, const QString& type, const QString& text, const QStringList& responses,
               const QString& answer, const QString& explanation)
{
    // Responses not given stay empty strings, and their flags stay false.
    std::array<QString, 5> r;
    std::array<bool, 5> correct{};
    for (int i = 0; i < responses.size(); ++i)
        r[size_t(i)] = responses[i];
    // A letter's distance from A is its position: "AC" marks positions 0 and 2, the first and
    // third responses.
    for (QChar c : answer)
        correct[size_t(c.unicode() - u'A')] = true;
    Question q = wholeRow(type, text, r, correct, explanation, false);
    // wholeRow is not given the category, so the key is set on its result before the question is
    // inserted.
    q.categoryKey = key;
    return q;
}

// A text as a Moodle editor or a word processor's paste leaves it, what a choice of it holds
// in the item, and the markup the report names as left out.
struct Pasted {
    // Names the test row.
    const char* name;
    QString text;
    // The expected content of the first simpleChoice, compared after texts() has trimmed it.
    QString written;
    // Elements stand in angle brackets and come before the bare attribute names, with "and" before
    // the last. Empty means that the report must have no note at all.
    QString leftOut;
};

// The position in this list ties everything together: pastedBank inserts in this order, so row n
// becomes item n + 1 and line n of the report. Rows can be added or moved freely, as the callers
// take their numbers from the list.
std::vector<Pasted> pastedTexts()
{
    // Some rows differ by value, not just by name: width "200" stays on an image, while "150px" as
    // height and "50%" as a cell's width go; colspan "2" stays, rowspan "x" goes. Dropping an
    // element such as font keeps its text, but a script goes with its content. Changes that lose
    // nothing, such as an added tbody or an empty alt, are not reported. In the last row 140
    // nested tags come out as 128, with the text kept.
    return {
        {"Moodle's editor",
         "<p dir=\"ltr\" style=\"text-align: left;\">Which is "
         "<strong>right</strong>?<br></p>",
         "<p>Which is <strong>right</strong>?<br/></p>", "dir and style"},
        {"an image",
         "<p><img src=\"@@PLUGINFILE@@/map one.png\" alt=\"A map\" width=\"200\" "
         "height=\"150px\" class=\"img-fluid\" role=\"presentation\"></p>",
         "<p><img src=\"@@PLUGINFILE@@/map%20one.png\" alt=\"A map\" width=\"200\" "
         "class=\"img-fluid\"/></p>",
         "height and role"},
        {"an image without a text", "<img src=\"a.png\">x", "<img src=\"a.png\" alt=\"\"/>x", ""},
        {"a word processor",
         "<p class=\"MsoNormal\"><span lang=\"EN-GB\" style=\"font-size:12.0pt\">Word "
         "text<o:p></o:p></span></p>",
         "<p class=\"MsoNormal\"><span xml:lang=\"EN-GB\">Word text</span></p>", "<o:p> and style"},
        {"an online document",
         "<b style=\"font-weight:normal;\" id=\"docs-internal-guid-12ab\"><span "
         "style=\"color:#000\">Docs</span></b>",
         "<b><span>Docs</span></b>", "style and id"},
        {"a table without its body",
         "<table border=\"1\"><tr><td align=\"CENTER\" width=\"50%\">1</td><td>2</td></tr>"
         "</table>",
         "<table><tbody><tr><td align=\"center\">1</td><td>2</td></tr></tbody></table>",
         "border and width"},
        {"a whole table",
         "<table><caption>c</caption><thead><tr><th scope=\"COL\">h</th></tr></thead><tbody><tr>"
         "<td colspan=\"2\" rowspan=\"x\">d</td></tr></tbody></table>",
         "<table><caption>c</caption><thead><tr><th scope=\"col\">h</th></tr></thead><tbody><tr>"
         "<td colspan=\"2\">d</td></tr></tbody></table>",
         "rowspan"},
        {"a table of text", "<table>stray text</table>", "stray text", "<table>"},
        {"lists and old tags",
         "<ul><li>one</li><li><font color=\"red\">two</font></li></ul><center>mid</center>"
         "<u>under</u><ol><li>a<li>b</ol>",
         "<ul><li>one</li><li>two</li></ul>midunder<ol><li>a</li><li>b</li></ol>",
         "<font>, <center> and <u>"},
        {"blocks among inline markup", "<span><div>in span</div></span><p>para<div>in p</div></p>",
         "<span>in span</span><p>para</p><div>in p</div>", "<div>"},
        {"links",
         "<a href=\"https://example.org/a b?x=1&amp;y=2\" target=\"_blank\">link</a> "
         "<a name=\"top\">anchor</a> <a href=\"%zz[1]\">odd</a>",
         "<a href=\"https://example.org/a%20b?x=1&amp;y=2\">link</a> anchor <a "
         "href=\"%25zz%5B1%5D\">odd</a>",
         "<a>, target and name"},
        {"character references", "caf&eacute; &deg;C &hellip; &amp; &lt;tag&gt; &unknown; 1 < 2",
         "caf\u00e9 \u00b0C \u2026 &amp; &lt;tag&gt; &amp;unknown; 1 &lt; 2", ""},
        {"tags closed out of order", "<b>bold <i>both</b> italic?</i>",
         "<b>bold <i>both</i></b> italic?", ""},
        {"headings, quotes and rules",
         "<h3 style=\"color:red\">Title</h3><blockquote>Quoted <b>text</b><p>para</p></blockquote>"
         "<pre>x  y</pre><hr>",
         "<h3>Title</h3><blockquote><p>Quoted <b>text</b></p><p>para</p></blockquote><pre>x  "
         "y</pre>"
         "<hr/>",
         "style"},
        {"a script typed in the editor", "<script>alert(1)</script>Typed <input type=\"text\">",
         "Typed", "<script> and <input>"},
        {"definitions", "<dl><dt>H<sub>2</sub>O</dt><dd>water, x<sup>2</sup></dd></dl>",
         "<dl><dt>H<sub>2</sub>O</dt><dd>water, x<sup>2</sup></dd></dl>", ""},
        {"an empty paragraph", "<p><br></p>", "<p><br/></p>", ""},
        {"markup nested deep",
         QString("<i>").repeated(140) + "deep" + QString("</i>").repeated(140),
         QString("<i>").repeated(128) + "deep" + QString("</i>").repeated(128), "<i>"},
    };
}

// Texts of random markup from a fixed seed: pieces of tags, attributes, references and text
// run together as a careless paste might.
QStringList randomMarkup(int count)
{
    // Several pieces are deliberately incomplete, such as "<i ", a lone quote or "<!--". What
    // follows them in a text may fall inside a tag, an attribute value or a comment, giving
    // nestings that pastedTexts() does not list.
    static const char* const pieces[] = {"<p>",
                                         "</p>",
                                         "<div>",
                                         "</div>",
                                         "<b>",
                                         "</b>",
                                         "<i ",
                                         "class=\"x\"",
                                         ">",
                                         "<br>",
                                         "<ul>",
                                         "<li>",
                                         "</ul>",
                                         "<table>",
                                         "<tr>",
                                         "<td>",
                                         "</td>",
                                         "</table>",
                                         "<tbody>",
                                         "<img src=\"a b.png\"",
                                         "<a href=\"%",
                                         "\"",
                                         "'",
                                         "=",
                                         " ",
                                         "text",
                                         "&amp;",
                                         "&nbsp;",
                                         "&#x41;",
                                         "&bogus;",
                                         "<!--",
                                         "-->",
                                         "<![CDATA[",
                                         "]]>",
                                         "<script>",
                                         "</script>",
                                         "<",
                                         "</",
                                         "<font color=red>",
                                         "<blockquote>",
                                         "</blockquote>",
                                         "<span style=\"a\">",
                                         "<caption>",
                                         "<thead>",
                                         "<col span=\"2\">",
                                         "<dl><dt>",
                                         "<dd>",
                                         "<pre>",
                                         "\r\n",
                                         "é",
                                         "<o:p>",
                                         "<h1 id=\"1\">",
                                         "</h1>",
                                         "<sub>",
                                         "<table><tr><td>x</table>"};
    // With a fixed seed the same build makes the same texts on each run, so a failure can be
    // repeated. Adding or moving a piece changes the texts.
    std::mt19937 random(20240601);
    // Both bounds are inclusive, hence the - 1. The size comes from the array, so a new piece is
    // drawn without further change.
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 40);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString text;
        // The length is drawn once, when the loop starts, then one number per piece. fromUtf8 is
        // needed for the piece that is not ASCII.
        for (int n = length(random); n > 0; --n)
            text += QString::fromUtf8(pieces[piece(random)]);
        texts << text;
    }
    return texts;
}

// The bank of one question per pasted text (and per random text): the text as the question,
// response A and the explanation.
InterchangeBank pastedBank(const QStringList& more = {})
{
    InterchangeBank bank;
    // One category holds all the questions, so the numbering follows the order of insertion alone.
    const int key = CategoryRepository(*bank.db).insert({0, "Pasted", "", "", ""});
    QuestionRepository questions(*bank.db);
    // The same text goes through the question, a choice and the feedback of one item, so each of
    // these places has to cope with it. The pasted texts go in before the random ones, which keeps
    // their item numbers at row + 1.
    for (const Pasted& p : pastedTexts())
        questions.insert(saved(key, "MC", p.text, {p.text, "plain"}, "A", p.text));
    // The added "Q " and "x" keep the question and response A from being blank when the random
    // text is only white space. The x may also land inside an unfinished tag: after "<i " it reads
    // as an attribute. The explanation takes the text bare.
    for (const QString& text : more)
        questions.insert(saved(key, "MC", "Q " + text, {text + "x", "plain"}, "A", text));
    return bank;
}

// Runs xmllint against a schema of the fixtures on the files; its messages when it fails.
QString schemaFaults(const QString& schema, const QStringList& files)
{
    // A missing xmllint is returned as a fault, so the schema test fails with a hint instead of
    // passing unchecked.
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        return "xmllint is not installed (scripts/setup.sh installs libxml2-utils)";
    QProcess run;
    // --nonet forbids fetching over the network, so whatever the schemas import must be found
    // locally. --noout stops xmllint from printing the documents themselves. One run checks all
    // the files.
    run.start(xmllint, QStringList{"--noout", "--nonet", "--schema",
                                   QStringLiteral(EXAMORA_QTI_SCHEMAS "/") + schema} +
                           files);
    // Waits up to two minutes. A process that failed to start also ends up here.
    if (!run.waitForFinished(120000))
        return "xmllint did not finish";
    // The exit code decides, not the messages, because xmllint also writes to standard error for
    // files that validate. An empty string means that every file passed.
    return run.exitCode() == 0 ? QString() : QString::fromLocal8Bit(run.readAllStandardError());
}

} // namespace

// Exact content is checked on a small package and on the pasted texts; the schemas then check the
// structure of a much larger one. Each export goes to a file of its own bank, so the tests do not
// depend on each other's order.
class TestQtiPackage : public QObject
{
    Q_OBJECT

private slots:
    void package()
    {
        InterchangeBank bank;
        CategoryRepository categories(*bank.db);
        QuestionRepository questions(*bank.db);
        // The order of the categories sets the order of the sections, and the questions are
        // numbered through them in turn.
        const int a = categories.insert({0, "Physics", "", "", ""});
        // The & has to be escaped in test.xml; attributes() gives it back as a plain character.
        const int b = categories.insert({0, "Chemistry & more", "", "", ""});
        questions.insert(saved(a, "TF", "Light is <b>fast</b>.", {"True", "False"}, "A", "Very."));
        // Holds a bare < that must be escaped, two correct letters, and no explanation, so that
        // the absence of feedback can be checked.
        questions.insert(
            saved(a, "MA", "Which are gases? 1 < 2", {"Air", "Rock", "Steam"}, "AC", ""));
        questions.insert(saved(b, "MC", "Pick one<br>please", {"x", "y"}, "B", "Since &nbsp;y."));
        const QString path = bank.file("quiz.zip");
        const InterchangeReport report = exportQuestions(
            *bank.db, path, Format::Qti, {CategoryRepository(*bank.db).keys(), false});

        const QMap<QString, QByteArray> files = unzip(path);
        QCOMPARE(files.keys(), QStringList({"imsmanifest.xml", "items/Q0001.xml", "items/Q0002.xml",
                                            "items/Q0003.xml", "test.xml"}));
        const QByteArray manifest = files["imsmanifest.xml"];
        // The test comes first among the resources, followed by one item per question.
        QCOMPARE(attributes(manifest, "resource", "type"),
                 QStringList({"imsqti_test_xmlv2p1", "imsqti_item_xmlv2p1", "imsqti_item_xmlv2p1",
                              "imsqti_item_xmlv2p1"}));
        QCOMPARE(
            attributes(manifest, "file", "href"),
            QStringList({"test.xml", "items/Q0001.xml", "items/Q0002.xml", "items/Q0003.xml"}));
        QCOMPARE(attributes(files["test.xml"], "assessmentSection", "title"),
                 QStringList({"Physics", "Chemistry & more"}));
        // The numbers run on across the sections: the only question of the second category is
        // Q0003, not a new Q0001.
        QCOMPARE(attributes(files["test.xml"], "assessmentItemRef", "href"),
                 QStringList({"items/Q0001.xml", "items/Q0002.xml", "items/Q0003.xml"}));

        const QByteArray tf = files["items/Q0001.xml"];
        QCOMPARE(attributes(tf, "assessmentItem", "identifier"), QStringList{"Q0001"});
        QCOMPARE(attributes(tf, "responseDeclaration", "cardinality"), QStringList{"single"});
        // texts() gathers every value element of the item, so the correct letter is followed by a
        // 0 from elsewhere in it. The question with two correct letters below gives A, C and 0 in
        // the same way.
        QCOMPARE(texts(tf, "value"), QStringList({"A", "0"}));
        QCOMPARE(texts(tf, "simpleChoice"), QStringList({"True", "False"}));
        QCOMPARE(texts(tf, "div"), QStringList{"Light is <b>fast</b>."});
        QCOMPARE(texts(tf, "modalFeedback"), QStringList{"Very."});

        const QByteArray ma = files["items/Q0002.xml"];
        QCOMPARE(attributes(ma, "responseDeclaration", "cardinality"), QStringList{"multiple"});
        // In QTI a maxChoices of 0 sets no limit, so the number of correct responses is not given
        // away.
        QCOMPARE(attributes(ma, "choiceInteraction", "maxChoices"), QStringList{"0"});
        QCOMPARE(texts(ma, "value"), QStringList({"A", "C", "0"}));
        // Identifiers follow the position of the response, whether it is correct or not, which is
        // what lets the correct values refer to them.
        QCOMPARE(attributes(ma, "simpleChoice", "identifier"), QStringList({"A", "B", "C"}));
        QCOMPARE(texts(ma, "div"), QStringList{"Which are gases? 1 &lt; 2"});
        // An empty explanation leaves the element out altogether instead of writing an empty one.
        QVERIFY(texts(ma, "modalFeedback").isEmpty());

        // HTML as a browser reads it, written as XHTML; references read.
        const QByteArray mc = files["items/Q0003.xml"];
        QCOMPARE(texts(mc, "div"), QStringList{"Pick one<br/>please"});
        QCOMPARE(texts(mc, "modalFeedback"), QStringList{"Since \u00a0y."});
        QCOMPARE(report.exitCode(), 0);
        // Rewriting <br> as <br/> or a reference as its character does not count as a change to
        // the question.
        QCOMPARE(report.count(Fate::AsItStands), 3);
        // The report numbers the questions as the item files do, across the categories.
        QStringList places;
        for (const ReportLine& line : report.lines)
            places << line.place;
        QCOMPARE(places, QStringList({"question 1", "question 2", "question 3"}));
    }

    // Each pasted text is written with the markup the item can hold, and the report names the
    // rest.
    void pastedMarkup_data()
    {
        // The row number travels with the data because the test function needs it to find both the
        // item file and the report line.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("leftOut");
        int row = 0;
        for (const Pasted& p : pastedTexts())
            QTest::newRow(p.name) << row++ << p.written << p.leftOut;
    }
    void pastedMarkup()
    {
        QFETCH(int, row);
        QFETCH(QString, written);
        QFETCH(QString, leftOut);
        // The statics are made on the first row and kept for the others, so the bank is filled,
        // exported and unzipped once for all rows. Their order matters, as each uses those above
        // it.
        static InterchangeBank bank = pastedBank();
        static const QString path = bank.file("pasted.zip");
        static const InterchangeReport report = exportQuestions(
            *bank.db, path, Format::Qti, {CategoryRepository(*bank.db).keys(), false});
        static const QMap<QString, QByteArray> files = unzip(path);
        // The number is padded to four digits and starts at 1: row 0 reads items/Q0001.xml, row 17
        // items/Q0018.xml.
        const QByteArray item = files[QString("items/Q%1.xml").arg(row + 1, 4, 10, QChar('0'))];
        // The first choice is response A, which holds the pasted text. value(0) gives an empty
        // string when no choice was written, so the comparison fails without reading past the
        // list.
        QCOMPARE(texts(item, "simpleChoice").value(0), written);
        const QStringList notes = report.lines[size_t(row)].notes;
        // The whole list is compared, so an extra note fails too. The text stands in three places
        // of the question, yet one note names each thing left out just once.
        QCOMPARE(notes, leftOut.isEmpty()
                            ? QStringList()
                            : QStringList{"its markup that a QTI item cannot hold is left out: " +
                                          leftOut});
    }

    // Every item, the test and the manifest of a package of those texts, and of texts of random
    // markup, pass the QTI 2.1 and IMS content-package schemas.
    void packagePassesTheSchemas()
    {
        const QStringList random = randomMarkup(200);
        InterchangeBank bank = pastedBank(random);
        QuestionRepository questions(*bank.db);
        // These two questions add what the pasted bank lacks: a second section, whose title needs
        // escaping, and the other two question types.
        const int other = CategoryRepository(*bank.db).insert({0, "True & false", "", "", ""});
        questions.insert(saved(other, "TF", "Sky <b>blue</b>?", {"True", "False"}, "A", ""));
        questions.insert(saved(other, "MA", "Pick", {"a", "b", "c"}, "AC", "Both."));
        const QString path = bank.file("all.zip");
        exportQuestions(*bank.db, path, Format::Qti, {CategoryRepository(*bank.db).keys(), false});
        // The folder is removed when it goes out of scope, so it has to outlive both xmllint runs.
        QTemporaryDir out;
        QStringList items;
        // Called on a temporary, asKeyValueRange takes the map over and keeps it alive for the
        // loop.
        for (const auto& [name, data] : unzip(path).asKeyValueRange()) {
            const QString file = out.filePath(name);
            // Item names contain the folder "items/", which must exist before the file can be
            // opened for writing.
            QDir().mkpath(QFileInfo(file).absolutePath());
            // Closed at the end of each pass, so the data is on disk before xmllint reads it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
            // The manifest follows a different schema and is checked on its own below; test.xml is
            // checked together with the items.
            if (name != "imsmanifest.xml")
                items << file;
        }
        // The 3 stands for the two questions added above and test.xml. With 18 pasted and 200
        // random texts that makes 221 files. Without this check, an empty or partial package could
        // pass.
        QCOMPARE(items.size(), int(pastedTexts().size()) + random.size() + 3);
        const QString itemFaults = schemaFaults("qtiv2p1/imsqti_v2p1.xsd", items);
        QVERIFY2(itemFaults.isEmpty(), qPrintable(itemFaults));
        const QString manifestFaults =
            schemaFaults("imscp_v1p1.xsd", {out.filePath("imsmanifest.xml")});
        QVERIFY2(manifestFaults.isEmpty(), qPrintable(manifestFaults));
    }
};

// Runs the tests without a GUI application. The class with Q_OBJECT is defined in a .cpp file, so
// the code moc generates for it has to be included after it.
QTEST_GUILESS_MAIN(TestQtiPackage)
#include "tst_qti_package.moc"
