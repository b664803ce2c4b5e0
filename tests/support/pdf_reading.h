#pragma once

// Reading PDFs back with poppler-utils (pdftotext, pdffonts, pdfinfo, pdftoppm) and answer
// sheets' QR codes with zbarimg, for tests of the paper documents.

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace examora::test
{

// The text of every page (pdftotext -layout), page by page; or of the pages first to last
// (from 1) alone, since poppler takes some 20 ms a page.
QStringList pdfPages(const QString& pdf, int first = 0, int last = 0);

// Every word with its page (from 1) and its box in points (pdftotext -bbox).
struct PdfWord {
    int page;
    QRectF box;
    QString text;
};
std::vector<PdfWord> pdfWords(const QString& pdf);

struct PdfFont {
    QString name;
    QString type;
    bool embedded;
};
std::vector<PdfFont> pdfFonts(const QString& pdf);

// One field of pdfinfo ("Pages", "Page size", "PDF version" ...), trimmed.
QString pdfInfo(const QString& pdf, const QString& field);
// The document's XMP metadata (pdfinfo -meta).
QString pdfMetadata(const QString& pdf);
// The page's width and height in points.
QSizeF pdfPageSize(const QString& pdf);

// The texts of the QR codes zbarimg finds on a page (from 1), rendered at 150 dots an inch.
QStringList qrCodesOnPage(const QString& pdf, int page);

// A text as it comes back from a PDF compared with what was typed: the bidirectional
// embedding marks U+202A to U+202E removed and NFKC applied (which turns Arabic presentation
// forms back into letters), blanks at both ends trimmed.
QString comparable(const QString& text);

} // namespace examora::test
