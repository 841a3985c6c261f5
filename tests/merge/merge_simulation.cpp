/*
 * Draws random benchmark runs whose true speedup is known, merges them and counts how often each
 * of the three intervals contains its truth. For each merge, Machine builds one run document per
 * machine, MergeRuns and AnswersOf turn these into intervals, and three Tally objects collect hits
 * and widths. One generator, seeded once, feeds every draw in turn, so a change in the order of
 * draws changes the figures for a given seed.
 */
#include "merge_simulation.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "merge/merge_answers.h"

namespace korrimet::test {
namespace {

constexpr double kTrueRatio = 1.02;
constexpr double kDrift = 0.03;

RunDocument Machine(int machine, int rounds, double logSpeedup, double spread,
                    std::mt19937_64& random) {
  RunDocument doc;
  doc.file = "m" + std::to_string(machine) + ".json";
  RunResult& run = doc.result;
  run.settings.commandLine = "bench";
  run.settings.engines = {"/e/a", "/e/b"};
  run.identities = {FileIdentity{std::string(64, 'a'), 1, 0},
                    FileIdentity{std::string(64, 'b'), 1, 0}};
  run.builds.resize(2);
  run.ending = RunEnding::kComplete;
  run.rounds = rounds;
  run.started = machine;  // no two machines' runs are the same run
  std::normal_distribution<double> drift(0, kDrift);
  // Each build's own noise, so that their log ratio spreads by the machine's spread.
  std::normal_distribution<double> own(0, spread / std::sqrt(2.0));
  for (int r = 0; r < rounds; ++r) {
    // Readings near a million keep the error of llround to about half a part per million, far
    // below the smallest spread of 0.5 %.
    const double round = 1e6 * std::exp(drift(random));
    for (int b = 0; b < 2; ++b) {
      EngineRun engineRun;
      engineRun.test = r + 1;
      engineRun.value = std::llround(round * std::exp((b == 0 ? 0 : logSpeedup) + own(random)));
      run.builds[b].runs.push_back(engineRun);
    }
  }
  return doc;
}

struct Tally {
  int merges = 0, held = 0;
  std::vector<double> halfWidths;
  void Add(const std::optional<PercentInterval>& i, double truth) {
    if (!i) return;
    ++merges;
    held += i->lowPct <= truth && truth <= i->highPct;
    halfWidths.push_back(static_cast<double>(i->highPct - i->lowPct) / 2);
  }
  // Reorders halfWidths to find the middle one; with an even count that is the upper of the two
  // middle values, such as the third of four. Without merges it returns zeros, as there is nothing
  // to divide by and no middle element.
  AnswerCoverage Coverage() {
    if (merges == 0) return {};
    const auto middle = halfWidths.begin() + static_cast<std::ptrdiff_t>(halfWidths.size() / 2);
    std::nth_element(halfWidths.begin(), middle, halfWidths.end());
    return {merges, static_cast<double>(held) / merges, *middle};
  }
};

double Percent(double logRatio) {
  return std::expm1(logRatio) * 100;
}

}  // namespace

MergeCoverage SimulateMerges(const MergeCell& cell, int merges, Confidence confidence,
                             std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> normal(0, 1);
  std::uniform_real_distribution<double> logSpread(std::log(0.005), std::log(0.04));
  const double mean = std::log(kTrueRatio), tau = std::log1p(cell.tauPct / 100);
  Tally these, likeThese, another;
  for (int i = 0; i < merges; ++i) {
    std::vector<RunDocument> runs;
    double sum = 0;
    for (int m = 0; m < cell.machines; ++m) {
      const double own = mean + tau * normal(random);
      sum += own;
      runs.push_back(Machine(m, cell.rounds, own, std::exp(logSpread(random)), random));
    }
    // This machine's speedup goes into no run document: the merge must cover a value it has not
    // seen.
    const double next = mean + tau * normal(random);
    std::string error;
    const auto merge = MergeRuns(runs, MergeOptions{confidence}, error);
    if (!merge) continue;  // not with these readings; it would show in the merges counted
    const auto answers = AnswersOf(*merge, merge->pairs.front());
    // The truth averages the log ratios and converts once, so it is a geometric mean of the
    // machines' ratios.
    these.Add(answers[0].interval, Percent(sum / cell.machines));
    likeThese.Add(answers[1].interval, Percent(mean));
    another.Add(answers[2].interval, Percent(next));
  }
  return {these.Coverage(), likeThese.Coverage(), another.Coverage()};
}

}  // namespace korrimet::test
