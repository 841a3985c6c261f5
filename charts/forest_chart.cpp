#include "charts/forest_chart.h"

#include <QCategoryAxis>
#include <QScatterSeries>
#include <algorithm>
#include <map>
#include <set>

#include "charts/chart_parts.h"

namespace korrimet {
namespace {

const QColor kMachineBar(0x00, 0x72, 0xB2);  // Okabe-Ito blue, as the paired intervals
const QColor kFixedGrey(150, 150, 150);
const QColor kRandomBar(0xD5, 0x5E, 0x00);  // Okabe-Ito vermillion: the headline

enum class RowKind { kMachine, kFixed, kRandom };

struct Row {
  QString label;
  RowKind kind;
  MergeDocument::Interval interval;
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

// Top to bottom: per pair its machines, then the fixed and the random effect.
std::vector<Row> RowsOf(const MergeDocument& merge) {
  std::vector<Row> rows;
  const bool named = merge.pairs.size() > 1;
  for (const auto& pair : merge.pairs) {
    const QString prefix = named ? PairName(pair) + ": " : "";
    for (const auto& m : pair.machines)
      rows.push_back({prefix + QString::fromStdString(m.processor + " (" + m.file + ")"),
                      RowKind::kMachine, m.speedup});
    rows.push_back({prefix + "fixed effect", RowKind::kFixed, pair.fixed});
    rows.push_back({prefix + QString("random effects, I² %1%").arg(pair.i2 * 100, 0, 'f', 1),
                    RowKind::kRandom, pair.random});
  }
  NumberTheCopies(rows);
  return rows;
}

QString LegendName(RowKind kind, double level) {
  const QString percent = QString::number(level * 100, 'g', 4);
  switch (kind) {
    case RowKind::kMachine:
      return QString("a machine, paired by round (%1% two-sided)").arg(percent);
    case RowKind::kFixed:
      return "fixed effect";
    case RowKind::kRandom:
      return "random effects: machines like these";
  }
  return "";
}

QPen PenOf(RowKind kind) {
  switch (kind) {
    case RowKind::kMachine:
      return QPen(kMachineBar, 6);
    case RowKind::kFixed:
      return QPen(kFixedGrey, 8);
    case RowKind::kRandom:
      return QPen(kRandomBar, 10);
  }
  return QPen();
}

// One pair names its builds in the title; several name them on each row.
QString TitleOf(const MergeDocument& merge) {
  if (merge.pairs.size() != 1) return "Speedup on each machine and over all";
  return "Speedup of " + PairName(merge.pairs.front()) + " on each machine and over all";
}

}  // namespace

int ForestRows(const MergeDocument& merge) {
  int rows = 0;
  for (const auto& pair : merge.pairs) rows += static_cast<int>(pair.machines.size()) + 2;
  return rows;
}

std::string RefusedForest(const MergeDocument& merge) {
  if (ForestRows(merge) <= kMaxForestRows) return "";
  const std::size_t pairs = merge.pairs.size();
  const std::size_t machines = merge.pairs.front().machines.size();
  const std::size_t most = kMaxForestRows / pairs - 2;
  return "a forest chart of " + std::to_string(pairs) + (pairs == 1 ? " pair" : " pairs") +
         " shows at most " + std::to_string(most) + " machines, not " + std::to_string(machines);
}

std::unique_ptr<QChart> ForestChart(const MergeDocument& merge, const QLocale& locale) {
  auto chart = NewChart(TitleOf(merge), locale);
  const std::vector<Row> rows = RowsOf(merge);
  const int n = static_cast<int>(rows.size());
  QValueAxis* x = ValueAxis(*chart, "speedup %", "%.2f", Qt::AlignBottom);
  QCategoryAxis* y = RowAxis(n);
  // A category axis takes its ranges from the bottom up; the first row stands on top.
  for (int k = n - 1; k >= 0; --k) y->append(rows[static_cast<std::size_t>(k)].label, n - k - 0.5);
  chart->addAxis(y, Qt::AlignLeft);

  QScatterSeries* estimates = EstimateMarkers("speedup");
  double low = 0, high = 0;
  std::set<RowKind> named;
  for (int k = 0; k < n; ++k) {
    const Row& row = rows[static_cast<std::size_t>(k)];
    const double at = n - 1 - k;
    auto* bar = Segment(row.interval.lowPct, at, row.interval.highPct, at, PenOf(row.kind));
    bar->setName(LegendName(row.kind, merge.level));
    Attach(*chart, bar, x, y);
    if (!named.insert(row.kind).second) HideFromLegend(*chart, bar);
    estimates->append(row.interval.speedupPct, at);
    low = std::min({low, row.interval.lowPct, row.interval.speedupPct});
    high = std::max({high, row.interval.highPct, row.interval.speedupPct});
  }
  FinishIntervals(*chart, x, y, low, high, estimates);
  return chart;
}

}  // namespace korrimet
