#pragma once

// Simulated runs of B builds over rounds, each build once a round, with the speeds a machine
// shows: a reading's own spread, a drift shared by a round, a slower first place, a warm-up
// that fades over the run. The builds take their places by the run's order; the tests and the
// verdict's simulation benchmark draw their runs here, so the figures are those tested.
#include <random>
#include <vector>

#include "stats/extended.h"
#include "stats/place_regression.h"

namespace korrimet::test {

// list: every round in the builds' order; balanced: Williams's sequences, one a round;
// concurrent: side by side, each build on the next CPU every round.
enum class Order { kList, kBalanced, kConcurrent };

// Williams's square for B builds (E. J. Williams, "Experimental designs balanced for the
// estimation of residual effects of treatments", Australian Journal of Scientific Research
// A2, 1949): row i is 0, 1, B-1, 2, B-2, ... plus i mod B, each build once in each position
// and after each other build once; for odd B the rows reversed follow. Entries are builds.
std::vector<std::vector<int>> WilliamsSequences(int builds);

// The place (from 1) of each build (from 0) in each round: [round][build].
std::vector<std::vector<int>> PlacesOf(Order order, int builds, int rounds);

// On the log scale: each reading's spread (build 1's its own), a random walk shared by the
// builds of a round, place 1's effect, and a warm-up of warmUp (log) at the run's first
// engine run fading as exp(-runs / warmUpRuns) over the machine's sequence of runs (side by
// side, the round's runs share a time). By default a pair's log ratio spreads by kRoundSpread.
inline constexpr Extended kRoundSpread = 0.01L;
struct Machine {
  Extended spread = kRoundSpread / 1.41421356237309504880L;
  Extended controlSpread = kRoundSpread / 1.41421356237309504880L;
  Extended driftStep = 0;
  Extended firstPlace = 0;
  Extended warmUp = 0;
  Extended warmUpRuns = 10;
  Extended speedup = 0;  // the true log speedup of every build over build 1
};

struct SimulatedRun {
  std::vector<std::vector<int>> places;         // [round][build]
  std::vector<std::vector<Extended>> logReads;  // likewise, the readings' logarithms
};

SimulatedRun Simulate(const Machine& machine, Order order, int builds, int rounds,
                      std::mt19937_64& random);

// The first rounds of build against build `against` (both from 0).
std::vector<PairRound> PairRounds(const SimulatedRun& run, int build, int against, int rounds);

}  // namespace korrimet::test
