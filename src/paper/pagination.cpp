/*
 * Fills pages from top to bottom, with y_ as the next free position. fresh_ tells whether the
 * current page is still empty, which drops the gap and stops page breaks that would leave a blank
 * page.
 */
#include "paper/pagination.h"

#include <algorithm>

namespace examora
{

PageContent& Paginator::page()
{
    if (pages_.empty()) {
        pages_.emplace_back();
        y_ = frame_.content.top();
        fresh_ = true;
    }
    return pages_.back();
}

void Paginator::breakPage()
{
    if (pages_.empty() || fresh_)
        return;
    pages_.emplace_back();
    y_ = frame_.content.top();
    fresh_ = true;
}

void Paginator::place(const BlockLine& line, qreal top)
{
    page().lines.push_back({line.layout, line.line, QPointF(line.x, top)});
}

void Paginator::add(const Block& block, qreal gap)
{
    if (block.empty())
        return;
    page();
    const qreal space = fresh_ ? 0 : gap;
    const qreal full = frame_.content.height();
    // After the break fresh_ is true and the block fits a full page, so the second call places it
    // and goes no deeper.
    if (block.height() + space > room() && !fresh_ && block.height() <= full) {
        breakPage();
        return add(block, 0);
    }
    if (block.height() + space <= room()) {
        const qreal top = y_ + space;
        for (const BlockLine& line : block.lines())
            place(line, top + line.top);
        y_ = top + block.height();
        fresh_ = false;
        return;
    }
    // Taller than a page: line by line, lines that share a top (a label beside its line)
    // staying together.
    std::vector<BlockLine> lines = block.lines();
    // Labels may be stored after lines lower down; addBeside copies the top exactly, so the
    // equality test below groups them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const BlockLine& a, const BlockLine& b) { return a.top < b.top; });
    qreal shift = y_ + space; // where the block's top lands on the current page
    for (size_t i = 0; i < lines.size();) {
        size_t j = i;
        qreal bottom = 0;
        while (j < lines.size() && lines[j].top == lines[i].top) {
            bottom = std::max(bottom, lines[j].top + lines[j].height);
            ++j;
        }
        // On a fresh page even a group that is too tall is placed, as another break would give no
        // more room.
        if (shift + bottom > frame_.content.bottom() && !fresh_) {
            breakPage();
            shift = y_ - lines[i].top;
        }
        for (size_t k = i; k < j; ++k)
            place(lines[k], shift + lines[k].top);
        y_ = shift + bottom;
        fresh_ = false;
        i = j;
    }
}

bool Paginator::fits(qreal height, qreal gap) const
{
    if (pages_.empty() || fresh_)
        return height <= frame_.content.height();
    return height + gap <= room();
}

std::vector<PageContent> Paginator::finish()
{
    page();
    return std::move(pages_);
}

} // namespace examora
