#pragma once

// The charts of a run, in progress or finished, on Qt Charts: the readings by test round,
// the spread of each build's readings, and the speedup of each compared pair, the later
// build against the earlier one. Builds go by their display names. Readable at 800 x 500; numbers
// grouped as the locale groups them.
#include <QChart>
#include <QColor>
#include <QLocale>
#include <memory>

#include "run/run_result.h"
#include "stats/confidence.h"

namespace korrimet {

// Build no's colour in every chart: the Okabe-Ito palette, which readers with any kind of
// colour blindness tell apart; builds 9 to 11 take the first three again, dashed.
QColor BuildColour(int no);

// x: test round, y: nodes per second; a line with markers per build, outliers ringed in red.
std::unique_ptr<QChart> ReadingsChart(const RunResult& result, const QLocale& locale);
// A box plot per build (quartiles, whiskers at 1.5 IQR) with the readings jittered over it.
std::unique_ptr<QChart> DistributionChart(const RunResult& result, const QLocale& locale);
// Per compared pair, b against a, a bar over its verdict's interval (paired by round), the
// report's Welch interval in grey beneath it at its own level, and a line at zero.
std::unique_ptr<QChart> SpeedupChart(const RunResult& result, Confidence confidence, bool allPairs,
                                     const QLocale& locale);

}  // namespace korrimet
