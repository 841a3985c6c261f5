/*
 * Puts verdicts into plain sentences, for a run still going and for one that has ended.
 * VerdictSentence words a single pair on top of OutcomeSentence; VerdictLines does so for each
 * verdict of the run, and VerdictBlock adds the heading above and the reasons for stopping below.
 * The functions keep no state and compute what they need from the result on each call. An empty
 * text or list means there is nothing to say, and callers must check for it before printing a
 * line.
 */
#include "report/verdict_text.h"

#include <algorithm>
#include <cmath>

#include "report/resumed_run.h"
#include "report/speedup_text.h"
#include "text/display_names.h"

namespace korrimet {
namespace {

// Takes a build number from 1, so 0 or a number beyond the names would index outside the vector.
std::string Name(const std::vector<std::string>& names, int no) {
  return names[static_cast<std::size_t>(no - 1)] + (no == 1 ? " (control)" : "");
}

}  // namespace

std::string OutcomeText(Outcome outcome) {
  switch (outcome) {
    case Outcome::kFaster:
      return "faster";
    case Outcome::kSlower:
      return "slower";
    case Outcome::kNoClearDifference:
      break;
  }
  return "no clear difference";
}

std::string OutcomeSentence(const std::string& build, const std::string& against, Outcome outcome,
                            Extended speedupPct, Extended lowPct, Extended highPct,
                            const FormatSettings& format) {
  const std::string interval = IntervalText(lowPct, highPct, format);
  // No percentage is named here, just the interval, so that an unclear difference does not read as
  // a finding.
  if (outcome == Outcome::kNoClearDifference)
    return build + ": no clear difference from " + against + ": " + interval;
  // The word for the outcome carries the direction, so the sign is dropped: a speedup of -1.89
  // reads "is 1.89% slower than", while the interval keeps its signs.
  return build + " is " + PercentText(std::fabs(speedupPct), format, false) + " " +
         OutcomeText(outcome) + " than " + against + ": " + interval;
}

std::string VerdictSentence(const PairVerdict& pv, const std::vector<std::string>& names,
                            const FormatSettings& format) {
  const Verdict& v = pv.verdict;
  std::string sentence =
      OutcomeSentence(names[static_cast<std::size_t>(pv.build - 1)], Name(names, pv.against),
                      v.outcome, v.paired.speedupPct, v.paired.lowPct, v.paired.highPct, format);
  // The hint on rounds is added just for an unclear verdict that missed its target and has an
  // estimate. An estimate above kMaxTests could not be run, so the advice turns to the machine;
  // one equal to it is still given as a number of rounds.
  if (v.outcome == Outcome::kNoClearDifference && !v.TargetReached() && v.roundsForTarget)
    sentence += *v.roundsForTarget > RunSettings::kMaxTests
                    ? "; no run of up to " + std::to_string(RunSettings::kMaxTests) +
                          " rounds would resolve ±" + TargetText(v.targetPct, format) +
                          ": the machine must be quieter"
                    : "; about " + std::to_string(*v.roundsForTarget) + " rounds would resolve ±" +
                          TargetText(v.targetPct, format);
  return sentence;
}

std::string LiveVerdictText(const RunResult& result, Confidence confidence,
                            const FormatSettings& format) {
  // The live text follows a single pair, build 2 against build 1, even when the run holds more
  // builds.
  const BuildPair first{1, 2};
  if (result.settings.engines.size() < 2) return "";
  const std::vector<std::string> names = DisplayNames(result.settings.engines);
  // A run that ends on a sequence can show its verdict while it goes on. The number of comparisons
  // is still passed in, so that the pair is judged as one of all those the run makes.
  if (EndsOnSequence(result.settings)) {
    const auto v =
        VerdictOf(result, first, confidence, ComparisonsOf(result, result.settings.allPairs));
    return v ? VerdictSentence(*v, names, format) : "";
  }
  // Otherwise the speedup so far is shown without interval or outcome, and the text says when the
  // verdict comes. Without paired data yet there is no text.
  const auto so = PairedOf(result, first, confidence);
  if (!so) return "";
  return names[1] + " " + PercentText(so->speedup.speedupPct, format) + " against " +
         Name(names, 1) + " so far; the verdict comes after round " +
         std::to_string(result.settings.tests);
}

std::vector<VerdictLine> VerdictLines(const RunResult& result, Confidence confidence, bool allPairs,
                                      const FormatSettings& format) {
  const std::vector<std::string> names = DisplayNames(result.settings.engines);
  std::vector<VerdictLine> lines;
  // The outcome is kept beside its sentence, so it need not be read back out of the words.
  for (const PairVerdict& v : Verdicts(result, confidence, allPairs))
    lines.push_back({VerdictSentence(v, names, format), v.verdict.outcome});
  return lines;
}

std::string VerdictHeading(const RunResult& result, Confidence confidence, bool allPairs,
                           const FormatSettings& format) {
  // The parts are joined inside one pair of parentheses, closed at the return: "Verdict (99%
  // two-sided, paired by round, fixed, 40 rounds, for all 3 comparisons together):".
  const bool fixed = MethodOf(result) == IntervalMethod::kFixed;
  const int comparisons = ComparisonsOf(result, allPairs);
  std::string heading = "Verdict (" + LevelText(confidence, format) +
                        " two-sided, paired by round, " + (fixed ? "fixed, " : "anytime-valid, ") +
                        std::to_string(result.rounds) + " rounds";
  if (comparisons > 1)
    heading += ", for all " + std::to_string(comparisons) + " comparisons together";
  if (result.Resumed()) heading += ", " + ResumedText(result);
  // A single build has no order to vary, so the caution needs at least two.
  if (result.builds.size() > 1 && !PlacesVaried(result))
    heading += "; builds ran in one order: a place effect would read as a difference";
  return heading + "):";
}

std::string StopText(const RunResult& result) {
  if (!result.stoppedClear) return "";
  return "stopped at round " + std::to_string(result.rounds) + ": every verdict is clear";
}

std::string TargetPrecisionText(const RunResult& result, Confidence confidence, bool allPairs,
                                const FormatSettings& format) {
  const auto& target = result.settings.targetPrecisionPct;
  const std::vector<PairVerdict> verdicts = Verdicts(result, confidence, allPairs);
  // Returning on an empty list also protects the search below, whose result is dereferenced.
  if (!target || verdicts.empty()) return "";
  const std::string within = "±" + TargetText(*target, format);
  const std::string round = std::to_string(result.rounds);
  // The widest interval decides for the whole run: once it meets the target, the narrower ones do
  // too. With half-widths of 0.30 and 0.60 and a target of 0.5, the pair at 0.60 is the one named.
  // Among equals the first is taken.
  const auto widest =
      std::max_element(verdicts.begin(), verdicts.end(), [](const auto& a, const auto& b) {
        return a.verdict.HalfWidthPct() < b.verdict.HalfWidthPct();
      });
  // The target can be met without having ended the run, for example when all rounds were run; the
  // wording says "stopped" just when precision was the reason.
  if (widest->verdict.TargetReached())
    return (result.stoppedAtPrecision ? "stopped at round " : "at round ") + round +
           ": every verdict within " + within + " (half its interval's width)";
  const std::vector<std::string> names = DisplayNames(result.settings.engines);
  return "the target " + within + " was not reached by round " + round + ": " +
         names[static_cast<std::size_t>(widest->build - 1)] + " against " +
         names[static_cast<std::size_t>(widest->against - 1)] + " is within ±" +
         PercentText(widest->verdict.HalfWidthPct(), format, false);
}

std::vector<std::string> VerdictBlock(const RunResult& result, Confidence confidence, bool allPairs,
                                      const FormatSettings& format) {
  const std::vector<VerdictLine> sentences = VerdictLines(result, confidence, allPairs, format);
  // A heading without a verdict under it would mislead, so the block is then empty, stop and
  // target lines included.
  if (sentences.empty()) return {};
  std::vector<std::string> lines = {VerdictHeading(result, confidence, allPairs, format)};
  for (const VerdictLine& s : sentences) lines.push_back(s.text);
  // Stop and target texts are added just when they have content, which keeps blank lines out of
  // the block.
  if (const std::string stop = StopText(result); !stop.empty()) lines.push_back(stop);
  if (const std::string target = TargetPrecisionText(result, confidence, allPairs, format);
      !target.empty())
    lines.push_back(target);
  return lines;
}

}  // namespace korrimet
