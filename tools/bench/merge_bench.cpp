// How often merge's pooled intervals hold a known speedup, on simulated runs of 6 rounds per
// machine with spreads differing between machines, 95 % asked.
// Usage: merge_bench [MERGES]   prints a line per number of machines.
#include <cstdio>
#include <cstdlib>

#include "merge_simulation.h"

int main(int argc, char** argv) {
  const int merges = argc > 1 ? std::atoi(argv[1]) : 4000;
  for (const int machines : {1, 2, 4, 8}) {
    const auto c = korrimet::test::SimulateMerges(machines, 6, merges, korrimet::Confidence::k95);
    std::printf("%d %.4f %.4f\n", machines, c.headline, c.fixed);
  }
}
