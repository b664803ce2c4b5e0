// The figures of a results fixture small enough to check by hand: six students, five questions,
// two versions whose question and response orders differ (tests/support/results_fixture.h:
// what each student chose, and the orders). Bank row 13, item 3, is taken to be deleted.
#include "core/stats/exam_statistics.h"
#include "core/stats/statistics_table.h"
#include "results_fixture.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

const double none = qQNaN(); // a figure that must come out as "–"

void compareFigure(const std::optional<double>& actual, double expected)
{
    if (qIsNaN(expected)) {
        QVERIFY2(!actual,
                 qPrintable(QStringLiteral("expected no figure, got %1").arg(actual.value_or(0))));
        return;
    }
    QVERIFY(actual);
    QVERIFY2(qAbs(*actual - expected) < 1e-5,
             qPrintable(QStringLiteral("%1 instead of %2").arg(*actual).arg(expected)));
}

} // namespace

class TestExamStatistics : public QObject
{
    Q_OBJECT

private:
    ExamStatistics stats_ =
        analyseExam(fixtureExam(), fixtureResults(), [](qint64 bankId) { return bankId != 13; });

private slots:
    void theExamsFigures()
    {
        // Totals 4, 3, 2, 2, 1, 1: n = 6, Σx = 13, Σx² = 35, n·Σx² − (Σx)² = 41.
        QCOMPARE(stats_.students, 6);
        QCOMPARE(stats_.questions, 5);
        compareFigure(stats_.mean, 13.0 / 6);                  // 2.166667
        compareFigure(stats_.deviation, std::sqrt(41.0 / 30)); // 41 / (6·5) = 1.366667; SD 1.169045
        // Σpq = .25 + 5/36 + 0 + 5/36 + 2/9 = 27/36; σ² = 41/36;
        // KR-20 = 5/4 · (1 − 27/41) = 17.5/41 = 0.426829.
        compareFigure(stats_.kr20, 0.426829);
        // SEM = √(41/30) · √(1 − 35/82) = √(47/60) = 0.885061.
        compareFigure(stats_.sem, 0.885061);
        QCOMPARE(stats_.distribution, (std::vector<int>{0, 2, 2, 1, 1, 0}));
        QCOMPARE(figureText(stats_.kr20), QStringLiteral("0.43"));
    }

    void eachQuestion_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<double>("discrimination");
        QTest::addColumn<double>("upperLower");
        QTest::addColumn<QList<double>>("shares"); // A ... E, then no answer; NaN: not shown
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("bank");

        // Upper group (27 % of 6, rounded: 2) S1, S2; lower group S5, S6.
        // Point-biserial r = (nΣxy − ΣxΣy) / √((nΣx² − (Σx)²)(nΣy² − (Σy)²)), y the rest score.
        // Item 0: x 1 1 0 1 0 0, y 3 2 2 1 1 1: (36 − 30) / √(9 · 20) = 0.447214;
        // upper 2/2 − lower 0/2 = 1.
        QTest::newRow("item 0: a distractor nobody chose")
            << 0 << 0.5 << 0.447214 << 1.0 << QList<double>{2 / 6.0, 0.5, 1 / 6.0, 0, none, 0}
            << QStringList{QStringLiteral("distractor D chosen by nobody")} << QStringLiteral("10");
        // Item 1: x 0 0 1 0 0 0, y 4 3 1 2 1 1: (6 − 12) / √(5 · 48) = −0.387298; 0 − 0.
        // Both strong students chose C, none the key A.
        QTest::newRow("item 1: the key is wrong")
            << 1 << 1 / 6.0 << -0.387298 << 0.0
            << QList<double>{1 / 6.0, 0.5, 2 / 6.0, none, none, 0}
            << QStringList{QStringLiteral("very hard"), QStringLiteral("does not separate"),
                           QStringLiteral("check the key: strong students chose C more than the "
                                          "keyed answer")}
            << QStringLiteral("11");
        // Item 2: everyone right, so x has no spread: no correlation; 1 − 1 = 0.
        QTest::newRow("item 2: everyone right")
            << 2 << 1.0 << none << 0.0 << QList<double>{1, 0, none, none, none, 0}
            << QStringList{QStringLiteral("very easy"),
                           QStringLiteral("distractor B chosen by nobody")}
            << QStringLiteral("12");
        // Item 3: x 1 0 0 0 0 0, y 3 3 2 2 1 1: (18 − 12) / √(5 · 24) = 0.547723; 1/2 − 0.
        QTest::newRow("item 3: hard, and gone from the bank")
            << 3 << 1 / 6.0 << 0.547723 << 0.5
            << QList<double>{2 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, none, 1 / 6.0}
            << QStringList{QStringLiteral("very hard")} << kNotInBank;
        // Item 4: x 1 1 0 0 0 0, y 3 2 2 2 1 1: (30 − 22) / √(8 · 17) = 0.685994; 1 − 0.
        // A share is of the students who ticked that box: A by S1 S2 S3, C by S1 S2 S4 S5.
        QTest::newRow("item 4: multiple answer")
            << 4 << 2 / 6.0 << 0.685994 << 1.0
            << QList<double>{0.5, 0, 4 / 6.0, none, none, 1 / 6.0}
            << QStringList{QStringLiteral("distractor B chosen by nobody")} << QStringLiteral("14");
    }

    void eachQuestion()
    {
        QFETCH(int, item);
        QFETCH(double, difficulty);
        QFETCH(double, discrimination);
        QFETCH(double, upperLower);
        QFETCH(QList<double>, shares);
        QFETCH(QStringList, flags);
        QFETCH(QString, bank);
        const ItemStatistics& it = stats_.items[size_t(item)];
        QCOMPARE(it.answers, 6);
        compareFigure(it.difficulty, difficulty);
        compareFigure(it.discrimination, discrimination);
        compareFigure(it.upperLower, upperLower);
        for (int r = 0; r < 5; ++r)
            compareFigure(it.shares[size_t(r)], shares[r]);
        compareFigure(it.omitted, shares[5]);
        QCOMPARE(it.flags, flags);
        QCOMPARE(bankText(it), bank);
        QCOMPARE(it.dates,
                 (QStringList{QStringLiteral("2026-12-01"), QStringLiteral("2026-12-02")}));
    }

    void undefinedFiguresShowAsADash_data()
    {
        QTest::addColumn<int>("students");
        QTest::newRow("one student") << 1;
        QTest::newRow("everyone with the same score") << 3;
    }

    void undefinedFiguresShowAsADash()
    {
        QFETCH(int, students);
        // Everyone answers as S5 did: item 2 alone right.
        std::vector<ExamResult> same(
            size_t(students),
            fixtureResult("A", "S5", "2026-12-01 09:30:00", {"A", "B", "A", "", "C"}));
        const ExamStatistics stats = analyseExam(fixtureExam(), same, {});
        compareFigure(stats.mean, 1);
        QCOMPARE(figureText(stats.kr20), kNoFigure);
        QCOMPARE(figureText(stats.sem), kNoFigure);
        for (const ItemStatistics& item : stats.items) {
            QCOMPARE(figureText(item.discrimination), kNoFigure);
            QCOMPARE(figureText(item.upperLower), kNoFigure);
            QVERIFY(item.difficulty);
            QCOMPARE(bankText(item), kNotInBank); // nothing says the bank holds it
        }
        QCOMPARE(figureText(stats.deviation), students == 1 ? kNoFigure : QStringLiteral("0.00"));
        // No results at all: nothing to divide by.
        const ExamStatistics empty = analyseExam(fixtureExam(), {}, {});
        QCOMPARE(figureText(empty.mean), kNoFigure);
        QCOMPARE(statisticsRow(empty, empty.items[0])[int(StatColumn::Difficulty)], kNoFigure);
        QVERIFY(empty.items[0].flags.isEmpty());
    }

    void theTableShowsTheFigures()
    {
        const QStringList row = statisticsRow(stats_, stats_.items[1]);
        QCOMPARE(row.size(), statisticsHeader().size());
        QCOMPARE(row[int(StatColumn::Number)], QStringLiteral("2"));
        QCOMPARE(row[int(StatColumn::Difficulty)], QStringLiteral("0.17"));
        QCOMPARE(row[int(StatColumn::Discrimination)], QStringLiteral("-0.39"));
        QCOMPARE(row[int(StatColumn::ShareD)], QString()); // not shown
        QCOMPARE(row[int(StatColumn::Dates)], QStringLiteral("2026-12-01 2026-12-02"));
        QVERIFY(row[int(StatColumn::Flags)].startsWith(QStringLiteral("very hard; does not")));
        QCOMPARE(figureText(-0.001), QStringLiteral("0.00"));
    }

    void theCsvIsSafeToOpenInASpreadsheet()
    {
        ExamRecord exam = fixtureExam();
        exam.questions[1].question = QStringLiteral("=HYPERLINK(\"x\")");
        const QString csv =
            QString::fromUtf8(statisticsCsv({analyseExam(exam, fixtureResults(), {})}).sliced(3));
        // The text cannot run as a formula; a negative figure stays a number.
        QVERIFY(csv.contains(QStringLiteral(",\"'=HYPERLINK(\"\"x\"\")\",")));
        QVERIFY(csv.contains(QStringLiteral(",\"-0.39\",")));
    }
};

QTEST_GUILESS_MAIN(TestExamStatistics)
#include "tst_exam_statistics.moc"
