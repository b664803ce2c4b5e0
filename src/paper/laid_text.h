#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <deque>
#include <vector>

class QPaintDevice;

namespace examora
{

// One line of a laid-out paragraph, where its block puts it.
struct BlockLine {
    const QTextLayout* layout;
    int line;  // the line's index in its layout
    qreal top; // from the block's top
    qreal height;
    qreal x; // the left edge the layout was set from, on the page
};

// Paragraphs laid out in points for a column of the page from `left` to `right`, and the owner
// of their layouts: every layout a document draws stays here until the document is written.
class LaidText
{
public:
    LaidText(qreal left, qreal right) : left_(left), right_(right) {}
    LaidText(const LaidText&) = delete;
    LaidText& operator=(const LaidText&) = delete;

    qreal left() const { return left_; }
    qreal right() const { return right_; }

    // Lays `text` out from `indent` points right of the column's left edge to its right edge,
    // wrapping at word boundaries (anywhere in a word wider than the line). A line break in the
    // text starts a new line; a paragraph in a right-to-left script runs from the right edge.
    // Returns the layout's lines, their tops counted from the paragraph's top.
    std::vector<BlockLine> paragraph(const QString& text, const QFont& font, qreal indent,
                                     Qt::Alignment alignment = Qt::AlignLeft);

    // One line of text at its natural width, not wrapped, with its left edge at the page's x
    // (or its right edge there when `alignment` is right, its middle when centred).
    BlockLine label(const QString& text, const QFont& font, qreal x,
                    Qt::Alignment alignment = Qt::AlignLeft);

    // The device whose resolution is one dot per point: texts are measured on it.
    static QPaintDevice* measuringDevice();

    // The width `text` takes in `font`.
    static qreal widthOf(const QString& text, const QFont& font);

private:
    qreal left_;
    qreal right_;
    std::deque<QTextLayout> layouts_;
};

// Paragraphs that belong together (a question and its responses): kept on one page where they
// fit on one.
class Block
{
public:
    // Adds lines below what the block holds, `gap` points further down.
    void add(const std::vector<BlockLine>& lines, qreal gap = 0);
    // Adds a line beside the first of the lines added last (a question's number, a response's
    // letter), top-aligned with it.
    void addBeside(const BlockLine& label);

    const std::vector<BlockLine>& lines() const { return lines_; }
    qreal height() const { return height_; }
    bool empty() const { return lines_.empty(); }

private:
    std::vector<BlockLine> lines_;
    qreal height_ = 0;
    qreal lastTop_ = 0;
};

} // namespace examora
