/*
 * Builds Qt charts from finished statistics and swaps them into a view. The two bar charts hand
 * one helper their labels and values as parallel lists, while the scatter chart sets up its own
 * axes. A builder returns a chart that has no owner until showChart gives it to a view.
 */
#include "windows/stats/statistics_charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace examora
{

namespace
{

QChart* barChart(const QString& title, const QString& setName, const QStringList& categories,
                 const QList<qreal>& values, qreal top)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    auto* set = new QBarSet(setName);
    set->append(values);
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    chart->addAxis(x, Qt::AlignBottom);
    // A series can take an axis only once both belong to the chart, so addSeries and addAxis come
    // first.
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setRange(0, top);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

} // namespace

QChart* scoresChart(const ExamStatistics& exam)
{
    QStringList scores;
    QList<qreal> students;
    // Starting at 1 gives an exam without students an axis from 0 to 1 instead of an empty range.
    // A distribution of 0, 2, 5 gives bars labelled 0, 1 and 2 and an axis up to 5.
    int most = 1;
    for (size_t s = 0; s < exam.distribution.size(); ++s) {
        scores << QString::number(s);
        students << exam.distribution[s];
        most = std::max(most, exam.distribution[s]);
    }
    QChart* chart =
        barChart(QObject::tr("Scores"), QObject::tr("Students"), scores, students, most);
    return chart;
}

QChart* questionsChart(const ExamStatistics& exam)
{
    auto* chart = new QChart;
    chart->setTitle(QObject::tr("Difficulty and discrimination"));
    chart->legend()->hide();
    auto* points = new QScatterSeries;
    points->setName(QObject::tr("Questions"));
    points->setMarkerSize(9);
    for (const ItemStatistics& item : exam.items)
        if (item.difficulty && item.discrimination)
            points->append(*item.difficulty, *item.discrimination);
    chart->addSeries(points);
    auto* x = new QValueAxis;
    x->setRange(0, 1);
    x->setTitleText(QObject::tr("Difficulty (share right)"));
    chart->addAxis(x, Qt::AlignBottom);
    points->attachAxis(x);
    auto* y = new QValueAxis;
    y->setRange(-1, 1);
    y->setTitleText(QObject::tr("Discrimination"));
    chart->addAxis(y, Qt::AlignLeft);
    points->attachAxis(y);
    return chart;
}

QChart* choicesChart(const ItemStatistics& item)
{
    QStringList letters;
    QList<qreal> shares;
    for (const QChar letter : item.shown) {
        letters << QString(letter);
        // Shares are indexed from A, so C reads shares[2]; shown must hold capitals within that
        // range. An absent share draws as an empty bar and keeps its letter on the axis.
        shares << item.shares[size_t(letter.unicode() - u'A')].value_or(0);
    }
    letters << QObject::tr("None");
    shares << item.omitted.value_or(0);
    return barChart(QObject::tr("Question %1: who chose what").arg(item.item + 1),
                    QObject::tr("Share"), letters, shares, 1);
}

void showChart(QChartView* view, QChart* chart)
{
    // setChart releases the old chart to the caller, which deletes it once the view has let go of
    // it. The new chart must therefore not be the one already shown.
    QChart* before = view->chart();
    view->setChart(chart);
    delete before;
}

} // namespace examora
