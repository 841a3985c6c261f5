#pragma once

// The pieces every chart is made of: one look for titles, axes, legends and the segments
// that draw intervals.
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <memory>

namespace korrimet {

// A chart with its title, the legend below, numbers as the locale writes them.
std::unique_ptr<QChart> NewChart(const QString& title, const QLocale& locale);

// A value axis added to chart at where, its labels in the printf format.
QValueAxis* ValueAxis(QChart& chart, const QString& title, const char* format, Qt::Alignment where);

// Adds series to chart on the axes x and y.
void Attach(QChart& chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y);

void HideFromLegend(QChart& chart, QAbstractSeries* series);

// A straight line from (x1, y1) to (x2, y2).
QLineSeries* Segment(double x1, double y1, double x2, double y2, const QPen& pen);

// The axis of a chart of intervals on rows 0 .. rows - 1, from the bottom up; the caller
// labels them and adds it to the chart.
QCategoryAxis* RowAxis(int rows);

// The markers of the estimates on the interval bars.
QScatterSeries* EstimateMarkers(const QString& name);

// Ends a chart of intervals on rows: x spans low to high with a margin, in nice numbers; a
// dashed line marks zero; the estimates lie over the bars.
void FinishIntervals(QChart& chart, QValueAxis* x, QCategoryAxis* y, double low, double high,
                     QScatterSeries* estimates);
// The same on an x axis whose range is set: the line at zero and the estimates.
void MarkZeroAndEstimates(QChart& chart, QValueAxis* x, QCategoryAxis* y,
                          QScatterSeries* estimates);

}  // namespace korrimet
