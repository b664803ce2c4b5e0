#include "platform/desktop_printer.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringDecoder>
#include <QTextLayout>
#include <algorithm>

namespace examora
{

bool DesktopPrinter::hasDefaultPrinter()
{
    return !pdfFile_.isEmpty() || !QPrinterInfo::defaultPrinterName().isEmpty();
}

std::optional<QSizeF> DesktopPrinter::defaultPaperPoints()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return std::nullopt;
    const QPageSize paper = printer.defaultPageSize();
    if (!paper.isValid())
        return std::nullopt;
    return paper.size(QPageSize::Point);
}

bool DesktopPrinter::printFile(const QString& path, const PrintSettings& settings)
{
    // Without a default printer QPrinter would fall back to a PDF file of no name.
    if (!hasDefaultPrinter())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decode(QStringDecoder::Utf8);
    QString text = decode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QPrinter printer(QPrinter::HighResolution);
    if (!pdfFile_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile_);
    }
    printer.setDocName(path);
    const QMarginsF margins(settings.leftTwips / 20.0, settings.topTwips / 20.0,
                            settings.rightTwips / 20.0, settings.bottomTwips / 20.0);
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(margins, QPageLayout::Point);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont font(settings.fontFamily);
    font.setPointSizeF(settings.pointSize);
    // The painter's origin is the corner of the printable area inside the margins.
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    const qreal lineStep = QFontMetricsF(font, &printer).lineSpacing();
    // A word wider than the page is broken rather than run past the right margin.
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // Each line of the file is wrapped to the page's width on its own, and each line of print
    // drawn once, on the page it fits on: nothing hangs over a page's edge to be clipped there.
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // blank lines at the end would only add an empty page
    qreal y = 0;
    for (const QString& line : lines) {
        QTextLayout layout(line, font, &printer);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine())
            row.setLineWidth(page.width());
        layout.endLayout();
        for (int i = 0; i < std::max(1, layout.lineCount()); ++i) {
            if (y > 0 && y + lineStep > page.height()) {
                printer.newPage();
                y = 0;
            }
            if (i < layout.lineCount()) {
                const QTextLine row = layout.lineAt(i);
                row.draw(&painter, QPointF(0, y - row.y()));
            }
            y += lineStep;
        }
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

} // namespace examora
