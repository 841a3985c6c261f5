/*
 * Gathers each build's readings as they arrive and keeps its running figures. Add stores a reading
 * in the matrix, then updates the caller's BuildStats; OmnibusF reads the same matrix across
 * builds. FiguresOf computes the average, best, worst and deviation from a plain list of readings,
 * with the same SampleStdDev as Add.
 */
#include "run/build_stats.h"

#include <algorithm>
#include <cmath>

#include "run/failed_run.h"
#include "run/run_error.h"

namespace korrimet {
namespace {

// The time per run divides by the reading; a reading of 0 ends the run, saying where.
Extended TimePerRun(Extended signature, Extended value, int b, int t) {
  if (value == 0)
    throw RunError(std::string(signature == 0 ? "Invalid floating point operation"
                                              : "Floating point division by zero") +
                   "\n" + RunPlace(b, t) + ": the engine printed a performance of 0");
  return signature / value;
}

// Of the first count values, about their mean; 0 for fewer than two.
Extended SampleStdDev(const std::vector<Extended>& values, std::size_t count) {
  // One value would make the divisor count - 1 zero. For 2, 4 and 6 the mean is 4, the squares sum
  // to 8, and 8 / 2 gives a deviation of 2.
  if (count < 2) return 0;
  Extended mean = 0;
  for (std::size_t i = 0; i < count; ++i) mean += values[i];
  mean /= static_cast<Extended>(count);
  Extended squares = 0;
  for (std::size_t i = 0; i < count; ++i) squares += (values[i] - mean) * (values[i] - mean);
  return std::sqrt(squares / static_cast<Extended>(count - 1));
}

}  // namespace

ReadingFigures FiguresOf(const std::vector<std::int64_t>& readings) {
  ReadingFigures f;
  // No readings give zeros; max_element on an empty list could not be dereferenced.
  if (readings.empty()) return f;
  const std::vector<Extended> values(readings.begin(), readings.end());
  Extended sum = 0;
  for (Extended x : values) sum += x;
  f.average = sum / static_cast<Extended>(values.size());
  f.stdDev = SampleStdDev(values, values.size());
  f.best = *std::max_element(readings.begin(), readings.end());
  f.worst = *std::min_element(readings.begin(), readings.end());
  return f;
}

RunReadings::RunReadings(int builds, int tests, bool verify)
    : builds_(builds),
      tests_(tests),
      verify_(verify),
      perfMatrix_(builds, std::vector<Extended>(tests, 0)) {}

// A build's tests must be added in order from 1: the deviation covers the first t cells, and one
// not yet filled would count as a reading of 0. b and t must lie within the sizes given to the
// constructor, as they are not checked. When this throws, the matrix and part of s have already
// changed.
void RunReadings::Add(BuildStats& s, int b, int t, std::int64_t x, std::int64_t sigValue) {
  const Extended value = static_cast<Extended>(x);
  perfMatrix_[b - 1][t - 1] = value;
  if (__builtin_add_overflow(s.sumPerf, x, &s.sumPerf)) throw RunError("Integer overflow");
  if (x > s.best) s.best = x;
  if (x < s.worst) s.worst = x;
  if (verify_) {
    // The first signature becomes the reference; once a later one differs, failedSig stays set.
    if (s.signature == -1)
      s.signature = sigValue;
    else
      s.failedSig = s.failedSig || sigValue != s.signature;
  }
  s.sumTimePerRun += TimePerRun(static_cast<Extended>(sigValue), value, b, t);
  s.stdDev = tests_ < 2 ? 0 : SampleStdDev(perfMatrix_[b - 1], static_cast<std::size_t>(t));
}

Extended RunReadings::OmnibusF(int tests) const {
  return ComputeOmnibusF(perfMatrix_, builds_, tests);
}

}  // namespace korrimet
