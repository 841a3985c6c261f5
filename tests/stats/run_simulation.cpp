/*
 * Makes up the log readings of a run and reduces them to rounds of a pair. Simulate gets the
 * places from PlacesOf, which draws on WilliamsSequences for the balanced order, and adds up the
 * effects on each reading; PairRounds subtracts two builds within a round, so the drift they share
 * drops out. The caller's generator is advanced by one draw for each round's drift and one for
 * each reading, so a change in the order of draws changes every seeded result.
 */
#include "run_simulation.h"

#include <algorithm>
#include <cmath>

namespace korrimet::test {

std::vector<std::vector<int>> WilliamsSequences(int builds) {
  // Four builds give 0, 1, 3, 2 and five give 0, 1, 4, 2, 3; the inner check stops an even count
  // before a build is repeated.
  std::vector<int> first = {0};
  for (int k = 1; static_cast<int>(first.size()) < builds; ++k) {
    first.push_back(k);
    if (static_cast<int>(first.size()) < builds) first.push_back(builds - k);
  }
  std::vector<std::vector<int>> rows;
  for (int i = 0; i < builds; ++i) {
    std::vector<int> row;
    for (int b : first) row.push_back((b + i) % builds);
    rows.push_back(row);
  }
  if (builds % 2 == 1)
    for (int i = 0; i < builds; ++i) rows.emplace_back(rows[i].rbegin(), rows[i].rend());
  return rows;
}

std::vector<std::vector<int>> PlacesOf(Order order, int builds, int rounds) {
  const auto sequences = WilliamsSequences(builds);
  std::vector<std::vector<int>> places(rounds, std::vector<int>(builds));
  for (int r = 0; r < rounds; ++r)
    for (int p = 0; p < builds; ++p) {
      switch (order) {
        case Order::kList:
          places[r][p] = p + 1;
          break;
        case Order::kBalanced:
          // A sequence lists the build at each position and the result needs the reverse: 0, 1, 3,
          // 2 becomes the places 1, 2, 4, 3.
          places[r][sequences[r % sequences.size()][p]] = p + 1;
          break;
        case Order::kConcurrent:
          places[r][p] = (p + r) % builds + 1;
          break;
      }
    }
  return places;
}

SimulatedRun Simulate(const Machine& machine, Order order, int builds, int rounds,
                      std::mt19937_64& random) {
  std::normal_distribution<double> normal;
  SimulatedRun run{PlacesOf(order, builds, rounds),
                   std::vector<std::vector<Extended>>(rounds, std::vector<Extended>(builds))};
  Extended drift = 0;
  for (int r = 0; r < rounds; ++r) {
    drift += machine.driftStep * normal(random);
    for (int b = 0; b < builds; ++b) {
      const int place = run.places[r][b];
      // One after another, place 2 in round 2 of three builds has 2 x 3 + 1 = 7 runs before it.
      const int runsBefore = order == Order::kConcurrent ? r : r * builds + place - 1;
      const Extended spread = b == 0 ? machine.controlSpread : machine.spread;
      // The warm-up fades in speed, not in its logarithm: a start 3 % slow is about 1.1 % slow
      // after warmUpRuns runs. With none before it the term is warmUp itself.
      run.logReads[r][b] =
          (b == 0 ? 0 : machine.speedup) + drift + (place == 1 ? machine.firstPlace : 0) +
          std::log1p(std::expm1(machine.warmUp) * std::exp(-runsBefore / machine.warmUpRuns)) +
          spread * normal(random);
    }
  }
  return run;
}

std::vector<PairRound> PairRounds(const SimulatedRun& run, int build, int against, int rounds) {
  std::vector<PairRound> pair;
  for (int r = 0; r < rounds; ++r)
    pair.push_back({run.logReads[r][build] - run.logReads[r][against], run.places[r][build],
                    run.places[r][against]});
  return pair;
}

}  // namespace korrimet::test
