#pragma once

// The five numbers of a box plot: the quartiles by linear interpolation between the sorted
// readings (Hyndman and Fan's type 7, as R and NumPy compute them), and whiskers at the
// furthest readings within 1.5 interquartile ranges of the box.
#include <vector>

namespace korrimet {

struct BoxPlot {
  double lowWhisker = 0, q1 = 0, median = 0, q3 = 0, highWhisker = 0;
};

// values must not be empty.
BoxPlot BoxPlotOf(std::vector<double> values);

}  // namespace korrimet
