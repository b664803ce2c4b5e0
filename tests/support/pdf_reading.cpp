/*
 * Turns a PDF into plain values by starting command-line tools and parsing what they print. The
 * functions that read a PDF go through run(), which waits for the tool and hands back its standard
 * output. Nothing is cached between calls, so asking for two fields of one document starts the
 * tool twice. comparable() starts no tool: it evens out a text before a comparison.
 */
#include "pdf_reading.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace examora::test
{

namespace
{

// Ends the test program through qFatal when the tool cannot start, crashes or takes longer than
// five minutes. The exit code is not looked at: zbarimg ends with a nonzero code when it finds no
// symbol, and its empty output is then the answer.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        qFatal("%s did not finish", qPrintable(program));
    return process.readAllStandardOutput();
}

} // namespace

QStringList pdfPages(const QString& pdf, int first, int last)
{
    QStringList arguments = {QStringLiteral("-layout"), QStringLiteral("-enc"),
                             QStringLiteral("UTF-8")};
    // A range needs both ends: with first at 0 the whole document is read, whatever last says.
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
                  << QString::number(last);
    arguments << pdf << QStringLiteral("-");
    // "a\fb\f" splits into a, b and an empty piece, which is dropped. Only one piece goes, so a
    // blank last page ("a\f\f") still counts.
    QStringList pages =
        QString::fromUtf8(run(QStringLiteral("pdftotext"), arguments)).split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

std::vector<PdfWord> pdfWords(const QString& pdf)
{
    QXmlStreamReader xml(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    std::vector<PdfWord> words;
    int page = 0;
    // Malformed XML ends the loop too, leaving the words read up to there.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            // Taken before readElementText() below moves the reader on to the word's end tag.
            const auto a = xml.attributes();
            const qreal x0 = a.value("xMin").toDouble(), y0 = a.value("yMin").toDouble();
            const qreal x1 = a.value("xMax").toDouble(), y1 = a.value("yMax").toDouble();
            words.push_back(
                {page, QRectF(QPointF(x0, y0), QPointF(x1, y1)), xml.readElementText()});
        }
    }
    return words;
}

std::vector<PdfFont> pdfFonts(const QString& pdf)
{
    const QStringList lines =
        QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdf})).split(QLatin1Char('\n'));
    std::vector<PdfFont> fonts;
    // name, type (may hold blanks), encoding, emb, sub, uni, object, id: read from the right.
    static const QRegularExpression row(QStringLiteral(
        "^(\\S+)\\s+(.+?)\\s+(\\S+)\\s+(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"));
    // The heading and the dashes under it hold no yes or no, so they fail the pattern and drop
    // out.
    for (const QString& line : lines) {
        const auto m = row.match(line.trimmed());
        if (m.hasMatch())
            fonts.push_back({m.captured(1), m.captured(2), m.captured(4) == QLatin1String("yes")});
    }
    return fonts;
}

QString pdfInfo(const QString& pdf, const QString& field)
{
    // The colon belongs to the match, so that "Page" does not find "Page size:". An absent field
    // gives a null string.
    for (const QString& line :
         QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf})).split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

QString pdfMetadata(const QString& pdf)
{
    return QString::fromUtf8(run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf}));
}

QSizeF pdfPageSize(const QString& pdf)
{
    // "595.28 x 841.89 pts (A4)" gives 595.28 by 841.89; without a match the size is invalid.
    static const QRegularExpression size(QStringLiteral("^([\\d.]+) x ([\\d.]+) pts"));
    const auto m = size.match(pdfInfo(pdf, QStringLiteral("Page size")));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QStringList qrCodesOnPage(const QString& pdf, int page)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("page"));
    // With -singlefile the tool adds no page number to the name, so the image is page.png, which
    // zbarimg opens below.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
         QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, image});
    const QString out = QString::fromUtf8(
        run(QStringLiteral("zbarimg"),
            {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
             QStringLiteral("-Sqrcode.enable"), image + QStringLiteral(".png")}));
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString comparable(const QString& text)
{
    QString t = text;
    static const QRegularExpression marks(QStringLiteral("[\\x{202A}-\\x{202E}]"));
    t.remove(marks);
    return t.normalized(QString::NormalizationForm_KC).trimmed();
}

} // namespace examora::test
