#include "charts/forest_chart.h"

#include <QCategoryAxis>
#include <QScatterSeries>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "charts/chart_parts.h"

namespace korrimet {
namespace {

const QColor kMachineBar(0x00, 0x72, 0xB2);  // Okabe-Ito blue, as the paired intervals
// The answers: vermillion for the headline on these machines, then bluish green and reddish
// purple.
const QColor kAnswerBars[] = {QColor(0xD5, 0x5E, 0x00), QColor(0x00, 0x9E, 0x73),
                              QColor(0xCC, 0x79, 0xA7)};

struct Row {
  QString label;
  int answer;  // -1 for a machine, else the answer's place in its pair
  MergeDocument::Interval interval;
  QString legend;
};

// As the verdict says it: the later build against the earlier one, by their names.
QString PairName(const MergeDocument::Pair& pair) {
  return QString::fromStdString(pair.name + " against " + pair.againstName);
}

// A category axis needs each label once: the same file merged twice keeps both rows, the
// second as "label (2)", in one pass however many copies there are.
void NumberTheCopies(std::vector<Row>& rows) {
  std::set<QString> taken;
  for (const Row& row : rows) taken.insert(row.label);
  std::set<QString> seen;
  std::map<QString, int> copies;
  for (Row& row : rows) {
    if (seen.insert(row.label).second) continue;
    QString label;
    do {
      label = row.label + QString(" (%1)").arg(++copies[row.label] + 1);
    } while (!taken.insert(label).second);
    row.label = label;
  }
}

QString MachineLabel(const MergeDocument::Machine& m) {
  const std::string node = m.node.empty() ? "" : " on " + m.node;
  const std::string design = m.design.empty() ? "" : ", " + m.design;
  return QString::fromStdString(m.processor + node + " (" + m.file + design + ")");
}

// Top to bottom: per pair its machines, then its answers.
std::vector<Row> RowsOf(const MergeDocument& merge) {
  std::vector<Row> rows;
  const bool named = merge.pairs.size() > 1;
  const QString level = QString::number(merge.level * 100, 'g', 4);
  for (const auto& pair : merge.pairs) {
    const QString prefix = named ? PairName(pair) + ": " : "";
    for (const auto& m : pair.machines)
      rows.push_back({prefix + MachineLabel(m), -1, m.speedup,
                      QString("each machine, paired by round (%1% two-sided)").arg(level)});
    for (std::size_t a = 0; a < pair.answers.size(); ++a) {
      const QString scope = QString::fromStdString(pair.answers[a].scope);
      const bool spread = a == 1 && pair.i2;
      const QString label =
          spread ? scope + QString(", I² %1%").arg(*pair.i2 * 100, 0, 'f', 1) : scope;
      rows.push_back({prefix + label, static_cast<int>(a), pair.answers[a].interval, scope});
    }
  }
  NumberTheCopies(rows);
  return rows;
}

QPen PenOf(int answer) {
  if (answer < 0) return QPen(kMachineBar, 6);
  return QPen(kAnswerBars[answer % 3], 10);
}

// One pair names its builds in the title; several name them on each row.
QString TitleOf(const MergeDocument& merge) {
  if (merge.pairs.size() != 1) return "Speedup on each machine and over them";
  return "Speedup of " + PairName(merge.pairs.front()) + " on each machine and over them";
}

double NiceStep(double rough) {
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 2.5, 5.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

// Where a speedup in percent lies on the axis: the log of its ratio.
double AxisAt(double percent) {
  return std::log1p(percent / 100);
}

// The x axis from low to high (on the log scale), labelled at the ticks in percent.
QCategoryAxis* RatioAxis(QChart& chart, double low, double high, const QLocale& locale) {
  auto* axis = new QCategoryAxis;
  axis->setTitleText("speedup % (the ratio on a log scale)");
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  axis->setRange(low, high);
  axis->setStartValue(low);
  for (const double tick : ForestTicks(std::expm1(low) * 100, std::expm1(high) * 100)) {
    const QString number = locale.toString(tick, 'g', 4);
    axis->append((tick > 0 ? "+" : "") + number + "%", AxisAt(tick));
  }
  chart.addAxis(axis, Qt::AlignBottom);
  return axis;
}

}  // namespace

int ForestRows(const MergeDocument& merge) {
  int rows = 0;
  for (const auto& pair : merge.pairs)
    rows += static_cast<int>(pair.machines.size() + pair.answers.size());
  return rows;
}

std::string RefusedForest(const MergeDocument& merge) {
  if (ForestRows(merge) <= kMaxForestRows) return "";
  const std::size_t pairs = merge.pairs.size();
  const std::size_t machines = merge.pairs.front().machines.size();
  const std::size_t most = kMaxForestRows / pairs - merge.pairs.front().answers.size();
  return "a forest chart of " + std::to_string(pairs) + (pairs == 1 ? " pair" : " pairs") +
         " shows at most " + std::to_string(most) + " machines, not " + std::to_string(machines);
}

std::vector<double> ForestTicks(double lowPct, double highPct) {
  const double low = 1 + lowPct / 100, high = 1 + highPct / 100;
  std::vector<double> ticks;
  if (high / low < 4) {
    const double step = NiceStep(std::max(highPct - lowPct, 0.01) / 5);
    for (auto i = static_cast<long long>(std::ceil(lowPct / step)); i * step <= highPct; ++i)
      ticks.push_back(static_cast<double>(i) * step);
    return ticks;
  }
  for (bool powersOnly : {false, true}) {
    ticks.clear();
    for (int e = static_cast<int>(std::floor(std::log10(low)));
         e <= static_cast<int>(std::ceil(std::log10(high))); ++e)
      for (const double m : {1.0, 2.0, 5.0}) {
        const double ratio = m * std::pow(10.0, e);
        if ((!powersOnly || m == 1) && ratio >= low && ratio <= high)
          ticks.push_back((ratio - 1) * 100);
      }
    if (ticks.size() <= 10) break;
  }
  return ticks;
}

std::unique_ptr<QChart> ForestChart(const MergeDocument& merge, const QLocale& locale) {
  auto chart = NewChart(TitleOf(merge), locale);
  const std::vector<Row> rows = RowsOf(merge);
  const int n = static_cast<int>(rows.size());
  QCategoryAxis* y = RowAxis(n);
  // A category axis takes its ranges from the bottom up; the first row stands on top.
  for (int k = n - 1; k >= 0; --k) y->append(rows[static_cast<std::size_t>(k)].label, n - k - 0.5);
  chart->addAxis(y, Qt::AlignLeft);

  double low = 0, high = 0;  // on the axis, around a ratio of 1
  for (const Row& row : rows) {
    low = std::min({low, AxisAt(row.interval.lowPct), AxisAt(row.interval.speedupPct)});
    high = std::max({high, AxisAt(row.interval.highPct), AxisAt(row.interval.speedupPct)});
  }
  const double margin = std::max((high - low) * 0.08, 0.0005);
  QCategoryAxis* x = RatioAxis(*chart, low - margin, high + margin, locale);

  QScatterSeries* estimates = EstimateMarkers("speedup");
  std::set<QString> named;
  for (int k = 0; k < n; ++k) {
    const Row& row = rows[static_cast<std::size_t>(k)];
    const double at = n - 1 - k;
    auto* bar = Segment(AxisAt(row.interval.lowPct), at, AxisAt(row.interval.highPct), at,
                        PenOf(row.answer));
    bar->setName(row.legend);
    Attach(*chart, bar, x, y);
    // The answers' rows name them by their scopes; the legend tells the machines' bars.
    if (row.answer >= 0 || !named.insert(row.legend).second) HideFromLegend(*chart, bar);
    estimates->append(AxisAt(row.interval.speedupPct), at);
  }
  MarkZeroAndEstimates(*chart, x, y, estimates);
  return chart;
}

}  // namespace korrimet
