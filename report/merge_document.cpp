/*
 * Reads back the JSON that a merge writes. IsMergeDocument is a quick test by key, while
 * ReadMergeDocument checks the schema number and fills a structure, reporting each failure as none
 * with a text in error. The helpers let JSON exceptions pass, and ReadMergeDocument catches them
 * in one place.
 */
#include "report/merge_document.h"

#include <nlohmann/json.hpp>

#include "report/json_export.h"

namespace korrimet {
namespace {

using nlohmann::json;

// Text that failed to parse gives a discarded value, which is no object, so it ends up false here
// as well.
bool HasMergeKeys(const json& doc) {
  return doc.is_object() && doc.contains("matched_by") && doc.contains("pairs");
}

MergeDocument::Interval IntervalOf(const json& i) {
  return {i.at("speedup_pct").get<double>(), i.at("ci_low_pct").get<double>(),
          i.at("ci_high_pct").get<double>()};
}

// A missing key or a value of the wrong type throws here; call it where json::exception is caught.
MergeDocument::Pair PairOf(const json& p) {
  MergeDocument::Pair pair;
  pair.build = p.at("build").get<int>();
  pair.against = p.at("against").get<int>();
  // A machine's interval keys lie beside its other keys, so the same object goes to IntervalOf.
  for (const json& m : p.at("machines"))
    pair.machines.push_back({m.at("file").get<std::string>(), m.at("processor").get<std::string>(),
                             m.at("rounds").get<int>(), IntervalOf(m)});
  pair.fixed = IntervalOf(p.at("fixed_effect"));
  const json& random = p.at("random_effects");
  pair.random = IntervalOf(random);
  pair.tau2 = random.at("tau2").get<double>();
  pair.i2 = random.at("i2").get<double>();
  return pair;
}

}  // namespace

bool IsMergeDocument(const std::string& text) {
  return HasMergeKeys(json::parse(text, nullptr, false));
}

std::optional<MergeDocument> ReadMergeDocument(const std::string& text, const std::string& file,
                                               std::string& error) {
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = file + ": not a JSON document";
    return std::nullopt;
  }
  // The schema key must be known to exist before the lookup below, because operator[] on a const
  // object requires the key.
  if (!HasMergeKeys(doc) || !doc.contains("schema")) {
    error = file + ": not the JSON document of a korrimet-cli merge";
    return std::nullopt;
  }
  try {
    // Inside the try block, since a schema that is not a number throws.
    if (doc["schema"].get<int>() != kRunSchema) {
      error = file + ": schema " + doc["schema"].dump() + ", not " + std::to_string(kRunSchema);
      return std::nullopt;
    }
    MergeDocument merge;
    merge.file = file;
    merge.command = doc.at("command").get<std::string>();
    merge.matchedBy = doc.at("matched_by").get<std::string>();
    merge.level = doc.at("level").get<double>();
    for (const json& p : doc.at("pairs")) merge.pairs.push_back(PairOf(p));
    return merge;
  } catch (const json::exception& e) {
    error = file + ": not the JSON document of a korrimet-cli merge (" + e.what() + ")";
    return std::nullopt;
  }
}

}  // namespace korrimet
