/*
 * Turns text into measured lines and stacks them into blocks. Each paragraph or label gets its own
 * layout, and the lines returned point into it, so a line is usable only while its LaidText lives.
 * A block holds copies of those lines with their tops shifted to its own, and owns no layout.
 */
#include "paper/laid_text.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLine>

namespace examora
{

namespace
{

// Line breaks of any kind become Qt's own line separator, which ends a line inside a layout.
QString withLineSeparators(const QString& text)
{
    QString t = text;
    // The pair goes first: replaced one at a time, its two characters would give two separators
    // and an empty line between them.
    t.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    return t;
}

} // namespace

QPaintDevice* LaidText::measuringDevice()
{
    // 2835 dots a metre is 72 a inch: one dot per point, as the PDF pages are drawn.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

std::vector<BlockLine> LaidText::paragraph(const QString& text, const QFont& font, qreal indent,
                                           Qt::Alignment alignment)
{
    const QString laid = withLineSeparators(text);
    // A deque leaves its elements where they are when it grows at the end, so the pointers in
    // earlier lines stay valid.
    QTextLayout& layout = layouts_.emplace_back(laid, font, measuringDevice());
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The paragraph's own script decides which way it runs (its first letter of a strong
    // direction), whatever the program's language.
    option.setTextDirection(laid.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    std::vector<BlockLine> lines;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(right_ - left_ - indent);
        line.setPosition(QPointF(0, y));
        lines.push_back({&layout, line.lineNumber(), y, line.height(), left_ + indent});
        y += line.height();
    }
    layout.endLayout();
    return lines;
}

BlockLine LaidText::label(const QString& text, const QFont& font, qreal x, Qt::Alignment alignment)
{
    QTextLayout& layout = layouts_.emplace_back(text, font, measuringDevice());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(int(text.size()));
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const qreal width = line.naturalTextWidth();
    // With x = 100 and a width of 30, the left edge is 70 for right alignment and 85 for centred.
    qreal left = x;
    if (alignment & Qt::AlignRight)
        left = x - width;
    else if (alignment & Qt::AlignHCenter)
        left = x - width / 2;
    return {&layout, 0, 0, line.height(), left};
}

qreal LaidText::widthOf(const QString& text, const QFont& font)
{
    return QFontMetricsF(font, measuringDevice()).horizontalAdvance(text);
}

void Block::add(const std::vector<BlockLine>& lines, qreal gap)
{
    if (lines.empty())
        return;
    const qreal top = height_ + (lines_.empty() ? 0 : gap);
    lastTop_ = top;
    for (BlockLine line : lines) {
        line.top += top;
        height_ = std::max(height_, line.top + line.height);
        lines_.push_back(line);
    }
}

void Block::addBeside(const BlockLine& label)
{
    // lastTop_ stays as it is, so several labels can share one line; the block grows only when the
    // label reaches below it.
    BlockLine line = label;
    line.top = lastTop_;
    height_ = std::max(height_, line.top + line.height);
    lines_.push_back(line);
}

} // namespace examora
