#pragma once

#include "scan/page_read.h"
#include "scan/scan_pages.h"
#include "scan/sheet_reader.h"

#include <QFuture>
#include <memory>
#include <vector>

namespace examora
{

class SheetCatalog;

// Draws and reads one page: the work of one task.
PageRead readPage(const ScanPage& page, const SheetCatalog& catalog,
                  KeepPicture keep = KeepPicture::WhenNeeded);

// Reads the pages on Qt's thread pool, one page a task; the future holds the results in page
// order (resultAt(i) is pages[i]) and can be cancelled.
QFuture<PageRead> readPages(std::vector<ScanPage> pages,
                            std::shared_ptr<const SheetCatalog> catalog,
                            KeepPicture keep = KeepPicture::WhenNeeded);

// The same, waiting for every page: for the command line.
std::vector<PageRead> readAllPages(std::vector<ScanPage> pages,
                                   std::shared_ptr<const SheetCatalog> catalog,
                                   KeepPicture keep = KeepPicture::WhenNeeded);

} // namespace examora
