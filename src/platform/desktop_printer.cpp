#include "platform/desktop_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringDecoder>
#include <QTextDocument>

namespace examora
{

bool DesktopPrinter::hasDefaultPrinter()
{
    return !pdfFile_.isEmpty() || !QPrinterInfo::defaultPrinterName().isEmpty();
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

    QTextDocument document;
    QFont font(settings.fontFamily);
    font.setPointSizeF(settings.pointSize);
    document.setDefaultFont(font);
    // A word wider than the page is broken rather than run past the right margin.
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(wrapping);
    document.setPlainText(text);
    // Lay the text out on the printer's own page so that its margins are the only ones.
    document.documentLayout()->setPaintDevice(&printer);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    document.setPageSize(page.size());
    document.setDocumentMargin(0);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        painter.translate(0, -i * page.height());
        document.drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

} // namespace examora
