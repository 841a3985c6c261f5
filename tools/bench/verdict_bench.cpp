// Time to verdict: from the JSON of a two-build run, how many rounds Welch's interval and
// the interval paired by round needed to come within a target half-width, both two-sided
// at 99 %, and how wide each is after all rounds.
// Usage: verdict_bench RUN.json TARGET_PCT   prints "welch_rounds paired_rounds welch_half
// paired_half" (a rounds figure of 0: never within the target).
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "stats/pair_stats.h"
#include "stats/paired.h"

namespace {

using namespace korrimet;

double Mean(const std::vector<std::int64_t>& v, std::size_t n) {
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += static_cast<double>(v[i]);
  return sum / static_cast<double>(n);
}

double StdDev(const std::vector<std::int64_t>& v, std::size_t n) {
  const double mean = Mean(v, n);
  double squares = 0;
  for (std::size_t i = 0; i < n; ++i)
    squares += (static_cast<double>(v[i]) - mean) * (static_cast<double>(v[i]) - mean);
  return std::sqrt(squares / static_cast<double>(n - 1));
}

// Welch's interval of the first n rounds, in percent of the slower average: the report's
// own, with alpha doubled so that its two-tailed t is two-sided at 99 %.
double WelchHalf(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b,
                 std::size_t n) {
  const double ma = Mean(a, n), mb = Mean(b, n);
  const PairStats p = ComparePair(ma, StdDev(a, n), mb, StdDev(b, n), static_cast<int>(n), 0.02L);
  const auto ci = ma > mb ? SpeedupConfidence(ma, mb, p) : SpeedupConfidence(mb, ma, p);
  return ci ? static_cast<double>(ci->highPct - ci->lowPct) / 2 : 1e9;
}

double PairedHalf(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b,
                  std::size_t n) {
  const std::vector<std::int64_t> x(a.begin(), a.begin() + n), y(b.begin(), b.begin() + n);
  const auto p = Mean(a, n) > Mean(b, n) ? PairedByRound(x, y, 0.01L) : PairedByRound(y, x, 0.01L);
  return p ? static_cast<double>(p->HalfWidthPct()) : 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: verdict_bench RUN.json TARGET_PCT\n");
    return 2;
  }
  const auto doc = nlohmann::json::parse(std::ifstream(argv[1]));
  const auto a = doc["builds"][0]["readings"].get<std::vector<std::int64_t>>();
  const auto b = doc["builds"][1]["readings"].get<std::vector<std::int64_t>>();
  const double target = std::atof(argv[2]);
  const std::size_t rounds = std::min(a.size(), b.size());
  std::size_t welch = 0, paired = 0;
  for (std::size_t n = 3; n <= rounds; ++n) {
    if (!welch && WelchHalf(a, b, n) <= target) welch = n;
    if (!paired && PairedHalf(a, b, n) <= target) paired = n;
  }
  std::printf("%zu %zu %.3f %.3f\n", welch, paired, WelchHalf(a, b, rounds),
              PairedHalf(a, b, rounds));
}
