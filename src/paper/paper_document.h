#pragma once

#include "paper/laid_text.h"
#include "paper/pagination.h"
#include "paper/paper_size.h"

#include <QPainterPath>
#include <deque>
#include <memory>
#include <vector>

class QIODevice;
class QPainter;

namespace examora
{

// A paper document laid out and ready to be drawn: its pages' contents, and the texts and
// shapes they point into. Pages that show the same thing (the copies of an answer sheet) share
// one content.
struct PaperDocument {
    QString title; // the PDF's own title
    PaperSize paper = PaperSize::A4;
    std::vector<std::shared_ptr<LaidText>> texts; // the layouts, shared by an exam's documents
    std::deque<QPainterPath> codes;
    std::vector<PageContent> contents;
    std::vector<std::size_t> pages; // page i shows contents[pages[i]]

    // Appends pages of their own content.
    void addPages(std::vector<PageContent> laid);
};

// Draws one page's content with the painter's coordinates in points.
void drawPage(QPainter& painter, const PageContent& content);

// Writes the document as PDF/A-1b through Qt's PDF writer, which embeds a subset of every font
// it draws with, to `out` as it goes. Throws the program's error when the device refuses some
// of it: 61 when the disk is full, 57 otherwise.
void writeDocument(QIODevice& out, const PaperDocument& document);

} // namespace examora
