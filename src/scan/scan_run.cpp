/*
 * Turns scanned pages into page reads: each is drawn first and then read as a sheet, and a page
 * that cannot be drawn becomes a read with its trouble and reason.
 */
#include "scan/scan_run.h"

#include <QtConcurrent/QtConcurrentMap>

namespace examora
{

PageRead readPage(const ScanPage& page, const SheetCatalog& catalog, KeepPicture keep)
{
    QString damage;
    const QImage image = pageImage(page, &damage);
    PageRead read;
    if (image.isNull()) {
        read.trouble = PageTrouble::Damaged;
        read.reason = damage;
    } else {
        read = readSheet(image, catalog, keep);
    }
    // Set last, because readSheet returns a whole new PageRead that replaces the one above.
    read.file = page.file;
    read.page = page.page;
    return read;
}

QFuture<PageRead> readPages(std::vector<ScanPage> pages,
                            std::shared_ptr<const SheetCatalog> catalog, KeepPicture keep)
{
    // The lambda's own shared pointer keeps the catalog alive while tasks run.
    return QtConcurrent::mapped(std::move(pages), [catalog, keep](const ScanPage& page) {
        return readPage(page, *catalog, keep);
    });
}

std::vector<PageRead> readAllPages(std::vector<ScanPage> pages,
                                   std::shared_ptr<const SheetCatalog> catalog, KeepPicture keep)
{
    const QList<PageRead> reads = readPages(std::move(pages), std::move(catalog), keep).results();
    return std::vector<PageRead>(reads.begin(), reads.end());
}

} // namespace examora
