// The report window of an import or export opens wide enough for its longest line, up to the
// screen's width; a longer line scrolls sideways.
#include "scripted_platform.h"
#include "windows/categories/frmInterchangeReport.h"

#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using namespace examora;
using namespace examora::test;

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
};

QTEST_MAIN(TestInterchangeReport)
#include "tst_interchange_report.moc"
