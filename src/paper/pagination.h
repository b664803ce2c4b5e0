#pragma once

#include "paper/laid_text.h"
#include "paper/page_frame.h"

#include <QLineF>
#include <QPainterPath>
#include <vector>

namespace examora
{

// A laid line where it goes on its page: its top-left corner in points.
struct PlacedLine {
    const QTextLayout* layout;
    int line;
    QPointF topLeft;
};

struct Circle {
    QPointF centre;
    qreal radius;
};

// Everything one page of a paper document draws, in points, ready to be drawn.
struct PageContent {
    std::vector<PlacedLine> lines;
    std::vector<QLineF> rules;          // thin lines
    std::vector<QRectF> boxes;          // thin outlines
    std::vector<QRectF> marks;          // filled black
    std::vector<Circle> circles;        // thin outlines (the bubbles)
    const QPainterPath* code = nullptr; // filled black (a QR code), owned by the document
};

// Puts blocks one below the other on pages of a frame's content area. A block goes whole onto
// the page where it fits, else whole onto the next one; only a block taller than a whole page
// is broken, between two of its lines.
class Paginator
{
public:
    explicit Paginator(const PageFrame& frame) : frame_(frame) {}

    // `gap` points below the block before it (none at the top of a page).
    void add(const Block& block, qreal gap = 0);
    // Whether a block of `height` still fits on the current page, `gap` below what is there.
    bool fits(qreal height, qreal gap = 0) const;
    // The next block starts on a new page.
    void breakPage();
    bool atPageTop() const { return fresh_; }

    // The pages so far; a document that has nothing is one empty page.
    std::vector<PageContent> finish();

private:
    void place(const BlockLine& line, qreal top);
    PageContent& page();
    qreal room() const { return frame_.content.bottom() - y_; }

    PageFrame frame_;
    std::vector<PageContent> pages_;
    qreal y_ = 0;
    bool fresh_ = true; // nothing on the current page yet
};

} // namespace examora
