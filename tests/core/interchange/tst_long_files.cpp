// Long files are read in pieces on several threads: the result, the report's lines and the
// fault named are those of reading the file in order.
#include "core/error.h"
#include "core/interchange/export_questions.h"
#include "core/interchange/import_questions.h"
#include "core/interchange/question_shape.h"
#include "interchange_fixture.h"

#include <QRegularExpression>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

QString write(const InterchangeBank& bank, const QString& name, const QByteArray& content)
{
    const QString path = bank.file(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString failure(const std::function<void()>& run)
{
    try {
        run();
    } catch (const Error& e) {
        return errorText(e);
    }
    return {};
}

// A Moodle XML question on one line, its text as given.
QByteArray moodleQuestion(const QByteArray& text, const QByteArray& fraction = "100")
{
    return "<question type=\"multichoice\"><questiontext><text>" + text +
           "</text></questiontext><answer fraction=\"" + fraction +
           "\"><text>yes</text></answer><answer fraction=\"0\"><text>no</text></answer>"
           "</question>\n";
}

} // namespace

class TestLongFiles : public QObject
{
    Q_OBJECT

private slots:
    // 300 questions in three categories: out and in again, and each report line names the line
    // of its question.
    void moodleRoundTrip()
    {
        InterchangeBank from;
        CategoryRepository categories(from.db.operator*());
        QuestionRepository questions(*from.db);
        for (int c = 0; c < 3; ++c) {
            const int key = categories.insert({0, QString("Unit %1").arg(c), "", "", ""});
            for (int i = 0; i < 100; ++i) {
                std::array<QString, 5> r{QString("r%1").arg(i), "b", "c & d", "", ""};
                std::array<bool, 5> ok{i % 3 == 0, i % 3 != 0, i % 2 == 0, false, false};
                Question q = wholeRow(i % 2 ? kMultipleChoice : kMultipleAnswer,
                                      QString("Question %1 of unit %2 <b>bold</b>").arg(i).arg(c),
                                      r, i % 2 ? std::array<bool, 5>{false, true} : ok,
                                      i % 5 ? QString() : QString("Because %1.").arg(i), false);
                q.categoryKey = key;
                questions.insert(q);
            }
        }
        const QString path = from.file("long.xml");
        exportQuestions(*from.db, path, Format::Moodle, {categories.keys(), false});
        InterchangeBank to;
        const InterchangeReport report = importQuestions(*to.db, path, {});
        QCOMPARE(storedRows(*to.db), storedRows(*from.db));

        QStringList expected;
        const QStringList lines = QString::fromUtf8(contentsOf(path)).split('\n');
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains("<question type=\"multichoice\">"))
                expected << QString("line %1").arg(i + 1);
        QStringList places;
        for (const ReportLine& line : report.lines)
            places << line.place;
        QCOMPARE(places, expected);
    }

    // Comments between the questions, and a CDATA section that holds an end tag.
    void moodleMarkupBetweenAndInside()
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<quiz>\n";
        for (int i = 0; i < 200; ++i) {
            if (i == 100)
                xml += "<!-- a </question> in a comment -->\n"
                       "<question type=\"category\"><category><text>$course$/Second</text>"
                       "</category></question>\n";
            xml += moodleQuestion(i == 150 ? "<![CDATA[a </question> b]]>"
                                           : "Q" + QByteArray::number(i));
        }
        xml += "</quiz>\n<!-- the end -->\n";
        InterchangeBank bank;
        const InterchangeReport report = importQuestions(*bank.db, write(bank, "m.xml", xml), {});
        QCOMPARE(report.count(Fate::AsItStands), 200);
        const QStringList rows = storedRows(*bank.db);
        QCOMPARE(rows.size(), 200);
        QVERIFY(rows[0].startsWith("m | "));
        QVERIFY(rows[100].startsWith("Second | "));
        QVERIFY(rows[150].endsWith("| a </question> b"));
        QCOMPARE(report.lines[150].place, QString("line 155"));
    }

    // Each piece of a long file is read with the namespaces its <quiz> declares: 128 questions
    // (two pieces) whose elements and attributes use a prefix of the root's go in whole, with
    // their lines, however the root's start tag is laid out.
    void moodleRootNamespaces()
    {
        QByteArray xml = "<?xml version=\"1.0\"?>\n<quiz xmlns:x=\"urn:example:extra\"\n"
                         "      xmlns=\"urn:example:default\">\n";
        for (int i = 0; i < 128; ++i)
            xml += "<question type=\"truefalse\" x:id=\"" + QByteArray::number(i) +
                   "\"><x:note>kept apart</x:note><questiontext><text>Q" + QByteArray::number(i) +
                   "</text></questiontext><answer fraction=\"100\"><text>true</text></answer>"
                   "<answer fraction=\"0\"><text>false</text></answer></question>\n";
        InterchangeBank bank;
        const InterchangeReport report =
            importQuestions(*bank.db, write(bank, "prefixed.xml", xml + "</quiz>\n"), {});
        QCOMPARE(report.lines.size(), size_t(128));
        QCOMPARE(report.count(Fate::Adapted), 128);
        QCOMPARE(report.lines[127].notes, QStringList{"its element <note> is not kept"});
        QCOMPARE(report.lines[127].place, QString("line 131"));
        QCOMPARE(storedRows(*bank.db).size(), 128);
    }

    // A fault far into a long file is named where it is, and nothing is added.
    void moodleFaultFarIn()
    {
        QByteArray xml = "<quiz>\n";
        for (int i = 0; i < 300; ++i)
            xml += moodleQuestion("Q", i == 250 ? "lots" : "100");
        InterchangeBank bank;
        const QString path = write(bank, "bad.xml", xml + "</quiz>\n");
        QCOMPARE(failure([&] { importQuestions(*bank.db, path, {}); }),
                 QString("321 Invalid file format: line 252: the answer's fraction \"lots\" is "
                         "not a number"));
        const QString unclosed = write(bank, "open.xml", xml.replace("\"lots\"", "\"100\""));
        QCOMPARE(failure([&] { importQuestions(*bank.db, unclosed, {}); }),
                 QString("321 Invalid file format: line 302, column 0: Premature end of "
                         "document."));
        QCOMPARE(storedRows(*bank.db), QStringList());
    }

    // A file longer than the pieces read ahead and than a block of the scan of its bytes, with
    // a fault near its end: nothing is stored and the fault's line is named; mended, every
    // question goes in, each under its own line.
    void faultNearTheEndOfALongFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QByteArray>("good");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("lastPlace");
        const QByteArray padding(500, 'p');
        QByteArray xml = "<quiz>\n";
        for (int i = 0; i < 3000; ++i)
            xml +=
                moodleQuestion("Q" + QByteArray::number(i) + padding, i == 2990 ? "lots" : "100");
        xml += "</quiz>\n";
        QTest::newRow("Moodle XML")
            << "long.xml" << xml << QByteArray(xml).replace("\"lots\"", "\"100\"")
            << "321 Invalid file format: line 2992: the answer's fraction \"lots\" is not a number"
            << "line 3001";
        // A document type makes it a file to read in order by one reader.
        const QByteArray typed = "<!DOCTYPE quiz>" + xml;
        QTest::newRow("Moodle XML read in order")
            << "typed.xml" << typed << QByteArray(typed).replace("\"lots\"", "\"100\"")
            << "321 Invalid file format: line 2992: the answer's fraction \"lots\" is not a number"
            << "line 3001";
        QByteArray csv = "QUESTION,ANSWER,RESPONSEA,RESPONSEB\n";
        for (int i = 0; i < 3000; ++i)
            csv += "Q" + QByteArray::number(i) + padding + ",A,yes,no" +
                   (i == 2990 ? ",more" : "") + "\n";
        QTest::newRow("CSV") << "long.csv" << csv << QByteArray(csv).replace(",more", "")
                             << "321 Invalid file format: line 2992: the row has 5 fields, the "
                                "header row 4"
                             << "line 3001";
    }
    void faultNearTheEndOfALongFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bad);
        QFETCH(QByteArray, good);
        QFETCH(QString, fault);
        QFETCH(QString, lastPlace);
        QVERIFY(bad.size() > (1 << 20));
        InterchangeBank bank;
        const QString path = write(bank, name, bad);
        QCOMPARE(failure([&] { importQuestions(*bank.db, path, {}); }), fault);
        QCOMPARE(storedRows(*bank.db), QStringList());
        const InterchangeReport report = importQuestions(*bank.db, write(bank, name, good), {});
        QCOMPARE(report.count(Fate::AsItStands), 3000);
        QCOMPARE(report.lines.back().place, lastPlace);
        QCOMPARE(storedRows(*bank.db).size(), 3000);
    }

    // Of two faults in a long GIFT file, the first is named.
    void giftFirstFaultIsNamed()
    {
        QByteArray gift;
        for (int i = 0; i < 400; ++i)
            gift += i == 300   ? "Weighed {~%heavy%a ~b}\n\n"
                    : i == 200 ? "Open {=a ~b\n\n"
                               : "Question " + QByteArray::number(i) + " {=a ~b}\n\n";
        InterchangeBank bank;
        QCOMPARE(failure([&] { importQuestions(*bank.db, write(bank, "two.gift", gift), {}); }),
                 QString("321 Invalid file format: line 401: the answers opened with { are not "
                         "closed with }"));
        gift.replace("Open {=a ~b\n", "Open {=a ~b}\n");
        const InterchangeReport report = [&] {
            try {
                return importQuestions(*bank.db, write(bank, "one.gift", gift), {});
            } catch (const Error& e) {
                InterchangeReport failed;
                failed.file = errorText(e);
                return failed;
            }
        }();
        QCOMPARE(report.file, QString("321 Invalid file format: line 601: the weight of a "
                                      "response must be a number between two %, as in ~%50%"));
        gift.replace("~%heavy%a", "~%100%a");
        const InterchangeReport fine = importQuestions(*bank.db, write(bank, "ok.gift", gift), {});
        QCOMPARE(fine.count(Fate::AsItStands), 400);
        QCOMPARE(fine.lines[399].place, QString("line 799"));
        QCOMPARE(storedRows(*bank.db).size(), 400);
    }
};

QTEST_GUILESS_MAIN(TestLongFiles)
#include "tst_long_files.moc"
