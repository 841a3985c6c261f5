/*
 * Measures how often merged intervals contain a speedup that is known beforehand. Each trial
 * simulates a run document per machine, merges them, and tests the headline and fixed intervals
 * against the true log ratio. One random generator is passed by reference through all trials, so
 * every machine draws fresh noise.
 */
#include "merge_simulation.h"

#include <cmath>
#include <random>

#include "merge/merge.h"

namespace korrimet::test {
namespace {

constexpr double kTrueRatio = 1.02;
constexpr double kSpreads[] = {0.005, 0.01, 0.02, 0.04};
constexpr double kDrift = 0.03;

RunDocument Machine(int machine, int rounds, std::mt19937_64& random) {
  RunDocument doc;
  doc.file = "m" + std::to_string(machine) + ".json";
  RunResult& run = doc.result;
  run.settings.commandLine = "bench";
  run.settings.engines = {"/e/a", "/e/b"};
  // The hashes are the same on every machine, so the merge can match the builds by file.
  run.identities = {FileIdentity{std::string(64, 'a'), 1, 0},
                    FileIdentity{std::string(64, 'b'), 1, 0}};
  run.builds.resize(2);
  run.ending = RunEnding::kComplete;
  run.rounds = rounds;
  std::normal_distribution<double> drift(0, kDrift);
  // Each build's own noise, so that their log ratio spreads by the machine's spread.
  std::normal_distribution<double> own(0, kSpreads[machine % 4] / std::sqrt(2.0));
  for (int r = 0; r < rounds; ++r) {
    // Drawn once per round and shared by both builds, so it cancels in their ratio.
    const double round = 1e6 * std::exp(drift(random));
    for (int b = 0; b < 2; ++b) {
      const double ratio = b == 0 ? 1 : kTrueRatio;
      EngineRun engineRun;
      engineRun.test = r + 1;
      // At about a million, rounding to a whole number is tiny beside the noise.
      engineRun.value = std::llround(round * ratio * std::exp(own(random)));
      run.builds[b].runs.push_back(engineRun);
    }
  }
  return doc;
}

bool Holds(const Pooled& p, Extended alpha) {
  // The pooled mean is a log ratio, so the truth is ln 1.02, about 0.0198.
  const Extended truth = std::log(static_cast<Extended>(kTrueRatio));
  const Extended margin = p.Margin(alpha);
  return p.mean - margin <= truth && truth <= p.mean + margin;
}

}  // namespace

MergeCoverage SimulateMerges(int machines, int rounds, int merges, Confidence confidence) {
  // The fixed seed makes a repeated run draw the same numbers.
  std::mt19937_64 random(20261216);
  const Extended alpha = LevelOf(confidence).alpha;
  int headline = 0, fixed = 0;
  for (int i = 0; i < merges; ++i) {
    std::vector<RunDocument> runs;
    for (int m = 0; m < machines; ++m) runs.push_back(Machine(m, rounds, random));
    std::string error;
    const auto merge = MergeRuns(runs, confidence, false, error);
    if (!merge) continue;  // counts as a miss
    headline += Holds(merge->pairs[0].Headline(), alpha);
    fixed += Holds(merge->pairs[0].fixed, alpha);
  }
  // Divides by the merges asked for, which must not be 0, so a refused merge lowers both shares:
  // 1900 hits in 2000 give 0.95.
  return {static_cast<double>(headline) / merges, static_cast<double>(fixed) / merges};
}

}  // namespace korrimet::test
