/*
 * Reads a merge's JSON document back into a MergeDocument, in its present form or an older one.
 * ReadMergeDocument hands MergeOf to ReadDocument as a callback; MergeOf goes through the pairs,
 * and PairOf through each pair's machines and answers. The presence of "these_machines" in a pair
 * decides which form its answers and its i2 are read in.
 */
#include "merge/merge_document.h"

#include <limits>

#include "documents/document_reader.h"
#include "run/run_settings.h"

namespace korrimet {
namespace {

// The limit is -100 because a speedup of -100 percent is already a ratio of zero.
MergeDocument::Interval IntervalOf(const JsonField& i) {
  const char* percent = "a speedup in percent";
  return {i["speedup_pct"].Number(-100, percent), i["ci_low_pct"].Number(-100, percent),
          i["ci_high_pct"].Number(-100, percent)};
}

// Documents written before merges kept the builds' names call them by number.
std::string NameOf(const JsonField& p, const char* key, int no) {
  // Without "against_name", for instance, an against of 3 is called "build 3".
  return p.Has(key) ? p[key].Text() : "build " + std::to_string(no);
}

// Older merges gave a fixed and a random effect, both at any number of machines.
std::vector<MergeDocument::Answer> AnswersOf(const JsonField& p) {
  if (!p.Has("these_machines"))
    return {{"fixed effect", IntervalOf(p["fixed_effect"])},
            {"random effects", IntervalOf(p["random_effects"])}};
  std::vector<MergeDocument::Answer> answers;
  // An answer that is null, for want of machines, is skipped, so a pair may have fewer than three;
  // readers must go by scope and not by index.
  for (const char* key : {"these_machines", "machines_like_these", "another_machine"})
    if (const JsonField a = p[key]; !a.IsNull())
      answers.push_back({a["scope"].Text(), IntervalOf(a)});
  return answers;
}

MergeDocument::Pair PairOf(const JsonField& p) {
  MergeDocument::Pair pair;
  const char* number = "a build number";
  pair.build = static_cast<int>(p["build"].Whole(1, RunSettings::kMaxEngines, number));
  pair.against = static_cast<int>(p["against"].Whole(1, RunSettings::kMaxEngines, number));
  pair.name = NameOf(p, "name", pair.build);
  pair.againstName = NameOf(p, "against_name", pair.against);
  const JsonField machines = p["machines"];
  for (std::size_t i = 0; i < machines.Size(); ++i) {
    const JsonField m = machines[i];
    // The upper limit keeps the cast to int below from overflowing.
    const auto rounds = m["rounds"].Whole(2, std::numeric_limits<int>::max(), "a round count");
    const auto text = [&](const char* key) { return m.Has(key) ? m[key].Text() : ""; };
    pair.machines.push_back({m["file"].Text(), m["processor"].Text(), text("node"), text("design"),
                             static_cast<int>(rounds), IntervalOf(m)});
  }
  pair.answers = AnswersOf(p);
  // Older merges kept I^2 with their random effects.
  const JsonField i2 = p.Has("these_machines") ? p["i2"] : p["random_effects"]["i2"];
  // A null i2 leaves the optional empty, which differs from a share of 0.
  if (!i2.IsNull()) pair.i2 = i2.Number(0, "a share (a number of 0 or more)");
  return pair;
}

MergeDocument MergeOf(const JsonField& doc, const std::string& file) {
  MergeDocument merge;
  merge.file = file;
  merge.command = doc["command"].Text();
  merge.matchedBy = doc["matched_by"].Text();
  merge.level = doc["level"].Number(0, "a level (a number of 0 or more)");
  const JsonField pairs = doc["pairs"];
  for (std::size_t i = 0; i < pairs.Size(); ++i) merge.pairs.push_back(PairOf(pairs[i]));
  return merge;
}

}  // namespace

bool IsMergeDocument(const std::string& text) {
  return KindOf(text) == DocumentKind::kMerge;
}

std::optional<MergeDocument> ReadMergeDocument(const std::string& text, const std::string& file,
                                               std::string& error) {
  // Filled by the callback while the document is being read, and returned only once ReadDocument
  // has succeeded, so a caller never gets a half-read merge.
  MergeDocument merge;
  const auto read = [&](const JsonField& doc) { merge = MergeOf(doc, file); };
  if (!ReadDocument(text, file, DocumentKind::kMerge, read, error)) return std::nullopt;
  return merge;
}

}  // namespace korrimet
