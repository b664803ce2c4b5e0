/*
 * Draws laid-out pages through one painter into a PDF. Positions are used as they stand, which
 * works because the writer has zero margins and the same 72 dots an inch as the measuring device.
 * Device errors are looked for between pages and after the end, and thrown.
 */
#include "paper/paper_document.h"

#include "core/error.h"
#include "core/version.h"

#include <QFileDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLine>

namespace examora
{

namespace
{

// Reports errors only for file devices; any other device, such as a memory buffer, passes
// unchecked.
void checkDevice(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (!file || file->error() == QFileDevice::NoError)
        return;
    if (file->error() == QFileDevice::ResourceError)
        throw Error(ErrorNumber::DiskFull, QStringLiteral("Disk full"));
    throw Error(ErrorNumber::DeviceError, QStringLiteral("Device I/O error"));
}

} // namespace

void PaperDocument::addPages(std::vector<PageContent> laid)
{
    for (PageContent& page : laid) {
        // The index is the size before the push, so it names the content added next.
        pages.push_back(contents.size());
        contents.push_back(std::move(page));
    }
}

void drawPage(QPainter& painter, const PageContent& content)
{
    painter.setPen(QPen(Qt::black, 0.5));
    painter.setBrush(Qt::NoBrush);
    for (const QLineF& rule : content.rules)
        painter.drawLine(rule);
    for (const QRectF& box : content.boxes)
        painter.drawRect(box);
    for (const Circle& circle : content.circles)
        painter.drawEllipse(circle.centre, circle.radius, circle.radius);
    for (const QRectF& mark : content.marks)
        painter.fillRect(mark, Qt::black);
    if (content.code)
        painter.fillPath(*content.code, Qt::black);
    for (const PlacedLine& line : content.lines) {
        const QTextLine laid = line.layout->lineAt(line.line);
        laid.draw(&painter, QPointF(line.topLeft.x(), line.topLeft.y() - laid.y()));
    }
}

void writeDocument(QIODevice& out, const PaperDocument& document)
{
    QPdfWriter writer(&out);
    // PDF/A-1b, so that a school can archive what it printed.
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setPageSize(pageSizeOf(document.paper));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72); // one dot a point, as the texts were measured
    writer.setTitle(document.title);
    writer.setCreator(kProgramTitle);
    QPainter painter;
    if (!painter.begin(&writer)) {
        checkDevice(out);
        throw Error(ErrorNumber::DeviceError, QStringLiteral("Device I/O error"));
    }
    bool first = true;
    for (const std::size_t page : document.pages) {
        if (!first) {
            // A full disk stops the document at the next page, not at its end.
            checkDevice(out);
            writer.newPage();
        }
        first = false;
        drawPage(painter, document.contents[page]);
    }
    painter.end();
    // Ending the painter writes the rest of the PDF, so an error can still appear here.
    checkDevice(out);
}

} // namespace examora
