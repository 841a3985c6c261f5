#pragma once

// What korrimet-plot draws, each a function of a saved document: the charts of a run, the
// forest chart of a merge and the picture report, as the bytes of their files.
#include <QLocale>
#include <string>

#include "documents/run_document.h"
#include "merge/merge_document.h"
#include "report/chart_format.h"
#include "text/format_settings.h"

namespace korrimet {

// The readings, their spread and the speedups, one under the other.
std::string RunChartBytes(const RunResult& result, ChartFormat format, const QLocale& locale);

std::string ForestChartBytes(const MergeDocument& merge, ChartFormat format, const QLocale& locale);

// The report's lines on the stock picture as JPEG, the same bytes as the window's picture of
// that run on that machine.
std::string PictureReportBytes(const RunDocument& run, const FormatSettings& format);

}  // namespace korrimet
