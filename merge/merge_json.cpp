/*
 * Turns a merge into JSON text. MergeJson writes the facts of the whole merge and calls PairJson
 * for each pair, which adds the machines' own intervals and the pooled answers from AnswersOf. A
 * machine's description and its numbers sit in two lists, merge.machines and p.machines, joined by
 * index alone, so both must keep the same order.
 */
#include "merge/merge_json.h"

#include <nlohmann/json.hpp>

#include "documents/json_export.h"
#include "merge/merge_answers.h"
#include "merge/merge_text.h"
#include "text/display_names.h"

namespace korrimet {
namespace {

using nlohmann::json;

// A number that is not finite is written as null.
double Number(Extended value) {
  return static_cast<double>(value);
}

json IntervalJson(const PercentInterval& i) {
  return {{"speedup_pct", Number(i.speedupPct)},
          {"ci_low_pct", Number(i.lowPct)},
          {"ci_high_pct", Number(i.highPct)}};
}

json AnswerJson(const MergedAnswer& a) {
  // An answer without an interval stays in the document as null, so its key can still be looked
  // up.
  if (!a.interval) return nullptr;
  json answer = IntervalJson(*a.interval);
  answer["scope"] = a.scope;
  answer["method"] = a.method;
  // pooled is read without a test of its own: an answer with an interval must have it too.
  answer["df"] = a.pooled->df;
  return answer;
}

json MachinesJson(const MergeResult& merge, const MergedPair& p) {
  json machines = json::array();
  for (std::size_t m = 0; m < p.machines.size(); ++m) {
    const MergedMachine& machine = merge.machines[m];
    const PairedSpeedup& s = p.machines[m];
    json one = IntervalJson({s.speedupPct, s.lowPct, s.highPct});
    // Needs at least one file per machine: front() of an empty list is undefined.
    one["file"] = machine.files.front();
    one["files"] = machine.files;
    one["processor"] = machine.processor;
    one["node"] = machine.node;
    one["design"] = machine.design;
    one["rounds"] = s.rounds;
    machines.push_back(one);
  }
  return machines;
}

json PairJson(const MergeResult& merge, const MergedPair& p) {
  // Builds are numbered from 1 and names indexed from 0, so build 2 takes names[1].
  const std::vector<std::string> names = DisplayNames(merge.engines);
  json pair = {{"build", p.pair.second},
               {"against", p.pair.first},
               {"name", names[static_cast<std::size_t>(p.pair.second - 1)]},
               {"against_name", names[static_cast<std::size_t>(p.pair.first - 1)]},
               {"machines", MachinesJson(merge, p)},
               {"tau2", p.spread ? json(Number(p.spread->tau2)) : json(nullptr)},
               {"i2", p.spread ? json(Number(p.spread->i2)) : json(nullptr)}};
  const std::vector<MergedAnswer> answers = AnswersOf(merge, p);
  // Must run before the copies below: operator[] on a key not yet set would insert null.
  for (const MergedAnswer& a : answers) pair[a.key] = AnswerJson(a);
  // The keys of earlier merges, for the scripts that read them.
  pair["headline"] = pair["these_machines"];
  pair["fixed_effect"] = pair["these_machines"];
  pair["random_effects"] = pair["machines_like_these"];
  return pair;
}

// The nodes whose runs counted as one machine, each with its runs and the merge's line on it.
json NodesJson(const MergeResult& merge) {
  json nodes = json::array();
  for (const MergedMachine& m : merge.machines)
    if (m.files.size() > 1)
      nodes.push_back({{"node", m.node}, {"files", m.files}, {"text", NodeLine(m)}});
  return nodes;
}

}  // namespace

std::string MergeJson(const MergeResult& merge) {
  json pairs = json::array();
  for (const MergedPair& p : merge.pairs) pairs.push_back(PairJson(merge, p));
  const json doc = {{"schema", kRunSchema},
                    {"command", merge.command},
                    {"matched_by", MatchKey(merge.matchedBy)},
                    {"level", Number(1 - LevelOf(merge.confidence).alpha)},
                    {"comparisons", merge.comparisons},
                    {"nodes_as_machines", NodesJson(merge)},
                    {"pairs", pairs}};
  // Bytes that are not valid UTF-8, in a file name say, become U+FFFD; the default handler would
  // throw instead.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace korrimet
