#pragma once

// The forest chart of a merge: for each compared pair one row per machine with its paired
// interval, and the pooled intervals below them, around a line at zero.
#include <QChart>
#include <QLocale>
#include <memory>
#include <string>

#include "merge/merge_document.h"

namespace korrimet {

// The rows the chart has, so that its picture can be made tall enough for them.
int ForestRows(const MergeDocument& merge);

// The rows a chart can show: its picture stays within what an image and its viewers take.
inline constexpr int kMaxForestRows = 900;

// Why merge has more machines than its chart can show, with the most it can; empty when it
// can be drawn.
std::string RefusedForest(const MergeDocument& merge);

std::unique_ptr<QChart> ForestChart(const MergeDocument& merge, const QLocale& locale);

}  // namespace korrimet
