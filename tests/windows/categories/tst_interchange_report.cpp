// The report window of an import or export opens wide enough for its longest line, up to the
// screen's width; a longer line scrolls sideways. A report written to a spool as it was made
// shows and saves as the same report kept in memory; past the lines the box shows, it shows
// their number and saves every line.
#include "core/interchange/report_spool.h"
#include "scripted_platform.h"
#include "windows/categories/frmInterchangeReport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// Question n of a report of many: every third with notes, so that it takes three lines.
ReportLine lineOf(int n)
{
    ReportLine line{QStringLiteral("line %1").arg(n),
                    QStringLiteral("Frage %1 über Öl").arg(n),
                    Fate::AsItStands,
                    {},
                    QStringLiteral("Chemie")};
    if (n % 3 == 0) {
        line.fate = Fate::Adapted;
        line.notes = {QStringLiteral("feedback dropped"), QStringLiteral("weight rounded")};
    }
    return line;
}

// The same report kept in memory and handed to a spool, with one line the report keeps itself.
struct TwoReports {
    InterchangeReport kept;
    InterchangeReport spooled;
    ReportSpool spool{true};

    explicit TwoReports(int questions)
    {
        kept.file = spooled.file = QStringLiteral("many.xml");
        spooled.sink = spool.sink();
        for (int n = 1; n <= questions; ++n) {
            kept.add(lineOf(n));
            spooled.add(lineOf(n));
        }
        spooled.sink = {};
        const ReportLine own{"category 1", "Chemie", Fate::Skipped, {"no description"}, {}, true};
        kept.add(own);
        spooled.add(own);
    }
};

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the box shows, and the bytes Save wrote.
std::pair<QString, QByteArray> shownAndSaved(FrmInterchangeReport& w, TestPlatform& tp)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    tp.saveAs.choose(path);
    QTest::mouseClick(w.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
    return {w.findChild<QPlainTextEdit*>("txtReport")->toPlainText(), contentsOf(path)};
}

} // namespace

class TestInterchangeReport : public QObject
{
    Q_OBJECT

private slots:
    void opensWideEnoughForItsLongestLine_data()
    {
        // The longest line's width as a share of the screen's.
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("a short report") << 0.2 << false;
        QTest::newRow("a long line that fits the screen") << 0.85 << false;
        QTest::newRow("a line wider than the screen") << 3.0 << true;
    }

    void opensWideEnoughForItsLongestLine()
    {
        QFETCH(double, share);
        QFETCH(bool, scrolls);
        TestPlatform tp;
        const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const int chars = int(share * screenWidth / QFontMetrics(fixed).averageCharWidth());
        InterchangeReport report;
        report.file = "long.gift";
        report.lines.push_back({"line 1", "Short", Fate::AsItStands, {}, "Algebra"});
        report.lines.push_back(
            {"line 3", "Long", Fate::Adapted, {QString(chars, QLatin1Char('w'))}, "Algebra"});

        FrmInterchangeReport w(tp.platform, report);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* text = w.findChild<QPlainTextEdit*>("txtReport");
        QVERIFY(text->toPlainText().contains(QString(chars, QLatin1Char('w'))));
        QVERIFY2(w.width() <= screenWidth, qPrintable(QString::number(w.width())));
        QScrollBar* sideways = text->horizontalScrollBar();
        QCOMPARE(sideways->maximum() > 0, scrolls);
        QCOMPARE(sideways->isVisible(), scrolls);
        if (scrolls)
            QCOMPARE(w.width(), screenWidth);
    }

    // Within the lines the box shows, a spooled report shows and saves as text() does.
    void aSpooledReportReadsAsOneKept_data()
    {
        QTest::addColumn<int>("questions");
        QTest::newRow("no question") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("a few with notes") << 7;
    }

    void aSpooledReportReadsAsOneKept()
    {
        QFETCH(int, questions);
        TestPlatform tp;
        TwoReports reports(questions);
        FrmInterchangeReport w(tp.platform, reports.spooled, reports.spool);
        QCOMPARE(w.windowTitle(), QString("Import Report"));
        QCOMPARE(w.findChild<QLabel*>("lblSummary")->text(), reports.kept.summary());
        const auto [shown, saved] = shownAndSaved(w, tp);
        QCOMPARE(shown, reports.kept.text());
        QCOMPARE(saved, reports.kept.text().toUtf8());
        QVERIFY(tp.prompt.shown.isEmpty());
    }

    // Past the lines the box shows: those lines, then how many more there are; Save writes
    // the whole report. The cut falls among the spooled lines, in the report's own, or just
    // past the end.
    void aLongReportShowsItsFirstLines_data()
    {
        QTest::addColumn<qint64>("shownLines");
        QTest::addColumn<QString>("notice");
        // 3,000 questions make 5,000 lines, the report's own line 2 more and the summary 1.
        QTest::newRow("among the spooled lines")
            << qint64(100)
            << "(4903 more lines of the report are not shown here; Save... writes the whole "
               "report.)\n";
        QTest::newRow("in the report's own lines")
            << qint64(5001)
            << "(2 more lines of the report are not shown here; Save... writes the whole "
               "report.)\n";
        QTest::newRow("before the summary")
            << qint64(5002)
            << "(1 more line of the report is not shown here; Save... writes the whole "
               "report.)\n";
        QTest::newRow("the whole report") << qint64(5003) << QString();
    }

    void aLongReportShowsItsFirstLines()
    {
        QFETCH(qint64, shownLines);
        QFETCH(QString, notice);
        TestPlatform tp;
        TwoReports reports(3000);
        const QString whole = reports.kept.text();
        QCOMPARE(whole.count(QLatin1Char('\n')), 5003);
        FrmInterchangeReport w(tp.platform, reports.spooled, reports.spool, nullptr, shownLines);
        const auto [shown, saved] = shownAndSaved(w, tp);
        const QStringList lines = whole.split(QLatin1Char('\n'));
        QCOMPARE(shown, lines.mid(0, int(shownLines)).join(QLatin1Char('\n')) + QLatin1Char('\n') +
                            notice);
        QCOMPARE(saved, whole.toUtf8());
        // Saved again, the report is whole again.
        const auto [again, savedAgain] = shownAndSaved(w, tp);
        QCOMPARE(savedAgain, whole.toUtf8());
        QVERIFY(tp.prompt.shown.isEmpty());
    }
};

QTEST_MAIN(TestInterchangeReport)
#include "tst_interchange_report.moc"
