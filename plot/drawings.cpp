/*
 * Turns saved results into the bytes of finished files and leaves the writing to the caller. The
 * chart functions build charts that ChartBytes renders; the picture report goes from the run to
 * compared pairs, text lines, an image and then JPEG. The confidence comes from the saved run's
 * settings.
 */
#include "plot/drawings.h"

#include <algorithm>

#include "charts/chart_file.h"
#include "charts/forest_chart.h"
#include "charts/run_charts.h"
#include "picture/jpeg_file.h"
#include "picture/report_image.h"
#include "report/speedup_report.h"
#include "stats/anova.h"

namespace korrimet {
namespace {

constexpr QSize kChartSize(800, 500);

// Tall enough for each row's label and bar, and no less than the run's charts.
QSize ForestSize(const MergeDocument& merge) {
  // Ten rows need 140 + 340 = 480, so the usual 500 holds; eleven need 514.
  return {kChartSize.width(), std::max(kChartSize.height(), 140 + 34 * ForestRows(merge))};
}

}  // namespace

std::string RunChartBytes(const RunResult& result, ChartFormat format, const QLocale& locale) {
  const Confidence confidence = result.settings.confidence;
  const auto readings = ReadingsChart(result, locale);
  const auto spread = DistributionChart(result, locale);
  const auto speedup = SpeedupChart(result, confidence, result.settings.allPairs, locale);
  // ChartBytes gets plain pointers; the charts stay owned here until it returns.
  return ChartBytes({readings.get(), spread.get(), speedup.get()}, kChartSize, format);
}

std::string ForestChartBytes(const MergeDocument& merge, ChartFormat format,
                             const QLocale& locale) {
  const auto forest = ForestChart(merge, locale);
  return ChartBytes({forest.get()}, ForestSize(merge), format);
}

std::string PictureReportBytes(const RunDocument& saved, const FormatSettings& format) {
  const RunResult& result = saved.result;
  const Confidence confidence = result.settings.confidence;
  // Version and machine come from the document, not from the computer that draws it.
  const ReportRun run = ReportRunOf(result, confidence, saved.version);
  const auto pairs = ComparePairs(run, confidence, result.settings.allPairs, saved.machine);
  return JpegBytes(ReportImage(SpeedupReportLines(run, confidence, pairs, saved.machine, format)));
}

}  // namespace korrimet
