#pragma once

// The verdicts of a run in words, with the builds' names, as the runner prints them and the
// window shows them:
//   Verdict (99% two-sided, paired by round, fixed, 12 rounds):
//   b is 2.00% faster than a (control): +1.89% .. +2.12%
//   c: no clear difference from a (control): -0.41% .. +0.93%; about 40 rounds would resolve ±0.5%
#include <string>
#include <vector>

#include "run/compared_pairs.h"
#include "text/format_settings.h"

namespace korrimet {

// "faster", "slower", "no clear difference"
std::string OutcomeText(Outcome outcome);

// "b is 2.00% faster than a: +1.89% .. +2.12%", or "b: no clear difference from a: ...":
// build against against, whose interval gave the outcome.
std::string OutcomeSentence(const std::string& build, const std::string& against, Outcome outcome,
                            Extended speedupPct, Extended lowPct, Extended highPct,
                            const FormatSettings& format);

// Every function writes its numbers with format's separators.

// One verdict as a sentence; names: the builds' display names, build 1's first.
std::string VerdictSentence(const PairVerdict& verdict, const std::vector<std::string>& names,
                            const FormatSettings& format);

// What the progress line says of the first compared pair while the run goes on. A run that
// a rule may stop early reads its verdicts on the confidence sequence all along, so the line
// gives that verdict. A run of planned rounds gives its verdict at the end on the fixed
// interval, and a verdict shown on the way as well would let identical builds be called
// different more often than the level allows (by either of the two); its line gives the
// speedup so far and when the verdict comes. Empty before there is anything to say.
std::string LiveVerdictText(const RunResult& result, Confidence confidence,
                            const FormatSettings& format);

struct VerdictLine {
  std::string text;
  Outcome outcome;  // for the colour a view gives it
};

// The sentences of every compared pair that has a verdict, with the builds' display names.
std::vector<VerdictLine> VerdictLines(const RunResult& result, Confidence confidence, bool allPairs,
                                      const FormatSettings& format);

// "Verdict (99% two-sided, paired by round, fixed, 12 rounds):", or "anytime-valid, 17
// rounds" for a verdict that holds however often it was read; with several comparisons
// "..., for all 10 comparisons together"; and where the builds never changed places, what
// that means.
std::string VerdictHeading(const RunResult& result, Confidence confidence, bool allPairs,
                           const FormatSettings& format);

// Why a run ended before the tests asked for: "stopped at round 14: every verdict is
// clear"; empty otherwise.
std::string StopText(const RunResult& result);

// With a target precision: "stopped at round 9: every verdict within ±0.5%", or how far the
// last round left it; empty without a target or a verdict.
std::string TargetPrecisionText(const RunResult& result, Confidence confidence, bool allPairs,
                                const FormatSettings& format);

// The heading, a sentence per verdict and the target's line; empty without any verdict.
std::vector<std::string> VerdictBlock(const RunResult& result, Confidence confidence, bool allPairs,
                                      const FormatSettings& format);

}  // namespace korrimet
