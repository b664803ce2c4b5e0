#pragma once

#include "core/stats/exam_statistics.h"
#include "core/stats/statistics_table.h"

#include <QAbstractTableModel>

namespace examora
{

// The questions of one exam with their figures, a row each, in the columns of the statistics
// table from No. on (the exam is the window's choice). Qt::DisplayRole gives the text as the
// CSV export writes it; kSortRole a value to sort by: the number of a figure (a figure the
// results cannot give sorts below every other), the text otherwise.
class StatisticsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kSortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setExam(ExamStatistics exam);
    const ExamStatistics& exam() const { return exam_; }
    // The table column a model column shows.
    static StatColumn columnAt(int column) { return StatColumn(column + 1); }
    static int columnOf(StatColumn column) { return int(column) - 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    ExamStatistics exam_;
};

} // namespace examora
