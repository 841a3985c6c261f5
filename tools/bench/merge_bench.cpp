// How often each of merge's three answers holds its own truth, and its median half-width, on
// simulated runs: 1, 2, 3, 4 and 8 machines x 6, 10 and 20 rounds a machine x machines that
// share one speedup (tau 0) or differ by 1 % (tau 1 %), their spreads differing (0.5 % to 4 %
// a round), 95 % asked. The goal: every answer at 95 % less two simulation standard errors.
// Usage: merge_bench [MERGES]   prints a table, MERGES a cell (20000 unless given).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "merge_simulation.h"

namespace {

constexpr double kLevel = 0.95;

// "94.9% ±0.52%", with "!" where it falls short of the goal; "needs more machines" where the
// answer is not given.
std::string Cell(const korrimet::test::AnswerCoverage& c) {
  if (c.merges == 0) return "-";
  const double goal = kLevel - 2 * std::sqrt(kLevel * (1 - kLevel) / c.merges);
  char text[64];
  std::snprintf(text, sizeof text, "%6.2f%%%s %5.2f%%", c.held * 100, c.held < goal ? "!" : " ",
                c.medianHalfWidthPct);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int merges = argc > 1 ? std::atoi(argv[1]) : 20000;
  const double goal = kLevel - 2 * std::sqrt(kLevel * (1 - kLevel) / merges);
  std::printf("%d merges a cell; coverage and median half-width; goal %.2f%% (! below)\n", merges,
              goal * 100);
  std::printf("%-8s %-6s %-5s  %-16s  %-16s  %-16s\n", "machines", "rounds", "tau",
              "these machines", "like these", "another machine");
  for (const double tau : {0.0, 1.0})
    for (const int machines : {1, 2, 3, 4, 8})
      for (const int rounds : {6, 10, 20}) {
        const auto c = korrimet::test::SimulateMerges({machines, rounds, tau}, merges,
                                                      korrimet::Confidence::k95);
        std::printf("%-8d %-6d %-4.0f%%  %-16s  %-16s  %-16s\n", machines, rounds, tau,
                    Cell(c.these).c_str(), Cell(c.likeThese).c_str(), Cell(c.another).c_str());
      }
}
