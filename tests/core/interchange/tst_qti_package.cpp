// The QTI 2.1 package: a zip archive whose manifest lists the test and one item per question,
// each item a choice interaction with the bank's responses, correct letters and explanation.
#include "core/interchange/export_questions.h"
#include "core/interchange/question_shape.h"
#include "interchange_fixture.h"

#include <QXmlStreamReader>
#include <QtTest>
#include <zip.h>

using namespace examora;
using namespace examora::test;

namespace
{

// The files of a zip archive by name.
QMap<QString, QByteArray> unzip(const QString& path)
{
    QMap<QString, QByteArray> files;
    int error = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return files;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        files.insert(QString::fromUtf8(st.name), data);
    }
    zip_close(archive);
    return files;
}

// The values of an attribute on every element of that name, in document order.
QStringList attributes(const QByteArray& xml, const QString& element, const QString& attribute)
{
    QStringList values;
    QXmlStreamReader in(xml);
    while (!in.atEnd())
        if (in.readNext() == QXmlStreamReader::StartElement && in.name() == element)
            values << in.attributes().value(attribute).toString();
    return in.hasError() ? QStringList{"error: " + in.errorString()} : values;
}

// The texts of every element of that name, markup included as written.
QStringList texts(const QByteArray& xml, const QString& element)
{
    QStringList values;
    const QString whole = QString::fromUtf8(xml);
    qsizetype at = 0;
    const QString open = "<" + element;
    const QString close = "</" + element + ">";
    while ((at = whole.indexOf(open, at)) >= 0) {
        const qsizetype start = whole.indexOf('>', at) + 1;
        const qsizetype end = whole.indexOf(close, start);
        values << whole.mid(start, end - start).trimmed();
        at = end;
    }
    return values;
}

Question saved(int key, const QString& type, const QString& text, const QStringList& responses,
               const QString& answer, const QString& explanation)
{
    std::array<QString, 5> r;
    std::array<bool, 5> correct{};
    for (int i = 0; i < responses.size(); ++i)
        r[size_t(i)] = responses[i];
    for (QChar c : answer)
        correct[size_t(c.unicode() - u'A')] = true;
    Question q = wholeRow(type, text, r, correct, explanation, false);
    q.categoryKey = key;
    return q;
}

} // namespace

class TestQtiPackage : public QObject
{
    Q_OBJECT

private slots:
    void package()
    {
        InterchangeBank bank;
        CategoryRepository categories(*bank.db);
        QuestionRepository questions(*bank.db);
        const int a = categories.insert({0, "Physics", "", "", ""});
        const int b = categories.insert({0, "Chemistry & more", "", "", ""});
        questions.insert(saved(a, "TF", "Light is <b>fast</b>.", {"True", "False"}, "A", "Very."));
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
        QCOMPARE(attributes(manifest, "resource", "type"),
                 QStringList({"imsqti_test_xmlv2p1", "imsqti_item_xmlv2p1", "imsqti_item_xmlv2p1",
                              "imsqti_item_xmlv2p1"}));
        QCOMPARE(
            attributes(manifest, "file", "href"),
            QStringList({"test.xml", "items/Q0001.xml", "items/Q0002.xml", "items/Q0003.xml"}));
        QCOMPARE(attributes(files["test.xml"], "assessmentSection", "title"),
                 QStringList({"Physics", "Chemistry & more"}));
        QCOMPARE(attributes(files["test.xml"], "assessmentItemRef", "href"),
                 QStringList({"items/Q0001.xml", "items/Q0002.xml", "items/Q0003.xml"}));

        const QByteArray tf = files["items/Q0001.xml"];
        QCOMPARE(attributes(tf, "assessmentItem", "identifier"), QStringList{"Q0001"});
        QCOMPARE(attributes(tf, "responseDeclaration", "cardinality"), QStringList{"single"});
        QCOMPARE(texts(tf, "value"), QStringList({"A", "0"}));
        QCOMPARE(texts(tf, "simpleChoice"), QStringList({"True", "False"}));
        QCOMPARE(texts(tf, "div"), QStringList{"Light is <b>fast</b>."});
        QCOMPARE(texts(tf, "modalFeedback"), QStringList{"Very."});

        const QByteArray ma = files["items/Q0002.xml"];
        QCOMPARE(attributes(ma, "responseDeclaration", "cardinality"), QStringList{"multiple"});
        QCOMPARE(attributes(ma, "choiceInteraction", "maxChoices"), QStringList{"0"});
        QCOMPARE(texts(ma, "value"), QStringList({"A", "C", "0"}));
        QCOMPARE(attributes(ma, "simpleChoice", "identifier"), QStringList({"A", "B", "C"}));
        QCOMPARE(texts(ma, "div"), QStringList{"Which are gases? 1 &lt; 2"});
        QVERIFY(texts(ma, "modalFeedback").isEmpty());

        // HTML that is not XHTML goes as text, and the report says so.
        const QByteArray mc = files["items/Q0003.xml"];
        QCOMPARE(texts(mc, "div"), QStringList{"Pick oneplease"});
        QCOMPARE(texts(mc, "modalFeedback"), QStringList{"Since  y."});
        QCOMPARE(report.lines[2].notes,
                 QStringList{"its HTML is not XHTML a QTI item can hold: it is written without "
                             "markup"});
        QCOMPARE(report.exitCode(), 1);
        QCOMPARE(report.count(Fate::AsItStands), 2);
        // The report numbers the questions as the item files do, across the categories.
        QStringList places;
        for (const ReportLine& line : report.lines)
            places << line.place;
        QCOMPARE(places, QStringList({"question 1", "question 2", "question 3"}));
    }
};

QTEST_GUILESS_MAIN(TestQtiPackage)
#include "tst_qti_package.moc"
