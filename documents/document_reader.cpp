/*
 * Decides whether a text is a usable saved document and hands its root to a reader supplied by the
 * caller. ReadDocument checks size, depth, syntax, kind and schema in that order, stops at the
 * first failure, and runs the reader only after all of them. KindOf applies the same limits but
 * gives no reason. ParseIsoUtc turns a document's time back into seconds since 1970.
 */
#include "documents/document_reader.h"

#include <chrono>
#include <cstdio>

#include "documents/json_export.h"

namespace korrimet {
namespace {

using nlohmann::json;

// The depth is counted on the raw text before parsing, so the parser never builds a deeper tree.
// The message in ReadDocument spells out the 64 and has to change with it.
constexpr int kMaxDepth = 64;

std::optional<DocumentKind> KindOfRoot(const json& doc) {
  if (!doc.is_object()) return std::nullopt;
  // A run's document has "pairs" as well, so that key alone does not make a merge.
  if (doc.contains("matched_by") && doc.contains("pairs")) return DocumentKind::kMerge;
  if (doc.contains("builds")) return DocumentKind::kRun;
  return std::nullopt;
}

}  // namespace

std::optional<DocumentKind> KindOf(const std::string& text) {
  if (text.size() > kMaxDocumentBytes || NestedDeeperThan(text, kMaxDepth)) return std::nullopt;
  return KindOfRoot(json::parse(text, nullptr, false));
}

bool ReadDocument(const std::string& text, const std::string& file, DocumentKind kind,
                  const std::function<void(const JsonField&)>& read, std::string& error) {
  const char* what = kind == DocumentKind::kRun ? "a run's document" : "a merge's document";
  if (text.size() > kMaxDocumentBytes) {
    error = file + ": over 64 MiB, too large for " + what;
    return false;
  }
  if (NestedDeeperThan(text, kMaxDepth)) {
    error = file + ": nested deeper than 64 levels, not " + what;
    return false;
  }
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = file + ": not a JSON document";
    return false;
  }
  if (!doc.is_object() || !doc.contains("schema") || KindOfRoot(doc) != kind) {
    error = file + ": not the JSON document of a korrimet-cli " +
            (kind == DocumentKind::kRun ? "run" : "merge");
    return false;
  }
  // Indexing a const object with a key it lacks is undefined in nlohmann::json, so this relies on
  // the contains check above.
  const json& schema = doc["schema"];
  // The integer test is needed beside the bounds: 1.5 lies between schemas 1 and 2 and would pass
  // them.
  if (!schema.is_number_integer() || schema < kOldestSchema || schema > kRunSchema) {
    error = file + ": schema " + ValueText(schema) + ", not " + std::to_string(kOldestSchema) +
            " to " + std::to_string(kRunSchema);
    return false;
  }
  // Only DocumentError becomes a message here; any other exception from the reader goes on to the
  // caller.
  try {
    read(JsonField(doc, ""));
    return true;
  } catch (const DocumentError& e) {
    error = file + ": " + e.what();
    return false;
  }
}

std::optional<std::int64_t> ParseIsoUtc(const std::string& text) {
  int y, mo, d, h, mi, s;
  char z = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) != 7 ||
      z != 'Z')
    return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{year(y), month(static_cast<unsigned>(mo)),
                            day(static_cast<unsigned>(d))};
  // IsoUtc writes no leap second, and no hour 24.
  const bool clock = h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
  // The calendar check refuses days such as 2025-02-29, which the scan accepts.
  if (!date.ok() || !clock) return std::nullopt;
  // Dividing days by one second gives a plain count of seconds: 1970-01-02T00:00:01Z is 86400 + 1
  // = 86401.
  return sys_days(date).time_since_epoch() / seconds(1) + h * 3600 + mi * 60 + s;
}

}  // namespace korrimet
