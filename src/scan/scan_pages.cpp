/*
 * Lists the pages of scanned files and draws them one at a time. listPages opens each file only
 * far enough to count its pages, and gives a file it cannot use a single entry with the reason.
 * pageImage later takes one such entry, opens the file afresh and returns the page on white, or a
 * null image and the reason. Both choose between PDF and image by the file's first bytes.
 */
#include "scan/scan_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>

namespace examora
{

namespace
{

enum class Kind { Missing, Empty, Pdf, Image };

// A file that cannot be opened for any reason counts as Missing. Whatever does not begin as a PDF
// counts as Image, and it is left to the image reader to refuse it.
Kind kindOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::Missing;
    const QByteArray head = file.read(5);
    if (head.isEmpty())
        return Kind::Empty;
    // By what the file holds, not by its name.
    return head.startsWith("%PDF-") ? Kind::Pdf : Kind::Image;
}

// Call it only with a real error: None would fall to the default and read as a failure.
QString pdfDamage(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::DataNotYetAvailable:
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("the PDF file is damaged or cut short");
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("the PDF file is protected by a password");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("the PDF file is protected in a way that cannot be read");
    default:
        return QStringLiteral("the PDF file cannot be read");
    }
}

// The image as it stands on white paper: a transparent part reads as paper, not as ink.
QImage onWhite(const QImage& image)
{
    // An image without an alpha channel has nothing to show through and is passed on without
    // repainting.
    if (!image.hasAlphaChannel())
        return image;
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, image);
    return paper;
}

} // namespace

QString scanFilter()
{
    return QStringLiteral("Scanned sheets (*.pdf *.png *.jpg *.jpeg *.tif *.tiff)|*.pdf;*.png;"
                          "*.jpg;*.jpeg;*.tif;*.tiff");
}

std::vector<ScanPage> listPages(const QStringList& files)
{
    // Pages keep the order of the files, and each file gives at least one entry, so none drops out
    // of the result unnoticed.
    std::vector<ScanPage> pages;
    for (const QString& path : files) {
        switch (kindOf(path)) {
        case Kind::Missing:
            pages.push_back({path, 1, QStringLiteral("the file cannot be opened")});
            break;
        case Kind::Empty:
            pages.push_back({path, 1, QStringLiteral("the file is empty")});
            break;
        case Kind::Pdf: {
            QPdfDocument pdf;
            const QPdfDocument::Error error = pdf.load(path);
            if (error != QPdfDocument::Error::None || pdf.pageCount() < 1) {
                pages.push_back({path, 1,
                                 error != QPdfDocument::Error::None
                                     ? pdfDamage(error)
                                     : QStringLiteral("the PDF file has no pages")});
                break;
            }
            // A PDF of three pages gives entries 1, 2 and 3 with no damage; whether each can be
            // drawn shows only in pageImage.
            for (int p = 1; p <= pdf.pageCount(); ++p)
                pages.push_back({path, p, {}});
            break;
        }
        case Kind::Image: {
            QImageReader reader(path);
            if (!reader.canRead()) {
                pages.push_back(
                    {path, 1, QStringLiteral("the file is not an image that can be read")});
                break;
            }
            // A TIFF holds as many pages as it has images; most formats hold one.
            const int count = std::max(1, reader.imageCount());
            // imageCount is 0 for a format that does not tell its count, which is taken as one
            // page.
            for (int p = 1; p <= count; ++p)
                pages.push_back({path, p, {}});
            break;
        }
        }
    }
    return pages;
}

QImage pageImage(const ScanPage& page, QString* damage)
{
    // The reason is written only on failure; on success the caller's text is left as it was, so
    // test the returned image rather than the text.
    const auto fail = [&](const QString& why) {
        *damage = why;
        return QImage();
    };
    // Damage found while listing is handed on without opening the file again.
    if (!page.damage.isEmpty())
        return fail(page.damage);
    // The kind is determined anew, since the file may have changed or gone since it was listed.
    switch (kindOf(page.file)) {
    case Kind::Missing:
        return fail(QStringLiteral("the file cannot be opened"));
    case Kind::Empty:
        return fail(QStringLiteral("the file is empty"));
    case Kind::Pdf: {
        QPdfDocument pdf;
        const QPdfDocument::Error error = pdf.load(page.file);
        if (error != QPdfDocument::Error::None)
            return fail(pdfDamage(error));
        if (page.page > pdf.pageCount())
            return fail(QStringLiteral("the page is missing from the file"));
        // Pages count from 1 here and from 0 in Qt, hence the minus one.
        const QSizeF points = pdf.pagePointSize(page.page - 1);
        // A point is 1/72 inch: at 144 dots per inch, a page of 612 by 792 points would take 1224
        // by 1584 pixels.
        const QSize pixels = (points * (kPdfDotsPerInch / 72.0)).toSize();
        if (pixels.isEmpty())
            return fail(QStringLiteral("the page has no size"));
        QImage image = pdf.render(page.page - 1, pixels);
        if (image.isNull())
            return fail(QStringLiteral("the page cannot be drawn"));
        return onWhite(image);
    }
    case Kind::Image: {
        QImageReader reader(page.file);
        // The first image needs no jump, which matters for formats whose readers cannot jump and
        // would report failure.
        if (page.page > 1 && !reader.jumpToImage(page.page - 1))
            return fail(QStringLiteral("the page is missing from the file"));
        QImage image = reader.read();
        if (image.isNull())
            return fail(QStringLiteral("the image is damaged: %1").arg(reader.errorString()));
        return onWhite(image);
    }
    }
    return fail(QStringLiteral("the file cannot be read"));
}

} // namespace examora
