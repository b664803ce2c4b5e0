#pragma once

#include "core/stats/exam_statistics.h"

class QChart;
class QChartView;

namespace examora
{

// The histogram of an exam's scores: one bar per score from 0 to the number of questions.
QChart* scoresChart(const ExamStatistics& exam);

// Difficulty against discrimination: one point per question that has both figures.
QChart* questionsChart(const ExamStatistics& exam);

// The share that chose each response of a question, and the share that chose none: one bar
// each, labelled with the bank's letters.
QChart* choicesChart(const ItemStatistics& item);

// Shows `chart` in `view`, which owns it from now on; the chart shown before is deleted.
void showChart(QChartView* view, QChart* chart);

} // namespace examora
