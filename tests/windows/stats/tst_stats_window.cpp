// The Exam Statistics window driven as a teacher uses it: the table sorted by discrimination,
// the flags, the charts, the question filter, and Export to CSV and PDF; and the main window's
// File menu, which imports results and opens the window.
#include "bank.h"
#include "core/exams/csv_records.h"
#include "core/exams/exam_record_repository.h"
#include "core/exams/exam_result_repository.h"
#include "core/formula_guard.h"
#include "core/stats/statistics_table.h"
#include "modal.h"
#include "pdf_reading.h"
#include "results_fixture.h"
#include "scripted_platform.h"
#include "window_driver.h"
#include "windows/categories/frmMain.h"
#include "windows/stats/frmStats.h"
#include "windows/stats/statistics_model.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScatterSeries>
#include <QTableView>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// Opens the statistics window over a data file filled with a known exam and compares its table,
// charts, filter and exports with figures worked out beforehand. Constructing StatsWindow fills
// the store; open() then builds the window on it and must come before any helper that reads or
// clicks the table. Those helpers take rows as currently displayed, so a row number means another
// question after a sort or a filter. The last two tests start from the main window instead, one of
// them releasing the fixture's store first.
struct StatsWindow {
    TestPlatform t;
    std::unique_ptr<Database> store;
    // Members are destroyed in reverse order, so the window goes before the store it was built on,
    // and the store before the platform whose folder holds the data file. Keep this order.
    std::unique_ptr<FrmStats> w;
    WindowDriver d;

    // The fixture's exam and results, its five questions taken from the bank, the fourth of
    // them deleted from it since.
    StatsWindow()
    {
        makeDataFile(t.folder.path());
        store = openBank(t.folder.path());
        const int category = addCategory(*store, QStringLiteral("Fixture"));
        std::array<qint64, 5> ids{};
        for (size_t i = 0; i < ids.size(); ++i) {
            addQuestion(*store, category, questionRow(QStringLiteral("Bank %1").arg(i)));
            // Has to be read before the next insert, which would replace it.
            ids[i] = store->lastInsertId();
        }
        ExamRecordRepository(*store).add(fixtureExam(ids));
        ExamResultRepository results(*store);
        for (const ExamResult& result : fixtureResults())
            results.add(result);
        // The exam was recorded before this deletion, so it still has five questions while the
        // bank has four. The Bank column is tested with the fourth one.
        store->execute(QStringLiteral("DELETE FROM QUESTIONS WHERE rowid = ?"), {ids[3]});
        // The same questions given a week earlier to the first three students alone: the
        // window shows the newest exam first.
        ExamRecord again = fixtureExam(ids);
        again.id = kAgain;
        again.title = QStringLiteral("Retake");
        again.made = again.made.addDays(-7);
        ExamRecordRepository(*store).add(again);
        // Taken by value because the copy is changed below before it is stored.
        for (ExamResult result : fixtureResults()) {
            // Relies on the fixture listing its results in the order of the names: S1 to S3 are
            // copied, and the first later name ends the loop.
            if (result.name > QLatin1String("S3"))
                break;
            result.examId = kAgain;
            result.taken = QStringLiteral("2026-11-24 09:30:00");
            results.add(result);
        }
    }
    static inline const QString kAgain = QStringLiteral("20261124-090000-654321");
    void open()
    {
        w = std::make_unique<FrmStats>(t.platform, *store);
        d.showActive(w.get());
    }
    QTableView* table() const { return d.find<QTableView>("tblQuestions"); }
    QString cell(int row, StatColumn column) const
    {
        // Asks the view's own model, so the row is counted after sorting and filtering, and the
        // text is the one displayed.
        const QAbstractItemModel* m = table()->model();
        return m->index(row, StatisticsModel::columnOf(column)).data().toString();
    }
    QStringList column(StatColumn c) const
    {
        QStringList texts;
        for (int r = 0; r < table()->model()->rowCount(); ++r)
            texts << cell(r, c);
        return texts;
    }
    void clickHeader(StatColumn c) const
    {
        QHeaderView* header = table()->horizontalHeader();
        const int section = StatisticsModel::columnOf(c);
        // Clicks the middle of the section, away from its edges, where a press would resize the
        // column instead of sorting. The position is relative to the viewport and so allows for
        // sideways scrolling.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                   header->height() / 2));
    }
    void clickRow(int row) const
    {
        const QModelIndex index =
            table()->model()->index(row, StatisticsModel::columnOf(StatColumn::Question));
        // Scrolled into view first; the rectangle of a row outside the viewport would put the
        // click where there is no cell.
        table()->scrollTo(index);
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                          table()->visualRect(index).center());
    }
    template <typename Series> Series* series(const char* chart) const
    {
        const QList<QAbstractSeries*> all = d.find<QChartView>(chart)->chart()->series();
        // Gives nullptr unless the chart holds exactly one series and it is of the type asked for,
        // so a leftover second series fails the test too.
        return all.size() == 1 ? qobject_cast<Series*>(all.front()) : nullptr;
    }
};

} // namespace

class TestStatsWindow : public QObject
{
    Q_OBJECT

private slots:
    void sortedByDiscriminationWithItsFlags()
    {
        StatsWindow f;
        f.open();
        // The mean belongs to 13 points among six students: 13 / 6 = 2.17.
        QCOMPARE(f.d.text("lblSummary"),
                 QStringLiteral(
                     "Students: 6  Questions: 5  Mean: 2.17  SD: 1.17  KR-20: 0.43  SEM: 0.89"));
        QCOMPARE(f.table()->model()->rowCount(), 5);
        // Click Discrimination until the highest is on top.
        f.clickHeader(StatColumn::Discrimination);
        // The direction after the first click depends on where the sort indicator was before. A
        // second click on the same header reverses it.
        if (f.table()->horizontalHeader()->sortIndicatorOrder() != Qt::DescendingOrder)
            f.clickHeader(StatColumn::Discrimination);
        QCOMPARE(f.table()->horizontalHeader()->sortIndicatorSection(),
                 StatisticsModel::columnOf(StatColumn::Discrimination));
        // Question 3 has no figure and must come after even the negative one. From here on the
        // rows from the top are questions 5, 4, 1, 2 and 3.
        QCOMPARE(f.column(StatColumn::Discrimination),
                 (QStringList{"0.69", "0.55", "0.45", "-0.39", kNoFigure}));
        QCOMPARE(f.column(StatColumn::Number), (QStringList{"5", "4", "1", "2", "3"}));
        // In the same row order: the long text belongs to question 2, whose discrimination is
        // -0.39. Several flags of one question are joined by semicolons.
        QCOMPARE(f.column(StatColumn::Flags),
                 (QStringList{"distractor B chosen by nobody", "very hard",
                              "distractor D chosen by nobody",
                              "very hard; does not separate; check the key: strong students "
                              "chose C more than the keyed answer",
                              "very easy; distractor B chosen by nobody"}));
        // Row 1 is question 4, the one the constructor deleted from the bank.
        QCOMPARE(f.cell(1, StatColumn::Bank), kNotInBank);

        // The histogram has a bar per score 0 to 5; the scatter a point per question with both
        // figures (everyone got question 3 right: it has no discrimination).
        auto* scores = f.series<QBarSeries>("chtScores");
        QVERIFY(scores);
        QCOMPARE(scores->barSets().size(), 1);
        QCOMPARE(scores->barSets()[0]->count(), 6);
        // Bars start at score 0, so index 2 is the score 2, reached by two students.
        QCOMPARE(scores->barSets()[0]->at(2), 2.0);
        auto* points = f.series<QScatterSeries>("chtQuestions");
        QVERIFY(points);
        QCOMPARE(points->count(), 4);

        // A question picked in the table: a bar per response shown and one for no answer,
        // and the exams it was used in.
        f.clickRow(2); // question 1: responses A to D
        auto* choices = f.series<QBarSeries>("chtChoices");
        QVERIFY(choices);
        // Four responses and the bar for no answer make five.
        QCOMPARE(choices->barSets()[0]->count(), 5);
        // Bars hold shares, not counts: 3 of 6 students is 0.5.
        QCOMPARE(choices->barSets()[0]->at(1), 0.5); // B, the key, by S1, S2 and S4
        // Every exam it was used in, with its figures there: right by S1 and S2 of the three.
        auto* uses = f.d.find<QListWidget>("lstUses");
        QCOMPARE(uses->count(), 2);
        QStringList used;
        for (int i = 0; i < uses->count(); ++i)
            used << uses->item(i)->text();
        // Sorted so that the checks do not depend on the list's own order; "Fixture" comes before
        // "Retake".
        used.sort();
        QVERIFY2(used[0].startsWith("Fixture") && used[0].contains("6 answers, difficulty 0.50"),
                 qPrintable(used[0]));
        // 2 of 3 right gives 0.67, while the same question has 3 of 6, or 0.50, in the other exam.
        QVERIFY2(used[1].startsWith("Retake") && used[1].contains("3 answers, difficulty 0.67"),
                 qPrintable(used[1]));
    }

    void anotherExamChosen()
    {
        StatsWindow f;
        f.open();
        auto* exams = f.d.find<QComboBox>("cboExam");
        QCOMPARE(exams->count(), 2);
        // Looked up by its beginning, because pick() needs the full text of the entry and that
        // holds more than the title.
        const QString retake = exams->itemText(exams->findText("Retake", Qt::MatchStartsWith));
        f.d.pick("cboExam", retake);
        QTRY_VERIFY(f.d.text("lblSummary").startsWith("Students: 3  Questions: 5"));
        // Still six bars with only three students: they stand for the possible scores 0 to 5, not
        // for the scores that occur.
        QCOMPARE(f.series<QBarSeries>("chtScores")->barSets()[0]->count(), 6);
    }

    void theQuestionFilter()
    {
        StatsWindow f;
        f.open();
        // Typed as a teacher would, in other letter case: the second question's text.
        f.d.type("txtFilter", f.cell(1, StatColumn::Question).toLower());
        // The table has not been sorted by a click here, so row 1 was question 2. The check is
        // repeated for a while, which gives the filter time to act.
        QTRY_COMPARE(f.table()->model()->rowCount(), 1);
        QCOMPARE(f.cell(0, StatColumn::Number), QStringLiteral("2"));
        f.d.type("txtFilter", QString());
        // An emptied filter has to bring back all five rows at once, since this comparison does
        // not wait.
        QCOMPARE(f.table()->model()->rowCount(), 5);
    }

    void exportWritesWhatTheTableShows()
    {
        StatsWindow f;
        f.open();
        f.clickHeader(StatColumn::Difficulty);
        const QString csvPath = f.t.folder.filePath("fixture.csv");
        // The chooser's answer is set before the click, as the export asks for the path while the
        // click is handled.
        f.t.saveAs.choose(csvPath);
        f.d.click("cmdExportCsv");
        QFile file(csvPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // The three bytes of the UTF-8 mark are cut off, or they would become part of the first
        // header field.
        const auto records = csvRecords(QString::fromUtf8(bytes.sliced(3)));
        // The header and one record for each of the five questions.
        QCOMPARE(records.size(), size_t(6));
        QCOMPARE(records[0].fields, statisticsHeader());
        // Every row reads back to the figures the window shows for that question.
        for (size_t r = 1; r < records.size(); ++r) {
            const QStringList& fields = records[r].fields;
            QCOMPARE(fields[int(StatColumn::Exam)], fixtureExam().id);
            // Rows are paired by question number, not by position. indexOf gives -1 for a number
            // the table does not show, which the next check catches.
            const int row =
                int(f.column(StatColumn::Number).indexOf(fields[int(StatColumn::Number)]));
            QVERIFY(row >= 0);
            // Column 0 is left out. unguardFormula undoes the export's protection of fields before
            // they are compared with the displayed text.
            for (int c = 1; c < kStatColumns; ++c)
                QCOMPARE(unguardFormula(fields[c]), f.cell(row, StatColumn(c)));
        }

        const QString pdfPath = f.t.folder.filePath("fixture.pdf");
        f.t.saveAs.choose(pdfPath);
        f.d.click("cmdExportPdf");
        // Covers both exports: neither may have shown a message.
        QVERIFY(f.t.prompt.shown.isEmpty());
        // The pages are joined, so it does not matter on which page a text stands.
        const QString text = pdfPages(pdfPath).join(u' ');
        QVERIFY2(text.contains("KR-20: 0.43"), qPrintable(text));
        QVERIFY(text.contains("check the key"));
    }

    void theFileMenuImportsResultsAndOpensTheWindow()
    {
        StatsWindow f;
        // The main window opens the same data file itself, so the fixture's connection is given up
        // first. open() was not called, so no statistics window still uses that store.
        f.store.reset();
        FrmMain main(f.t.platform);
        main.Form_Load();
        auto* menu = main.findChild<QMenu*>(QStringLiteral("mnuFile"));
        auto* import = main.findChild<QAction*>(QStringLiteral("mnuImportResults"));
        auto* stats = main.findChild<QAction*>(QStringLiteral("mnuStatistics"));
        QVERIFY(import && stats && menu->actions().contains(import) &&
                menu->actions().contains(stats));

        // A results file of an exam the bank does not know: the report names its line.
        const QString path = f.t.folder.filePath("exam.asp.results.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString row =
            QStringLiteral("\"2026-12-23 10:00:00\",\"nope\",\"Ann\",\"0\",\"1\",\"A\"\r\n");
        // Writes UTF-16 by hand: the little-endian byte order mark, then the string's code units
        // as they lie in memory, two bytes each. This relies on a little-endian machine, as
        // Windows runs on.
        file.write(QByteArray("\xFF\xFE", 2) +
                   QByteArray(reinterpret_cast<const char*>(row.utf16()), row.size() * 2));
        file.close();
        f.t.open.choose(path);
        QString report;
        // Must be set up before the trigger, which does not return until the modal report is
        // closed. The text is copied out first, while the window still exists.
        whenModal([&](QWidget* w) {
            report = w->findChild<QPlainTextEdit*>(QStringLiteral("txtReport"))->toPlainText();
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdClose")),
                              Qt::LeftButton);
        });
        import->trigger();
        QCOMPARE(report, QStringLiteral("exam.asp.results.csv\nline 1: exam \"nope\" is not in the "
                                        "bank\n0 of 1 results imported.\n"));

        // A damaged file: the box says where, and nothing is stored.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Six bytes: the mark, an opening quote and the letter a, with no closing quote. The
        // length is given because the literal contains zero bytes, at which a plain C string would
        // end.
        file.write(QByteArray("\xFF\xFE\"\0a\0", 6));
        file.close();
        f.t.open.choose(path);
        import->trigger();
        // This failure arrives as a message box, not as a report window. A count of 1 also shows
        // that the first import raised no message.
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QCOMPARE(f.t.prompt.shown[0].text,
                 QStringLiteral("321 Invalid file format: line 1: a quoted field is never closed"));
        // The constructor stored six results for the first exam and three for the retake. Still
        // nine means that neither import added one.
        QCOMPARE(countOf(*main.store(), QStringLiteral("SELECT * FROM EXAM_RESULTS")), 9);

        QString opened;
        whenModal([&](QWidget* w) {
            opened = w->objectName();
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdClose")),
                              Qt::LeftButton);
        });
        stats->trigger();
        QCOMPARE(opened, QStringLiteral("frmStats"));
    }

    void withoutResultsItSaysSo()
    {
        TestPlatform t;
        makeDataFile(t.folder.path());
        FrmMain main(t.platform);
        main.Form_Load();
        main.findChild<QAction*>(QStringLiteral("mnuStatistics"))->trigger();
        // No modal handler is set up here: the command must answer with a single message and open
        // no window that would wait to be closed.
        QCOMPARE(t.prompt.shown.size(), 1);
        QVERIFY(t.prompt.shown[0].text.startsWith(QStringLiteral("No exam has results yet.")));
        QCOMPARE(t.prompt.shown[0].icon, MessageIcon::Information);
    }
};

QTEST_MAIN(TestStatsWindow)
#include "tst_stats_window.moc"
