#pragma once

// The forest chart of a merge: for each compared pair one row per machine with its paired
// interval, and the pooled intervals below them, around a line at zero.
#include <QChart>
#include <QLocale>
#include <memory>

#include "merge/merge_document.h"

namespace korrimet {

// The rows the chart has, so that its picture can be made tall enough for them.
int ForestRows(const MergeDocument& merge);

std::unique_ptr<QChart> ForestChart(const MergeDocument& merge, const QLocale& locale);

}  // namespace korrimet
