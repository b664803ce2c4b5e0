#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace examora
{

// One page of a scanned file, to be drawn and read on its own: a page of a PDF or an image of
// a (multi-page) TIFF, PNG or JPEG file. A file that cannot be opened is one page with its
// reason.
struct ScanPage {
    QString file;
    int page = 1;   // from 1
    QString damage; // why the file or page cannot be read; empty when it can be
};

// The pages of the files, file by file in the order given.
std::vector<ScanPage> listPages(const QStringList& files);

// The resolution a PDF page is drawn at for reading.
constexpr int kPdfDotsPerInch = 200;

// Draws or decodes one page; a null image with `damage` set when it cannot. Safe to call from
// several threads at once.
QImage pageImage(const ScanPage& page, QString* damage);

// The file names the Open chooser offers for scans.
QString scanFilter();

} // namespace examora
