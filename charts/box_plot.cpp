/*
 * Sorts its own copy of the readings and takes the five numbers from it.
 */
#include "charts/box_plot.h"

#include <algorithm>
#include <cmath>

namespace korrimet {
namespace {

constexpr double kWhiskerReach = 1.5;

double Quantile(const std::vector<double>& sorted, double p) {
  // For readings 1, 2, 3, 4 and p = 0.25, at is 0.75 and the result 1.75.
  const double at = p * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

}  // namespace

BoxPlot BoxPlotOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  BoxPlot box;
  box.q1 = Quantile(values, 0.25);
  box.median = Quantile(values, 0.5);
  box.q3 = Quantile(values, 0.75);
  const double reach = kWhiskerReach * (box.q3 - box.q1);
  box.lowWhisker = *std::lower_bound(values.begin(), values.end(), box.q1 - reach);
  // upper_bound gives the first reading beyond the fence, so the one before it is the whisker.
  box.highWhisker = *(std::upper_bound(values.begin(), values.end(), box.q3 + reach) - 1);
  return box;
}

}  // namespace korrimet
