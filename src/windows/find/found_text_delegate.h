#pragma once

#include <QStyledItemDelegate>

namespace examora
{

// Draws a found question's text with the words found in bold (FoundModel's MarksRole), on one
// line cut at the column's edge.
class FoundTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace examora
