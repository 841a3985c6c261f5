#pragma once

// The pieces every chart is made of: one look for titles, axes, legends and the segments
// that draw intervals.
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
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

}  // namespace korrimet
