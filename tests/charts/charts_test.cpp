// The charts of a fixed run: what each shows, and the files they make.
#include <gtest/gtest.h>

#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QCategoryAxis>
#include <QImage>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSvgRenderer>
#include <cmath>
#include <map>

#include "charts/box_plot.h"
#include "charts/chart_file.h"
#include "charts/forest_chart.h"
#include "charts/run_charts.h"
#include "run/compared_pairs.h"
#include "stats/pair_stats.h"
#include "support/fixed_run.h"

namespace korrimet {
namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

template <typename S>
std::vector<S*> Series(QChart& chart) {
  std::vector<S*> found;
  for (QAbstractSeries* series : chart.series())
    if (auto* s = qobject_cast<S*>(series)) found.push_back(s);
  return found;
}

// The fixed run with build 1's last reading far below the rest.
RunResult RunWithAnOutlier() {
  RunResult run = test::FixedRun();
  for (int t = 5; t <= 8; ++t)
    for (BuildResult& build : run.builds)
      build.runs.push_back({t, build.runs[t - 5].value, 20.0, {}, 19.9, 0.0, std::nullopt});
  run.builds[0].runs.back().value = 600000;
  run.settings.tests = 8;
  return run;
}

TEST(BoxPlot, QuartilesAndWhiskersOfAKnownSet) {
  const BoxPlot box = BoxPlotOf({9, 1, 2, 100, 3, 4, 5, 6, 7, 8});
  EXPECT_DOUBLE_EQ(box.q1, 3.25);
  EXPECT_DOUBLE_EQ(box.median, 5.5);
  EXPECT_DOUBLE_EQ(box.q3, 7.75);
  EXPECT_DOUBLE_EQ(box.lowWhisker, 1);
  EXPECT_DOUBLE_EQ(box.highWhisker, 9);  // 100 lies beyond 7.75 + 1.5 x 4.5
}

TEST(RunCharts, ReadingsByRoundWithTheOutliersRinged) {
  const auto chart = ReadingsChart(RunWithAnOutlier(), kEnglish);
  const auto lines = Series<QLineSeries>(*chart);
  ASSERT_EQ(lines.size(), 3u);
  for (QLineSeries* line : lines) EXPECT_EQ(line->count(), 8);
  EXPECT_EQ(lines[1]->at(2), QPointF(3, 1098000));
  EXPECT_EQ(lines[0]->pen().color(), BuildColour(1));
  EXPECT_EQ(lines[1]->name(), "b");  // builds go by their display names
  const auto rings = Series<QScatterSeries>(*chart);
  ASSERT_EQ(rings.size(), 1u);
  ASSERT_EQ(rings[0]->count(), 1);
  EXPECT_EQ(rings[0]->at(0), QPointF(8, 600000));
  EXPECT_EQ(rings[0]->brush().style(), Qt::NoBrush);
}

TEST(RunCharts, SpreadAsABoxPerBuildWithItsReadings) {
  const auto chart = DistributionChart(test::FixedRun(), kEnglish);
  const auto boxes = Series<QBoxPlotSeries>(*chart);
  ASSERT_EQ(boxes.size(), 1u);
  ASSERT_EQ(boxes[0]->count(), 3);
  // Build 2's readings 1,098,000 1,100,000 1,102,000 1,105,000.
  EXPECT_EQ(boxes[0]->boxSets()[1]->label(), "b");
  // The legend's "quartiles" stands for no build, so it takes none of their colours.
  for (int no = 1; no <= 3; ++no) EXPECT_NE(boxes[0]->brush().color(), BuildColour(no));
  const QBoxSet* b2 = boxes[0]->boxSets()[1];
  EXPECT_DOUBLE_EQ(b2->at(QBoxSet::LowerQuartile), 1099500);
  EXPECT_DOUBLE_EQ(b2->at(QBoxSet::Median), 1101000);
  EXPECT_DOUBLE_EQ(b2->at(QBoxSet::UpperQuartile), 1102750);
  const auto points = Series<QScatterSeries>(*chart);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[2]->count(), 4);
}

TEST(RunCharts, SpeedupOfEachBuildAgainstTheControlWithTheVerdictsInterval) {
  const RunResult run = test::FixedRun();
  const auto chart = SpeedupChart(run, Confidence::k99, false, kEnglish);
  // c's readings lie below a's: both its bars are of c over a, not of the faster build.
  const auto verdict = VerdictOf(run, {1, 3}, Confidence::k99, 2);
  ASSERT_TRUE(verdict);
  ASSERT_LT(verdict->verdict.paired.speedupPct, 0);
  // Welch's interval on the log readings, at the verdict's level: 99 % for both together.
  const auto welch = WelchLogSpeedupOf(run.Readings(3), run.Readings(1), 0.005L);
  ASSERT_TRUE(welch);
  const auto ends = [](const QLineSeries* line, Extended low, Extended high) {
    return std::abs(line->at(0).x() - static_cast<double>(low)) < 1e-9 &&
           std::abs(line->at(1).x() - static_cast<double>(high)) < 1e-9;
  };
  int verdictBars = 0, welchBars = 0;
  for (QLineSeries* line : Series<QLineSeries>(*chart)) {
    if (line->pen().width() == 10 &&
        ends(line, verdict->verdict.paired.lowPct, verdict->verdict.paired.highPct)) {
      ++verdictBars;
      EXPECT_EQ(line->name(), "verdict: paired by round (99.5% two-sided)");
    }
    if (line->pen().width() == 6 && ends(line, welch->lowPct, welch->highPct)) {
      ++welchBars;
      EXPECT_EQ(line->name(), "Welch on log readings (99.5% two-sided)");
    }
  }
  EXPECT_EQ(verdictBars, 1);
  EXPECT_EQ(welchBars, 1);
  // Two pairs against the control: two verdict bars, two Welch bars and the zero line.
  EXPECT_EQ(Series<QLineSeries>(*chart).size(), 5u);
  QStringList labels;
  for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
    if (auto* y = qobject_cast<QCategoryAxis*>(axis)) labels = y->categoriesLabels();
  EXPECT_EQ(labels, (QStringList{"c against a", "b against a"}));  // from the bottom up
}

TEST(ChartFile, PngAndSvgOfTheAskedSize) {
  const RunResult run = test::FixedRun();
  const auto a = ReadingsChart(run, kEnglish);
  const auto b = SpeedupChart(run, Confidence::k99, true, kEnglish);
  const std::string png = ChartBytes({a.get(), b.get()}, QSize(800, 500), ChartFormat::kPng);
  const QImage image = QImage::fromData(QByteArray::fromStdString(png), "PNG");
  EXPECT_EQ(image.size(), QSize(800, 1000));
  const std::string svg = ChartBytes({a.get(), b.get()}, QSize(800, 500), ChartFormat::kSvg);
  QSvgRenderer renderer(QByteArray::fromStdString(svg));
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 800, 1000));
  // A picture that cannot be made is an error, not an empty file.
  EXPECT_THROW(ChartBytes({a.get()}, QSize(0, 0), ChartFormat::kPng), std::runtime_error);
  EXPECT_EQ(ChartFormatOf("x.SVG"), ChartFormat::kSvg);
  EXPECT_EQ(ChartFormatOf("x.jpg"), std::nullopt);
  EXPECT_EQ(ChartFormatOf("png"), std::nullopt);
}

MergeDocument TwoMachines() {
  MergeDocument merge;
  merge.level = 0.99;
  MergeDocument::Pair pair;
  pair.build = 2;
  pair.against = 1;
  pair.name = "patch";
  pair.againstName = "base";
  pair.machines = {{"a.json", "CPU A", "", "", 10, {1.0, 0.5, 1.5}},
                   {"b.json", "CPU A", "n7", "balanced", 12, {3.0, 2.0, 4.0}}};
  pair.answers = {{"on these machines", {1.8, 1.4, 2.2}}};
  pair.i2 = 0.9;
  merge.pairs = {pair};
  return merge;
}

// Bar ends on the axis, by row height.
std::map<double, std::pair<double, double>> BarsOf(QChart& chart) {
  std::map<double, std::pair<double, double>> barAt;  // row height -> (low, high)
  for (QLineSeries* line : Series<QLineSeries>(chart))
    if (line->at(0).y() == line->at(1).y())
      barAt[line->at(0).y()] = {line->at(0).x(), line->at(1).x()};
  return barAt;
}

QStringList RowLabels(QChart& chart) {
  auto* rows = qobject_cast<QCategoryAxis*>(chart.axes(Qt::Vertical).front());
  return rows ? rows->categoriesLabels() : QStringList();
}

TEST(ForestChart, ARowPerMachineThenTheAnswersByTheirScopes) {
  MergeDocument merge = TwoMachines();
  merge.pairs[0].answers.push_back({"on average over machines like these", {2.0, -0.5, 4.5}});
  ASSERT_EQ(ForestRows(merge), 4);
  const auto chart = ForestChart(merge, kEnglish);
  EXPECT_EQ(chart->title(), "Speedup of patch against base on each machine and over them");
  // Top to bottom: the machines in the document's order, then the answers; each bar on the
  // log of its ratios.
  const auto at = [](double pct) { return std::log1p(pct / 100); };
  const std::map<double, std::pair<double, double>> expected = {{3, {at(0.5), at(1.5)}},
                                                                {2, {at(2.0), at(4.0)}},
                                                                {1, {at(1.4), at(2.2)}},
                                                                {0, {at(-0.5), at(4.5)}}};
  EXPECT_EQ(BarsOf(*chart), expected);
  EXPECT_EQ(RowLabels(*chart),
            QStringList({"on average over machines like these, I² 90.0%", "on these machines",
                         "CPU A on n7 (b.json, balanced)", "CPU A (a.json)"}));
  const auto estimates = Series<QScatterSeries>(*chart);
  ASSERT_EQ(estimates.size(), 1u);
  EXPECT_EQ(estimates[0]->at(0), QPointF(at(1.0), 3));
}

// Speedups are ratios: the axis is their log, labelled in percent, so that an answer whose
// interval spans a factor of a hundred leaves the machines' intervals their width.
TEST(ForestChart, TheAxisIsTheLogOfTheRatio) {
  MergeDocument merge = TwoMachines();
  merge.pairs[0].machines = {{"a.json", "CPU A", "", "", 6, {-71.9, -73.0, -70.7}},
                             {"b.json", "CPU B", "", "", 6, {-66.0, -67.5, -64.4}}};
  merge.pairs[0].answers = {{"on these machines", {-69.1, -70.0, -68.2}},
                            {"on another machine like these", {-69.1, -99.93, 13876.21}}};
  const auto chart = ForestChart(merge, kEnglish);
  auto* x = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).front());
  ASSERT_TRUE(x);
  EXPECT_LT(x->min(), std::log(0.0007));
  EXPECT_GT(x->max(), std::log(139.7));
  EXPECT_LT(x->max() - x->min(), 15);  // a factor of e^15, not 15,000 percent
  // The machines' intervals keep a width of about 1 % of the axis each, far apart.
  const auto bars = BarsOf(*chart);
  const double width = x->max() - x->min();
  EXPECT_GT((bars.at(3).second - bars.at(3).first) / width, 0.005);
  EXPECT_GT((bars.at(2).first - bars.at(3).second) / width, 0.005);
  EXPECT_EQ(x->categoriesLabels(),
            QStringList({"-99.9%", "-99%", "-90%", "0%", "+900%", "+9,900%"}));
}

TEST(ForestChart, TicksAreNiceSpeedupsOrNiceRatios) {
  const struct {
    double low, high;
    std::vector<double> ticks;
  } cases[] = {
      {-0.5, 4.5, {0, 1, 2, 3, 4}},
      {-73, -64, {-72, -70, -68, -66, -64}},
      {-60, 150, {-50, 0, 100}},
      {-20, 190, {0, 50, 100, 150}},
      {-99.95, 40000, {-99.9, -99, -90, 0, 900, 9900}},
  };
  for (const auto& c : cases) {
    const auto ticks = ForestTicks(c.low, c.high);
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low << " " << c.high;
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9);
  }
}

TEST(ForestChart, SeveralPairsNameTheirBuildsOnEachRowAndNoRowIsLost) {
  MergeDocument merge = TwoMachines();
  merge.pairs[0].machines[1] = merge.pairs[0].machines[0];  // the same file merged twice
  merge.pairs.push_back(merge.pairs[0]);
  merge.pairs[1].build = 3;
  merge.pairs[1].name = "other";
  ASSERT_EQ(ForestRows(merge), 6);
  const auto chart = ForestChart(merge, kEnglish);
  EXPECT_EQ(chart->title(), "Speedup on each machine and over them");
  const QStringList labels = RowLabels(*chart);
  ASSERT_EQ(labels.size(), 6);
  EXPECT_EQ(labels.back(), "patch against base: CPU A (a.json)");
  EXPECT_EQ(labels[labels.size() - 2], "patch against base: CPU A (a.json) (2)");
  EXPECT_EQ(labels.front(), "other against base: on these machines");
}

// Copies of a row are numbered, each label once, whatever labels the rows hold already.
TEST(ForestChart, CopiesOfARowAreNumbered) {
  MergeDocument merge = TwoMachines();
  auto& machines = merge.pairs[0].machines;
  machines = {machines[0], machines[0], {"a.json) (2", "CPU A", "", "", 10, {}}, machines[0]};
  const auto chart = ForestChart(merge, kEnglish);
  const QStringList labels = RowLabels(*chart);  // from the bottom up
  // The third machine's own label is "CPU A (a.json) (2)": the copies number past it.
  EXPECT_EQ(labels.mid(1), QStringList({"CPU A (a.json) (4)", "CPU A (a.json) (2)",
                                        "CPU A (a.json) (3)", "CPU A (a.json)"}));
}

// A chart shows at most kMaxForestRows rows: the machines of each pair and their answers. A
// merge with more machines is refused, with the most it could have.
TEST(ForestChart, AMergeWithMoreMachinesThanTheChartCanShowIsRefused) {
  MergeDocument merge = TwoMachines();
  merge.pairs[0].answers.resize(2);
  merge.pairs[0].machines.resize(kMaxForestRows - 2);
  EXPECT_EQ(RefusedForest(merge), "");
  merge.pairs[0].machines.resize(4000);
  EXPECT_EQ(RefusedForest(merge), "a forest chart of 1 pair shows at most 898 machines, not 4000");
  merge.pairs.push_back(merge.pairs[0]);
  merge.pairs[0].machines.resize(449);
  merge.pairs[1].machines.resize(449);
  EXPECT_EQ(RefusedForest(merge), "a forest chart of 2 pairs shows at most 448 machines, not 449");
}

}  // namespace
}  // namespace korrimet
