/*
 * Paints a table cell in two passes, so that parts of its text can be bold while the style still
 * draws the rest. The style first draws the cell with its text removed, then a text layout draws
 * the saved text over it in the palette's colours.
 */
#include "windows/find/found_text_delegate.h"

#include "core/search/found_model.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace examora
{

void FoundTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // Kept before item.text is cleared below, or there would be nothing left to lay out.
    const QString text = item.text;
    const QVariantList marks = index.data(FoundModel::MarksRole).toList();

    // The cell as the style draws it, without its text; then the text with its marks.
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);

    QList<QTextLayout::FormatRange> formats;
    // Marks are a flat list of start and length pairs: 0, 3, 10, 4 makes characters 0 to 2 and 10
    // to 13 bold. A start without a length is ignored.
    for (qsizetype i = 0; i + 1 < marks.size(); i += 2) {
        QTextLayout::FormatRange range;
        range.start = marks[i].toInt();
        range.length = marks[i + 1].toInt();
        range.format.setFontWeight(QFont::Bold);
        formats << range;
    }
    QTextLayout layout(text, item.font);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6); // one line: what does not fit is cut at the edge
    layout.endLayout();

    const bool selected = item.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    // The view paints other cells with the same painter, so the clip and pen must not outlast this
    // one.
    painter->save();
    painter->setClipRect(area);
    painter->setPen(
        item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
    // Centres the line: 16 high in an area of 30, it starts 7 below the top.
    const qreal top = area.top() + (area.height() - (line.isValid() ? line.height() : 0)) / 2;
    layout.draw(painter, QPointF(area.left() + margin, top));
    painter->restore();
}

} // namespace examora
