// The print utility printing through a real CUPS server: run by with_capture_printer.sh, whose
// default printer keeps each job as a PDF file. The window prints an exam long enough to take
// several pages; the captured jobs are read back with poppler's tools: every line of test.txt
// and key.txt in order, a serif face (Times New Roman or its metric twin Liberation Serif),
// every word inside one-inch margins on portrait pages.
#include "core/print/test_files.h"
#include "platform/desktop_printer.h"
#include "print_utility_fixture.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

constexpr double kInch = 72.0; // PDF points
constexpr double kSlack = 1.0; // rounding in the PDF's coordinates

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text without its blanks and line breaks: a line wrapped on paper, at a blank or inside a
// word, reads as it does in the file.
QString squeezed(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

// The captured jobs, in the order they were printed.
QStringList capturedJobs(const QString& folder)
{
    QStringList jobs = QDir(folder).entryList({"job-*.pdf"}, QDir::Files);
    std::sort(jobs.begin(), jobs.end(), [](const QString& a, const QString& b) {
        return a.mid(4).chopped(4).toInt() < b.mid(4).chopped(4).toInt();
    });
    for (QString& job : jobs)
        job = QDir(folder).filePath(job);
    return jobs;
}

struct Page {
    double width = 0;
    double height = 0;
    QList<QRectF> words;
};

QList<Page> wordBoxes(const QString& pdf)
{
    static const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re");
    QList<Page> pages;
    const QString boxes = run("pdftotext", {"-bbox", pdf, "-"});
    for (const QString& line : boxes.split('\n')) {
        if (const auto m = page.match(line); m.hasMatch())
            pages.append({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        else if (const auto w = word.match(line); w.hasMatch() && !pages.isEmpty())
            pages.last().words.append(
                QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                       QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())));
    }
    return pages;
}

} // namespace

class CupsPrintCheck : public QObject
{
    Q_OBJECT

private slots:
    void printsTheTestAndTheKeyOnTheDefaultPrinter()
    {
        const QString jobs = qEnvironmentVariable("EXAMORA_CAPTURED_JOBS");
        QVERIFY2(!jobs.isEmpty(), "run this through with_capture_printer.sh");
        DesktopPrinter printer;
        QVERIFY2(printer.hasDefaultPrinter(), "the capture printer is not the default");

        PrintUtilityFixture f(&printer);
        QStringList texts;
        for (int i = 1; i <= 24; ++i)
            texts
                << QStringLiteral("Question %1: which of these hold? Ärzte, café, Straße.").arg(i);
        // Wrapped at blanks, and a word wider than the page broken inside the margins.
        texts << QStringLiteral("A long question ") + QString("that goes on ").repeated(30) +
                     QStringLiteral("to the end.");
        texts << QString("x").repeated(180);
        addMarkedQuestions(*f.store, "Algebra", texts);
        f.open();
        f.printMarked("Printed through CUPS", {"First line of the instructions.", "Second line."});
        QVERIFY2(f.t.prompt.shown.isEmpty(), qPrintable(f.t.prompt.shown.value(0).text));
        QVERIFY(!f.w->isVisible());

        QTRY_COMPARE_WITH_TIMEOUT(capturedJobs(jobs).size(), 2, 30000);
        const QStringList pdfs = capturedJobs(jobs);
        const QString files[] = {test_file(f.t.folder.path()), key_file(f.t.folder.path())};
        for (int i = 0; i < 2; ++i) {
            const QString& pdf = pdfs[i];
            QFile text(files[i]);
            QVERIFY(text.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(text.readAll()).split("\r\n");

            // Every line that shows anything, in the file's order.
            const QString printed = squeezed(run("pdftotext", {pdf, "-"}));
            qsizetype at = 0;
            for (const QString& line : lines) {
                const QString wanted = squeezed(line);
                if (wanted.isEmpty())
                    continue;
                const qsizetype found = printed.indexOf(wanted, at);
                QVERIFY2(found >= 0, qPrintable(QStringLiteral("%1: not printed in order: %2")
                                                    .arg(QFileInfo(files[i]).fileName(), line)));
                at = found + wanted.size();
            }
            // The test first, then the key.
            QCOMPARE(printed.contains("*****THISISANANSWERKEY!!!*******"), i == 1);

            // One face, a serif one.
            const QString fonts = run("pdffonts", {pdf});
            const QStringList faces = fonts.split('\n').mid(2).filter(QRegularExpression("\\S"));
            QVERIFY2(!faces.isEmpty(), qPrintable(fonts));
            for (const QString& face : faces)
                QVERIFY2(face.contains("LiberationSerif") || face.contains("TimesNewRoman"),
                         qPrintable(fonts));

            // Portrait pages, more than one, every word inside the one-inch margins, and the
            // text starting right at the left margin (no second margin of the layout's own).
            const QList<Page> pages = wordBoxes(pdf);
            QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
            double left = 1e9;
            for (const Page& page : pages) {
                QVERIFY(page.width < page.height);
                const QRectF inside(kInch - kSlack, kInch - kSlack,
                                    page.width - 2 * kInch + 2 * kSlack,
                                    page.height - 2 * kInch + 2 * kSlack);
                for (const QRectF& word : page.words) {
                    QVERIFY2(inside.contains(word),
                             qPrintable(QStringLiteral("a word at %1,%2 - %3,%4 on a %5 x %6 page")
                                            .arg(word.left())
                                            .arg(word.top())
                                            .arg(word.right())
                                            .arg(word.bottom())
                                            .arg(page.width)
                                            .arg(page.height)));
                    left = std::min(left, word.left());
                }
            }
            QVERIFY2(qAbs(left - kInch) < 2.0, qPrintable(QString::number(left)));
        }
    }
};

QTEST_MAIN(CupsPrintCheck)
#include "cups_print_check.moc"
