// Answer sheets read back from scans made of our own sheets: drawn from the sheets PDF at 150,
// 200 and 300 dpi, filled in as students do and put through a copier's faults, saved as PNG,
// JPEG, a multi-page TIFF and a multi-page PDF. Every filled bubble reads filled, every empty
// one empty, an erased mark never filled, a student number right or doubtful. Pages that are no
// sheet of the bank come back with their reason. Each run draws new sheets; the seed is logged
// (EXAMORA_SCAN_SEED repeats a run).
#include "bank.h"
#include "core/exams/exam_record_repository.h"
#include "scan/graded_sheet.h"
#include "scan/scan_run.h"
#include "scan/sheet_catalog.h"
#include "scanned_sheets.h"
#include "scripted_platform.h"

#include <QFile>
#include <QPainter>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

const char* inkName(Ink ink)
{
    return ink == Ink::Filled ? "filled" : ink == Ink::Smudge ? "smudged" : "empty";
}

const char* markName(BubbleMark mark)
{
    return mark == BubbleMark::Filled     ? "filled"
           : mark == BubbleMark::Doubtful ? "doubtful"
                                          : "empty";
}

// Every bubble as it was marked: filled reads filled, empty reads empty, a smudge never filled.
QString misread(const std::vector<Ink>& truth, const std::vector<BubbleRead>& read,
                const char* what)
{
    if (truth.size() != read.size())
        return QStringLiteral("%1: %2 bubbles read of %3")
            .arg(what)
            .arg(read.size())
            .arg(truth.size());
    QStringList wrong;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        const BubbleMark m = read[i].mark;
        const bool ok = truth[i] == Ink::Filled ? m == BubbleMark::Filled
                        : truth[i] == Ink::None ? m == BubbleMark::Empty
                                                : m != BubbleMark::Filled;
        if (!ok)
            wrong << QStringLiteral("%1 bubble %2 %3 read %4 (fill %5)")
                         .arg(what)
                         .arg(i)
                         .arg(inkName(truth[i]), markName(m))
                         .arg(read[i].fill, 0, 'f', 3);
    }
    return wrong.join(QStringLiteral("; "));
}

} // namespace

class TestSheetReading : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlatform> tp_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<SheetScanner> scanner_;
    SheetExam exam_;
    std::shared_ptr<const SheetCatalog> catalog_;

    // The sheets PDF's pages filled in by students, as drawn at `dpi`.
    std::vector<MarkedPage> markedPages(int dpi)
    {
        const auto record = ExamRecordRepository(*db_).find(exam_.id);
        std::vector<MarkedPage> pages;
        int index = 0;
        for (int v = 0; v < int(record->versions.size()); ++v)
            for (int copy = 0; copy < record->sheetsPerVersion; ++copy) {
                const SheetCode code{exam_.id, v, kSheetLayout, 1, 1};
                const SheetGeometry* geometry = catalog_->geometry(code);
                pages.push_back(
                    scanner_->mark(SheetScanner::drawPdfPage(exam_.sheetsPdf, index++, dpi), dpi,
                                   geometry->pages[0], code));
            }
        return pages;
    }

    // Reads the files as the windows do, and checks every page against what was marked.
    void checkReadings(const QStringList& files, const std::vector<MarkedPage>& marked)
    {
        const std::vector<PageRead> reads = readAllPages(listPages(files), catalog_);
        QCOMPARE(reads.size(), marked.size());
        for (std::size_t i = 0; i < reads.size(); ++i) {
            const PageRead& read = reads[i];
            QVERIFY2(
                read.trouble == PageTrouble::None,
                qPrintable(originOf(read.file, read.page) + QStringLiteral(": ") + read.reason));
            QCOMPARE(read.code, std::optional<SheetCode>(marked[i].code));
            const QString digits = misread(marked[i].digits, read.digits, "digit");
            QVERIFY2(digits.isEmpty(),
                     qPrintable(originOf(read.file, read.page) + QStringLiteral(": ") + digits));
            const QString answers = misread(marked[i].answers, read.answers, "answer");
            QVERIFY2(answers.isEmpty(),
                     qPrintable(originOf(read.file, read.page) + QStringLiteral(": ") + answers));
        }
        // The student numbers: right, or doubtful where a smudge made a digit so.
        const std::vector<GradedSheet> sheets = gradeSheets(reads, *catalog_);
        QCOMPARE(sheets.size(), marked.size());
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            QCOMPARE(sheets[i].student.size(), marked[i].student.size());
            for (qsizetype d = 0; d < sheets[i].student.size(); ++d)
                QVERIFY2(
                    sheets[i].student[d] == marked[i].student[d] ||
                        sheets[i].student[d] == QLatin1Char('?'),
                    qPrintable(sheets[i].student + QStringLiteral(" for ") + marked[i].student));
        }
    }

    QString file(const QString& name) const { return tp_->folder.filePath(name); }

private slots:
    void initTestCase()
    {
        const quint64 seed = qEnvironmentVariableIsSet("EXAMORA_SCAN_SEED")
                                 ? qEnvironmentVariable("EXAMORA_SCAN_SEED").toULongLong()
                                 : 0;
        scanner_ = std::make_unique<SheetScanner>(seed);
        qInfo("scans drawn from seed %llu (EXAMORA_SCAN_SEED=%llu repeats them)",
              static_cast<unsigned long long>(scanner_->seed()),
              static_cast<unsigned long long>(scanner_->seed()));
        tp_ = std::make_unique<TestPlatform>();
        makeDataFile(tp_->folder.path());
        db_ = openBank(tp_->folder.path());
        exam_ = makeSheetExam(*db_, *tp_, 30, 2, 2);
        catalog_ = SheetCatalog::fromStore(*db_);
    }

    void cleanupTestCase()
    {
        db_.reset();
        tp_.reset();
    }

    void everyBubbleReadsAsMarked_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("150 dpi") << 150;
        QTest::newRow("200 dpi") << 200;
        QTest::newRow("300 dpi") << 300;
    }

    // Each page turned, scaled, shifted, blurred, noisy, now and then stained or upside down,
    // and saved as a copier saves it: JPEG at quality 60, or PNG.
    void everyBubbleReadsAsMarked()
    {
        QFETCH(int, dpi);
        const std::vector<MarkedPage> marked = markedPages(dpi);
        QStringList files;
        for (std::size_t i = 0; i < marked.size(); ++i) {
            const ScanFaults faults = scanner_->randomFaults(i % 2 == 1);
            const QImage scan = scanner_->scan(marked[i].image, faults);
            const bool jpeg = i % 4 != 3;
            files << file(
                QStringLiteral("scan-%1-%2.%3").arg(dpi).arg(i).arg(jpeg ? "jpg" : "png"));
            QVERIFY(jpeg ? scan.save(files.last(), "JPG", 60) : scan.save(files.last(), "PNG"));
        }
        checkReadings(files, marked);
    }

    // A copier's PDF of many pages, and a multi-page TIFF: every page read, in page order.
    void everyPageOfAManyPageFileIsRead()
    {
        const std::vector<MarkedPage> marked = markedPages(300);
        std::vector<QImage> scans;
        for (std::size_t i = 0; i < marked.size(); ++i)
            scans.push_back(
                throughJpeg(scanner_->scan(marked[i].image, scanner_->randomFaults(i == 2)), 60));
        writeScanPdf(file(QStringLiteral("class.pdf")), scans, 300);
        checkReadings({file(QStringLiteral("class.pdf"))}, marked);
        writeMultiPageTiff(file(QStringLiteral("class.tif")), scans);
        checkReadings({file(QStringLiteral("class.tif"))}, marked);
    }

    // A Multiple Choice or True/False question is right when its correct bubble alone is
    // filled, a Multiple Answer question when exactly its correct ones are; a digit column with
    // none or two filled is doubtful.
    void sheetsAreGradedAgainstTheirVersion()
    {
        const auto record = ExamRecordRepository(*db_).find(exam_.id);
        const int version = 1;
        const std::vector<PlacedQuestion>& placed = record->versions[version];
        const SheetCode code{exam_.id, version, kSheetLayout, 1, 1};
        const SheetPage& sheet = catalog_->geometry(code)->pages[0];

        const QString number = QStringLiteral("12345678");
        std::vector<bool> digits(sheet.studentNumber.size());
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const DigitBubble& b = sheet.studentNumber[i];
            digits[i] = (b.digit != 2 && number[b.digit].unicode() - u'0' == b.value) ||
                        (b.digit == 5 && b.value == 9);
        }
        // Question by question: the key's letters, a wrong letter, the key's and one more,
        // nothing, then again.
        QStringList expected;
        int right = 0;
        for (std::size_t q = 0; q < placed.size(); ++q) {
            const QString key = placed[q].answer;
            const int letters = int(placed[q].responseOrder.size());
            QString filled;
            switch (q % 4) {
            case 0:
                filled = key;
                ++right;
                break;
            case 1:
                for (int l = 0; l < letters && filled.isEmpty(); ++l)
                    if (!key.contains(QChar(u'A' + l)))
                        filled = QChar(u'A' + l);
                break;
            case 2:
                filled = key;
                for (int l = 0; l < letters && filled == key; ++l)
                    if (!key.contains(QChar(u'A' + l)))
                        filled = answerLetters(key + QChar(u'A' + l));
                break;
            default:
                break;
            }
            expected << filled;
        }
        std::vector<bool> answers(sheet.answers.size());
        for (std::size_t i = 0; i < answers.size(); ++i)
            answers[i] = expected[sheet.answers[i].question - 1].contains(sheet.answers[i].letter);
        const QImage page = SheetScanner::markExactly(
            SheetScanner::drawPdfPage(exam_.sheetsPdf, record->sheetsPerVersion * version, 200),
            200, sheet, digits, answers);
        QVERIFY(page.save(file(QStringLiteral("graded.png"))));

        const auto reads = readAllPages(listPages({file(QStringLiteral("graded.png"))}), catalog_);
        const std::vector<GradedSheet> sheets = gradeSheets(reads, *catalog_);
        QCOMPARE(sheets.size(), size_t(1));
        const GradedSheet& graded = sheets[0];
        QCOMPARE(graded.examId, exam_.id);
        QCOMPARE(graded.version, version);
        QCOMPARE(graded.student, QStringLiteral("12?45?78"));
        QCOMPARE(graded.answers, expected);
        QVERIFY(graded.doubtfulQuestions.empty());
        QCOMPARE(graded.score, right);
        QCOMPARE(scoreOf(*record, version, graded.answers), right);
        QVERIFY(!graded.settled()); // the student number needs a look
        QCOMPARE(graded.origin(), QStringLiteral("graded.png, page 1"));
    }

    // What is no sheet of this bank is listed with its reason, and nothing fails.
    void pagesThatAreNoSheetComeBackWithTheirReason()
    {
        // A sheet of an exam recorded in another bank.
        TestPlatform other;
        makeDataFile(other.folder.path());
        auto otherBank = openBank(other.folder.path());
        const SheetExam foreign = makeSheetExam(*otherBank, other, 6, 1, 1);
        QVERIFY(SheetScanner::drawPdfPage(foreign.sheetsPdf, 0, 200)
                    .save(file(QStringLiteral("foreign.png"))));
        // A blank page, and a photo of something else.
        QImage blank(1654, 2339, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(blank.save(file(QStringLiteral("blank.png"))));
        QImage photo(1200, 900, QImage::Format_RGB32);
        {
            QPainter painter(&photo);
            QLinearGradient sky(0, 0, 0, 900);
            sky.setColorAt(0, QColor(90, 140, 220));
            sky.setColorAt(1, QColor(240, 200, 150));
            painter.fillRect(photo.rect(), sky);
            for (int i = 0; i < 40; ++i) {
                painter.setBrush(QColor::fromHsv(int(scanner_->random()() % 360), 160,
                                                 int(scanner_->random()() % 256)));
                painter.drawRect(QRectF(scanner_->uniform(0, 1100), scanner_->uniform(0, 800),
                                        scanner_->uniform(10, 120), scanner_->uniform(10, 120)));
            }
        }
        QVERIFY(photo.save(file(QStringLiteral("photo.jpg")), "JPG", 80));
        // A PDF cut short, an empty file, and text under an image's name.
        QFile whole(exam_.sheetsPdf);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut(file(QStringLiteral("cut.pdf")));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(bytes.size() / 3));
        cut.close();
        QFile empty(file(QStringLiteral("empty.pdf")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QFile text(file(QStringLiteral("notes.png")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not an image at all\n");
        text.close();

        const QStringList names = {"foreign.png", "blank.png", "photo.jpg",  "cut.pdf",
                                   "empty.pdf",   "notes.png", "missing.tif"};
        QStringList files;
        for (const QString& name : names)
            files << file(name);
        const auto reads = readAllPages(listPages(files), catalog_);
        const std::vector<GradedSheet> sheets = gradeSheets(reads, *catalog_);
        QCOMPARE(sheets.size(), size_t(names.size()));
        const std::vector<std::pair<PageTrouble, QString>> expected = {
            {PageTrouble::OtherExam,
             QStringLiteral("a sheet of another exam (%1), not recorded in this bank")
                 .arg(foreign.id)},
            {PageTrouble::NoMarks,
             QStringLiteral("no corner marks: a blank page, or not an answer sheet")},
            {PageTrouble::NoMarks,
             QStringLiteral("no corner marks: a blank page, or not an answer sheet")},
            {PageTrouble::Damaged, QStringLiteral("the PDF file is damaged or cut short")},
            {PageTrouble::Damaged, QStringLiteral("the file is empty")},
            {PageTrouble::Damaged, QStringLiteral("the file is not an image that can be read")},
            {PageTrouble::Damaged, QStringLiteral("the file cannot be opened")},
        };
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            QCOMPARE(sheets[i].file, files[qsizetype(i)]);
            QCOMPARE(sheets[i].reason, expected[i].second);
            QCOMPARE(int(sheets[i].trouble), int(expected[i].first));
            QVERIFY(!sheets[i].settled());
        }
    }
};

QTEST_MAIN(TestSheetReading)
#include "tst_sheet_reading.moc"
