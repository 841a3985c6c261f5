#include "run/build_stats.h"

#include <cmath>

#include "run/run_error.h"

namespace korrimet {
namespace {

Extended Divide(Extended numerator, Extended denominator) {
  if (denominator == 0)
    throw RunError(numerator == 0 ? "Invalid floating point operation"
                                  : "Floating point division by zero");
  return numerator / denominator;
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
  sumX_ += value;
  sumX2_ += value * value;
  if (__builtin_add_overflow(s.SumPerf, x, &s.SumPerf)) throw RunError("Integer overflow");
  if (x > s.Best) s.Best = x;
  if (x < s.Worst) s.Worst = x;
  if (verify_) {
    if (s.Signature == -1)
      s.Signature = sigValue;
    else
      s.FailedSig = s.FailedSig || sigValue != s.Signature;
  }
  s.SumTimePerRun += Divide(static_cast<Extended>(sigValue), value);
  s.StdDev = tests_ < 2 || t == 1 ? 0 : SampleStdDev(b, t);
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

Extended RunReadings::OmnibusF() const {
  return ComputeOmnibusF(perfMatrix_, sumX_, sumX2_, builds_, tests_);
}

}  // namespace korrimet
