// The Moodle XML and GIFT files of a bank whose texts hold every character their writers treat
// apart are, byte for byte, the files kept beside this test: the writers may be rewritten, the
// files they write may not change.
#include "core/interchange/export_questions.h"
#include "interchange_fixture.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

#ifndef EXAMORA_INTERCHANGE_FILES
#error "EXAMORA_INTERCHANGE_FILES must name the folder of the expected files"
#endif

Question stored(int key, const QString& type, const QString& text,
                const std::array<QString, 5>& responses, const QString& answer,
                const QString& explanation)
{
    Question q;
    q.categoryKey = key;
    q.type = type;
    q.question = text;
    for (size_t i = 0; i < 5; ++i)
        q.responses[i] = responses[i];
    q.answer = answer;
    for (QChar c : answer)
        q.checks[size_t(c.unicode() - u'A')] = 1;
    q.explanation = explanation;
    return q;
}

// Control characters, lone surrogates and U+FFFE (which XML cannot hold), carriage returns
// alone and before line feeds, "]]>" and its neighbours, each character XML or GIFT escapes,
// text outside the basic plane, names cut at 60 characters and empty ones.
void fill(Database& db)
{
    CategoryRepository categories(db);
    QuestionRepository questions(db);
    const int plain = categories.insert({0, "Plain / \"both\" & <more>\x01", "", "", ""});
    const int other = categories.insert({0, "Line\nbreak ]]> ok", "Title", "", ""});
    const QString lone = QString(QChar(0xD800)) + "lone" + QChar(0xDC00) + QChar(0xFFFE);
    const QList<Question> all{
        stored(plain, "MC", "Tab\there, bell\x07, " + lone, {"a\r\nb", "c\rd", "e\nf", "", "g\x1f"},
               "B", "x ]]]> y ]]>]]> z"),
        stored(plain, "MA", "<p>Quotes \" and ' only</p>", {"'", "\"", "&", "<", ">"}, "ACE", ""),
        stored(plain, "MA",
               "A question whose text runs on long past the sixty characters of "
               "a name, 😀😀",
               {"~ = # { } : \\", "%50", "  blank  ", "[html]x", "[plain]y"}, "AB", "   \r\n  "),
        stored(plain, "TF", "<img src=\"a.png\">", {"Yes", "No"}, "", "<b>]]></b>\r"),
        stored(other, "TF", "//Comment-like 2 > 1", {"True", "False"}, "AB", "Ärger 😀 \\n"),
        stored(other, "XX", "[markdown] **b** <br/>", {"", "", "only C", "", ""}, "AC", "\r\r\n\n"),
        stored(other, "MC", "", {"one", "two", "three"}, "", "ends with ]]"),
    };
    for (const Question& q : all)
        questions.insert(q);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestExportBytes : public QObject
{
    Q_OBJECT

private slots:
    void sameBytes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("Moodle XML") << int(Format::Moodle) << "written.xml";
        QTest::newRow("GIFT") << int(Format::Gift) << "written.gift";
    }

    void sameBytes()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        InterchangeBank bank;
        fill(*bank.db);
        const QString path = bank.file(name);
        exportQuestions(*bank.db, path, Format(format),
                        {CategoryRepository(*bank.db).keys(), false});
        const QByteArray written = bytesOf(path);
        const QByteArray expected = bytesOf(QStringLiteral(EXAMORA_INTERCHANGE_FILES "/") + name);
        if (qEnvironmentVariableIsSet("EXAMORA_WRITE_EXPECTED")) {
            QFile keep(QStringLiteral(EXAMORA_INTERCHANGE_FILES "/") + name);
            QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write(written) == written.size());
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(expected));
        QCOMPARE(written, expected);
    }
};

QTEST_GUILESS_MAIN(TestExportBytes)
#include "tst_export_bytes.moc"
