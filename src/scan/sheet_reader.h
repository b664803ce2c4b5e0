#pragma once

#include "scan/page_read.h"

#include <QImage>

namespace examora
{

class SheetCatalog;

// Whether a read page keeps its picture: always (to show any sheet), or only when the page
// needs a look (a doubtful bubble, or a page in trouble), to keep a large scan's memory small.
enum class KeepPicture { Always, WhenNeeded };

// Reads one page image as an answer sheet of an exam in the catalog: finds the four corner
// marks, reads the code to learn the exam, version and page, straightens the page to the
// sheet (any rotation, a page upside down included, skew and scale) and measures every bubble
// of the sheet's layout. A page that is not a sheet the catalog knows comes back with its
// trouble and reason. Touches neither the store nor any widget: safe on any thread.
PageRead readSheet(const QImage& image, const SheetCatalog& catalog,
                   KeepPicture keep = KeepPicture::WhenNeeded);

} // namespace examora
