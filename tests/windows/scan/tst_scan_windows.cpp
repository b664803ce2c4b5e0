// Grading scanned sheets from the main window, driven as a teacher does it: the files chosen,
// the progress box, the results window with the sheets that need a look first, a doubtful sheet
// opened and its answer set, Save (a sheet read again offered as a replacement), the CSV.
#include "bank.h"
#include "core/exams/exam_record_repository.h"
#include "core/exams/exam_result_repository.h"
#include "modal.h"
#include "scan/sheet_catalog.h"
#include "scanned_sheets.h"
#include "scripted_platform.h"
#include "windows/categories/frmMain.h"
#include "windows/scan/grade_scanned_sheets.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

QStringList column(QTableWidget* grid, int col)
{
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << grid->item(row, col)->text();
    return texts;
}

// Drives the next modal window; one that the steps leave open (a failed check) is closed, so
// that the test goes on to report it.
void whenShown(std::function<void(QWidget*)> steps)
{
    whenModal([steps = std::move(steps)](QWidget* w) {
        steps(w);
        if (w->isVisible())
            w->close();
    });
}

void click(QWidget* window, const char* name)
{
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!button)
        qFatal("no button %s", name);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestScanWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlatform> tp_;
    std::unique_ptr<Database> db_;
    SheetExam exam_;
    std::optional<ExamRecord> record_;

    QString file(const QString& name) const { return tp_->folder.filePath(name); }

    // Sheet `copy` of version A filled in for `student`, every question with its key's letters
    // except `doubtful` (filled half-dark: neither filled nor empty).
    QImage filledSheet(int copy, const QString& student, int doubtful = 0)
    {
        const SheetCode code{exam_.id, 0, kSheetLayout, 1, 1};
        const auto catalog = SheetCatalog::fromStore(*db_);
        const SheetPage& sheet = catalog->geometry(code)->pages[0];
        std::vector<double> answers;
        for (const AnswerBubble& b : sheet.answers) {
            const bool key = record_->versions[0][size_t(b.question - 1)].answer.contains(b.letter);
            answers.push_back(!key ? 0 : b.question == doubtful ? 0.4 : 0.9);
        }
        return SheetScanner::markExactly(SheetScanner::drawPdfPage(exam_.sheetsPdf, copy, 200), 200,
                                         sheet, SheetScanner::numberInk(sheet, student), answers);
    }

    int stored() { return countOf(*db_, QStringLiteral("SELECT * FROM EXAM_RESULTS")); }

private slots:
    void init()
    {
        tp_ = std::make_unique<TestPlatform>();
        makeDataFile(tp_->folder.path());
        db_ = openBank(tp_->folder.path());
        exam_ = makeSheetExam(*db_, *tp_, 8, 1, 3);
        record_ = ExamRecordRepository(*db_).find(exam_.id);
    }

    void cleanup()
    {
        db_.reset();
        tp_.reset();
    }

    void theFileMenuOffersIt()
    {
        db_.reset();
        FrmMain main(tp_->platform);
        main.Form_Load();
        auto* item = main.findChild<QAction*>(QStringLiteral("mnuGradeSheets"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("&Grade Scanned Sheets..."));
        QVERIFY(main.findChild<QMenu*>(QStringLiteral("mnuFile"))->actions().contains(item));
        // Cancelled in the chooser: nothing opens.
        item->trigger();
        QCOMPARE(tp_->open.filters,
                 QStringList{QStringLiteral("Scanned sheets (*.pdf *.png *.jpg *.jpeg *.tif "
                                            "*.tiff)|*.pdf;*.png;*.jpg;*.jpeg;*.tif;*.tiff")});
        QVERIFY(tp_->progress.labels.isEmpty());
    }

    // A PDF of two sheets (one with a doubtful bubble) and a blank page: the blank page and the
    // doubtful sheet first; Save stores the clean sheet; the doubtful one opened, its answer set,
    // and saved too; then the CSV.
    void aTeacherGradesAScanAndSettlesTheDoubtfulSheet()
    {
        writeScanPdf(file(QStringLiteral("class.pdf")),
                     {filledSheet(0, QStringLiteral("11111111")),
                      filledSheet(1, QStringLiteral("22222222"), 3)},
                     200);
        QImage blank(1654, 2339, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(blank.save(file(QStringLiteral("blank.png"))));
        tp_->open.chooseFiles(
            {file(QStringLiteral("class.pdf")), file(QStringLiteral("blank.png"))});
        tp_->saveAs.choose(file(QStringLiteral("results.csv")));

        bool driven = false;
        whenShown([&](QWidget* w) {
            QCOMPARE(w->objectName(), QStringLiteral("frmScanResults"));
            auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdSheets"));
            QCOMPARE(column(grid, 0), QStringList({QStringLiteral("blank.png, page 1"),
                                                   QStringLiteral("class.pdf, page 2"),
                                                   QStringLiteral("class.pdf, page 1")}));
            QCOMPARE(column(grid, 1), QStringList({QString(), QStringLiteral("22222222"),
                                                   QStringLiteral("11111111")}));
            QCOMPARE(column(grid, 5),
                     QStringList(
                         {QStringLiteral("no corner marks: a blank page, or not an answer sheet"),
                          QStringLiteral("question 3"), QString()}));
            QCOMPARE(grid->item(2, 4)->text(), QStringLiteral("8 of 8"));
            QVERIFY(!grid->item(2, 2)->icon().isNull()); // the name as written
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblSummary"))->text(),
                     QStringLiteral("3 sheets: 1 read, 1 need a look, 1 cannot be graded."));

            // The blank page opens with its picture and its reason, nothing to set.
            grid->setCurrentCell(0, 0);
            whenShown([&](QWidget* sheet) {
                QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("lblReason"))->text(),
                         QStringLiteral("no corner marks: a blank page, or not an answer sheet"));
                QVERIFY(!sheet->findChild<QLabel*>(QStringLiteral("picSheet"))->pixmap().isNull());
                QVERIFY(!sheet->findChild<QLineEdit*>(QStringLiteral("txtStudent")));
                click(sheet, "cmdCancel");
            });
            click(w, "cmdOpen");

            click(w, "cmdSave");
            QCOMPARE(stored(), 1);
            QCOMPARE(tp_->prompt.shown.last().text,
                     QStringLiteral("1 sheets stored, 0 replaced, 0 kept as they were."));

            // The doubtful sheet, opened: its picture, the student number and question 3.
            grid->setCurrentCell(1, 0);
            whenShown([&](QWidget* sheet) {
                QCOMPARE(sheet->objectName(), QStringLiteral("frmScanSheet"));
                QVERIFY(!sheet->findChild<QLabel*>(QStringLiteral("picSheet"))->pixmap().isNull());
                auto* answer = sheet->findChild<QLineEdit*>(QStringLiteral("txtAnswer3"));
                QVERIFY(answer);
                // A letter the question does not have is refused.
                answer->setFocus();
                QTest::keyClick(answer, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(answer, QStringLiteral("Z"));
                click(sheet, "cmdOK");
                QVERIFY(tp_->prompt.shown.last().text.startsWith(
                    QStringLiteral("Question 3 has the letters A to")));
                QVERIFY(sheet->isVisible());
                QTest::keyClick(answer, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(answer, record_->versions[0][2].answer);
                click(sheet, "cmdOK");
            });
            click(w, "cmdOpen");
            // Settled, it joins the sheets read, in the order of the scan.
            QCOMPARE(column(grid, 0), QStringList({QStringLiteral("blank.png, page 1"),
                                                   QStringLiteral("class.pdf, page 1"),
                                                   QStringLiteral("class.pdf, page 2")}));
            QCOMPARE(column(grid, 5).mid(1), QStringList({QString(), QString()}));
            QCOMPARE(column(grid, 6), QStringList({QString(), QStringLiteral("Yes"), QString()}));
            click(w, "cmdSave");
            QCOMPARE(stored(), 2);

            // A stored sheet opened and set again is stored again: as the replacement of its
            // stored self, which the teacher declines here.
            grid->setCurrentCell(1, 0);
            whenShown([&](QWidget* sheet) { click(sheet, "cmdOK"); });
            click(w, "cmdOpen");
            QCOMPARE(column(grid, 6), QStringList({QString(), QString(), QStringLiteral("Yes")}));
            click(w, "cmdSave");
            QCOMPARE(tp_->prompt.shown.last().text,
                     QStringLiteral("0 sheets stored, 0 replaced, 1 kept as they were."));
            QCOMPARE(stored(), 2);

            click(w, "cmdExport");
            QFile csv(file(QStringLiteral("results.csv")));
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QStringList lines =
                QString::fromUtf8(csv.readAll().mid(3)).split(QStringLiteral("\r\n"));
            QCOMPARE(lines.size(), 5); // the header, three sheets, the last line's end
            QVERIFY(lines[1].startsWith(QStringLiteral("\"blank.png, page 1\"")));
            click(w, "cmdClose");
            driven = true;
        });
        grade_scanned_sheets(nullptr, tp_->platform, *db_);
        QVERIFY(driven);
        QCOMPARE(tp_->progress.steps, QList<qint64>{3});
        QVERIFY(!tp_->progress.open);
        const auto results = ExamResultRepository(*db_).forExam(exam_.id);
        QCOMPARE(results.size(), size_t(2));
        QCOMPARE(results[1].student, QStringLiteral("22222222"));
        QCOMPARE(results[1].score, 8.0);
        QCOMPARE(results[1].origin, QStringLiteral("class.pdf, page 2"));
    }

    // The same student's sheet read again: offered as a replacement, stored once.
    void aSheetReadAgainReplacesTheStoredOneWhenTheTeacherSaysSo()
    {
        QVERIFY(filledSheet(0, QStringLiteral("33333333")).save(file(QStringLiteral("first.png"))));
        tp_->open.chooseFiles({file(QStringLiteral("first.png"))});
        whenShown([&](QWidget* w) {
            click(w, "cmdSave");
            click(w, "cmdClose");
        });
        grade_scanned_sheets(nullptr, tp_->platform, *db_);
        QCOMPARE(stored(), 1);

        QVERIFY(filledSheet(2, QStringLiteral("33333333")).save(file(QStringLiteral("again.png"))));
        tp_->open.chooseFiles({file(QStringLiteral("again.png"))});
        tp_->prompt.answer(MessageAnswer::Yes);
        whenShown([&](QWidget* w) {
            click(w, "cmdSave");
            click(w, "cmdClose");
        });
        grade_scanned_sheets(nullptr, tp_->platform, *db_);
        QCOMPARE(stored(), 1);
        const ShownMessage& asked = tp_->prompt.shown[tp_->prompt.shown.size() - 2];
        QCOMPARE(asked.text, QStringLiteral("The sheet of student 33333333, version A of this exam "
                                            "is stored already (from first.png, page 1). Put the "
                                            "sheet from again.png, page 1 in its place?"));
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QCOMPARE(ExamResultRepository(*db_).forExam(exam_.id)[0].origin,
                 QStringLiteral("again.png, page 1"));
    }

    // Cancel in the progress box: no results window, nothing stored.
    void cancelStoresNothing()
    {
        QVERIFY(filledSheet(0, QStringLiteral("44444444")).save(file(QStringLiteral("one.png"))));
        tp_->open.chooseFiles({file(QStringLiteral("one.png"))});
        tp_->progress.cancelAt = 0;
        grade_scanned_sheets(nullptr, tp_->platform, *db_);
        QCOMPARE(tp_->prompt.shown.last().text,
                 QStringLiteral("The reading of the scans was cancelled; nothing was stored."));
        QCOMPARE(stored(), 0);
    }
};

QTEST_MAIN(TestScanWindows)
#include "tst_scan_windows.moc"
