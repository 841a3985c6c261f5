/*
 * Makes the axes, lines and markers of a chart and joins them to it. Series and axes come from
 * plain new, and the chart owns them once added. Order matters: axes go on the chart first, then
 * Attach adds each series, and only then has the series legend markers to hide.
 */
#include "charts/chart_parts.h"

#include <QLegendMarker>
#include <algorithm>

namespace korrimet {

std::unique_ptr<QChart> NewChart(const QString& title, const QLocale& locale) {
  auto chart = std::make_unique<QChart>();
  chart->setTitle(title);
  // Without this the axis labels would ignore the locale.
  chart->setLocalizeNumbers(true);
  chart->setLocale(locale);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(6, 6, 6, 6));
  return chart;
}

QValueAxis* ValueAxis(QChart& chart, const QString& title, const char* format,
                      Qt::Alignment where) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setLabelFormat(format);
  chart.addAxis(axis, where);
  return axis;
}

void Attach(QChart& chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
  // A series can attach only to axes of the chart it is already in.
  chart.addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

void HideFromLegend(QChart& chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart.legend()->markers(series)) marker->setVisible(false);
}

QLineSeries* Segment(double x1, double y1, double x2, double y2, const QPen& pen) {
  auto* line = new QLineSeries;
  line->append(x1, y1);
  line->append(x2, y2);
  line->setPen(pen);
  return line;
}

QCategoryAxis* RowAxis(int rows) {
  auto* axis = new QCategoryAxis;
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
  axis->setStartValue(-0.5);
  // Row k spans k - 0.5 to k + 0.5, so three rows give -0.5 to 2.5; no rows still give a range of
  // one.
  axis->setRange(-0.5, std::max(rows, 1) - 0.5);
  return axis;
}

QScatterSeries* EstimateMarkers(const QString& name) {
  auto* estimates = new QScatterSeries;
  estimates->setName(name);
  estimates->setMarkerSize(9);
  estimates->setColor(Qt::white);
  estimates->setBorderColor(Qt::black);
  return estimates;
}

void FinishIntervals(QChart& chart, QValueAxis* x, QCategoryAxis* y, double low, double high,
                     QScatterSeries* estimates) {
  // From -2 to 8 the margin is 0.8; equal ends get 0.05, so the range never collapses.
  const double margin = std::max((high - low) * 0.08, 0.05);
  x->setRange(low - margin, high + margin);
  x->applyNiceNumbers();
  MarkZeroAndEstimates(chart, x, y, estimates);
}

void MarkZeroAndEstimates(QChart& chart, QValueAxis* x, QCategoryAxis* y,
                          QScatterSeries* estimates) {
  // Takes its height from y, whose range must be set by now.
  auto* zero = Segment(0, y->min(), 0, y->max(), QPen(Qt::black, 1, Qt::DashLine));
  Attach(chart, zero, x, y);
  HideFromLegend(chart, zero);
  Attach(chart, estimates, x, y);
}

}  // namespace korrimet
