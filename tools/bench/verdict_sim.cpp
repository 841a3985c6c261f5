// The verdict's error rates and costs by simulation, through the verdict's own functions and
// the tests' run simulation: how often the fixed-rounds interval holds the truth by order of
// the builds and by what disturbs the machine; how often a verdict watched at every round
// wrongly says faster or slower; how soon a run stopped once its verdict is clear decides.
// Usage: verdict_sim [REPLICATIONS]   (default 2000 a figure; progress on stderr)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "run_simulation.h"
#include "stats/confidence_sequence.h"
#include "stats/verdict.h"

namespace {

using namespace korrimet;
using test::Machine;
using test::Order;

constexpr int kRounds = 30;           // the fixed design's rounds
constexpr int kMinRounds = 3;         // a watched verdict is looked at from here
constexpr int kLongRounds = 100;      // the longer watch
constexpr int kStopCap = 300;         // --until-clear gives up here
constexpr Extended kMarginPct = 0.5;  // --until-clear's "no difference larger than"
constexpr double kLevels[] = {0.95, 0.99};

// Two simulation standard errors of a share p over n runs.
double TwoSe(double p, int n) {
  return 2 * std::sqrt(p * (1 - p) / n);
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

std::optional<Verdict> VerdictAt(const std::vector<PairRound>& rows, int n, Extended alpha,
                                 IntervalMethod method) {
  const auto e = EstimateWithPlaces({rows.begin(), rows.begin() + n});
  return e ? VerdictOfEstimate(*e, alpha, kMarginPct, method) : std::nullopt;
}

bool Holds(const std::optional<Verdict>& v, Extended truthPct) {
  return v && v->paired.lowPct <= truthPct && truthPct <= v->paired.highPct;
}

bool SaysADifference(const std::optional<Verdict>& v) {
  return v && v->outcome != Outcome::kNoClearDifference;
}

// ---- Coverage of the fixed-rounds verdict ----

struct Effect {
  const char* name;
  Machine machine;
  bool tiedToPlace;  // confounded with the builds under list order
};

std::vector<Effect> Effects() {
  Machine drift, firstPlace, warmUp, unequal;
  drift.driftStep = 0.03L;
  firstPlace.firstPlace = std::log(0.95L);
  warmUp.warmUp = std::log(0.95L);
  unequal.controlSpread = 0.002L;
  unequal.spread = 0.05L;
  return {{"independent noise", Machine{}, false},
          {"shared drift 3 %/round", drift, false},
          {"first place 5 % slower", firstPlace, true},
          {"warm-up -5 %, 10 runs", warmUp, true},
          {"spreads 0.2 % and 5 %", unequal, false}};
}

struct Coverage {
  double covered[2] = {0, 0};  // by level: every pair's interval held its truth (0)
  double halfPct[2] = {0, 0};  // the median half-width of a pair's interval
};

Coverage CoverageOf(const Machine& machine, Order order, int builds, int reps,
                    std::mt19937_64& random) {
  Coverage c;
  std::vector<double> halves[2];
  for (int i = 0; i < reps; ++i) {
    const auto run = test::Simulate(machine, order, builds, kRounds, random);
    for (int l = 0; l < 2; ++l) {
      const Extended alpha = (1 - kLevels[l]) / (builds - 1);  // Bonferroni
      bool all = true;
      for (int b = 1; b < builds; ++b) {
        const auto v =
            VerdictAt(test::PairRounds(run, b, 0, kRounds), kRounds, alpha, IntervalMethod::kFixed);
        all = all && Holds(v, 0);
        if (v) halves[l].push_back(static_cast<double>(v->HalfWidthPct()));
      }
      c.covered[l] += all ? 1.0 / reps : 0;
    }
  }
  for (int l = 0; l < 2; ++l) c.halfPct[l] = Median(halves[l]);
  return c;
}

void PrintCoverage(int reps, std::mt19937_64& random) {
  std::printf(
      "1. Fixed-rounds verdict: simultaneous coverage (every pair b vs 1 holds 0, Bonferroni)\n"
      "   and median half-width, identical builds, %d rounds, 1 %%/round, %d runs a cell\n",
      kRounds, reps);
  std::printf("   %-11s %-24s %6s %8s %8s %8s %8s\n", "order", "machine", "builds", "cov 95",
              "half 95", "cov 99", "half 99");
  const struct {
    Order order;
    const char* name;
  } orders[] = {
      {Order::kList, "list"}, {Order::kBalanced, "balanced"}, {Order::kConcurrent, "side by side"}};
  bool met = true;
  for (const auto& o : orders)
    for (const Effect& effect : Effects())
      for (int builds : {2, 3, 11}) {
        std::fprintf(stderr, "coverage: %s, %s, %d builds\n", o.name, effect.name, builds);
        const Coverage c = CoverageOf(effect.machine, o.order, builds, reps, random);
        const bool exempt = effect.tiedToPlace && o.order == Order::kList;
        std::string mark;
        for (int l = 0; l < 2; ++l)
          if (c.covered[l] < kLevels[l] - TwoSe(kLevels[l], reps))
            mark = exempt ? "  confounded by design" : "  BELOW";
        met = met && (exempt || mark.empty());
        std::printf("   %-11s %-24s %6d %7.1f%% %7.2f%% %7.1f%% %7.2f%%%s\n", o.name, effect.name,
                    builds, 100 * c.covered[0], c.halfPct[0], 100 * c.covered[1], c.halfPct[1],
                    mark.c_str());
      }
  std::printf(
      "   goal: every coverage at least its level less two simulation standard errors\n"
      "   (%.1f %% and %.1f %%), place-tied effects under list order aside: %s\n\n",
      100 * (kLevels[0] - TwoSe(kLevels[0], reps)), 100 * (kLevels[1] - TwoSe(kLevels[1], reps)),
      met ? "met" : "NOT met");
}

// ---- Watched at every round ----

// The first round from kMinRounds at which a verdict of the first n rounds says faster or
// slower; past the last round when none does.
template <typename Says>
int FirstSaying(int last, Says says) {
  int n = kMinRounds;
  while (n <= last && !says(n)) ++n;
  return n;
}

struct Watched {
  double anytime30 = 0, anytime100 = 0, fixed30 = 0, fixed100 = 0;
  double liveAndFinal = 0;  // the sequence live to round 30, or the fixed verdict at 30
  double split = 0;         // the same with each at alpha / 2
  double finalAlone = 0;    // the fixed verdict at 30 with no verdict shown on the way
};

void Watch(const std::vector<PairRound>& rows, Extended alpha, double share, Watched& w) {
  const auto says = [&](Extended a, IntervalMethod m) {
    return [&rows, a, m](int n) { return SaysADifference(VerdictAt(rows, n, a, m)); };
  };
  const int anytime = FirstSaying(kLongRounds, says(alpha, IntervalMethod::kAnytime));
  const int fixed = FirstSaying(kLongRounds, says(alpha, IntervalMethod::kFixed));
  const bool final = says(alpha, IntervalMethod::kFixed)(kRounds);
  const bool splitLive = FirstSaying(kRounds, says(alpha / 2, IntervalMethod::kAnytime)) <= kRounds;
  const bool splitFinal = says(alpha / 2, IntervalMethod::kFixed)(kRounds);
  w.anytime30 += anytime <= kRounds ? share : 0;
  w.anytime100 += anytime <= kLongRounds ? share : 0;
  w.fixed30 += fixed <= kRounds ? share : 0;
  w.fixed100 += fixed <= kLongRounds ? share : 0;
  w.liveAndFinal += anytime <= kRounds || final ? share : 0;
  w.split += splitLive || splitFinal ? share : 0;
  w.finalAlone += final ? share : 0;
}

void PrintWatched(int reps, std::mt19937_64& random) {
  std::printf(
      "2. Watched at every round from round %d: identical builds, 2 builds balanced, "
      "1 %%/round,\n   %d runs: the share of runs whose verdict ever said faster or "
      "slower\n",
      kMinRounds, reps);
  bool met = true;
  for (double level : kLevels) {
    std::fprintf(stderr, "watched at %.0f %%\n", 100 * level);
    Watched w;
    for (int i = 0; i < reps; ++i) {
      const auto run = test::Simulate(Machine{}, Order::kBalanced, 2, kLongRounds, random);
      Watch(test::PairRounds(run, 1, 0, kLongRounds), 1 - level, 1.0 / reps, w);
    }
    const double bound = 1 - level + TwoSe(1 - level, reps);
    // What the tool shows is held to the goal: the sequence all along in a run that a rule
    // may stop, the fixed verdict alone at the end of a run of planned rounds. The other
    // ways are shown beside them, not held to it.
    const auto row = [&](const char* label, double share, const char* notDone) {
      if (!notDone) met = met && share <= bound;
      std::printf("     %-52s %5.2f %%  %s\n", label, 100 * share,
                  share <= bound ? "within"
                  : notDone      ? notDone
                                 : "ABOVE");
    };
    std::printf("   at %.0f %% (goal: at most %.2f %%)\n", 100 * level, 100 * bound);
    row("anytime, rounds 3-30", w.anytime30, nullptr);
    row("anytime, rounds 3-100", w.anytime100, nullptr);
    row("fixed at 30, no verdict shown on the way", w.finalAlone, nullptr);
    const char* twoTests = "above: not shown so, two tests of alpha each";
    row("live anytime to 30, or fixed at 30", w.liveAndFinal, twoTests);
    row("live anytime to 30, or fixed at 30, each at alpha/2", w.split, twoTests);
    const char* old = "above: valid only at the round planned";
    row("fixed t watched, rounds 3-30", w.fixed30, old);
    row("fixed t watched, rounds 3-100", w.fixed100, old);
  }
  std::printf(
      "   goal: no way of watching the tool's verdicts errs more often than 1 - level "
      "plus two\n   simulation standard errors (the ways the tool does not show aside): %s\n\n",
      met ? "met" : "NOT met");
}

// ---- --until-clear ----

// The information and degrees of freedom of n rounds of 2 builds in Williams's order.
PlaceEstimate DesignOf(int n) {
  std::vector<PairRound> rows;
  for (const auto& places : test::PlacesOf(Order::kBalanced, 2, n))
    rows.push_back({0, places[1], places[0]});
  return EstimateWithPlaces(rows).value_or(PlaceEstimate{});
}

// The chance that the fixed verdict of n rounds in Williams's order says faster when the
// truth is truthLog at 1 %/round: P(T > t) for T noncentral t, by Simpson's rule over the
// square root of the spread's chi-square, where its density is finite.
double FixedPower(int n, Extended truthLog, Extended alpha) {
  const PlaceEstimate e = DesignOf(n);
  if (e.df < kVerdictMinDf) return 0;
  const double df = e.df, t = static_cast<double>(FixedMultiplier(e, alpha));
  const double shift =
      static_cast<double>(truthLog * std::sqrt(e.information) / test::kRoundSpread);
  constexpr int kSteps = 4000;
  const double top = std::sqrt(df) + 12, h = top / kSteps;
  double sum = 0;
  for (int k = 1; k <= kSteps; ++k) {
    const double u = k * h, weight = k == kSteps ? 1 : k % 2 ? 4 : 2;
    const double density = 2 * std::exp((df - 1) * std::log(u) - u * u / 2 -
                                        df / 2 * std::log(2.0) - std::lgamma(df / 2));
    sum += weight * density * 0.5 * std::erfc(-(shift - t * u / std::sqrt(df)) / std::sqrt(2.0));
  }
  return sum * h / 3;
}

int FixedRoundsForPower(Extended truthLog, Extended alpha) {
  int n = kMinRounds;
  while (n < 100000 && FixedPower(n, truthLog, alpha) < 0.9) ++n;
  return n;
}

struct Stop {
  int rounds = kStopCap;
  bool error = false;
};

Stop UntilClear(const std::vector<PairRound>& rows, Extended truthLog, Extended alpha) {
  const Extended truthPct = std::expm1(truthLog) * 100;
  for (int n = kMinRounds; n <= kStopCap; ++n) {
    const auto v = VerdictAt(rows, n, alpha, IntervalMethod::kAnytime);
    if (!v || (!Decided(*v, kMarginPct) && n < kStopCap)) continue;
    const bool withinMargin = v->outcome == Outcome::kNoClearDifference;
    return {n, !Holds(v, truthPct) || (withinMargin && std::fabs(truthPct) > kMarginPct)};
  }
  return {};  // no verdict even at the cap
}

void PrintUntilClear(int reps, std::mt19937_64& random) {
  std::printf(
      "3. --until-clear: stop at the first round >= %d where the anytime verdict is "
      "faster,\n   slower or within +-%.1f %% (at most %d rounds); 2 builds balanced, "
      "1 %%/round, %d runs\n",
      kMinRounds, static_cast<double>(kMarginPct), kStopCap, reps);
  std::printf("   %5s %7s %8s %11s %8s %8s %16s\n", "level", "truth", "errors", "mean rounds",
              "p90", "at cap", "fixed, 90% power");
  bool faster = true, errorsWithin = true;
  for (double level : kLevels)
    for (double truthPct : {0.0, 1.0, 2.0, 5.0}) {
      std::fprintf(stderr, "until clear: %.0f %%, +%.0f %%\n", 100 * level, truthPct);
      const Extended truthLog = std::log1p(static_cast<Extended>(truthPct) / 100);
      Machine machine;
      machine.speedup = truthLog;
      std::vector<double> rounds;
      double errors = 0, atCap = 0;
      for (int i = 0; i < reps; ++i) {
        const auto run = test::Simulate(machine, Order::kBalanced, 2, kStopCap, random);
        const Stop s = UntilClear(test::PairRounds(run, 1, 0, kStopCap), truthLog, 1 - level);
        rounds.push_back(s.rounds);
        errors += s.error ? 1.0 / reps : 0;
        atCap += s.rounds == kStopCap ? 1.0 / reps : 0;
      }
      double mean = 0;
      for (double r : rounds) mean += r / reps;
      std::sort(rounds.begin(), rounds.end());
      const double p90 = rounds[static_cast<std::size_t>(0.9 * (reps - 1))];
      std::string fixed = "-";
      if (truthPct > 0) {
        const int n = FixedRoundsForPower(truthLog, 1 - level);
        fixed = std::to_string(n);
        if (truthPct == 2) faster = faster && mean < n;
      }
      const bool within = errors <= 1 - level + TwoSe(1 - level, reps);
      errorsWithin = errorsWithin && within;
      std::printf("   %4.0f%% %6.0f%% %7.2f%%%s %10.1f %8.0f %7.1f%% %16s\n", 100 * level, truthPct,
                  100 * errors, within ? " " : "!", mean, p90, 100 * atCap, fixed.c_str());
    }
  std::printf(
      "   goal: errors at most 1 - level plus two simulation standard errors: %s\n"
      "   goal: a 2 %% speedup decided in fewer rounds on average than the fixed design "
      "of 90 %% power: %s\n",
      errorsWithin ? "met" : "NOT met", faster ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  const int reps = argc > 1 ? std::atoi(argv[1]) : 2000;
  std::mt19937_64 random(20261218);
  PrintCoverage(reps, random);
  PrintWatched(reps, random);
  PrintUntilClear(reps, random);
}
