// Files that once broke a reader or came in otherwise than Moodle reads them: the smallest file
// that shows each, with what the bank then holds, the whole report and the exit code; a file
// that must be refused adds nothing and names its line.
#include "core/error.h"
#include "core/interchange/import_questions.h"
#include "interchange_fixture.h"

#include <QtTest>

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
    return "<question type=\"multichoice\"><questiontext><text>" + text +
           "</text></questiontext><answer fraction=\"100\"><text>" + right +
           "</text></answer><answer fraction=\"0\"><text>" + wrong + "</text></answer></question>";
}

QString write(const InterchangeBank& bank, const QString& name, const QByteArray& content)
{
    const QString path = bank.file(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

} // namespace

class TestReaderFaults : public QObject
{
    Q_OBJECT

private slots:
    void file_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("rows"); // storedRows, or none
        QTest::addColumn<QString>("report");   // the report's text, or the error's
        QTest::addColumn<int>("exit");         // the command line's; 2 for an error

        const QByteArray deep =
            QByteArray("<b>").repeated(58000) + "x" + QByteArray("</b>").repeated(58000);
        QTest::newRow("moodle: nested past any text's need")
            << "deep.xml" << moodle(choice(deep)) << QStringList()
            << "321 Invalid file format: line 3: elements nested more than 256 deep" << 2;
        QTest::newRow("moodle: feedback inside feedback")
            << "deep.xml"
            << moodle("<question type=\"truefalse\"><questiontext><text>Q?</text></questiontext>"
                      "<answer fraction=\"100\"><text>true</text>" +
                      QByteArray("<feedback>").repeated(60000) +
                      QByteArray("</feedback>").repeated(60000) + "</answer></question>")
            << QStringList()
            << "321 Invalid file format: line 3: elements nested more than 256 deep" << 2;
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
        try {
            const InterchangeReport result = importQuestions(*bank.db, path, {});
            QCOMPARE(result.text(), report);
            QCOMPARE(result.exitCode(), exit);
        } catch (const Error& e) {
            QCOMPARE(errorText(e), report);
            QCOMPARE(2, exit);
        }
        QCOMPARE(storedRows(*bank.db), rows);
        QString fault;
        QVERIFY2(allWhole(*bank.db, &fault), qPrintable(fault));
    }
};

QTEST_GUILESS_MAIN(TestReaderFaults)
#include "tst_reader_faults.moc"
