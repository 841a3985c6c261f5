#pragma once

// Where each build stands in a test round: its turn one after another, or its CPU side by
// side. A build that always stood in the same place would carry that place's speed (the
// first run of a round is slower; CPUs of one machine differ) as its own, so with
// --alternate and --concurrent the places change from round to round, and the paired
// statistics take the rounds of one full rotation together.
#include <vector>

#include "run/run_settings.h"

namespace korrimet {

// The rounds after which every build has held every place once: side by side, as many as
// there are builds (the CPUs rotate by one a round); alternating, two; otherwise 1, each
// build keeping its place.
int RotationRounds(const RunSettings& settings);
int RotationRounds(int builds, bool concurrent, bool alternate);

// The builds (from 1) in the order they run in round (from 1): list order, or with
// alternate list order in odd rounds and the reverse in even ones.
std::vector<int> RoundOrder(const RunSettings& settings, int round);

// Side by side, the position in the CPU list that build (from 1) runs on in round (from 1):
// build i on the i-th CPU in round 1, each build one CPU further every round, round robin
// over as many CPUs as there are builds.
int CpuIndex(const RunSettings& settings, int build, int round);

}  // namespace korrimet
