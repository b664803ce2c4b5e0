// A plain text file printed with the print settings, read back from the PDF it becomes.
#include "platform/desktop_printer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace examora;

class TestDesktopPrinter : public QObject
{
    Q_OBJECT

    static QString run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(30000))
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void printsTheTextWithItsFontAndMargins()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath("test.txt");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray body = "Examora Test\r\n\r\n1) First question\r\n(A) True\r\n";
        // Lines long enough to wrap, so that some of them straddle a page's edge.
        for (int i = 0; i < 120; ++i)
            body += "Line " + QByteArray::number(i) + QByteArray(" and more words").repeated(10) +
                    "\r\n";
        f.write(body);
        f.close();

        const QString pdf = dir.filePath("out.pdf");
        DesktopPrinter printer(pdf);
        QVERIFY(printer.hasDefaultPrinter());
        QVERIFY(printer.printFile(text, PrintSettings{}));
        QVERIFY(QFile::exists(pdf));

        const QString plain = run("pdftotext", {"-layout", pdf, "-"});
        QVERIFY2(plain.contains("Examora Test"), qPrintable(plain.left(200)));
        QVERIFY(plain.contains("1) First question"));
        QVERIFY(plain.contains("Line 119"));
        QVERIFY2(plain.count('\f') >= 2, "120 lines take more than one page");
        // Each line is drawn once, on one page: none hangs over a page's edge to be clipped.
        for (int i = 0; i < 120; ++i)
            QCOMPARE(plain.count(QRegularExpression(QStringLiteral("\\bLine %1\\b").arg(i))), 1);

        // Times New Roman resolves to its metric twin; the text starts one inch in.
        const QString fonts = run("pdffonts", {pdf});
        QVERIFY2(fonts.contains("Serif", Qt::CaseInsensitive) || fonts.contains("Times"),
                 qPrintable(fonts));
        const QString boxes = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
        const auto word =
            QRegularExpression(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)")re").match(boxes);
        QVERIFY(word.hasMatch());
        QVERIFY2(qAbs(word.captured(1).toDouble() - 72.0) < 3.0, qPrintable(word.captured(1)));
        QVERIFY2(word.captured(2).toDouble() >= 70.0 && word.captured(2).toDouble() < 90.0,
                 qPrintable(word.captured(2)));
    }

    void landscapeTurnsThePage()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath("key.txt");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Answer Key\r\n");
        f.close();
        const QString pdf = dir.filePath("wide.pdf");
        PrintSettings wide;
        wide.landscape = true;
        QVERIFY(DesktopPrinter(pdf).printFile(text, wide));
        const QString info = run("pdfinfo", {pdf});
        const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());
    }

    // A line longer than the page wraps at its blanks; a word wider than the page is broken.
    void longLinesStayInsideTheMargins()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath("test.txt");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("word ").repeated(100) + "\r\n" + QByteArray(300, 'x') + "\r\n");
        f.close();
        const QString pdf = dir.filePath("long.pdf");
        QVERIFY(DesktopPrinter(pdf).printFile(text, PrintSettings{}));

        const QString plain = run("pdftotext", {pdf, "-"});
        QCOMPARE(plain.count("word"), 100);
        QCOMPARE(plain.count('x'), 300);
        const QString boxes = run("pdftotext", {"-bbox", pdf, "-"});
        const auto page = QRegularExpression(R"re(<page width="([\d.]+)")re").match(boxes);
        QVERIFY(page.hasMatch());
        const double right = page.captured(1).toDouble() - 72.0;
        auto words = QRegularExpression(R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)")re")
                         .globalMatch(boxes);
        int count = 0;
        while (words.hasNext()) {
            const double xMax = words.next().captured(1).toDouble();
            QVERIFY2(xMax <= right + 1.0, qPrintable(QString::number(xMax)));
            ++count;
        }
        QVERIFY2(count > 100, "the long word takes more than one line");
    }

    void nothingToPrintOn()
    {
        // The test runs against a CUPS server that does not exist: no printer at all.
        QTemporaryDir dir;
        const QString text = dir.filePath("test.txt");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Examora Test\r\n");
        f.close();
        DesktopPrinter printer;
        QVERIFY(!printer.hasDefaultPrinter());
        QVERIFY(!printer.printFile(text, PrintSettings{}));
        // Nor is a file that cannot be read printed.
        QVERIFY(!DesktopPrinter(dir.filePath("out.pdf")).printFile(dir.filePath("none.txt"), {}));
        QVERIFY(!QFile::exists(dir.filePath("out.pdf")));
    }
};

QTEST_MAIN(TestDesktopPrinter)
#include "tst_desktop_printer.moc"
