// Paper exams written from OUT_BIN and read back with poppler-utils: the versions, the keys and
// the marking grid, the layout rules, every script, the answer sheets' QR codes, and the record
// in the store, which is written only once every file is in place.
#include "bank.h"
#include "core/error.h"
#include "core/exam/create_outbin.h"
#include "core/exams/exam_record_repository.h"
#include "paper/paper_exam.h"
#include "paper/paper_size.h"
#include "paper/sheet_code.h"
#include "paper_bank.h"
#include "pdf_reading.h"
#include "printed_exam.h"
#include "scripted_platform.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace examora;
using namespace examora::test;

// Lets the failure test carry a ReplaceStep in its data table. The macro has to stand outside all
// namespaces.
Q_DECLARE_METATYPE(examora::ReplaceStep)

namespace
{

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// The file is closed, and its bytes written out, when f goes out of scope. A failed QVERIFY leaves
// this helper but not the test that called it.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The tokens stay in printed order; a caller that wants to compare contents alone has to sort
// them.
QStringList tokensOf(const PrintedVersion& v)
{
    QStringList tokens;
    for (const PrintedQuestion& q : v.questions)
        tokens << q.token;
    return tokens;
}

} // namespace

// Each test gets a new bank with one category from init(), adds questions to it, writes the exam
// with make() and reads the PDFs back. The exam's files and the data file share the test
// platform's temporary folder, so nothing carries over from one test or data row to the next.
class TestPaperExam : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlatform> tp_;
    // Declared after tp_ so that it is destroyed before it, even when cleanup() has not run.
    std::unique_ptr<Database> db_;
    int category_ = 0;

    // The path of the test itself. paperFiles() derives the key's and the sheets' paths from it:
    // exam.pdf goes with exam-sheets.pdf.
    QString out(const QString& name = QStringLiteral("exam.pdf"))
    {
        return tp_->folder.filePath(name);
    }

    // Chooses every marked question of the category (the Selected option, in order) and
    // writes the paper exam.
    PaperExamResult make(const PaperExamOptions& options, const QString& path = {},
                         const ReplaceHook& hook = {})
    {
        ExamChoice choice;
        choice.useSelected = true;
        choice.selectedCategory = QStringLiteral("Paper");
        const SelectionReport report = create_outbin(*db_, tp_->random, choice);
        // Each exam draws its identifier's number from the program's random source.
        tp_->random.values << 0.125 * double(tp_->random.drawn % 8);
        // The value queued just before is a multiple of 1/8 from 0 to 0.875: with drawn at 11, 11
        // % 8 = 3 gives 0.375. An empty path stands for exam.pdf.
        return save_paper_exam(*db_, report.questionIds, path.isEmpty() ? out() : path, options,
                               tp_->clock, tp_->random, hook);
    }

    static PaperExamOptions options(int versions, quint64 seed, int sheets = 0)
    {
        PaperExamOptions o;
        o.title = QStringLiteral("Midterm Exam");
        o.instructions = QStringLiteral("Answer every question.");
        // The caller fixes the seed, so the orders, and with them the outcome of the tests, are
        // the same on every run.
        o.versions = {versions, true, true, seed};
        // Set outright, so that the page size checked below does not hang on the machine's printer
        // or locale.
        o.paper = PaperSize::A4;
        o.sheetsPerVersion = sheets;
        return o;
    }

private slots:
    void init()
    {
        tp_ = std::make_unique<TestPlatform>();
        makeDataFile(tp_->folder.path());
        db_ = openBank(tp_->folder.path());
        category_ = addCategory(*db_, QStringLiteral("Paper"));
    }

    void cleanup()
    {
        // The bank is closed first, because its data file lies in the folder that goes with tp_.
        db_.reset();
        tp_.reset();
    }

    void eachVersionHoldsEveryQuestionOnceInItsOwnOrder()
    {
        addPaperQuestions(*db_, category_, 12);
        make(options(3, 7));
        const auto versions = readPrintedVersions(out());
        QCOMPARE(versions.size(), size_t(3));
        QStringList all;
        // The numbers are padded with zeros, as in Q002 and Q012, so this list is already in the
        // order that sort() gives below.
        for (int i = 1; i <= 12; ++i)
            all << questionToken(i);
        QSet<QString> orders;
        for (const PrintedVersion& v : versions) {
            QStringList tokens = tokensOf(v);
            // The order is noted before the sort that follows wipes it out.
            orders.insert(tokens.join(QLatin1Char(',')));
            tokens.sort();
            // Equal sorted lists mean that no question is missing and none is printed twice.
            QCOMPARE(tokens, all);
            QCOMPARE(v.pageCaptions.size(), v.pages);
            // Both %1 are replaced by the same number, so a version of 5 pages has to end with
            // "page 5 of 5". The count thus starts again with each version.
            QCOMPARE(v.pageCaptions.last(), QStringLiteral("page %1 of %1").arg(v.pages));
        }
        QCOMPARE(versions[0].letter, QChar('A'));
        QCOMPARE(versions[2].letter, QChar('C'));
        // A set drops duplicates, so three entries mean that no two versions share an order.
        QCOMPARE(orders.size(), 3);
        // The title heads every page.
        for (const QString& page : pdfPages(out()))
            QVERIFY(page.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("Midterm Exam")));
    }

    // The expected answers are worked out from the printed test and not from the bank. The test
    // questions mark a right response by the word "right" in its text, and in a True/False
    // question False is the right one.
    void eachKeyMatchesItsVersionsResponseOrder()
    {
        addPaperQuestions(*db_, category_, 12);
        make(options(2, 99));
        const auto tests = readPrintedVersions(out());
        const auto keys = readPrintedVersions(paperFiles(out()).key);
        QCOMPARE(keys.size(), tests.size());
        for (size_t v = 0; v < tests.size(); ++v) {
            QCOMPARE(tokensOf(keys[v]), tokensOf(tests[v]));
            for (size_t q = 0; q < tests[v].questions.size(); ++q) {
                const PrintedQuestion& test = tests[v].questions[q];
                const PrintedQuestion& key = keys[v].questions[q];
                QCOMPARE(key.responses, test.responses);
                QStringList right;
                // A QMap is walked in key order, so the letters come out ascending and join to the
                // form the key prints, such as "B, D".
                for (auto r = test.responses.begin(); r != test.responses.end(); ++r)
                    if (r.value().contains(QStringLiteral(" right ")) ||
                        r.value() == QStringLiteral("False"))
                        right << QString(r.key());
                QCOMPARE(key.correct, right.join(QStringLiteral(", ")));
            }
        }
        // A True/False question keeps True before False in every version.
        for (const PrintedVersion& v : tests)
            for (const PrintedQuestion& q : v.questions)
                if (q.responses.value('A') == QStringLiteral("True"))
                    QCOMPARE(q.responses.value('B'), QStringLiteral("False"));
    }

    // The same seed has to give the same pages, and another seed another order.
    void theSeedDecidesTheVersions()
    {
        addPaperQuestions(*db_, category_, 12);
        make(options(3, 2024), out(QStringLiteral("one.pdf")));
        make(options(3, 2024), out(QStringLiteral("two.pdf")));
        make(options(3, 2025), out(QStringLiteral("three.pdf")));
        // The whole text is compared, so whatever differs between two exams of one seed, such as
        // their identifiers, may not show in the text of the test or the key.
        QCOMPARE(pdfPages(out(QStringLiteral("two.pdf"))),
                 pdfPages(out(QStringLiteral("one.pdf"))));
        QCOMPARE(pdfPages(paperFiles(out(QStringLiteral("two.pdf"))).key),
                 pdfPages(paperFiles(out(QStringLiteral("one.pdf"))).key));
        // Comparing the question order of version A is enough to show that the seed has an effect.
        QVERIFY(tokensOf(readPrintedVersions(out(QStringLiteral("three.pdf")))[0]) !=
                tokensOf(readPrintedVersions(out(QStringLiteral("one.pdf")))[0]));
    }

    void theRecordHoldsWhatWasPrinted()
    {
        addPaperQuestions(*db_, category_, 8);
        const PaperExamResult made = make(options(2, 5));
        const auto record = ExamRecordRepository(*db_).find(made.examId);
        QVERIFY(record);
        QCOMPARE(record->seed, std::optional<quint64>(5));
        QCOMPARE(record->versions.size(), size_t(2));
        const auto printed = readPrintedVersions(out());
        for (size_t v = 0; v < 2; ++v) {
            for (size_t p = 0; p < printed[v].questions.size(); ++p) {
                // A version in the record is a list of places: `question` is an index into the
                // record's questions, and `responseOrder` gives the original letter for each
                // printed position.
                const PlacedQuestion& placed = record->versions[v][p];
                const ExamQuestion& q = record->questions[size_t(placed.question)];
                // The record holds the full question text, while the page reader returns just the
                // token it begins with.
                QVERIFY(q.question.startsWith(printed[v].questions[p].token));
                // With a responseOrder of "CAB", r = 0 is printed letter A and has to show the
                // response at index 'C' - 'A' = 2.
                for (qsizetype r = 0; r < placed.responseOrder.size(); ++r)
                    QCOMPARE(printed[v].questions[p].responses.value(QChar(char16_t(u'A' + r))),
                             q.responses[size_t(placed.responseOrder[r].unicode() - u'A')]);
            }
        }
        // A later edit in the bank changes nothing that was recorded.
        db_->execute(QStringLiteral("UPDATE QUESTIONS SET QUESTION = 'changed', CHECK_A = 0"));
        // Removing a question goes further than editing it: the record has to live on its own
        // copies and not on rows of the bank.
        db_->execute(QStringLiteral("DELETE FROM QUESTIONS WHERE rowid = 1"));
        // `record` was read before the two changes, so equality here covers all that the record
        // type compares.
        QCOMPARE(ExamRecordRepository(*db_).find(made.examId), record);
    }

    void theMarkingGridAgreesWithTheKeys()
    {
        addPaperQuestions(*db_, category_, 10);
        make(options(4, 11));
        const auto keys = readPrintedVersions(paperFiles(out()).key);
        const QStringList pages = pdfPages(paperFiles(out()).key);
        // The last page with the grid's heading wins, which is enough while ten rows fit on one
        // page.
        QString grid;
        for (const QString& page : pages)
            if (page.contains(QStringLiteral("Marking Grid")))
                grid = page;
        QVERIFY(!grid.isEmpty());
        // A row is a question number followed by one cell for each version.
        static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(.+)$"));
        int rows = 0;
        for (const QString& line : grid.split(QLatin1Char('\n'))) {
            const auto m = row.match(line);
            // Leaves out a line with "page" in it, so that a caption is not taken for a row.
            if (!m.hasMatch() || line.contains(QStringLiteral("page")))
                continue;
            const int q = m.captured(1).toInt();
            const QStringList cells = m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QCOMPARE(cells.size(), 4);
            // Columns are versions and rows are questions, counted from 1 on paper and from 0 in
            // the vectors: row 3, fourth cell is keys[3].questions[2]. The key's "B, D" stands in
            // the grid as "BD".
            for (int v = 0; v < 4; ++v)
                QCOMPARE(cells[v], QString(keys[size_t(v)].questions[size_t(q - 1)].correct)
                                       .remove(QStringLiteral(", ")));
            ++rows;
        }
        // Without this count a grid whose lines all failed to match would pass, as the loop would
        // have compared nothing.
        QCOMPARE(rows, 10);
    }

    void everythingStaysInsideTheMarginsInEmbeddedSerifFonts()
    {
        addPaperQuestions(*db_, category_, 30);
        // A word wider than a line, and a question long enough to wrap.
        addQuestion(*db_, category_,
                    questionRow(QStringLiteral("Q031 asks ") + QString(300, QLatin1Char('w')) +
                                QStringLiteral(" and then ") +
                                QStringLiteral("goes on at length ").repeated(20)));
        // Two sheets for each version, so that there is a sheets file to measure as well.
        make(options(2, 3, 2));
        const PaperFiles files = paperFiles(out());
        for (const QString& pdf : {files.test, files.key, files.sheets}) {
            const QSizeF page = pdfPageSize(pdf);
            // A4 is about 595.3 by 841.9 points, which toSize() rounds to 595 by 842.
            QCOMPARE(page.toSize(), QSize(595, 842));
            // The margins are 72 points, one inch, with half a point of tolerance on each side. On
            // a page 595 wide the frame runs from 71.5 to 71.5 + 452 = 523.5.
            const QRectF inside(72 - 0.5, 72 - 0.5, page.width() - 144 + 1,
                                page.height() - 144 + 1);
            const auto words = pdfWords(pdf);
            // An empty list would let the loop below pass without having looked at a word.
            QVERIFY(!words.empty());
            for (const PdfWord& w : words)
                QVERIFY2(inside.contains(w.box),
                         qPrintable(QStringLiteral("%1 on page %2 at %3,%4-%5,%6")
                                        .arg(w.text)
                                        .arg(w.page)
                                        .arg(w.box.left())
                                        .arg(w.box.top())
                                        .arg(w.box.right())
                                        .arg(w.box.bottom())));
            const auto fonts = pdfFonts(pdf);
            QVERIFY(!fonts.empty());
            for (const PdfFont& f : fonts)
                QVERIFY2(f.embedded, qPrintable(f.name));
            QVERIFY(std::any_of(fonts.begin(), fonts.end(), [](const PdfFont& f) {
                // An embedded subset has a tag in front of its font name, so the name is searched
                // for and not compared whole.
                return f.name.contains(QStringLiteral("NotoSerif-"));
            }));
            // PDF/A-1 is built on PDF 1.4. The metadata checked below has to claim part 1,
            // conformance B.
            QCOMPARE(pdfInfo(pdf, QStringLiteral("PDF version")), QStringLiteral("1.4"));
            QCOMPARE(pdfInfo(pdf, QStringLiteral("Metadata Stream")), QStringLiteral("yes"));
            const QString xmp = pdfMetadata(pdf);
            // Each pattern accepts both ways XMP can write a property, as an attribute (part="1")
            // and as an element (part>1).
            QVERIFY2(
                xmp.contains(QRegularExpression(QStringLiteral("pdfaid:part[>=\"]+1"))) &&
                    xmp.contains(QRegularExpression(QStringLiteral("pdfaid:conformance[>=\"]+B"))),
                qPrintable(xmp));
        }
    }

    void aQuestionBlockStaysOnOnePage()
    {
        // Long questions, so that many blocks meet a page's end.
        for (int i = 1; i <= 40; ++i) {
            // The factor is (i % 7) * 3, so the phrase is repeated 0 to 18 times: question 6 gets
            // 18, question 7 none. Blocks of uneven height meet the page's end at different
            // points.
            QVariantMap row =
                questionRow(questionToken(i) + QStringLiteral(" asks ") +
                            QStringLiteral("a rather long question ").repeated(i % 7 * 3));
            // The five responses grow from no repeats to 16, and each starts with the question's
            // token, as in Q006r2. That is what lets a stray response be traced to its question.
            for (int r = 0; r < 5; ++r)
                row[QStringLiteral("RESPONSE") + QChar(u'A' + r)] =
                    questionToken(i) + QStringLiteral("r") + QString::number(r) +
                    QStringLiteral(" reply ").repeated(r * 4);
            addQuestion(*db_, category_, row);
        }
        make(options(2, 8));
        QMap<QString, QSet<int>> pagesOf;
        static const QRegularExpression token(QStringLiteral("^(Q\\d{3})"));
        // Notes the pages on which a token begins a word, be it the question's own or the one in
        // front of a response.
        for (const PdfWord& w : pdfWords(out())) {
            const auto m = token.match(w.text);
            if (m.hasMatch())
                pagesOf[m.captured(1)].insert(w.page);
        }
        // Two versions: a question's words (its text and its responses all start with its
        // token) stand on one page in each version, so on at most two pages, one per version.
        const auto versions = readPrintedVersions(out());
        QCOMPARE(versions.size(), size_t(2));
        // Makes sure that version A has several page breaks; on a single page the test would prove
        // nothing.
        QVERIFY(versions[0].pages > 3);
        for (auto it = pagesOf.begin(); it != pagesOf.end(); ++it) {
            QVERIFY2(it.value().size() <= 2, qPrintable(it.key()));
            if (it.value().size() == 2) {
                const QList<int> p = it.value().values();
                // Pages are counted through the whole file, version A first. If A has 9 pages, 4
                // and 13 are one page in each version, while 4 and 5 mean a split block. A QSet
                // has no fixed order, hence min and max.
                QVERIFY2(std::min(p[0], p[1]) <= versions[0].pages &&
                             std::max(p[0], p[1]) > versions[0].pages,
                         qPrintable(it.key()));
            }
        }
    }

    void everyScriptComesBackAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin") << QStringLiteral("Café naïve Ærø façade señor");
        QTest::newRow("greek") << QStringLiteral("Ποιο είναι το σωστό;");
        QTest::newRow("cyrillic") << QStringLiteral("Какой ответ правильный?");
        QTest::newRow("arabic") << QStringLiteral("ما هي الإجابة الصحيحة");
        QTest::newRow("hebrew") << QStringLiteral("מהי התשובה הנכונה");
        QTest::newRow("chinese") << QStringLiteral("哪个答案是正确的");
        QTest::newRow("japanese") << QStringLiteral("正しい答えはどれですか");
    }

    void everyScriptComesBackAsTyped()
    {
        QFETCH(QString, text);
        QVariantMap row = questionRow(text);
        // An Arabic-Indic digit is added to the first response, so each row also mixes its script
        // with a character of another set, for which a font has to be found and embedded.
        row["RESPONSEA"] = text + QStringLiteral(" ١");
        addQuestion(*db_, category_, row);
        make(options(1, 1));
        QStringList lines;
        for (const QString& page : pdfPages(out()))
            for (const QString& line : page.split(QLatin1Char('\n')))
                lines << comparable(line);
        // Both sides go through comparable(), and the question has to come back as one whole line.
        // The sample texts are therefore short enough not to wrap.
        QVERIFY2(lines.contains(comparable(text)), qPrintable(lines.join(QLatin1Char('\n'))));
        for (const PdfFont& f : pdfFonts(out()))
            QVERIFY2(f.embedded, qPrintable(f.name));
    }

    void theSheetsQrCodeNamesExamVersionAndLayout()
    {
        addPaperQuestions(*db_, category_, 6);
        const PaperExamResult made = make(options(2, 4, 3));
        const QString sheets = paperFiles(out()).sheets;
        // Two versions with three sheets each make six pages: 1 to 3 belong to version A, 4 to 6
        // to version B.
        QCOMPARE(pdfInfo(sheets, QStringLiteral("Pages")), QStringLiteral("6"));
        // The first and the last sheet of A and the first of B, with versions counted from 0.
        for (const auto& [page, version] : {std::pair{1, 0}, {3, 0}, {4, 1}}) {
            const QStringList codes = qrCodesOnPage(sheets, page);
            QCOMPARE(codes.size(), 1);
            const auto code = parseSheetCode(codes.front());
            QVERIFY2(code, qPrintable(codes.front()));
            QCOMPARE(code->examId, made.examId);
            QCOMPARE(code->version, version);
            QCOMPARE(code->layout, 1);
            // The page in the code counts within one answer sheet and not within the file, so it
            // is 1 on pages 3 and 4 too.
            QCOMPARE(code->page, 1);
        }
        // Index 3 is the fourth page, the first sheet of version B.
        const QString text = pdfPages(sheets).value(3);
        QVERIFY(text.contains(QStringLiteral("Version B")));
        QVERIFY(text.contains(QStringLiteral("Student number")));
    }

    void aFailureLeavesEveryOldFileAndRecordsNothing_data()
    {
        QTest::addColumn<ReplaceStep>("step");
        QTest::addColumn<int>("file"); // 0 test, 1 key, 2 sheets
        QTest::newRow("writing the test") << ReplaceStep::WriteNew << 0;
        QTest::newRow("writing the sheets") << ReplaceStep::WriteNew << 2;
        QTest::newRow("keeping the old key") << ReplaceStep::KeepOld << 1;
        QTest::newRow("placing the key") << ReplaceStep::PutInPlace << 1;
        QTest::newRow("placing the sheets") << ReplaceStep::PutInPlace << 2;
    }

    void aFailureLeavesEveryOldFileAndRecordsNothing()
    {
        QFETCH(ReplaceStep, step);
        QFETCH(int, file);
        addPaperQuestions(*db_, category_, 5);
        const PaperFiles files = paperFiles(out());
        const QStringList paths = {files.test, files.key, files.sheets};
        // Each old file holds its own path, so a file put back under the wrong name is noticed as
        // well.
        for (const QString& p : paths)
            put(p, "old " + p.toUtf8());
        // Throws at one step for one file and lets the others go through, so files that were
        // already replaced by then have to be put back.
        const auto hook = [&](ReplaceStep at, const QString& path) {
            if (at == step && path == paths[file])
                throw Error(ErrorNumber::DiskFull, QStringLiteral("Disk full"));
        };
        QVERIFY_THROWS_EXCEPTION(Error, make(options(2, 1, 2), {}, hook));
        for (const QString& p : paths)
            QCOMPARE(contentsOf(p), "old " + p.toUtf8());
        // A temporary or backup file left beside the three, with a name starting with "exam",
        // would raise the count.
        QCOMPARE(QDir(tp_->folder.path()).entryList({QStringLiteral("exam*")}, QDir::Files).size(),
                 3);
        // The record may be written only after the files are in place, so a failure among them
        // leaves no exam in the store.
        QVERIFY(ExamRecordRepository(*db_).ids().isEmpty());
    }

    // Old sheets carry the code of another exam, so they may not stay beside a new test that has
    // none of its own.
    void withoutSheetsAnOlderSheetsFileGoes()
    {
        addPaperQuestions(*db_, category_, 5);
        const PaperFiles files = paperFiles(out());
        put(files.sheets, "sheets of another exam");
        const PaperExamResult made = make(options(1, 1, 0));
        QVERIFY(!QFile::exists(files.sheets));
        QVERIFY(QFile::exists(files.test));
        QVERIFY(QFile::exists(files.key));
        QCOMPARE(ExamRecordRepository(*db_).ids(), QStringList{made.examId});
    }

    void thePaperComesFromThePrinterElseTheLocale_data()
    {
        QTest::addColumn<QSizeF>("printer"); // empty: no default printer
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("paper");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        // The printer outweighs the locale, and its size comes in fractions of a point.
        QTest::newRow("A4 printer in the US") << QSizeF(595.3, 841.9) << us << "A4";
        // Letter turned on its side: the orientation may not matter, and the German locale, which
        // alone gives A4, may not either.
        QTest::newRow("Letter printer, landscape") << QSizeF(792, 612) << de << "Letter";
        // This size is Legal, for which the answer is Letter.
        QTest::newRow("legal printer in the US") << QSizeF(612, 1008) << us << "Letter";
        QTest::newRow("no printer in Germany") << QSizeF() << de << "A4";
        // The country decides and not the language: French in Canada still means Letter.
        QTest::newRow("no printer in Canada")
            << QSizeF() << QLocale(QLocale::French, QLocale::Canada) << "Letter";
    }

    void thePaperComesFromThePrinterElseTheLocale()
    {
        QFETCH(QSizeF, printer);
        QFETCH(QLocale, locale);
        QFETCH(QString, paper);
        // A default QSizeF is -1 by -1 and counts as empty, so those rows pass no printer at all.
        const std::optional<QSizeF> reported =
            printer.isEmpty() ? std::nullopt : std::optional<QSizeF>(printer);
        QCOMPARE(paperName(defaultPaper(reported, locale)), paper);
    }

    // Without new sheets the old ones are due to be removed, but a failure at the key has to leave
    // them as they were.
    void aFailureWithoutSheetsKeepsTheOlderSheets()
    {
        addPaperQuestions(*db_, category_, 3);
        const PaperFiles files = paperFiles(out());
        put(files.sheets, "sheets of another exam");
        const auto hook = [&](ReplaceStep at, const QString& path) {
            if (at == ReplaceStep::PutInPlace && path == files.key)
                throw Error(ErrorNumber::FileAccess, QStringLiteral("Path/File access error"));
        };
        QVERIFY_THROWS_EXCEPTION(Error, make(options(1, 1, 0), {}, hook));
        QCOMPARE(contentsOf(files.sheets), QByteArray("sheets of another exam"));
        // There was no test file before, so undoing the work means removing the new one and not
        // restoring an old one.
        QVERIFY(!QFile::exists(files.test));
        // The full list of names also rules out a leftover key or temporary file.
        QCOMPARE(QDir(tp_->folder.path()).entryList({QStringLiteral("exam*")}, QDir::Files),
                 QStringList{QStringLiteral("exam-sheets.pdf")});
    }

    // The category has no questions here, so make() has to throw before it writes a file or a
    // record.
    void anEmptyExamTouchesNothing()
    {
        QVERIFY_THROWS_EXCEPTION(Error, make(options(1, 1)));
        QVERIFY(!QFile::exists(out()));
        QVERIFY(ExamRecordRepository(*db_).ids().isEmpty());
    }

    void aThousandQuestionsInTwentySixVersionsAreWrittenWhole()
    {
        addPaperQuestions(*db_, category_, 1000);
        // 26 versions use up the letters A to Z, the range the running heads are read with.
        const PaperExamResult made = make(options(26, 77));
        const auto record = ExamRecordRepository(*db_).find(made.examId);
        QCOMPARE(record->versions.size(), size_t(26));
        QCOMPARE(record->versions.back().size(), size_t(1000));
        // Reading back all of some 4,000 pages would take poppler over a minute: the first and
        // the last version are read whole, and the key's last page.
        const int pages = pdfInfo(out(), QStringLiteral("Pages")).toInt();
        // The average length of a version plus 20 pages of slack, since versions differ a little:
        // 4,000 pages give 153 + 20 = 173.
        const int reach = pages / 26 + 20;
        // The range may run on into version B, so just the front entry is looked at.
        const auto first = readPrintedVersions(out(), 1, reach);
        QCOMPARE(first.front().letter, QChar('A'));
        QCOMPARE(first.front().questions.size(), size_t(1000));
        // The closing caption shows that the range reached the end of version A.
        QCOMPARE(first.front().pageCaptions.last(),
                 QStringLiteral("page %1 of %1").arg(first.front().pages));
        // The range may begin in the middle of version Y, which then comes first and incomplete;
        // version Z is at the back.
        const auto last = readPrintedVersions(out(), pages - reach, pages);
        QCOMPARE(last.back().letter, QChar('Z'));
        QCOMPARE(last.back().questions.size(), size_t(1000));
        QCOMPARE(last.back().pageCaptions.last(),
                 QStringLiteral("page %1 of %1").arg(last.back().pages));
        const QString key = paperFiles(out()).key;
        const int keyPages = pdfInfo(key, QStringLiteral("Pages")).toInt();
        // Just one page is read, so it stands at index 0 of the list.
        const QString grid = pdfPages(key, keyPages, keyPages).value(0);
        // The marking grid ends the key, and its last row has to be question 1000.
        QVERIFY(grid.contains(QRegularExpression(QStringLiteral("\\n\\s*1000\\s"))));
    }
};

QTEST_MAIN(TestPaperExam)
#include "tst_paper_exam.moc"
