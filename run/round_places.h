#pragma once

// Where each build stands in a test round: its turn one after another, or its CPU side by
// side. A build that always stood in the same place would carry that place's speed (the
// first run of a round is slower; CPUs of one machine differ) as its own, so by default the
// rounds follow a Williams design: a cycle of sequences in which every build holds every
// place equally often and follows every other build equally often (Williams 1949, "Experimental
// designs balanced for the estimation of residual effects of treatments").
#include <vector>

#include "run/run_settings.h"

namespace korrimet {

// The balanced cycle for builds: builds sequences when builds is even, twice as many when
// it is odd, each a permutation of 1..builds; the first is list order.
std::vector<std::vector<int>> BalancedCycle(int builds);

// The rounds after which the places start over: the balanced cycle's length, or 1 in list
// order.
int RotationRounds(const RunSettings& settings);

// The builds (from 1) in round (from 1) by place: the order they run in one after another,
// or side by side the build on each CPU of the list.
std::vector<int> RoundOrder(const RunSettings& settings, int round);

// The place (from 1) of build (from 1) in round (from 1).
int PlaceOf(const RunSettings& settings, int build, int round);

}  // namespace korrimet
