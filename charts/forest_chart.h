#pragma once

// The forest chart of a merge: for each compared pair one row per machine with its paired
// interval, then a row per answer over the machines, each named by its scope. The speedups
// are ratios, so the axis is the log of the ratio, labelled in percent: a wide answer leaves
// the machines' intervals their size, and -50% lies as far from 0 as +100%.
#include <QChart>
#include <QLocale>
#include <memory>
#include <string>
#include <vector>

#include "merge/merge_document.h"

namespace korrimet {

// The rows the chart has, so that its picture can be made tall enough for them.
int ForestRows(const MergeDocument& merge);

// The rows a chart can show: its picture stays within what an image and its viewers take.
inline constexpr int kMaxForestRows = 900;

// Why merge has more machines than its chart can show, with the most it can; empty when it
// can be drawn.
std::string RefusedForest(const MergeDocument& merge);

// The speedups in percent that label an axis from lowPct to highPct (both above -100): nice
// steps of the percent where the ratio spans less than 4 to 1, else nice ratios (1, 2, 5
// times a power of 10).
std::vector<double> ForestTicks(double lowPct, double highPct);

std::unique_ptr<QChart> ForestChart(const MergeDocument& merge, const QLocale& locale);

}  // namespace korrimet
