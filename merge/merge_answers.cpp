/*
 * Turns the pooled log ratios of a merged pair into three described answers with intervals in
 * percent, and words the level they hold at.
 */
#include "merge/merge_answers.h"

#include "report/speedup_text.h"
#include "stats/log_ratio.h"

namespace korrimet {
namespace {

// The margin is applied on the log scale and each bound converted afterwards, so the bounds need
// not lie evenly around speedupPct.
std::optional<PercentInterval> IntervalOf(const std::optional<Pooled>& p, Extended alpha) {
  if (!p) return std::nullopt;
  const Extended margin = p->Margin(alpha);
  return PercentInterval{PercentOfLogRatio(p->mean), PercentOfLogRatio(p->mean - margin),
                         PercentOfLogRatio(p->mean + margin)};
}

}  // namespace

std::vector<MergedAnswer> AnswersOf(const MergeResult& merge, const MergedPair& pair) {
  std::vector<MergedAnswer> answers = {
      {"these_machines", "on these machines", "mean weighted by rounds, Welch-Satterthwaite", 1,
       pair.these, std::nullopt},
      {"machines_like_these", "on average over machines like these",
       "each machine once, the error of their spread (Hartung-Knapp, equal weights)",
       kMinRandomStudies, pair.likeThese, std::nullopt},
      {"another_machine", "on another machine like these",
       "prediction from their spread, sqrt(1 + 1/k)", kMinPredictionStudies, pair.another,
       std::nullopt}};
  // An answer with too few machines stays in the list without an interval, so the list has three
  // entries in a fixed order and NeedsText can tell what is lacking.
  for (MergedAnswer& answer : answers) answer.interval = IntervalOf(answer.pooled, merge.Alpha());
  return answers;
}

std::string NeedsText(const MergedAnswer& answer) {
  return "needs " + std::to_string(answer.fewest) + " machines or more";
}

std::string MergeLevelText(const MergeResult& merge, const FormatSettings& format) {
  const std::string level = LevelText(merge.confidence, format) + " two-sided";
  if (merge.comparisons < 2) return level;
  return level + " for all " + std::to_string(merge.comparisons) + " pairs together";
}

}  // namespace korrimet
