#include "run/build_stats.h"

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

}  // namespace

RunReadings::RunReadings(int builds, int tests, bool verify)
    : builds_(builds),
      tests_(tests),
      verify_(verify),
      perfMatrix_(builds, std::vector<Extended>(tests, 0)) {}

void RunReadings::Add(BuildStats& s, int b, int t, std::int64_t x, std::int64_t sigValue) {
  const Extended value = static_cast<Extended>(x);
  perfMatrix_[b - 1][t - 1] = value;
  if (__builtin_add_overflow(s.sumPerf, x, &s.sumPerf)) throw RunError("Integer overflow");
  if (x > s.best) s.best = x;
  if (x < s.worst) s.worst = x;
  if (verify_) {
    if (s.signature == -1)
      s.signature = sigValue;
    else
      s.failedSig = s.failedSig || sigValue != s.signature;
  }
  s.sumTimePerRun += TimePerRun(static_cast<Extended>(sigValue), value, b, t);
  s.stdDev = tests_ < 2 || t == 1 ? 0 : SampleStdDev(b, t);
}

Extended RunReadings::SampleStdDev(int b, int count) const {
  const auto& row = perfMatrix_[b - 1];
  Extended mean = 0;
  for (int i = 0; i < count; ++i) mean += row[i];
  mean /= count;
  Extended squares = 0;
  for (int i = 0; i < count; ++i) squares += (row[i] - mean) * (row[i] - mean);
  return std::sqrt(squares / (count - 1));
}

Extended RunReadings::OmnibusF(int tests) const {
  return ComputeOmnibusF(perfMatrix_, builds_, tests);
}

}  // namespace korrimet
