#include "documents/run_document.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "documents/document_reader.h"
#include "documents/json_export.h"
#include "run/run_settings.h"

namespace korrimet {
namespace {

using nlohmann::json;

constexpr int kMaxDepth = 64;
constexpr std::int64_t kMaxReading = std::numeric_limits<std::int64_t>::max();

bool IsSha256(const std::string& text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

RunDocument::Build ReadBuild(const JsonField& b, std::size_t count) {
  RunDocument::Build build;
  build.no = static_cast<int>(b["no"].Whole(1, static_cast<std::int64_t>(count), "a build number"));
  build.path = b["build"].Text();
  // Older documents may lack the key; null where the file could not be read.
  if (b.Has("sha256")) {
    build.sha256 = b["sha256"].TextOrNull();
    if (build.sha256 && !IsSha256(*build.sha256))
      b["sha256"].Refuse("a SHA-256 (64 hexadecimal digits) or null");
  }
  build.average = b["average"].Number(0, "an average (a number of 0 or more)");
  build.stdDev = b["std_dev"].Number(0, "a standard deviation (a number of 0 or more)");
  const JsonField readings = b["readings"];
  for (std::size_t i = 0; i < readings.Size(); ++i)
    build.readings.push_back(readings[i].Whole(1, kMaxReading, "a reading"));
  return build;
}

// Older documents say nothing of how the builds changed places: they never did.
bool Flag(const JsonField& settings, const char* key) {
  return settings.Has(key) && settings[key].BoolOrNull().value_or(false);
}

std::optional<DocumentKind> KindOfRoot(const json& doc) {
  if (!doc.is_object()) return std::nullopt;
  if (doc.contains("matched_by") && doc.contains("pairs")) return DocumentKind::kMerge;
  if (doc.contains("builds")) return DocumentKind::kRun;
  return std::nullopt;
}

}  // namespace

RunDocument RunDocumentOf(const JsonField& doc, const std::string& file) {
  RunDocument run;
  run.file = file;
  const JsonField started = doc["started"];
  const auto when = ParseIsoUtc(started.Text());
  if (!when) started.Refuse("a time (ISO 8601 UTC, as 2026-12-16T00:41:53Z)");
  run.started = *when;
  const JsonField settings = doc["settings"];
  run.command = settings["command"].Text();
  run.perfToken = settings["perf_token"].Text();
  run.sigToken = settings["sig_token"].Text();
  run.concurrent = Flag(settings, "concurrent");
  run.alternate = Flag(settings, "alternate");
  run.os = doc["machine"]["os"].Text();
  run.processor = doc["machine"]["processor"].Text();
  run.governor = doc["noise"]["governor"].TextOrNull();
  run.boost = doc["noise"]["boost"].BoolOrNull();
  const JsonField builds = doc["builds"];
  if (builds.Size() == 0) throw DocumentError("builds: no builds");
  if (builds.Size() > RunSettings::kMaxEngines)
    throw DocumentError("builds: " + std::to_string(builds.Size()) + " builds, more than " +
                        std::to_string(RunSettings::kMaxEngines));
  for (std::size_t i = 0; i < builds.Size(); ++i) {
    run.builds.push_back(ReadBuild(builds[i], builds.Size()));
    for (std::size_t j = 0; j < i; ++j)
      if (run.builds[j].no == run.builds[i].no)
        throw DocumentError(builds[i]["no"].Path() + ": " + std::to_string(run.builds[i].no) +
                            " is the number of builds[" + std::to_string(j) + "] too");
    const std::size_t count = run.builds.back().readings.size();
    const std::string at = builds[i]["readings"].Path();
    if (count == 0) throw DocumentError(at + ": no readings");
    if (count != run.builds.front().readings.size())
      throw DocumentError(at + ": " + std::to_string(count) + " readings, not " +
                          std::to_string(run.builds.front().readings.size()) + " as builds[0] has");
  }
  return run;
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
  if (!date.ok()) return std::nullopt;
  return sys_days(date).time_since_epoch() / seconds(1) + h * 3600 + mi * 60 + s;
}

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
  if (doc["schema"] != kRunSchema) {
    error = file + ": schema " + ValueText(doc["schema"]) + ", not " + std::to_string(kRunSchema);
    return false;
  }
  try {
    read(JsonField(doc, ""));
    return true;
  } catch (const DocumentError& e) {
    error = file + ": " + e.what();
    return false;
  }
}

std::optional<RunDocument> ReadRunDocument(const std::string& text, const std::string& file,
                                           std::string& error) {
  RunDocument run;
  const auto read = [&](const JsonField& doc) { run = RunDocumentOf(doc, file); };
  if (!ReadDocument(text, file, DocumentKind::kRun, read, error)) return std::nullopt;
  return run;
}

}  // namespace korrimet
