// "examora results import" and "examora stats" run as from a terminal without a display: a
// server exam page written by "examora page", its results file imported, the figures printed
// and written to CSV.
#include "bank.h"
#include "core/exams/csv_records.h"
#include "program_run.h"

#include <QRegularExpression>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

using Run = ProgramRun;

Run run(const QStringList& args, const QString& folder)
{
    return runProgram(folder + "/examora", args, folder, folder);
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Rows as the Active Server Page appends them: UTF-16 after a byte-order mark, fields quoted.
QByteArray resultsFile(const QString& id, const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields{"2026-12-23 10:00:00", id};
        fields += row;
        for (QString& field : fields)
            field = '"' + field + '"';
        text += fields.join(',') + "\r\n";
    }
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

} // namespace

class TestResultsCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;
    QString id_;

    QString path(const char* name) const { return folder_.filePath(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::copy(EXAMORA_PROGRAM, path("examora")));
        QVERIFY(QFile::setPermissions(path("examora"), QFile::permissions(EXAMORA_PROGRAM)));
        makeDataFile(folder_.path());
        {
            auto db = openBank(folder_.path());
            const int science = addCategory(*db, "Science");
            // Three Multiple Choice questions, key A, responses A to E in that order on the page.
            for (const char* text : {"Water boils\tat 100 C.", "Ice floats.", "Air\r\nhas mass."})
                addQuestion(*db, science, questionRow(text));
        }
        writeFile(path("secret.txt"), "s3cret\n");
        const Run page = run({"page", "server", "exam.asp", "--category", "Science", "--count", "3",
                              "--password-file", "secret.txt"},
                             folder_.path());
        QVERIFY2(page.code == 0, qPrintable(page.err));
        QFile asp(path("exam.asp"));
        QVERIFY(asp.open(QIODevice::ReadOnly));
        const auto match =
            QRegularExpression("\r\nid = \"([^\"]+)\"\r\n").match(QString::fromUtf8(asp.readAll()));
        QVERIFY(match.hasMatch());
        id_ = match.captured(1);
    }

    void importThenStats()
    {
        // Ann has all three right, Bob the first, Cy none.
        writeFile(path("exam.asp.results.csv"), resultsFile(id_, {{"Ann", "3", "3", "A", "A", "A"},
                                                                  {"Bob", "1", "3", "A", "B", "C"},
                                                                  {"Cy", "0", "3", "B", "B", ""}}));
        const Run in = run({"results", "import", "exam.asp.results.csv"}, folder_.path());
        QCOMPARE(in.code, 0);
        QCOMPARE(in.err, QString("3 of 3 results imported.\n"));

        const Run again = run({"results", "import", path("exam.asp.results.csv")}, folder_.path());
        QCOMPARE(again.code, 1);
        QCOMPARE(again.err, QString("line 1: already imported (\"Ann\", 2026-12-23 10:00:00)\n"
                                    "line 2: already imported (\"Bob\", 2026-12-23 10:00:00)\n"
                                    "line 3: already imported (\"Cy\", 2026-12-23 10:00:00)\n"
                                    "0 of 3 results imported.\n"));

        const Run stats = run({"stats", "--exam", id_}, folder_.path());
        QCOMPARE(stats.code, 0);
        const QStringList lines = stats.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5); // the exam's line, the header, three questions
        // Scores 3, 1, 0: mean 4/3, SD √(7/3) = 1.53.
        QVERIFY2(lines[0].contains("Students: 3  Questions: 3  Mean: 1.33  SD: 1.53"),
                 qPrintable(lines[0]));
        QVERIFY(lines[1].startsWith("Exam\tNo.\tQuestion\tBank\tAnswers\tDifficulty"));
        QStringList difficulties;
        for (int i = 2; i < 5; ++i)
            difficulties << lines[i].split('\t')[5];
        difficulties.sort();
        // Right by Ann alone on two questions, by Ann and Bob on the one Bob answered A.
        QCOMPARE(difficulties, (QStringList{"0.33", "0.33", "0.67"}));

        const Run csv =
            run({"stats", "--category", "Science", "--csv", "science.csv"}, folder_.path());
        QCOMPARE(csv.code, 0);
        QFile file(path("science.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF\"Exam\",\"No.\""));
        // The header and three questions, a line break inside a question kept in its quotes.
        const auto records = csvRecords(QString::fromUtf8(bytes.sliced(3)));
        QCOMPARE(records.size(), size_t(4));
        QVERIFY(bytes.contains("\"Air\r\nhas mass.\""));

        // A question deleted from the bank keeps its figures in the exam, named as gone; the
        // category no longer has it.
        {
            auto db = openBank(folder_.path());
            db->execute("DELETE FROM QUESTIONS WHERE QUESTION = 'Ice floats.'");
        }
        const Run gone = run({"stats", "--exam", id_}, folder_.path());
        QCOMPARE(gone.code, 0);
        QCOMPARE(gone.out.count("\tno longer in the bank\t"), 1);
        const Run category = run({"stats", "--category", "Science"}, folder_.path());
        QCOMPARE(category.out.split('\n', Qt::SkipEmptyParts).size(), 4);
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged file")
            << QStringList{"results", "import", "damaged.csv"}
            << "examora: 321 Invalid file format: line 1: a quoted field is never closed\n";
        QTest::newRow("no file") << QStringList{"results", "import", "none.csv"}
                                 << "examora: 3024 Could not find file 'none.csv'.\n";
        QTest::newRow("no import")
            << QStringList{"results", "damaged.csv"}
            << "examora: name one results file: examora results import FILE.\n";
        QTest::newRow("unknown exam") << QStringList{"stats", "--exam", "none"}
                                      << "examora: 3021 No exam is recorded under \"none\".\n";
        QTest::newRow("unknown category") << QStringList{"stats", "--category", "Art"}
                                          << "examora: 3021 There is no category \"Art\".\n";
        QTest::newRow("both")
            << QStringList{"stats", "--exam", "x", "--category", "Science"}
            << "examora: name one exam with --exam or one category with --category.\n";
    }

    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        writeFile(path("damaged.csv"), QByteArray("\xFF\xFE\"\0a\0", 6));
        const Run r = run(args, folder_.path());
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, message);
    }
};

QTEST_GUILESS_MAIN(TestResultsCommand)
#include "tst_results_command.moc"
