/*
 * Draws a run's result as three Qt charts: readings over the rounds, their spread per build, and
 * the speedup of compared pairs. Each chart function makes an empty chart, sets up its axes, then
 * fills series and attaches them to both axes. The first two share the y range of FitReadings and
 * the colour of BuildColour, so a build looks alike in both. The third takes its pairs, intervals
 * and verdicts from the statistics code and only places them in rows. Build numbers start at 1.
 */
#include "charts/run_charts.h"

#include <QBarCategoryAxis>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QCategoryAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>

#include "charts/box_plot.h"
#include "charts/chart_parts.h"
#include "report/noise_report.h"
#include "report/speedup_report.h"
#include "run/compared_pairs.h"
#include "stats/pair_stats.h"
#include "text/display_names.h"

namespace korrimet {
namespace {

// Indexed by build number less one. The values carry no alpha, and QColor made from a QRgb is
// opaque regardless.
constexpr std::array<QRgb, 8> kOkabeIto = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442,
                                           0x0072B2, 0xD55E00, 0xCC79A7, 0x000000};
const QColor kOutlierRing(220, 0, 0);
const QColor kWelchGrey(150, 150, 150);
// The same blue as the palette's fifth entry, which is build 5's colour in the other charts.
const QColor kPairedBar(0x00, 0x72, 0xB2);

QString BuildName(const RunResult& result, int no) {
  // The names are worked out for the whole engine list and one is picked, so no must be from 1 to
  // the number of engines.
  return QString::fromStdString(
      DisplayNames(result.settings.engines)[static_cast<std::size_t>(no - 1)]);
}

// The readings' range with a margin, so that no marker sits on the frame.
void FitReadings(QValueAxis& axis, const RunResult& result) {
  double low = 0, high = 0;
  // Tells the first reading from the later ones: without it the starting zeros would count as
  // readings and stretch the axis down to zero.
  bool any = false;
  for (const BuildResult& build : result.builds)
    for (const EngineRun& run : build.runs) {
      const double v = static_cast<double>(run.value);
      low = any ? std::min(low, v) : v;
      high = any ? std::max(high, v) : v;
      any = true;
    }
  // 8% of the span, but at least 0.1% of the highest reading and at least 1, so that equal
  // readings still get a range. Readings from 1000000 to 1050000 give a margin of 4000; a lone
  // 2000000 gives 2000; no readings at all give -1 to 1.
  const double margin = std::max((high - low) * 0.08, std::max(high * 0.001, 1.0));
  axis.setRange(low - margin, high + margin);
  axis.applyNiceNumbers();
}

QPen BuildPen(int no, qreal width) {
  QPen pen(BuildColour(no), width);
  // Past the palette's end the colours repeat, so the dashes tell build 9 from build 1.
  if (no > static_cast<int>(kOkabeIto.size())) pen.setStyle(Qt::DashLine);
  return pen;
}

}  // namespace

QColor BuildColour(int no) {
  // Wraps round after eight: build 9 gives 8 % 8 = 0, the first colour again.
  return QColor(kOkabeIto[static_cast<std::size_t>(no - 1) % kOkabeIto.size()]);
}

std::unique_ptr<QChart> ReadingsChart(const RunResult& result, const QLocale& locale) {
  auto chart = NewChart("Readings by test round", locale);
  QValueAxis* x = ValueAxis(*chart, "test round", "%.0f", Qt::AlignBottom);
  QValueAxis* y = ValueAxis(*chart, "nodes/second", "%.0f", Qt::AlignLeft);
  // At least 2, since a run of one test would leave the axis a range of no width.
  const int rounds = std::max(result.settings.tests, 2);
  x->setRange(1, rounds);
  x->setTickType(QValueAxis::TicksDynamic);
  x->setTickAnchor(1);
  // About ten ticks, counted from round 1: 30 rounds give a step of 3 and ticks at 1, 4, 7 and so
  // on. Below ten rounds the division gives 0, so the step is held at 1.
  x->setTickInterval(std::max(1, rounds / 10));
  FitReadings(*y, result);
  // One series collects the outliers of all builds, so that the legend has a single entry for
  // them.
  auto* outliers = new QScatterSeries;
  outliers->setName("outliers");
  outliers->setMarkerSize(16);
  outliers->setBrush(Qt::NoBrush);
  outliers->setPen(QPen(kOutlierRing, 2));
  for (const BuildResult& build : result.builds) {
    auto* line = new QLineSeries;
    line->setName(BuildName(result, build.row.no));
    line->setPen(BuildPen(build.row.no, 2));
    line->setPointsVisible(true);
    for (const EngineRun& run : build.runs) line->append(run.test, static_cast<double>(run.value));
    Attach(*chart, line, x, y);
    // OutlierTests gives test numbers from 1, used here as positions in runs: test t must stand at
    // index t - 1.
    for (int test : OutlierTests(build))
      outliers->append(test, static_cast<double>(build.runs[test - 1].value));
  }
  Attach(*chart, outliers, x, y);
  if (outliers->count() == 0) HideFromLegend(*chart, outliers);
  return chart;
}

std::unique_ptr<QChart> DistributionChart(const RunResult& result, const QLocale& locale) {
  auto chart = NewChart("Spread of the readings", locale);
  auto* x = new QBarCategoryAxis;
  x->setTitleText("build");
  chart->addAxis(x, Qt::AlignBottom);
  QValueAxis* y = ValueAxis(*chart, "nodes/second", "%.0f", Qt::AlignLeft);
  FitReadings(*y, result);
  auto* boxes = new QBoxPlotSeries;
  boxes->setName("quartiles, whiskers at 1.5 IQR");
  // The legend shows the series' own brush: neutral, so that it stands for no build.
  boxes->setBrush(Qt::white);
  boxes->setPen(QPen(Qt::black, 1));
  std::vector<QScatterSeries*> points;
  for (std::size_t i = 0; i < result.builds.size(); ++i) {
    const BuildResult& build = result.builds[i];
    x->append(BuildName(result, build.row.no));
    std::vector<double> values;
    for (const EngineRun& run : build.runs) values.push_back(static_cast<double>(run.value));
    const BoxPlot box = BoxPlotOf(values);
    auto* set = new QBoxSet(box.lowWhisker, box.q1, box.median, box.q3, box.highWhisker,
                            BuildName(result, build.row.no));
    QColor fill = BuildColour(build.row.no);
    // A pale fill, so that the points in the full colour stand out against their box.
    fill.setAlpha(90);
    set->setBrush(fill);
    set->setPen(QPen(Qt::black, 1));
    boxes->append(set);
    auto* scatter = new QScatterSeries;
    scatter->setName("readings");
    scatter->setMarkerSize(6);
    scatter->setColor(BuildColour(build.row.no));
    scatter->setBorderColor(Qt::black);
    // Spread the points across the box by the golden ratio, the same every time.
    for (std::size_t k = 0; k < values.size(); ++k) {
      // The fraction less 0.5 lies from -0.5 up to 0.5, and half of it keeps a point within a
      // quarter of a category from the centre i. The first three points fall at about -0.25, +0.06
      // and -0.13.
      const double jitter = std::fmod(static_cast<double>(k) * 0.618034, 1.0) - 0.5;
      scatter->append(static_cast<double>(i) + jitter * 0.5, values[k]);
    }
    points.push_back(scatter);
  }
  Attach(*chart, boxes, x, y);
  // The points are attached after the boxes they lie over. Their series share one name, so only
  // the first keeps its legend entry.
  for (std::size_t i = 0; i < points.size(); ++i) {
    Attach(*chart, points[i], x, y);
    if (i > 0) HideFromLegend(*chart, points[i]);
  }
  return chart;
}

std::unique_ptr<QChart> SpeedupChart(const RunResult& result, Confidence confidence, bool allPairs,
                                     const QLocale& locale) {
  auto chart = NewChart(
      allPairs ? "Speedup of each build against each earlier one" : "Speedup against the control",
      locale);
  // Alpha is divided by this count, so each interval widens as comparisons are added: an alpha of
  // 0.05 over two comparisons becomes 0.025, and the Welch bar is labelled 97.5%.
  const int comparisons = ComparisonsOf(result, allPairs);
  // Welch's interval beside the verdict's, at the verdict's level and on the same log
  // scale, so that the two bars differ only in what they pair.
  const Extended alpha = LevelOf(confidence).alpha / comparisons;
  const std::vector<BuildPair> pairs =
      ComparedPairs(static_cast<int>(result.builds.size()), allPairs);
  const int n = static_cast<int>(pairs.size());
  QValueAxis* x = ValueAxis(*chart, "speedup %", "%.2f", Qt::AlignBottom);
  QCategoryAxis* y = RowAxis(n);
  // A category axis takes its ranges from the bottom up; the first pair stands on top.
  for (int row = 0; row < n; ++row) {
    // With three pairs, row 0 at the bottom takes pairs[2], and its category ends at 0.5. The bars
    // below must use the same reversal, or they would stand beside another pair's name.
    const BuildPair& pair = pairs[static_cast<std::size_t>(n - 1 - row)];
    y->append(BuildName(result, pair.second) + " against " + BuildName(result, pair.first),
              row + 0.5);
  }
  chart->addAxis(y, Qt::AlignLeft);
  // Both start at zero, so the range passed on holds the zero line even when all intervals lie on
  // one side: 1.2 to 3.4 gives 0 to 3.4.
  double low = 0, high = 0;
  const auto widen = [&](double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  };
  QScatterSeries* estimates = EstimateMarkers("speedup paired by round");
  QAbstractSeries* firstVerdict = nullptr;
  QAbstractSeries* firstWelch = nullptr;
  for (int k = 0; k < n; ++k) {
    const BuildPair& pair = pairs[static_cast<std::size_t>(k)];
    const double row = n - 1 - k;  // the first pair on top
    // The later build goes first, as in the row's label. Without an interval the pair keeps its
    // row but gets no grey bar.
    if (const auto ci = WelchLogSpeedupOf(result.WholeRounds(pair.second),
                                          result.WholeRounds(pair.first), alpha)) {
      const double lo = static_cast<double>(ci->lowPct);
      const double hi = static_cast<double>(ci->highPct);
      auto* bar = Segment(lo, row - 0.18, hi, row - 0.18, QPen(kWelchGrey, 6));
      bar->setName(QString("Welch on log readings (%1% two-sided)")
                       .arg(static_cast<double>((1 - alpha) * 100)));
      Attach(*chart, bar, x, y);
      if (firstWelch) HideFromLegend(*chart, bar);
      // Remembers the first bar drawn, not the first pair: if pair 0 has no interval, pair 1's bar
      // carries the legend entry.
      firstWelch = firstWelch ? firstWelch : bar;
      widen(lo);
      widen(hi);
    }
    if (const auto verdict = VerdictOf(result, pair, confidence, comparisons)) {
      const PairedSpeedup& s = verdict->verdict.paired;
      auto* bar = Segment(static_cast<double>(s.lowPct), row + 0.08, static_cast<double>(s.highPct),
                          row + 0.08, QPen(kPairedBar, 10));
      // The label takes the level from the verdict itself rather than from the alpha above.
      bar->setName(QString("verdict: paired by round (%1% two-sided)")
                       .arg(static_cast<double>(s.level * 100)));
      Attach(*chart, bar, x, y);
      if (firstVerdict) HideFromLegend(*chart, bar);
      firstVerdict = firstVerdict ? firstVerdict : bar;
      // At the height of the verdict's bar, so that the estimate sits on its own interval.
      estimates->append(static_cast<double>(s.speedupPct), row + 0.08);
      widen(static_cast<double>(s.lowPct));
      widen(static_cast<double>(s.highPct));
    }
  }
  FinishIntervals(*chart, x, y, low, high, estimates);
  return chart;
}

}  // namespace korrimet
