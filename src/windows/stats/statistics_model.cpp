/*
 * Feeds one exam's question statistics to a table, one row per question. A cell is given as text
 * for display and as a raw value under a separate sort role, where columns without a number fall
 * back to their text.
 */
#include "windows/stats/statistics_model.h"

#include <limits>

namespace examora
{

namespace
{

// A missing figure becomes minus infinity, so it still compares as a number and comes before the
// real figures in ascending order.
QVariant sortable(const std::optional<double>& figure)
{
    return figure ? *figure : -std::numeric_limits<double>::infinity();
}

QVariant sortValue(const ItemStatistics& item, StatColumn column)
{
    switch (column) {
    case StatColumn::Number:
        return item.item + 1;
    case StatColumn::Answers:
        return item.answers;
    case StatColumn::Difficulty:
        return sortable(item.difficulty);
    case StatColumn::Discrimination:
        return sortable(item.discrimination);
    case StatColumn::UpperLower:
        return sortable(item.upperLower);
    case StatColumn::ShareA:
    case StatColumn::ShareB:
    case StatColumn::ShareC:
    case StatColumn::ShareD:
    case StatColumn::ShareE:
        // Relies on ShareA to ShareE being consecutive in the enum: ShareC gives index 2.
        return sortable(item.shares[size_t(int(column) - int(StatColumn::ShareA))]);
    case StatColumn::NoAnswer:
        return sortable(item.omitted);
    default:
        // An invalid value tells data() that the column is text, which then sorts by its text and
        // keeps the default alignment.
        return {};
    }
}

} // namespace

void StatisticsModel::setExam(ExamStatistics exam)
{
    // The exam is replaced between the two reset calls, so that views and the proxy drop indexes
    // into the old questions.
    beginResetModel();
    exam_ = std::move(exam);
    endResetModel();
}

int StatisticsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(exam_.items.size());
}

int StatisticsModel::columnCount(const QModelIndex& parent) const
{
    // The table has one column fewer than kStatColumns, so a table column has to go through
    // columnAt before it is used as a StatColumn.
    return parent.isValid() ? 0 : kStatColumns - 1;
}

QVariant StatisticsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ItemStatistics& item = exam_.items[size_t(index.row())];
    const StatColumn column = columnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(exam_, item, column);
    case Qt::ToolTipRole:
        return column == StatColumn::Question ? item.question : QVariant();
    case kSortRole: {
        const QVariant value = sortValue(item, column);
        return value.isValid() ? value : QVariant(cellText(exam_, item, column));
    }
    case Qt::TextAlignmentRole:
        return sortValue(item, column).isValid() ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                 : QVariant();
    default:
        return {};
    }
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return statisticsHeader().value(int(columnAt(section)));
}

} // namespace examora
