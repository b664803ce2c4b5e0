// Importing a server exam's results file: every row that fits is stored once, in one
// transaction; every other row is reported by its line.
#include "bank.h"
#include "core/error.h"
#include "core/exams/exam_question.h"
#include "core/exams/exam_record_repository.h"
#include "core/exams/exam_result_repository.h"
#include "core/exams/results_import.h"
#include "core/startup/startup.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// Writes results files into a temporary folder, imports them into one shared bank, and checks the
// report and the stored results. The bank is set up once with a server exam and a paper exam that
// have the same questions, and results stored by one test are still there for the next. Small
// builders make the input: row quotes the fields, utf16File encodes the text, and writeFile puts
// the bytes on disk. The tests cover files with rows that do not fit, files damaged as a whole,
// and the two encodings that can be read.
const QString kExam = QStringLiteral("12/23/2026*10:00:00*AM482913");
const QString kPaper = QStringLiteral("20261223-100000-482913");

// A server exam of three questions: MC with A B C (key B), MA with A to D (key A C), TF (key A).
ExamRecord serverExam()
{
    ExamRecord exam;
    exam.id = kExam;
    exam.kind = ExamKind::Server;
    exam.made = QDateTime(QDate(2026, 12, 23), QTime(10, 0));
    exam.title = QStringLiteral("Server exam");
    const std::tuple<const char*, int, const char*> questions[] = {
        {"MC", 3, "B"}, {"MA", 4, "AC"}, {"TF", 2, "A"}};
    // A server exam has one version here, with the responses in the order that shownResponses
    // gives.
    exam.versions.resize(1);
    for (const auto& [type, responses, answer] : questions) {
        ExamQuestion q;
        q.type = QLatin1String(type);
        q.question = QStringLiteral("?");
        for (int r = 0; r < responses; ++r)
            q.responses[size_t(r)] = QString(QChar(u'a' + r));
        q.answer = QLatin1String(answer);
        // The question must be placed before it is appended below, because the current size is its
        // index: 0, 1, then 2.
        exam.versions[0].push_back(placeQuestion(int(exam.questions.size()), q, shownResponses(q)));
        exam.questions.push_back(q);
    }
    return exam;
}

// The file as the Active Server Page writes it: UTF-16 little-endian after its byte-order
// mark, every field quoted, CR LF after each row.
QByteArray utf16File(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    // size() counts 16-bit units, so the byte length is twice that.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

QString row(const QStringList& fields)
{
    QStringList quoted;
    // A quote inside a field is doubled, as CSV needs: O"Neil is written as "O""Neil". Commas and
    // line breaks can then stay in the field as they are.
    for (const QString& field : fields)
        quoted << QLatin1Char('"') + QString(field).replace(u'"', QStringLiteral("\"\"")) +
                      QLatin1Char('"');
    return quoted.join(u',') + QStringLiteral("\r\n");
}

QString writeFile(const QString& folder, const QByteArray& bytes)
{
    // The name is the same for each test, so a new file replaces the last one. It also shows up in
    // the origin of a stored result.
    const QString path = folder + QStringLiteral("/exam.asp.results.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the results file");
    return path;
}

} // namespace

class TestResultsImport : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the store declared after the folder is closed
    // before the folder is deleted.
    QTemporaryDir folder_;
    OpenedStore opened_;

    // Counts the results of all exams in the bank, not just those of kExam.
    int stored() { return countOf(*opened_.store, QStringLiteral("SELECT * FROM EXAM_RESULTS")); }

private slots:
    void initTestCase()
    {
        makeDataFile(folder_.path());
        opened_ = compactAndOpen(folder_.path());
        ExamRecordRepository(*opened_.store).add(serverExam());
        // The same exam under another id and kind, so a row for it can be refused for its kind
        // alone.
        ExamRecord paper = serverExam();
        paper.id = kPaper;
        paper.kind = ExamKind::Paper;
        ExamRecordRepository(*opened_.store).add(paper);
    }

    void everyRowThatDoesNotFitIsReportedByLine()
    {
        const QString stamp = QStringLiteral("2026-12-23 10:30:00");
        const QString text =
            row({stamp, kExam, QStringLiteral("Ann O\"Neil, Jr."), "3", "3", "B", "AC", "A"}) //  1
            + row({stamp, QStringLiteral("no such exam"), "Ben", "0", "3", "A", "A", "A"})    //  2
            + row({stamp, kExam, "Cy", "1", "3", "B", "AC", "A", "A"})                        //  3
            + row({stamp, kExam, "Di", "1", "3", "B", "AC"})                                  //  4
            + row({stamp, kExam, "'=HYPERLINK(1)", "1", "3", "B", "", "B"})                   //  5
            +
            row({stamp, kExam, QStringLiteral("Ann O\"Neil, Jr."), "3", "3", "B", "AC", "A"}) //  6
            + row({stamp, kExam, "Ed", "0", "3", "D", "A", "A"})                              //  7
            + row({stamp, kExam, "Flo", "0", "3", "AB", "A", "A"})                            //  8
            + QStringLiteral("\r\n")                                                          //  9
            + row({stamp, kExam, "Gus\r\nGrant", "1", "3", "", "CA", "A"})                    // 10
            + row({stamp, kExam})                                                             // 12
            + row({stamp, kExam, "Hal", "0", "4", "", "", ""})                                // 13
            + row({stamp, kPaper, "Ike", "0", "3", "", "", ""})                               // 14
            + row({stamp, kExam, "Jo", "0", "3", "%2", "", ""});                              // 15
        const QString path = writeFile(folder_.path(), utf16File(text));
        const ResultsImportReport report = importResults(*opened_.store, path);
        // The last message keeps its %2 because that is the answer as typed. It shows that text
        // from the file is not taken for a placeholder when the message is put together.
        const QStringList expected{
            QStringLiteral("line 2: exam \"no such exam\" is not in the bank"),
            QStringLiteral("line 3: 4 answers where exam \"%1\" has 3 questions").arg(kExam),
            QStringLiteral("line 4: 2 answers where exam \"%1\" has 3 questions").arg(kExam),
            QStringLiteral("line 6: the same result as line 1 (\"Ann O\"Neil, Jr.\", %1)")
                .arg(stamp),
            QStringLiteral("line 7: the answer \"D\" to question 1 is not one of its responses"),
            QStringLiteral("line 8: the answer \"AB\" to question 1 is not one of its responses"),
            QStringLiteral("line 10: the answer \"CA\" to question 2 is not one of its responses"),
            QStringLiteral("line 12: not a results row: 2 fields where there are at least five"),
            QStringLiteral("line 13: the row counts \"4\" questions where exam \"%1\" has 3")
                .arg(kExam),
            QStringLiteral("line 14: exam \"%1\" is a paper exam: its results come from its answer "
                           "sheets")
                .arg(kPaper),
            QStringLiteral("line 15: the answer \"%2\" to question 1 is not one of its responses"),
        };
        QCOMPARE(report.problems, expected);
        // The 11 problems and the 2 stored results add up to the 13 rows.
        QCOMPARE(report.rows, 13);
        QCOMPARE(report.stored, 2);
        QCOMPARE(report.lines().last(), QStringLiteral("2 of 13 results imported."));

        // As typed: the quote, the comma, and the formula without the apostrophe that kept a
        // spreadsheet from running it.
        const auto results = ExamResultRepository(*opened_.store).forExam(kExam);
        QCOMPARE(results.size(), size_t(2));
        QCOMPARE(results[0].name, QStringLiteral("Ann O\"Neil, Jr."));
        QCOMPARE(results[0].taken, stamp);
        QCOMPARE(results[0].answers, (QStringList{"B", "AC", "A"}));
        QCOMPARE(results[0].score, 3.0);
        // The origin has the file name without its folder, and the line where the row starts.
        QCOMPARE(results[0].origin, QStringLiteral("exam.asp.results.csv, line 1"));
        QCOMPARE(results[1].name, QStringLiteral("=HYPERLINK(1)"));
        // Of the answers B, blank and B, the first alone matches the keys B, AC and A, which
        // agrees with the 1 in the file.
        QCOMPARE(results[1].score, 1.0);
        QCOMPARE(results[1].source, ResultSource::ServerRow);

        // The same file again: nothing is counted twice, and each row says why.
        const ResultsImportReport again = importResults(*opened_.store, path);
        // A repeat within one file is reported against its earlier line, while a result from an
        // earlier import is reported as already imported.
        QCOMPARE(again.stored, 0);
        QVERIFY(again.problems.contains(
            QStringLiteral("line 1: already imported (\"Ann O\"Neil, Jr.\", %1)").arg(stamp)));
        QVERIFY(again.problems.contains(
            QStringLiteral("line 5: already imported (\"=HYPERLINK(1)\", %1)").arg(stamp)));
        QCOMPARE(stored(), 2);
    }

    void aDamagedFileStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("where");
        // This row would be stored if it came alone, so a reader that kept the good part of a
        // damaged file would change the count.
        const QString good = row({"2026-12-24 09:00:00", kExam, "Ivy", "3", "3", "B", "AC", "A"});
        QTest::newRow("a quote never closed")
            << utf16File(good + QStringLiteral("\"2026-12-24 09:01:00\",\"") + kExam +
                         QStringLiteral(",\"Jo"))
            << QStringLiteral("line 2");
        // Dropping one byte leaves half of a 16-bit unit at the end.
        QTest::newRow("cut inside a character")
            << utf16File(good).chopped(1) << QStringLiteral("end of the file");
        QTest::newRow("UTF-16 without its mark")
            << utf16File(good).sliced(2) << QStringLiteral("byte-order mark");
        QByteArray lone = utf16File(good);
        // The length is given because the bytes include zeros, and without it the append would
        // stop at the first one.
        lone.append("\x00\xD8\x41\x00", 4); // half of a surrogate pair, then "A"
        QTest::newRow("half a character") << lone << QStringLiteral("not UTF-16");
    }

    void aDamagedFileStoresNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, where);
        // Earlier tests leave results in the shared bank, so the check is for no change and not
        // for zero.
        const int before = stored();
        const QString path = writeFile(folder_.path(), bytes);
        try {
            importResults(*opened_.store, path);
            QFAIL("a damaged file was imported");
        } catch (const Error& error) {
            // The different kinds of damage share one error number, and the description tells them
            // apart.
            QCOMPARE(error.number(), 321);
            QVERIFY2(error.description().contains(where), qPrintable(error.description()));
        }
        QCOMPARE(stored(), before);
    }

    void theDownloadOfThePhpPageAndUtf8AreReadAlike()
    {
        // The PHP page's download has the same columns; a file saved again as UTF-8 reads too.
        const QString text =
            row({"2026-12-25 08:00:00", kExam, QStringLiteral("Zoë"), "0", "3", "", "", ""});
        // Goes through the two halves of an import, bytes to text and text to bank, with the file
        // name passed in because no file is read. Three blank answers still make a result that is
        // stored.
        const ResultsImportReport fromPhp =
            importResultsText(*opened_.store, resultsFileText(utf16File(text)),
                              QStringLiteral("exam.php.results.csv"));
        QCOMPARE(fromPhp.stored, 1);
        // The UTF-8 mark must be gone from the text, or it would become part of the first field.
        QCOMPARE(resultsFileText(QByteArray("\xEF\xBB\xBF") + text.toUtf8()), text);
        // The newest result comes last, and its ë has survived decoding and storing.
        QCOMPARE(ExamResultRepository(*opened_.store).forExam(kExam).back().name,
                 QStringLiteral("Zoë"));
    }
};

QTEST_GUILESS_MAIN(TestResultsImport)
#include "tst_results_import.moc"
